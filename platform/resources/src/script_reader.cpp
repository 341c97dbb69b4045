/*
 * Reads the pieces that script statements are built from, looking one token ahead in the
 * preprocessor's stream. The Accept methods consume a token only when it matches; the Expect
 * methods build on them and end in Expected, which does not return, so callers have no result to
 * check. Numbers, identifiers and styles go through ParseExpression, which draws its tokens from
 * this same reader.
 */
#include "script_reader.h"

#include "script_names.h"

namespace qor::res::script {

bool ScriptReader::AcceptWord(std::string_view word) {
  if (!AtWord(word)) return false;
  Next();
  return true;
}

void ScriptReader::ExpectWord(std::string_view word, std::string_view context) {
  if (!AcceptWord(word)) Expected(std::string(word) + " " + std::string(context));
}

bool ScriptReader::AcceptPunct(std::string_view p) {
  if (!Peek().IsPunct(p)) return false;
  Next();
  return true;
}

void ScriptReader::ExpectPunct(std::string_view p, std::string_view context) {
  if (!AcceptPunct(p)) Expected("'" + std::string(p) + "' " + std::string(context));
}

void ScriptReader::ExpectBegin(std::string_view context) {
  if (!AcceptWord("BEGIN") && !AcceptPunct("{")) Expected("BEGIN " + std::string(context));
}

bool ScriptReader::AcceptEnd() { return AcceptWord("END") || AcceptPunct("}"); }

int ScriptReader::Id16(std::string_view context) {
  // Copied before Expression moves the stream on, so that a failure points at the identifier's
  // first token.
  Token at = Peek();
  std::uint32_t v = Expression().value;
  // -1 arrives as 0xFFFFFFFF and 65535 is its 16-bit form; both give -1. 65534 passes unchanged,
  // while 65536 and -2 (0xFFFFFFFE) fail below.
  if (v == 0xFFFFFFFFu || v == 0xFFFFu) return -1;
  if (v > 0xFFFFu) FailAt(at, "identifier " + std::to_string(static_cast<std::int32_t>(v)) + " " +
                                  std::string(context) + " does not fit in 16 bits");
  return static_cast<int>(v);
}

std::uint32_t ScriptReader::Style(std::uint32_t initial) {
  std::uint32_t style = initial;
  // Terms apply left to right, so their order matters: from 0x5, "NOT 0x1 | 0x2" gives 0x4 and
  // then 0x6.
  do {
    if (AcceptWord("NOT")) {
      style &= ~ParseExpression(*this, ExprMode::Script, true).value;
    } else {
      style |= ParseExpression(*this, ExprMode::Script, true).value;
    }
  } while (AcceptPunct("|"));
  return style;
}

std::string ScriptReader::String(std::string_view context) {
  if (!AtString()) Expected("a string " + std::string(context));
  std::string text;
  while (AtString()) {
    Token t = Next();
    if (t.isWide) FailAt(t, "a wide (L\"\") string is not allowed " + std::string(context));
    text += t.text;
  }
  return text;
}

std::string ScriptReader::FileName(std::string_view context, Token* at) {
  if (!AtString()) Expected("a file name in quotes " + std::string(context));
  Token t = Next();
  if (at) *at = t;
  std::string name;
  for (std::size_t i = 0; i < t.raw.size(); ++i) {
    // Works on the raw text, where a backslash has not been taken as an escape. The first of a
    // doubled pair is skipped, so a\\b and a\b both give a\b.
    if ((t.raw[i] == '\\' || t.raw[i] == '"') && i + 1 < t.raw.size() && t.raw[i + 1] == t.raw[i]) ++i;
    name.push_back(t.raw[i]);
  }
  if (name.empty()) FailAt(t, "empty file name " + std::string(context));
  return name;
}

void ScriptReader::SkipMemoryOptions() {
  static const char* const kOptions[] = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                         "PURE",    "IMPURE",     "SHARED", "NONSHARED"};
  // Passes repeat until one accepts nothing, so the options may come in any order and more than
  // once.
  for (bool again = true; again;) {
    again = false;
    for (const char* o : kOptions) {
      if (AcceptWord(o)) again = true;
    }
  }
}

void ScriptReader::SkipLanguage() {
  // The language names (LANG_ENGLISH, SUBLANG_NEUTRAL, ...) are not built in: any name will do.
  auto argument = [this] {
    // A name without a built-in value is taken as a single token; anything else is read as an
    // expression.
    if (Peek().kind == TokenKind::Identifier && !BuiltinConstant(Peek().text)) {
      Next();
    } else {
      Expression();
    }
  };
  argument();
  ExpectComma("between the language and the sublanguage");
  argument();
}

void ScriptReader::SkipOptionalStatements() {
  for (;;) {
    if (AcceptWord("LANGUAGE")) {
      SkipLanguage();
    } else if (AcceptWord("CHARACTERISTICS") || AcceptWord("VERSION")) {
      Expression();
    } else {
      return;
    }
  }
}

void ScriptReader::Expected(std::string_view what) {
  const Token& t = Peek();
  FailAt(t, "expected " + std::string(what) + " but found " + t.Describe());
}

}  // namespace qor::res::script
