// The screen the process pretends to have: its size in pixels and its logical resolution. GetDeviceCaps answers
// from these for every device context; the window layer's system metrics read them too.
#pragma once

namespace qor::win {

struct ScreenSettings {
  int width = 1280;
  int height = 1024;
  int dotsPerInch = 96;  // LOGPIXELSX and LOGPIXELSY
};

ScreenSettings GetScreenSettings();
// Sizes and resolution must be positive; other values are refused (false) and change nothing.
bool SetScreenSettings(const ScreenSettings& settings);

}  // namespace qor::win
