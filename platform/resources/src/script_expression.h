// Integer expressions of a resource script: numbers, the platform's named constants, parentheses and the C
// operators. Arithmetic is 32-bit and wraps, as the resource compiler's does.
#pragma once

#include <cstdint>
#include <vector>

#include "script_token.h"

namespace qor::res::script {

struct Value {
  std::uint32_t value = 0;
  bool isLong = false;  // an operand carried the L suffix: raw data stores the value in 32 bits
};

class TokenCursor {
 public:
  virtual ~TokenCursor() = default;
  virtual const Token& Peek() = 0;
  virtual Token Next() = 0;
};

// A cursor over tokens already read (the rest of an #if line).
class VectorCursor : public TokenCursor {
 public:
  VectorCursor(const std::vector<Token>& tokens, const Token& end) : tokens_(tokens), end_(end) {}
  const Token& Peek() override { return pos_ < tokens_.size() ? tokens_[pos_] : end_; }
  Token Next() override { return pos_ < tokens_.size() ? tokens_[pos_++] : end_; }
  bool AtEnd() const { return pos_ >= tokens_.size(); }

 private:
  const std::vector<Token>& tokens_;
  const Token& end_;
  std::size_t pos_ = 0;
};

enum class ExprMode {
  Script,        // | ^ & << >> + - * / % and unary - + ~; an unknown identifier is an error
  Preprocessor,  // also || && == != < > <= >= and !; an unknown identifier is 0
};

// Reads one expression. With `belowOr` the top-level '|' is left for the caller (style lists with NOT).
Value ParseExpression(TokenCursor& in, ExprMode mode, bool belowOr = false);

}  // namespace qor::res::script
