/*
 * Tokens are handed out by Peek and Next from a queue that Fill tops up, pulling one raw token
 * from the innermost open file and replacing a macro name by its expansion. Open files form a
 * stack: an include pushes one, and reading returns to the includer when it ends. Directives run
 * while raw tokens are being pulled, so definitions and conditions take effect in text order and
 * never change a token already queued. The main script has to be pushed first, with an empty path,
 * because the display names of included files build on its folder. Errors leave as ScriptError
 * exceptions.
 */
#include "script_preprocessor.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "script_expression.h"
#include "resources/code_page.h"

namespace qor::res::script {
namespace {

// Counts open files, the main script included, so includes nest 15 deep below it. This also ends a
// file that includes itself.
constexpr int kMaxIncludeDepth = 16;
// The macro used in the text has depth 0, so a chain of 65 macros still expands and the next one
// fails.
constexpr int kMaxMacroDepth = 64;
// A macro whose body names another several times doubles at every level: an expansion is bounded in tokens, and in
// the body tokens it visits (macros that expand to nothing double the work without adding a token).
constexpr std::size_t kMaxExpansion = 4096;
constexpr std::size_t kMaxExpansionSteps = 16 * kMaxExpansion;
// Those bounds hold per use, and a script pays for each use with a few bytes: the expansions of the whole script are
// bounded too, by the bytes it and its included files hold, so that reading a script takes time in proportion to
// its size whatever its macros are. The allowance is as much as one use may take and a few steps per byte above,
// far beyond what scripts of names and numbers use (a step per use of a name).
constexpr std::size_t kExpansionStepsPerByte = 16;

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A drive prefix is enough, so "C:icon.ico" counts as absolute and no folder is put before it.
bool IsAbsolute(const std::string& name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == '\\') return true;
  return name.size() >= 2 && name[1] == ':' && IsIdentStart(name[0]);
}

// Keeps the trailing separator so that a name can be appended directly: "res\a.rc" gives "res\",
// and "a.rc" gives "".
std::string FolderPart(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string FilePart(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Files read for their directives only, as the resource compiler reads C sources and headers.
bool IsCSource(const std::string& path) {
  std::string name = LowerAscii(FilePart(path));
  // The dot is searched in the file part alone, so a dotted folder such as "v1.h\app" does not
  // make its files C sources.
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  static const char* const kExts[] = {"h", "hh", "hpp", "hxx", "c", "cc", "cpp", "cxx"};
  return std::any_of(std::begin(kExts), std::end(kExts), [&](const char* e) { return ext == e; });
}

// The platform's own headers: a script may include them; their constants are built in.
bool IsPlatformHeader(const std::string& path) {
  std::string name = LowerAscii(FilePart(path));
  static const char* const kHeaders[] = {"windows.h", "winres.h", "winresrc.h", "winuser.h", "winuser.rh",
                                         "commctrl.h", "richedit.h", "dlgs.h",     "winver.h",  "afxres.h"};
  return std::any_of(std::begin(kHeaders), std::end(kHeaders), [&](const char* h) { return name == h; });
}

// A file name as a script writes it: "res\\icon.ico" and "res\icon.ico" both name res\icon.ico.
std::string FileNameFromRaw(const std::string& raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Moves to the second backslash of a pair, which is then copied. Working on the raw spelling
    // matters: in the decoded text the "\n" of "res\new.ico" would be a line break.
    if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '\\') ++i;
    if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"') ++i;
    out.push_back(raw[i]);
  }
  return out;
}

std::string Printable(char c) {
  // Without the unsigned step a byte such as 0xE9 would be sign-extended where char is signed,
  // fail the range test differently and print as 0xFFFFFFE9.
  auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", u);
  return buf;
}

}  // namespace

void FailAt(const Token& at, const std::string& message) {
  throw ScriptError(at.file ? *at.file : std::string("?"), at.line, message);
}

// Keeps a reference to the reader, which has to outlive this object. The allowance starts at one
// full use, so even a tiny script can expand one macro to its limit.
Preprocessor::Preprocessor(const FileReader& readFile)
    : readFile_(readFile), expansionAllowance_(kMaxExpansionSteps) {}

void Preprocessor::PushFile(const std::string& displayName, const std::string& path, std::string text) {
  Source s;
  // Has to come before the move below, which leaves `text` without its size. A file of 1000 bytes
  // adds 16000 steps.
  expansionAllowance_ += kExpansionStepsPerByte * text.size();
  s.text = std::move(text);
  // Tokens hold pointers to these strings. A deque does not move its elements on push_back, so the
  // pointers stay good after the file is finished, but only as long as the preprocessor lives.
  names_.push_back(displayName);
  s.name = &names_.back();
  s.folder = FolderPart(path);
  s.definesOnly = !path.empty() && IsCSource(path);
  folders_[s.name] = s.folder;
  if (path.empty()) mainFolder_ = FolderPart(displayName);
  end_.file = s.name;
  end_.line = 1;
  // May reallocate the stack, so a Source reference held by a caller is dead after this call.
  sources_.push_back(std::move(s));
}

// The folder is found by the token's name pointer, not by its text, and is still known after the
// file was closed. Tokens from a macro carry the place of use, so a file name defined in a header
// is looked up beside the file that uses it.
std::optional<std::string> Preprocessor::ReadBeside(const Token& nameToken, const std::string& name) {
  std::string folder;
  auto it = folders_.find(nameToken.file);
  if (it != folders_.end()) folder = it->second;
  return readFile_(IsAbsolute(name) ? name : folder + name);
}

// The reference holds until the next call of Next, which removes the token. At the end of input
// Fill queues the End token anew, so reading past the end keeps giving End.
const Token& Preprocessor::Peek() {
  Fill();
  return pending_.front();
}

Token Preprocessor::Next() {
  Fill();
  Token t = std::move(pending_.front());
  pending_.pop_front();
  return t;
}

void Preprocessor::Fill() {
  // A loop, because a macro with an empty body leaves the queue empty and the next raw token has
  // to be tried.
  while (pending_.empty()) {
    Token t;
    if (!LexRaw(t)) {
      pending_.push_back(end_);
      return;
    }
    if (t.kind == TokenKind::Identifier && macros_.count(t.text)) {
      // The expansion's tokens gather in a buffer kept between uses, so that a large macro used again does not
      // take its memory anew each time.
      expansion_.clear();
      std::vector<std::string> active;
      std::size_t steps = 0;
      // The buffer is shared with EvaluateCondition. That works because conditions run inside
      // LexRaw, which has returned before the buffer is cleared here.
      Expand(t, expansion_, active, 0, steps);
      for (Token& e : expansion_) pending_.push_back(std::move(e));
    } else {
      pending_.push_back(std::move(t));
    }
  }
}

// Looks at this file's conditions alone: an #include is acted on only in an active branch, so an
// included file starts out active.
bool Preprocessor::Active(const Source& s) const {
  return std::all_of(s.conds.begin(), s.conds.end(), [](const Cond& c) { return c.active; });
}

bool Preprocessor::LexRaw(Token& out) {
  while (!sources_.empty()) {
    // Fetched anew on each turn, since Directive may push a file and move the stack's elements.
    Source& s = sources_.back();
    SkipBlank(s, false);
    if (s.pos >= s.text.size()) {
      // A condition has to close in the file that opened it, so the check comes before the file is
      // dropped.
      if (!s.conds.empty()) {
        throw ScriptError(*s.name, s.conds.back().line, "#if without #endif");
      }
      // The main script is the last to be popped, so the final End token carries its name and last
      // line.
      end_.file = s.name;
      end_.line = s.line;
      sources_.pop_back();
      continue;
    }
    if (s.text[s.pos] == '#' && s.atLineStart) {
      ++s.pos;
      Directive(s);
      continue;
    }
    // Such lines are skipped without lexing, so they may hold text that is no valid token.
    if (!Active(s) || s.definesOnly) {
      SkipLine(s);
      continue;
    }
    out = LexToken(s);
    // From here to the next newline a '#' is no directive, and LexToken rejects it as an
    // unexpected character.
    s.atLineStart = false;
    return true;
  }
  return false;
}

// With stopAtNewline the newline is left in place, which is how directive code sees the end of its
// line. The other mode consumes it, counts the line and marks a line start.
void Preprocessor::SkipBlank(Source& s, bool stopAtNewline) {
  const std::string& t = s.text;
  while (s.pos < t.size()) {
    char c = t[s.pos];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++s.pos;
    } else if (c == '\n') {
      if (stopAtNewline) return;
      ++s.pos;
      ++s.line;
      s.atLineStart = true;
    } else if (c == '\\' && (t.compare(s.pos, 2, "\\\n") == 0 || t.compare(s.pos, 3, "\\\r\n") == 0)) {
      // A continuation counts as a line for messages but sets no line start, so a directive or a
      // macro body runs on into the next line.
      s.pos = t.find('\n', s.pos) + 1;
      ++s.line;
    } else if (c == '/' && s.pos + 1 < t.size() && t[s.pos + 1] == '/') {
      std::size_t nl = t.find('\n', s.pos);
      // Stops on the newline rather than behind it, so the newline branch above still counts it.
      s.pos = nl == std::string::npos ? t.size() : nl;
    } else if (c == '/' && s.pos + 1 < t.size() && t[s.pos + 1] == '*') {
      int startLine = s.line;
      std::size_t close = t.find("*/", s.pos + 2);
      if (close == std::string::npos) throw ScriptError(*s.name, startLine, "comment not closed (missing */)");
      // Newlines inside the comment are counted, yet do not end a directive: its line goes on
      // after the closing mark.
      s.line += static_cast<int>(std::count(t.begin() + static_cast<long>(s.pos), t.begin() + static_cast<long>(close), '\n'));
      s.pos = close + 2;
    } else {
      return;
    }
  }
}

// Leaves the newline unread. Comments are still recognised, so one that opens on a skipped line
// and closes further down is passed over whole.
void Preprocessor::SkipLine(Source& s) {
  const std::string& t = s.text;
  while (s.pos < t.size()) {
    char c = t[s.pos];
    if (c == '\n') return;
    if (c == '\\' || c == '/' || c == ' ' || c == '\t' || c == '\r') {
      std::size_t before = s.pos;
      // These characters may start a blank, a comment or a continuation. If SkipBlank does not
      // move, as for the '/' in "a/b", the character is plain text and is stepped over.
      SkipBlank(s, true);
      if (s.pos != before) continue;
      ++s.pos;
    } else if (c == '"' || c == '\'') {
      // A quoted text of C code or of a skipped branch: up to its closing quote on the same line.
      ++s.pos;
      while (s.pos < t.size() && t[s.pos] != c && t[s.pos] != '\n') {
        if (t[s.pos] == '\\' && s.pos + 1 < t.size() && t[s.pos + 1] != '\n') ++s.pos;
        ++s.pos;
      }
      if (s.pos < t.size() && t[s.pos] == c) ++s.pos;
    } else {
      ++s.pos;
    }
  }
}

// Expects s.pos on a character that is neither blank nor the end of the text; callers run
// SkipBlank first.
Token Preprocessor::LexToken(Source& s) {
  const std::string& t = s.text;
  Token tok;
  tok.file = s.name;
  tok.line = s.line;
  char c = t[s.pos];
  // Tested before identifiers, which would otherwise take the L. With a blank between L and the
  // quote it is an ordinary name.
  if (c == 'L' && s.pos + 1 < t.size() && t[s.pos + 1] == '"') {
    ++s.pos;
    return LexString(s, true, tok.line);
  }
  if (IsIdentStart(c)) {
    std::size_t start = s.pos;
    while (s.pos < t.size() && IsIdentChar(t[s.pos])) ++s.pos;
    tok.kind = TokenKind::Identifier;
    tok.text = t.substr(start, s.pos - start);
    return tok;
  }
  if (IsDigit(c)) {
    std::size_t start = s.pos;
    std::uint64_t value = 0;
    // Only 0x selects another base; a plain leading zero is read as decimal, so 010 is 10.
    bool hex = c == '0' && s.pos + 1 < t.size() && (t[s.pos + 1] == 'x' || t[s.pos + 1] == 'X');
    if (hex) {
      s.pos += 2;
      std::size_t digits = s.pos;
      while (s.pos < t.size() && HexValue(t[s.pos]) >= 0) {
        value = value * 16 + static_cast<std::uint64_t>(HexValue(t[s.pos]));
        // Testing after each digit keeps the 64-bit value from overflowing however long the number
        // is. 0xFFFFFFFF passes, 0x100000000 fails on its last digit.
        if (value > 0xFFFFFFFFull) throw ScriptError(*s.name, s.line, "number too large for 32 bits");
        ++s.pos;
      }
      if (s.pos == digits) throw ScriptError(*s.name, s.line, "hexadecimal number without digits");
    } else {
      while (s.pos < t.size() && IsDigit(t[s.pos])) {
        value = value * 10 + static_cast<std::uint64_t>(t[s.pos] - '0');
        if (value > 0xFFFFFFFFull) throw ScriptError(*s.name, s.line, "number too large for 32 bits");
        ++s.pos;
      }
    }
    // Suffixes may come in any order and number; an L is remembered, a U leaves no trace except in
    // the token's text.
    while (s.pos < t.size() && (t[s.pos] == 'L' || t[s.pos] == 'l' || t[s.pos] == 'U' || t[s.pos] == 'u')) {
      if (t[s.pos] == 'L' || t[s.pos] == 'l') tok.isLong = true;
      ++s.pos;
    }
    // Makes "12ab" one clear error instead of the number 12 followed by a name.
    if (s.pos < t.size() && IsIdentChar(t[s.pos])) {
      std::size_t end = s.pos;
      while (end < t.size() && IsIdentChar(t[end])) ++end;
      throw ScriptError(*s.name, s.line, "malformed number '" + t.substr(start, end - start) + "'");
    }
    tok.kind = TokenKind::Number;
    tok.value = static_cast<std::uint32_t>(value);
    tok.text = t.substr(start, s.pos - start);
    return tok;
  }
  if (c == '"') return LexString(s, false, tok.line);

  // Pairs are tried first, since "<=" would otherwise come out as '<' and '='.
  static const char* const kPairs[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
  for (const char* p : kPairs) {
    if (t.compare(s.pos, 2, p) == 0) {
      s.pos += 2;
      tok.kind = TokenKind::Punct;
      tok.text = p;
      return tok;
    }
  }
  if (std::string_view(",|&^~!()+-*/%<>={}").find(c) != std::string_view::npos) {
    ++s.pos;
    tok.kind = TokenKind::Punct;
    tok.text = std::string(1, c);
    return tok;
  }
  if (c == '\0') throw ScriptError(*s.name, s.line, "binary content: this is not a resource script");
  throw ScriptError(*s.name, s.line, "unexpected character " + Printable(c));
}

// Starts on the opening quote. The decoded characters go to `wide` or `text`, while `raw` keeps
// the spelling between the outer quotes for uses such as file names, where escapes must not be
// applied.
Token Preprocessor::LexString(Source& s, bool wide, int line) {
  const std::string& t = s.text;
  Token tok;
  tok.kind = TokenKind::String;
  tok.isWide = wide;
  tok.file = s.name;
  tok.line = line;
  auto put = [&](std::uint32_t unit) {
    if (wide) {
      tok.wide.push_back(static_cast<char16_t>(unit));
    } else {
      tok.text.push_back(static_cast<char>(unit & 0xFF));
    }
  };
  ++s.pos;  // the opening quote
  for (;;) {
    if (s.pos >= t.size() || t[s.pos] == '\n') throw ScriptError(*s.name, line, "string not closed (missing \")");
    char c = t[s.pos];
    if (c == '"') {
      // A doubled quote is one quote character: "a""b" is the single string a"b.
      if (s.pos + 1 < t.size() && t[s.pos + 1] == '"') {
        put('"');
        tok.raw += "\"\"";
        s.pos += 2;
        continue;
      }
      ++s.pos;
      return tok;
    }
    if (c == '\\' && s.pos + 1 < t.size()) {
      char e = t[s.pos + 1];
      std::size_t start = s.pos;
      switch (e) {
        case 'n': put('\n'); s.pos += 2; break;
        case 't': put('\t'); s.pos += 2; break;
        case 'r': put('\r'); s.pos += 2; break;
        case 'a': put('\a'); s.pos += 2; break;
        case '\\': put('\\'); s.pos += 2; break;
        case 'x':
        case 'X': {
          s.pos += 2;
          std::uint32_t v = 0;
          int digits = 0;
          // The limit decides where the escape ends: "\x41B" is the byte 0x41 and then B, while
          // L"\x41B" is the one unit 0x041B.
          int maxDigits = wide ? 4 : 2;
          while (digits < maxDigits && s.pos < t.size() && HexValue(t[s.pos]) >= 0) {
            v = v * 16 + static_cast<std::uint32_t>(HexValue(t[s.pos]));
            ++s.pos;
            ++digits;
          }
          if (digits == 0) throw ScriptError(*s.name, s.line, "\\x without hexadecimal digits");
          put(v);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            // Steps over the backslash only, as the first octal digit belongs to the value. "\101"
            // gives 65; "\777" is 511 in a wide string and is cut to 255 in a narrow one.
            s.pos += 1;
            std::uint32_t v = 0;
            int digits = 0;
            while (digits < 3 && s.pos < t.size() && t[s.pos] >= '0' && t[s.pos] <= '7') {
              v = v * 8 + static_cast<std::uint32_t>(t[s.pos] - '0');
              ++s.pos;
              ++digits;
            }
            put(wide ? v : (v & 0xFF));
          } else {
            // Any other backslash stands for itself ("C:\Temp").
            put('\\');
            // The next character is read on the following turn in the usual way, so a quote after
            // such a backslash still closes the string or begins a doubled pair.
            s.pos += 1;
          }
          break;
      }
      tok.raw.append(t, start, s.pos - start);
      continue;
    }
    if (wide) {
      // Wide strings are converted byte by byte through the code page; narrow ones keep the
      // script's bytes unchanged. The cast keeps bytes from 0x80 up from turning negative.
      tok.wide.push_back(qor::res::ToUtf16(static_cast<unsigned char>(c)));
    } else {
      tok.text.push_back(c);
    }
    tok.raw.push_back(c);
    ++s.pos;
  }
}

// Tokens come back unexpanded. A macro body therefore stores names, and these get the meaning they
// have when the macro is used.
std::vector<Token> Preprocessor::RestOfLine(Source& s) {
  std::vector<Token> tokens;
  for (;;) {
    SkipBlank(s, true);
    if (s.pos >= s.text.size() || s.text[s.pos] == '\n') return tokens;
    tokens.push_back(LexToken(s));
  }
}

// Entered just behind the '#'. Each path that returns has taken the line up to its newline or the
// end of the text, so the main loop resumes on the next line.
void Preprocessor::Directive(Source& s) {
  SkipBlank(s, true);
  Token at;
  at.file = s.name;
  at.line = s.line;
  if (s.pos >= s.text.size() || s.text[s.pos] == '\n') return;  // a lone '#'
  if (!IsIdentStart(s.text[s.pos])) FailAtSource(s, "malformed directive");
  Token word = LexToken(s);
  const std::string& d = word.text;
  bool active = Active(s);

  if (d == "if" || d == "ifdef" || d == "ifndef") {
    if (!active) {
      SkipLine(s);
      // Only there to pair with its #endif. The condition is not evaluated, and `taken` is set so
      // that no #elif or #else of this group can become active inside a skipped branch.
      s.conds.push_back({false, true, false, at.line});
      return;
    }
    bool value;
    std::vector<Token> rest = RestOfLine(s);
    if (d == "if") {
      value = EvaluateCondition(rest, at);
    } else {
      if (rest.empty() || rest[0].kind != TokenKind::Identifier) FailAt(at, "#" + d + " needs a name");
      value = macros_.count(rest[0].text) != 0;
      if (d == "ifndef") value = !value;
    }
    // With "#if 0, #elif 1, #else" this pushes active and taken as false; the #elif sets both to
    // true, and the #else then finds the group taken and stays inactive.
    s.conds.push_back({value, value, false, at.line});
    return;
  }
  if (d == "elif" || d == "else" || d == "endif") {
    if (s.conds.empty()) FailAt(at, "#" + d + " without #if");
    if (d == "endif") {
      s.conds.pop_back();
      SkipLine(s);
      return;
    }
    Cond& c = s.conds.back();
    if (c.seenElse) FailAt(at, "#" + d + " after #else");
    // Leaves out the last condition, which is the group being switched; its own state must not
    // decide whether the next branch may be read.
    bool parentActive = std::all_of(s.conds.begin(), s.conds.end() - 1, [](const Cond& x) { return x.active; });
    if (d == "else") {
      c.active = parentActive && !c.taken;
      c.taken = true;
      c.seenElse = true;
      SkipLine(s);
      return;
    }
    // Once a branch was taken, later #elif expressions are not even lexed, so they may use things
    // that would fail here.
    if (parentActive && !c.taken) {
      std::vector<Token> rest = RestOfLine(s);
      c.active = EvaluateCondition(rest, at);
      c.taken = c.active;
    } else {
      c.active = false;
      SkipLine(s);
    }
    return;
  }
  // From here on directives matter in active text only, so an #error or an unknown directive in a
  // skipped branch does no harm.
  if (!active) {
    SkipLine(s);
    return;
  }
  if (d == "define") {
    SkipBlank(s, true);
    if (s.pos >= s.text.size() || !IsIdentStart(s.text[s.pos])) FailAt(at, "#define needs a name");
    Token name = LexToken(s);
    Macro m;
    // Only a parenthesis directly after the name makes a function-like macro; "#define X (1)" has
    // the body (1). It is recorded rather than refused, so #ifdef sees it and only a use fails.
    if (s.pos < s.text.size() && s.text[s.pos] == '(') {
      m.unusable = "function-like macros are not supported";
      SkipLine(s);
    } else if (s.definesOnly) {
      // A header's definition that is no expression of ours (a cast, a character) only fails where it is used.
      try {
        m.body = RestOfLine(s);
      } catch (const ScriptError& e) {
        m.unusable = e.message();
        // RestOfLine stopped in the middle of the line, for instance at the quote of 'a', so the
        // rest has to be skipped before reading goes on.
        SkipLine(s);
      }
    } else {
      m.body = RestOfLine(s);
    }
    // A second definition replaces the first without complaint.
    macros_[name.text] = std::move(m);
    return;
  }
  if (d == "undef") {
    std::vector<Token> rest = RestOfLine(s);
    if (rest.empty() || rest[0].kind != TokenKind::Identifier) FailAt(at, "#undef needs a name");
    macros_.erase(rest[0].text);
    return;
  }
  if (d == "include") {
    Include(s, at);
    return;
  }
  if (d == "pragma") {
    SkipLine(s);
    return;
  }
  if (d == "error") {
    // The message is taken as raw text, since prose with apostrophes would not pass as tokens.
    std::size_t nl = s.text.find('\n', s.pos);
    std::string text = s.text.substr(s.pos, nl == std::string::npos ? std::string::npos : nl - s.pos);
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    FailAt(at, "#error " + text);
  }
  FailAt(at, "unknown directive #" + d);
}

void Preprocessor::Include(Source& s, const Token& at) {
  SkipBlank(s, true);
  const std::string& t = s.text;
  if (s.pos < t.size() && t[s.pos] == '<') {
    // A platform header: its constants are built in.
    SkipLine(s);
    return;
  }
  if (s.pos >= t.size() || t[s.pos] != '"') FailAt(at, "#include needs a file name in quotes");
  std::size_t close = t.find('"', s.pos + 1);
  std::size_t nl = t.find('\n', s.pos);
  if (close == std::string::npos || (nl != std::string::npos && close > nl)) FailAt(at, "#include file name not closed");
  std::string name = FileNameFromRaw(t.substr(s.pos + 1, close - s.pos - 1));
  // The includer's line has to be finished before the new file is pushed: reading resumes from
  // this position once that file ends.
  s.pos = close + 1;
  SkipLine(s);
  if (sources_.size() >= kMaxIncludeDepth) FailAt(at, "#include nested too deeply");
  // Nested names are relative to the including file: "b.h" named in "inc\a.h" becomes "inc\b.h".
  std::string path = IsAbsolute(name) ? name : s.folder + name;
  std::optional<std::string> text = readFile_(path);
  if (!text) {
    // Asked only after the reader found nothing, so a file of that name beside the script is read
    // in preference to the built-in constants.
    if (IsPlatformHeader(name)) return;
    FailAt(at, "cannot open include file \"" + name + "\"");
  }
  // Errors in an included file name it beside the main script, as a path of this system.
  std::string display = mainFolder_ + path;
  // Only the part behind the main folder is changed: with the script "dir/app.rc", "inc\b.h" is
  // reported as "dir/inc/b.h".
  std::replace(display.begin() + static_cast<long>(mainFolder_.size()), display.end(), '\\', '/');
  PushFile(display, path, std::move(*text));  // `s` is not used past this point
}

// Resolves `defined` and macros in one pass, then evaluates the resulting tokens. The name after
// `defined` has to be looked up here, before expansion could replace it.
bool Preprocessor::EvaluateCondition(const std::vector<Token>& tokens, const Token& at) {
  std::vector<Token>& resolved = expansion_;
  resolved.clear();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& tk = tokens[i];
    if (tk.kind == TokenKind::Identifier && tk.text == "defined") {
      bool paren = i + 1 < tokens.size() && tokens[i + 1].IsPunct("(");
      std::size_t nameAt = i + (paren ? 2 : 1);
      if (nameAt >= tokens.size() || tokens[nameAt].kind != TokenKind::Identifier) FailAt(tk, "defined needs a name");
      if (paren && (nameAt + 1 >= tokens.size() || !tokens[nameAt + 1].IsPunct(")"))) FailAt(tk, "defined( not closed");
      Token v = tk;
      v.kind = TokenKind::Number;
      v.value = macros_.count(tokens[nameAt].text) ? 1 : 0;
      resolved.push_back(v);
      // Steps past what was consumed. For "defined ( X )" starting at 0 the name is at 2 and i
      // becomes 3, so the loop goes on at 4.
      i = nameAt + (paren ? 1 : 0);
    } else if (tk.kind == TokenKind::Identifier && macros_.count(tk.text)) {
      std::vector<std::string> active;
      std::size_t steps = 0;
      Expand(tk, resolved, active, 0, steps);
    } else {
      resolved.push_back(tk);
    }
  }
  // Reached not only by a bare #if but also when all macros in the condition expand to nothing.
  if (resolved.empty()) FailAt(at, "#if needs an expression");
  // The end token takes the directive's position, so an error at the end of the expression names
  // that line.
  Token end = at;
  end.kind = TokenKind::End;
  VectorCursor cursor(resolved, end);
  Value v = ParseExpression(cursor, ExprMode::Preprocessor);
  if (!cursor.AtEnd()) FailAt(cursor.Peek(), "unexpected " + cursor.Peek().Describe() + " in #if");
  return v.value != 0;
}

// Works depth first, appending finished tokens to `out` in text order. With A defined as "B B" and
// B as "1", a use of A yields 2 tokens and costs 4 steps: each B and each 1.
void Preprocessor::Expand(const Token& ident, std::vector<Token>& out, std::vector<std::string>& active, int depth,
                          std::size_t& steps) {
  const Macro& m = macros_.at(ident.text);
  if (!m.unusable.empty()) FailAt(ident, "macro '" + ident.text + "' cannot be used here: " + m.unusable);
  if (depth > kMaxMacroDepth) FailAt(ident, "macro '" + ident.text + "' nested too deeply");
  active.push_back(ident.text);
  for (const Token& body : m.body) {
    // `out` is tested as a whole, so in a condition the tokens gathered before this macro count
    // towards the limit too.
    if (out.size() >= kMaxExpansion || ++steps > kMaxExpansionSteps) {
      FailAt(ident, "macro '" + ident.text + "' expands to too many tokens");
    }
    // Uses in conditions draw on the same allowance. A script of 1000 bytes without includes has
    // 65536 + 16000 = 81536 steps in all.
    if (++expansionSteps_ > expansionAllowance_) {
      FailAt(ident, "macro '" + ident.text + "' expands to too many tokens for the size of the script (its macros " +
                        "together may expand to " + std::to_string(kExpansionStepsPerByte) +
                        " tokens for each byte it holds)");
    }
    Token t = body;
    // Gives the copy the place of use instead of the definition, for error messages and for
    // ReadBeside.
    t.file = ident.file;
    t.line = ident.line;
    // A name already being expanded stays as it is, which ends recursion: with A defined as B and
    // B as A, a use of A yields the plain name A.
    if (t.kind == TokenKind::Identifier && macros_.count(t.text) &&
        std::find(active.begin(), active.end(), t.text) == active.end()) {
      Expand(t, out, active, depth + 1, steps);
    } else {
      out.push_back(std::move(t));
    }
  }
  // Without this a second use of the same macro beside the first would be taken for recursion and
  // stay unexpanded.
  active.pop_back();
}

void Preprocessor::FailAtSource(const Source& s, const std::string& message) const {
  throw ScriptError(*s.name, s.line, message);
}

}  // namespace qor::res::script
