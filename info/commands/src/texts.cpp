/*
 * Brings texts from resources, windows and profile files into strings, and cuts texts to a length.
 */
#include "info/texts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "win/profile.h"

CString ResourceText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

std::string ControlText(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return static_cast<LPCSTR>(text);
}

std::string CutText(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

std::string ReadSetting(const char* section, const char* key, const char* fallback, const std::string& file,
                        std::size_t size) {
  // The reader is told of `size` only, so the byte beyond it stays zero; a size of 256 reads up to
  // 255 characters.
  std::vector<char> value(size + 1, '\0');
  GetPrivateProfileStringA(section, key, fallback, value.data(), static_cast<DWORD>(size), file.c_str());
  return value.data();
}

void CopyCut(char* target, std::size_t size, const std::string& text) {
  // `size` counts the closing zero and must be at least 1: size 4 keeps "abc" of "abcdef".
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(target, text.data(), length);
  target[length] = '\0';
}
