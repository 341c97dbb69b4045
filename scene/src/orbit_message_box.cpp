/*
 * Answers 1 for every call and uses none of its arguments.
 */
#include "orbit_message_box.h"

int ShowOrbitMessage(HWND, const char*, const char*, UINT) { return 1; }
