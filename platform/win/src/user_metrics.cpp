// The headless screen and its system metrics.
#include <atomic>

#include "user_internal.h"
#include "win/metrics.h"
#include "win/rect.h"

namespace qor::win {

// Sizes are written for 96 dots per inch and grow in proportion: 20 stays 20 there and becomes 30
// at 144.
int ScaleForScreen(int valueAt96) { return user::MulDiv(valueAt96, GetScreenSettings().dotsPerInch, 96); }

}  // namespace qor::win

int GetSystemMetrics(int index) {
  using qor::win::ScaleForScreen;
  const qor::win::ScreenSettings s = qor::win::GetScreenSettings();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return s.width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return s.height;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: return 0;
    case SM_CXFULLSCREEN: {
      RECT work = qor::win::WorkArea();
      return work.right - work.left;
    }
    // The work area less one caption: a height of 1040 at 96 dots per inch gives 1017. The 23 must
    // stay equal to SM_CYCAPTION.
    case SM_CYFULLSCREEN: {
      RECT work = qor::win::WorkArea();
      return work.bottom - work.top - ScaleForScreen(23);
    }
    case SM_CXMAXIMIZED: {
      RECT work = qor::win::WorkArea();
      return work.right - work.left;
    }
    // The caption is part of a maximised window, so nothing is taken off here, unlike
    // SM_CYFULLSCREEN.
    case SM_CYMAXIMIZED: {
      RECT work = qor::win::WorkArea();
      return work.bottom - work.top;
    }
    // The screen plus a sizing frame on both sides, the same 4 as SM_CXFRAME: 1920 gives 1928 at
    // 96 dots per inch.
    case SM_CXMAXTRACK: return s.width + 2 * ScaleForScreen(4);
    case SM_CYMAXTRACK: return s.height + 2 * ScaleForScreen(4);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return ScaleForScreen(17);
    case SM_CYCAPTION: return ScaleForScreen(23);
    case SM_CYSMCAPTION: return ScaleForScreen(17);
    // Stays one pixel at every resolution; the double-click area below is not scaled either.
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return ScaleForScreen(3);
    case SM_CXFRAME:
    case SM_CYFRAME: return ScaleForScreen(4);
    case SM_CXEDGE:
    case SM_CYEDGE: return ScaleForScreen(2);
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return ScaleForScreen(32);
    case SM_CXSMICON:
    case SM_CYSMICON: return ScaleForScreen(16);
    case SM_CYMENU: return ScaleForScreen(20);
    case SM_CXMIN:
    case SM_CXMINTRACK: return ScaleForScreen(136);
    case SM_CYMIN:
    case SM_CYMINTRACK: return ScaleForScreen(39);
    case SM_CXSIZE: return ScaleForScreen(36);
    case SM_CYSIZE: return ScaleForScreen(22);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return ScaleForScreen(75);
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return ScaleForScreen(15);
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    // An unknown index gives the same 0 and sets no error, so a caller cannot tell the two apart.
    case SM_DEBUG:
    case SM_SWAPBUTTON:
    case SM_CXPADDEDBORDER: return 0;
    default: return 0;
  }
}

BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni) {
  // The lines a wheel notch scrolls: a system setting, shared by the process's threads.
  static std::atomic<UINT> wheelScrollLines{3};
  // A null pvParam matches neither query and ends in the parameter error at the bottom.
  if (action == SPI_GETWORKAREA && pvParam) {
    *static_cast<RECT*>(pvParam) = qor::win::WorkArea();
    return TRUE;
  }
  if (action == SPI_GETWHEELSCROLLLINES && pvParam) {
    *static_cast<UINT*>(pvParam) = wheelScrollLines.load();
    return TRUE;
  }
  if (action == SPI_SETWHEELSCROLLLINES) {
    // The new value comes in uiParam itself, not through pvParam. It is taken unchecked, 0
    // included, and lasts as long as the process.
    wheelScrollLines.store(uiParam);
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
