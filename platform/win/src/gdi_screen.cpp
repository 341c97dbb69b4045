// The pretended screen and the device capabilities every device context reports.
#include "gdi_dc.h"
#include "win/gdi.h"
#include "win/gdi_screen.h"

namespace qor::win {

namespace {

// One instance for the whole process, handed out by reference; callers hold the graphics lock
// while they use it.
ScreenSettings& Settings() {
  static ScreenSettings settings;
  return settings;
}

}  // namespace

ScreenSettings GetScreenSettings() {
  gdi::Lock lock(gdi::Mutex());
  return Settings();
}

bool SetScreenSettings(const ScreenSettings& settings) {
  // GetDeviceCaps divides by the resolution, so zero must never be stored. Refused settings leave
  // the old ones in place.
  if (settings.width <= 0 || settings.height <= 0 || settings.dotsPerInch <= 0) return false;
  gdi::Lock lock(gdi::Mutex());
  Settings() = settings;
  return true;
}

}  // namespace qor::win

int GetDeviceCaps(HDC dc, int index) {
  qor::win::gdi::Lock lock(qor::win::gdi::Mutex());
  if (qor::win::gdi::FindDc(dc) == nullptr) return 0;
  // Takes the lock a second time, which works only because the mutex is recursive.
  qor::win::ScreenSettings s = qor::win::GetScreenSettings();
  switch (index) {
    case DRIVERVERSION:
      return 0x4000;
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      // Millimetres, at 25.4 to the inch, in integers and rounded down: 1024 pixels at 96 dots per
      // inch give 260096 / 960 = 270.
      return s.width * 254 / (s.dotsPerInch * 10);
    case VERTSIZE:
      return s.height * 254 / (s.dotsPerInch * 10);
    case HORZRES:
    case DESKTOPHORZRES:
      return s.width;
    case VERTRES:
    case DESKTOPVERTRES:
      return s.height;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
      return -1;
    case ASPECTX:
    case ASPECTY:
      return 36;
    case ASPECTXY:
      // The diagonal of the 36 by 36 aspect above, about 50.9, rounded up.
      return 51;
    case CLIPCAPS:
      return CP_RECTANGLE;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return s.dotsPerInch;
    case COLORRES:
      return 24;
    case VREFRESH:
      return 60;
    default:
      return 0;
  }
}
