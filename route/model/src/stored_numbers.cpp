#include "route/stored_numbers.h"

#include "host_api/decimal_text.h"
#include "win/profile.h"

namespace {

// The stored text with room for one character more than the reader takes; the fallback when there is none.
std::string ReadStored(const std::string& settingsPath, const DescNumber& number, const char* fallback) {
  if (settingsPath.empty()) return fallback;
  std::string buffer(number.longest + 2, '\0');
  const DWORD length = GetPrivateProfileStringA("DESC", number.key, fallback, buffer.data(),
                                                static_cast<DWORD>(buffer.size()), settingsPath.c_str());
  buffer.resize(length);
  return buffer;
}

// The file's name after the folders of its path (either separator).
std::string FileName(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

}  // namespace

std::string StoredNumberNote(const std::string& where, const std::string& text, std::size_t longest,
                             const std::string& used) {
  if (text.size() > longest) {
    return where + "=" + text.substr(0, 20) + "... is longer than " + std::to_string(longest) +
           " characters: " + used + " is used";
  }
  return where + "=" + text + " is not a number: " + used + " is used";
}

std::string ReadDescNumber(const std::string& settingsPath, const DescNumber& number) {
  return StoredNumberText(ReadStored(settingsPath, number, number.fallback), number.fallback, number.longest);
}

std::vector<std::string> UnusableDescNumbers(const std::string& settingsPath) {
  std::vector<std::string> notes;
  if (settingsPath.empty()) return notes;
  for (const DescNumber& number :
       {kDescTextHeight, kDescWidthFactor, kDescRoundBendFactor, kDescRadius100Below, kDescRadius150From,
        kDescRadius150To, kDescRadius200From, kDescRadius200To, kDescRadius300From}) {
    const std::string text = ReadStored(settingsPath, number, "");
    if (text.empty() || StoredNumberText(text, "", number.longest) == text) continue;
    notes.push_back(StoredNumberNote(FileName(settingsPath) + " [DESC] " + number.key, text, number.longest,
                                     number.fallback));
  }
  return notes;
}
