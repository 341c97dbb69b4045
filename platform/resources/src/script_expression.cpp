/*
 * Evaluates integer expressions while reading them from a TokenCursor, without building a tree.
 * Parse handles one precedence level and calls itself for the next tighter one, down to Unary and
 * Primary, and an opening bracket starts again at the loosest level. Values are unsigned 32-bit
 * numbers with a long flag, and comparison and division reinterpret them as signed.
 * ParseExpression makes a new parser for each call and leaves the first token that cannot continue
 * the expression unread.
 */
#include "script_expression.h"

#include "script_names.h"
#include "script_preprocessor.h"

namespace qor::res::script {
namespace {

// Binary operators by precedence, loosest first; the preprocessor's logical and comparison operators come first.
enum Level { kLogicalOr, kLogicalAnd, kBitOr, kBitXor, kBitAnd, kEquality, kRelational, kShift, kAdditive, kMultiplicative, kUnary };

class ExpressionParser {
 public:
  ExpressionParser(TokenCursor& in, ExprMode mode) : in_(in), mode_(mode) {}

  Value Parse(int level) {
    if (level == kUnary) return Unary();
    // Script mode has no operators at these levels, so they are passed over and a token such as ||
    // stays unread for the caller.
    if (mode_ == ExprMode::Script && (level == kLogicalOr || level == kLogicalAnd)) return Parse(kBitOr);
    if (mode_ == ExprMode::Script && (level == kEquality || level == kRelational)) return Parse(kShift);
    Value left = Parse(level + 1);
    for (;;) {
      const Token& op = in_.Peek();
      if (op.kind != TokenKind::Punct || !Belongs(op.text, level)) return left;
      // Kept as a copy because reading the right operand moves the cursor on, while Apply still
      // needs the operator's text and its place for an error.
      Token opToken = in_.Next();
      Value right = Parse(level + 1);
      // Folding into left before looking for the next operator makes a level left-associative: 10
      // - 4 - 3 gives 3, not 9.
      left = Apply(opToken, left, right);
    }
  }

 private:
  static bool Belongs(const std::string& op, int level) {
    switch (level) {
      case kLogicalOr: return op == "||";
      case kLogicalAnd: return op == "&&";
      case kBitOr: return op == "|";
      case kBitXor: return op == "^";
      case kBitAnd: return op == "&";
      case kEquality: return op == "==" || op == "!=";
      case kRelational: return op == "<" || op == ">" || op == "<=" || op == ">=";
      case kShift: return op == "<<" || op == ">>";
      case kAdditive: return op == "+" || op == "-";
      case kMultiplicative: return op == "*" || op == "/" || op == "%";
      default: return false;
    }
  }

  static Value Apply(const Token& op, Value a, Value b) {
    Value r;
    // One long operand makes the result long, so 1 + 2L is stored as 32 bits in raw data.
    r.isLong = a.isLong || b.isLong;
    std::uint32_t x = a.value;
    std::uint32_t y = b.value;
    const std::string& o = op.text;
    if (o == "||") r.value = (x || y) ? 1 : 0;
    else if (o == "&&") r.value = (x && y) ? 1 : 0;
    else if (o == "|") r.value = x | y;
    else if (o == "^") r.value = x ^ y;
    else if (o == "&") r.value = x & y;
    else if (o == "==") r.value = x == y;
    else if (o == "!=") r.value = x != y;
    else if (o == "<") r.value = static_cast<std::int32_t>(x) < static_cast<std::int32_t>(y);
    else if (o == ">") r.value = static_cast<std::int32_t>(x) > static_cast<std::int32_t>(y);
    else if (o == "<=") r.value = static_cast<std::int32_t>(x) <= static_cast<std::int32_t>(y);
    else if (o == ">=") r.value = static_cast<std::int32_t>(x) >= static_cast<std::int32_t>(y);
    else if (o == "<<") r.value = y >= 32 ? 0 : x << y;
    else if (o == ">>") r.value = y >= 32 ? 0 : x >> y;
    else if (o == "+") r.value = x + y;
    else if (o == "-") r.value = x - y;
    else if (o == "*") r.value = x * y;
    else {
      if (y == 0) FailAt(op, "division by zero");
      // Dividing in 64 bits keeps INT32_MIN / -1 from overflowing; it wraps to 0x80000000 when
      // cast back. Division truncates toward zero, so -7 / 2 is -3 and -7 % 2 is -1.
      auto sx = static_cast<std::int64_t>(static_cast<std::int32_t>(x));
      auto sy = static_cast<std::int64_t>(static_cast<std::int32_t>(y));
      r.value = static_cast<std::uint32_t>(o == "/" ? sx / sy : sx % sy);
    }
    return r;
  }

  // Brackets and unary operators nest by recursion through here: a damaged library must not run the stack out.
  Value Unary() {
    // The count is of calls still open, not of operators seen, so a long flat sum does not reach
    // the limit.
    if (nesting_ == kMaxNesting) FailAt(in_.Peek(), "expression nested too deeply");
    ++nesting_;
    Value v = UnaryOperation();
    --nesting_;
    return v;
  }

  Value UnaryOperation() {
    const Token& t = in_.Peek();
    if (t.IsPunct("-") || t.IsPunct("+") || t.IsPunct("~") || (mode_ == ExprMode::Preprocessor && t.IsPunct("!"))) {
      std::string op = in_.Next().text;
      Value v = Unary();
      // Unsigned subtraction wraps as wanted: 1 becomes 0xFFFFFFFF. The long flag of the operand
      // is kept.
      if (op == "-") v.value = 0u - v.value;
      else if (op == "~") v.value = ~v.value;
      else if (op == "!") v.value = v.value == 0 ? 1 : 0;
      return v;
    }
    return Primary();
  }

  Value Primary() {
    Token t = in_.Next();
    if (t.kind == TokenKind::Number) return {t.value, t.isLong};
    if (t.IsPunct("(")) {
      // Brackets restart at the loosest level, so a '|' inside them is evaluated even when the
      // caller asked for belowOr.
      Value v = Parse(kLogicalOr);
      Token close = in_.Next();
      if (!close.IsPunct(")")) FailAt(close, "expected ')' but found " + close.Describe());
      return v;
    }
    if (t.kind == TokenKind::Identifier) {
      if (std::optional<std::uint32_t> v = BuiltinConstant(t.text)) return {*v, false};
      if (mode_ == ExprMode::Preprocessor) return {0, false};
      FailAt(t, "undefined identifier '" + t.text + "'");
    }
    FailAt(t, "expected a number but found " + t.Describe());
  }

  static constexpr int kMaxNesting = 256;
  TokenCursor& in_;
  ExprMode mode_;
  int nesting_ = 0;
};

}  // namespace

Value ParseExpression(TokenCursor& in, ExprMode mode, bool belowOr) {
  ExpressionParser parser(in, mode);
  // Starting at kBitXor, one level tighter than '|', makes "1 | 2" return 1 with the '|' still
  // unread.
  return parser.Parse(belowOr ? kBitXor : kLogicalOr);
}

}  // namespace qor::res::script
