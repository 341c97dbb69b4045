// The name of a row of a parameterised test, made of the row's own words: "the code-list editor stores" becomes
// "TheCodeListEditorStores" (GoogleTest takes letters and digits only).
#pragma once

#include <cctype>
#include <string>

namespace qor::test {

inline std::string RowName(const char* words) {
  std::string name;
  bool upper = true;
  for (const char* c = words; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    upper = false;
  }
  return name;
}

}  // namespace qor::test
