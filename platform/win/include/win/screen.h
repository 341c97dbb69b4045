// The screen the process pretends to have: its size in pixels, its work area and its logical resolution. The one
// screen of the platform: GetDeviceCaps (win/gdi.h) answers from it for every device context, and the window
// layer's system metrics, work area and dialog units (win/metrics.h, win/dialog.h) read it too. Tests change it
// to check layouts on other screens.
#pragma once

#include "win/types.h"

namespace qor::win {

struct ScreenSettings {
  int width = 1920;
  int height = 1080;
  int dotsPerInch = 96;  // LOGPIXELSX and LOGPIXELSY
  RECT workArea{};       // empty: the whole screen
};

ScreenSettings GetScreenSettings();
// Sizes and resolution must be positive and a work area, when given, must lie on the screen; other values are
// refused (false) and change nothing.
bool SetScreenSettings(const ScreenSettings& settings);
// The work area: the configured one, or the whole screen.
RECT WorkArea();

}  // namespace qor::win
