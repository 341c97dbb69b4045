/*
 * Asks the system for the window's class name and compares it, so a null or dead handle answers
 * false.
 */
#include "window_class.h"

#include "win/codepage.h"
#include "win/window.h"

namespace qor::itemdb {

bool IsWindowOfClass(HWND window, const char* className) {
  if (window == nullptr || !IsWindow(window)) return false;
  char name[256] = {};
  if (GetClassNameA(window, name, static_cast<int>(sizeof name)) <= 0) return false;
  return win::EqualNoCase(name, className);
}

}  // namespace qor::itemdb
