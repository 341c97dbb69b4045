/*
 * Matches a token against a keyword and words a token for error messages, reading only the token's
 * own fields.
 */
#include "script_token.h"

namespace qor::res::script {

bool Token::IsWord(std::string_view word) const {
  // Equal lengths keep text[i] in range below and stop a prefix such as BEG from matching BEGIN.
  if (kind != TokenKind::Identifier || text.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char a = text[i];
    char b = word[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

std::string Token::Describe() const {
  switch (kind) {
    case TokenKind::End:
      return "the end of the file";
    case TokenKind::Identifier:
      return "'" + text + "'";
    case TokenKind::Number:
      return "the number " + std::to_string(value);
    case TokenKind::String:
      // Shows the string as the script wrote it, with its escapes unresolved.
      return "the string \"" + raw + "\"";
    case TokenKind::Punct:
      return "'" + text + "'";
  }
  return "?";
}

}  // namespace qor::res::script
