#include "info/texts.h"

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
