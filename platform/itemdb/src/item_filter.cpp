/*
 * Turns a filter text into an SQL condition with numbered parameters and the list of values to
 * bind to them. The lexer cuts tokens on demand, and the recursive-descent parser holds one at a
 * time, going from OR through AND and NOT down to a single comparison. SQL is appended in the
 * order the text is read, so SQL's own precedence yields the same grouping. The first failure ends
 * the parse, and the partly built query is dropped.
 */
#include "item_filter.h"

#include <cctype>
#include <charconv>

#include "win/codepage.h"

namespace qor::itemdb {
namespace {

enum class Tok { End, Word, Text, Number, LParen, RParen, Eq, Ne, Lt, Gt, Le, Ge, Bad };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // a word (upper-cased) or the value of a text
  std::int64_t number = 0;
};

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}

  Token Next() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n')) {
      ++pos_;
    }
    Token t;
    // The end is reported again on each further call, so the parser may advance past it without a
    // check.
    if (pos_ >= s_.size()) return t;
    char c = s_[pos_];
    if (c == '"' || c == '\'') return Quoted(c);
    if (IsLetter(c)) {
      std::size_t start = pos_;
      while (pos_ < s_.size() && (IsLetter(s_[pos_]) || IsDigit(s_[pos_]))) ++pos_;
      t.kind = Tok::Word;
      // Upper-casing here lets keywords and field names be found by plain comparison.
      t.text = win::ToUpper(s_.substr(start, pos_ - start));
      return t;
    }
    if (IsDigit(c) || (c == '-' && pos_ + 1 < s_.size() && IsDigit(s_[pos_ + 1]))) {
      std::size_t start = pos_;
      ++pos_;
      while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
      // Digits that run into a letter, as in 12ab, are refused whole rather than split into a
      // number and a word.
      if (pos_ < s_.size() && IsLetter(s_[pos_])) return Bad();
      std::string_view digits = s_.substr(start, pos_ - start);
      // A value outside 64 bits, such as 9223372036854775808, comes back as an error and makes the
      // token bad.
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), t.number);
      if (error != std::errc() || end != digits.data() + digits.size()) return Bad();
      t.kind = Tok::Number;
      return t;
    }
    ++pos_;
    switch (c) {
      case '(':
        t.kind = Tok::LParen;
        return t;
      case ')':
        t.kind = Tok::RParen;
        return t;
      case '=':
        t.kind = Tok::Eq;
        return t;
      case '<':
        if (pos_ < s_.size() && s_[pos_] == '>') {
          ++pos_;
          t.kind = Tok::Ne;
        } else if (pos_ < s_.size() && s_[pos_] == '=') {
          ++pos_;
          t.kind = Tok::Le;
        } else {
          t.kind = Tok::Lt;
        }
        return t;
      case '>':
        if (pos_ < s_.size() && s_[pos_] == '=') {
          ++pos_;
          t.kind = Tok::Ge;
        } else {
          t.kind = Tok::Gt;
        }
        return t;
      default:
        return Bad();
    }
  }

 private:
  static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static Token Bad() {
    Token t;
    t.kind = Tok::Bad;
    return t;
  }

  Token Quoted(char quote) {
    Token t;
    ++pos_;
    while (true) {
      if (pos_ >= s_.size()) return Bad();  // never closed
      char c = s_[pos_++];
      if (c == quote) {
        // A doubled quote stands for one: "a""b" yields a"b, while "" alone is an empty text. The
        // other kind of quote needs no doubling.
        if (pos_ < s_.size() && s_[pos_] == quote) {
          t.text += quote;
          ++pos_;
          continue;
        }
        t.kind = Tok::Text;
        return t;
      }
      t.text += c;
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

struct Field {
  const char* name;
  const char* column;
  bool text;
};

// Names must be upper case to match the lexer's words. The column goes into the SQL as it stands
// and may be an expression: with COALESCE, Parent = 0 also finds rows whose parent_id is null.
constexpr Field kFields[] = {
    {"ID", "item_id", true},
    {"NAME", "name", true},
    {"COMMENT", "comment", true},
    {"TYPE", "type", false},
    {"KIND", "kind", false},
    {"FLAGS", "flags", false},
    {"ICON", "icon", false},
    {"PARENT", "COALESCE(parent_id, 0)", false},
};

// Bounds the recursion, so that a long run of brackets or NOTs cannot exhaust the stack; both
// count towards it.
constexpr int kMaxDepth = 32;

class Parser {
 public:
  Parser(std::string_view text, int firstParameter) : lexer_(text), next_(firstParameter) { Advance(); }

  std::optional<FilterQuery> Run() {
    if (!Or(0)) return std::nullopt;
    // Anything left after a complete expression, such as a stray closing bracket, refuses the
    // whole filter.
    if (token_.kind != Tok::End) return std::nullopt;
    return std::move(query_);
  }

 private:
  void Advance() { token_ = lexer_.Next(); }
  bool IsWord(const char* word) const { return token_.kind == Tok::Word && token_.text == word; }

  bool Or(int depth) { return Joined(depth, "OR", &Parser::And); }
  bool And(int depth) { return Joined(depth, "AND", &Parser::Not); }

  // One operand or more, joined by the operator word.
  bool Joined(int depth, const char* word, bool (Parser::*operand)(int)) {
    if (!(this->*operand)(depth)) return false;
    while (IsWord(word)) {
      Advance();
      query_.condition += std::string(" ") + word + " ";
      if (!(this->*operand)(depth)) return false;
    }
    return true;
  }

  bool Not(int depth) {
    if (depth > kMaxDepth) return false;
    if (IsWord("NOT")) {
      Advance();
      query_.condition += "NOT ";
      return Not(depth + 1);
    }
    if (token_.kind == Tok::LParen) {
      Advance();
      query_.condition += "(";
      if (!Or(depth + 1)) return false;
      if (token_.kind != Tok::RParen) return false;
      Advance();
      query_.condition += ")";
      return true;
    }
    return Comparison();
  }

  // Each number taken must be matched by one value appended, so that ?N belongs to values[N -
  // firstParameter]. With firstParameter 3, Type = 5 AND Name LIKE "a*" gives type = ?3 AND
  // qor_like(name, ?4) with the values 5 and a*.
  std::string Parameter() { return "?" + std::to_string(next_++); }

  bool Comparison() {
    if (token_.kind != Tok::Word) return false;
    const Field* field = nullptr;
    for (const Field& f : kFields) {
      if (token_.text == f.name) field = &f;
    }
    if (field == nullptr) return false;
    Advance();
    Tok op = token_.kind;
    bool like = IsWord("LIKE");
    // Moves on before the operator is checked, since which ones are allowed depends on the field;
    // the branches below judge operator and value together.
    Advance();
    if (field->text) {
      if (!(like || op == Tok::Eq || op == Tok::Ne) || token_.kind != Tok::Text) return false;
      const char* function = like ? "qor_like" : "qor_equal";
      query_.condition += std::string(op == Tok::Ne ? "NOT " : "") + function + "(" + field->column + ", " +
                          Parameter() + ")";
      query_.values.emplace_back(token_.text);
    } else {
      const char* sqlOp = nullptr;
      switch (op) {
        case Tok::Eq: sqlOp = " = "; break;
        case Tok::Ne: sqlOp = " <> "; break;
        case Tok::Lt: sqlOp = " < "; break;
        case Tok::Gt: sqlOp = " > "; break;
        case Tok::Le: sqlOp = " <= "; break;
        case Tok::Ge: sqlOp = " >= "; break;
        default: return false;
      }
      if (like || token_.kind != Tok::Number) return false;
      query_.condition += std::string(field->column) + sqlOp + Parameter();
      query_.values.emplace_back(token_.number);
    }
    Advance();
    return true;
  }

  Lexer lexer_;
  Token token_;
  int next_;
  FilterQuery query_;
};

}  // namespace

std::optional<FilterQuery> ParseFilter(std::string_view filter, int firstParameter) {
  return Parser(filter, firstParameter).Run();
}

}  // namespace qor::itemdb
