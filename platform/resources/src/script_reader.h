// The statement-level reading helpers shared by the parsers of the script's statements: keywords, punctuation,
// expressions, style lists with NOT, strings and blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script_expression.h"
#include "script_preprocessor.h"

namespace qor::res::script {

class ScriptReader : public TokenCursor {
 public:
  explicit ScriptReader(Preprocessor& pp) : pp_(pp) {}

  const Token& Peek() override { return pp_.Peek(); }
  Token Next() override { return pp_.Next(); }
  bool AtEnd() { return Peek().kind == TokenKind::End; }

  bool AtWord(std::string_view word) { return Peek().IsWord(word); }
  bool AcceptWord(std::string_view word);
  void ExpectWord(std::string_view word, std::string_view context);
  bool AcceptPunct(std::string_view p);
  void ExpectPunct(std::string_view p, std::string_view context);
  void ExpectComma(std::string_view context) { ExpectPunct(",", context); }

  // BEGIN or '{'; END or '}'.
  bool AtBegin() { return AtWord("BEGIN") || Peek().IsPunct("{"); }
  void ExpectBegin(std::string_view context);
  bool AcceptEnd();

  Value Expression() { return ParseExpression(*this, ExprMode::Script); }
  int Int() { return static_cast<std::int32_t>(Expression().value); }
  // A 16-bit identifier (a control, command or string id); -1 (IDC_STATIC) stays -1.
  int Id16(std::string_view context);

  // A style: terms joined by '|', where "NOT term" clears the term's bits; applied in order to `initial`.
  std::uint32_t Style(std::uint32_t initial);

  bool AtString() { return Peek().kind == TokenKind::String; }
  // One narrow string, or several adjacent ones joined.
  std::string String(std::string_view context);
  // A file name in quotes ("res\\icon.ico" and "res\icon.ico" alike).
  std::string FileName(std::string_view context, Token* at = nullptr);

  // Skips load and memory options (PRELOAD, DISCARDABLE, ...), which mean nothing here.
  void SkipMemoryOptions();
  // Skips LANGUAGE, CHARACTERISTICS and VERSION statements ahead of a block.
  void SkipOptionalStatements();
  // Skips the two arguments of a LANGUAGE statement (its keyword already read).
  void SkipLanguage();

  [[noreturn]] void Expected(std::string_view what);

  Preprocessor& preprocessor() { return pp_; }

 private:
  Preprocessor& pp_;
};

}  // namespace qor::res::script
