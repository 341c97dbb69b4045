// Icons and cursors as drawing objects: a colour bitmap and a monochrome AND mask of the same size. The resource
// loader makes them with CreateIconIndirect; controls and image lists draw them with DrawIconEx.
//
// Ownership: CreateIconIndirect copies the pixels of both bitmaps, which stay the caller's; the icon belongs to
// the caller until DestroyIcon (DestroyCursor for cursors). GetIconInfo hands out new bitmaps the caller deletes.
//
// Not done here: alpha blending of 32-bit icons (the mask decides), DI_COMPAT, animated cursors, CopyImage.
#pragma once

#include "win/gdi_objects.h"
#include "win/types.h"

struct ICONINFO {
  BOOL fIcon;  // TRUE for an icon, FALSE for a cursor
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;   // AND mask: 1 keeps the background. Without a colour bitmap it is twice the icon's height
                     // (AND mask above the XOR image), as for monochrome icons.
  HBITMAP hbmColor;  // may be null for a monochrome icon
};
using PICONINFO = ICONINFO*;

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_DEFAULTSIZE = 0x0008;

HICON CreateIconIndirect(PICONINFO info);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
BOOL GetIconInfo(HICON icon, PICONINFO info);
// Width and height 0 draw at the icon's own size (also with DI_DEFAULTSIZE). A flicker brush, when given, fills
// the box first. The step is ignored (icons have one frame).
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerBrush,
                UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

namespace qor::win {

// The icon's size in pixels; false for a handle that is no icon.
bool IconSize(HICON icon, int& width, int& height);

}  // namespace qor::win
