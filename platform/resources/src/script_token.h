// A token of a resource script, with the file and line it came from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qor::res::script {

enum class TokenKind : std::uint8_t { End, Identifier, Number, String, Punct };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;          // identifier, punctuation, or a narrow string's bytes with escapes resolved
  std::string raw;           // a string's bytes as written between the quotes ("" still doubled)
  std::u16string wide;       // an L"..." string's units with escapes resolved
  bool isWide = false;
  std::uint32_t value = 0;   // a number's value
  bool isLong = false;       // a number written with an L suffix
  const std::string* file = nullptr;
  int line = 0;

  bool IsPunct(std::string_view p) const { return kind == TokenKind::Punct && text == p; }
  // Keywords of the script are matched without regard to ASCII case, as the resource compiler does.
  bool IsWord(std::string_view word) const;
  // How the token reads in an error message.
  std::string Describe() const;
};

}  // namespace qor::res::script
