// Drawing objects of the graphics device interface: pens, brushes, bitmaps, regions, palettes, the stock objects
// and the system colours. Fonts are in win/font.h; device contexts and drawing in win/gdi.h.
//
// Ownership: every object made by a Create function belongs to the caller until DeleteObject. An object that is
// selected into a device context (or held by a state that SaveDC kept) cannot be deleted: DeleteObject answers
// FALSE and the object stays valid. Stock objects and system-colour brushes belong to the platform; deleting one
// does nothing and answers TRUE. A bitmap can be selected into one memory device context at a time.
//
// Not done here: pattern brushes (BS_PATTERN, CreatePatternBrush), DC_PEN and DC_BRUSH, extended pens
// (ExtCreatePen), regions other than rectangles (CombineRgn, polygon and elliptic regions), bitmaps of 2, 4, 8 or 16
// bits per pixel, alpha in 32-bit bitmaps (kept, never blended), GetDIBits/SetDIBits, and a system palette (the
// display is true-colour: RealizePalette maps nothing).
#pragma once

#include "win/types.h"

// Pens.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // only x is used
  COLORREF lopnColor;
};

// Brushes.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0;  // -----
constexpr int HS_VERTICAL = 1;    // |||||
constexpr int HS_FDIAGONAL = 2;   // \\\\\ (top left to bottom right)
constexpr int HS_BDIAGONAL = 3;   // ///// (bottom left to top right)
constexpr int HS_CROSS = 4;       // +++++
constexpr int HS_DIAGCROSS = 5;   // xxxxx

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};

// Bitmaps.
struct BITMAP {
  LONG bmType;  // 0
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;  // bytes of one row, a multiple of 2 (device-dependent) or 4 (DIB section)
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;  // the pixels of a DIB section, else null
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: bottom row first; negative: top row first
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// Regions (rectangles only) and the results of region and clipping calls.
constexpr int RGN_ERROR = 0;
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Palettes.
struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};

constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

// Stock objects (GetStockObject).
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;  // RGB(192, 192, 192)
constexpr int GRAY_BRUSH = 2;    // RGB(128, 128, 128)
constexpr int DKGRAY_BRUSH = 3;  // RGB(64, 64, 64)
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;     // "Terminal", cell height 12, OEM_CHARSET
constexpr int ANSI_FIXED_FONT = 11;    // "Courier", cell height 13
constexpr int ANSI_VAR_FONT = 12;      // "MS Sans Serif", cell height 13
constexpr int SYSTEM_FONT = 13;        // "System", cell height 16, bold
constexpr int DEVICE_DEFAULT_FONT = 14;  // as SYSTEM_FONT
constexpr int DEFAULT_PALETTE = 15;    // the 20 static colours
constexpr int SYSTEM_FIXED_FONT = 16;  // "Fixedsys", cell height 15
constexpr int DEFAULT_GUI_FONT = 17;   // "MS Shell Dlg", character height 11 (8 points at 96 dots per inch)
// Stock fonts use EASTEUROPE_CHARSET, the character set of the system's code page (OEM_FIXED_FONT excepted).

// Object types (GetObjectType, GetCurrentObject).
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_MEMDC = 10;

constexpr DWORD CLR_INVALID = 0xFFFFFFFF;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;
inline HGDIOBJ const HGDI_ERROR = reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(-1));

// System colours. The table is fixed (the standard scheme of a classic desktop):
//   COLOR_SCROLLBAR 212,208,200   COLOR_BACKGROUND 58,110,165    COLOR_ACTIVECAPTION 10,36,106
//   COLOR_INACTIVECAPTION 128,128,128   COLOR_MENU 212,208,200   COLOR_WINDOW 255,255,255   COLOR_WINDOWFRAME 0,0,0
//   COLOR_MENUTEXT 0,0,0   COLOR_WINDOWTEXT 0,0,0   COLOR_CAPTIONTEXT 255,255,255   COLOR_ACTIVEBORDER 212,208,200
//   COLOR_INACTIVEBORDER 212,208,200   COLOR_APPWORKSPACE 128,128,128   COLOR_HIGHLIGHT 10,36,106
//   COLOR_HIGHLIGHTTEXT 255,255,255   COLOR_BTNFACE 212,208,200   COLOR_BTNSHADOW 128,128,128
//   COLOR_GRAYTEXT 128,128,128   COLOR_BTNTEXT 0,0,0   COLOR_INACTIVECAPTIONTEXT 212,208,200
//   COLOR_BTNHIGHLIGHT 255,255,255   COLOR_3DDKSHADOW 64,64,64   COLOR_3DLIGHT 212,208,200   COLOR_INFOTEXT 0,0,0
//   COLOR_INFOBK 255,255,225   (25: 0,0,0)   COLOR_HOTLIGHT 0,0,128   COLOR_GRADIENTACTIVECAPTION 166,202,240
//   COLOR_GRADIENTINACTIVECAPTION 192,192,192   COLOR_MENUHILIGHT 10,36,106   COLOR_MENUBAR 212,208,200
// Any other index: GetSysColor answers 0 and GetSysColorBrush null.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_DESKTOP = COLOR_BACKGROUND;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// BS_SOLID, BS_NULL and BS_HATCHED; other styles fail with ERROR_NOT_SUPPORTED.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// 1, 24 or 32 bits per pixel in one plane; the bits, when given, are rows of whole 16-bit words, top row first.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Compatible with the device context: a 32-bit colour bitmap, except for a memory device context that holds a
// monochrome bitmap (such as its first one), which gives a monochrome bitmap. A size of 0 gives a 1 x 1 bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// 24- or 32-bit uncompressed (BI_RGB) sections; *bits receives the pixels, which live until DeleteObject. The
// section handle and offset must be null and 0 (no file mapping).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
int GetRgnBox(HRGN region, LPRECT rect);
// Makes the region the rectangle (an empty one when it has no area).
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);

HPALETTE CreatePalette(const LOGPALETTE* palette);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
// Palettes are accepted and recorded; the display is true-colour, so selecting one changes no drawing and
// RealizePalette maps no entry (it answers 0).
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);

HGDIOBJ GetStockObject(int which);
// Pens, brushes, fonts and bitmaps answer the object they replaced (null on failure); a region answers the
// clipping result (SIMPLEREGION, NULLREGION) cast to a handle, or HGDI_ERROR.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
BOOL DeleteObject(HGDIOBJ object);
// Fills LOGPEN, LOGBRUSH, LOGFONTA, BITMAP (or DIBSECTION for a DIB section, when the size allows it) or the
// palette's entry count (a WORD); a null buffer asks for the size. Copies at most `size` bytes.
int GetObjectA(HANDLE object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);

DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

#define GetObject GetObjectA
