// Matching of texts against the patterns of the LIKE operator, as the filters and masks of the item database write
// them: '*' any run of characters, '?' one character, '#' one digit, "[abc]" or "[a-z]" one of the characters,
// "[!abc]" one character not among them. Letters compare without regard to case (Windows-1250 rules). A '[' that
// is never closed stands for itself.
#pragma once

#include <string_view>

namespace qor::itemdb {

bool LikeMatch(std::string_view text, std::string_view pattern);

// True when `needle` occurs in `text`, without regard to case (an empty needle occurs everywhere).
bool ContainsNoCase(std::string_view text, std::string_view needle);

}  // namespace qor::itemdb
