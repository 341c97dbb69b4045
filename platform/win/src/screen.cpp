// The pretended screen.
#include <mutex>

#include "win/rect.h"
#include "win/screen.h"

namespace qor::win {

namespace {

struct Screen {
  std::mutex mutex;
  ScreenSettings settings;
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

}  // namespace

// Returns a copy, so callers can read the settings without holding the lock.
ScreenSettings GetScreenSettings() {
  Screen& screen = TheScreen();
  std::lock_guard lock(screen.mutex);
  return screen.settings;
}

// Everything is checked before the store, so refused settings change nothing. An empty work area
// is accepted and stands for the whole screen.
bool SetScreenSettings(const ScreenSettings& settings) {
  if (settings.width <= 0 || settings.height <= 0 || settings.dotsPerInch <= 0) return false;
  const RECT& work = settings.workArea;
  if (!IsRectEmpty(&work) &&
      (work.left < 0 || work.top < 0 || work.right > settings.width || work.bottom > settings.height)) {
    return false;
  }
  Screen& screen = TheScreen();
  std::lock_guard lock(screen.mutex);
  screen.settings = settings;
  return true;
}

RECT WorkArea() {
  // One snapshot supplies both the work area and the size, so they belong together.
  ScreenSettings s = GetScreenSettings();
  if (IsRectEmpty(&s.workArea)) return {0, 0, s.width, s.height};
  return s.workArea;
}

}  // namespace qor::win
