// The device capabilities every device context reports: those of the pretended screen.
#include "gdi_dc.h"
#include "win/gdi.h"
#include "win/screen.h"

// Answers capability queries with the pretended screen's values, whatever the kind of device
// context: the handle is looked up, but nothing is read from what it finds. An unknown handle and
// an unlisted index both give 0.
int GetDeviceCaps(HDC dc, int index) {
  qor::win::gdi::Lock lock(qor::win::gdi::Mutex());
  if (qor::win::gdi::FindDc(dc) == nullptr) return 0;
  qor::win::ScreenSettings s = qor::win::GetScreenSettings();
  switch (index) {
    case DRIVERVERSION:
      return 0x4000;
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      // Whole millimetres at 25.4 to the inch, kept in integers by scaling both sides by ten: 1920
      // pixels at 96 dots per inch give 1920 * 254 / 960 = 508.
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
