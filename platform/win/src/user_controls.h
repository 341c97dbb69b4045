// Window procedures of the system classes. Each control written on this layer declares its procedure here and
// adds its class to the table in user_system_classes.cpp.
#pragma once

#include <vector>

#include "user_internal.h"

namespace qor::win::user {

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The system classes, registered on first use of the class table.
const std::vector<SystemClass>& SystemClasses();

// Registers the script actions of the built-in controls (for the "set" step); run once by the scripted driver.
void RegisterBuiltinControlActions();

}  // namespace qor::win::user
