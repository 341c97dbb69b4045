// Painting entry points of the window layer and the bridge through which the GDI layer gives it device contexts,
// fonts and icons. Until a bridge is installed, device contexts are null: BeginPaint still validates and
// answers null, GetDC answers null, and owner-drawn controls receive WM_DRAWITEM with a null hDC.
#pragma once

#include <functional>

#include "win/types.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// Sends WM_ERASEBKGND when an erase is pending (fErase tells whether it was not done), fills rcPaint with the
// update area and validates the window.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A null window stands for the screen.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

namespace qor::win {

struct GdiBridge {
  // A device context for the client area (or the whole window) of `hwnd`; null hwnd: the screen.
  std::function<HDC(HWND hwnd, bool wholeWindow)> acquireDc;
  std::function<int(HWND hwnd, HDC dc)> releaseDc;
  // The font of a dialog template (face, point size); the dialog owns it and gives it back with deleteFont.
  std::function<HFONT(const char* face, int pointSize)> createDialogFont;
  std::function<void(HFONT font)> deleteFont;
  // An icon resource of a module (a static control with SS_ICON loads the icon its template names).
  std::function<HICON(HINSTANCE module, LPCSTR name)> loadIcon;
};

// Installs the bridge (a copy is kept); answers the one it replaces.
GdiBridge SetGdiBridge(GdiBridge bridge);
const GdiBridge& CurrentGdiBridge();

}  // namespace qor::win
