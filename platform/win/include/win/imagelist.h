// Image lists of the common controls: equal-sized images with an optional mask, drawn by index.
//
// Images are kept as 32-bit colour whatever ILC_COLOR* asks for; with ILC_MASK each image has a mask (pixels that
// let the background through). ImageList_Draw records on a recording device context and draws where there are
// pixels.
//
// Ownership: the list belongs to the caller until ImageList_Destroy. Bitmaps and icons given to the add functions
// are copied and stay the caller's.
//
// Not done here: overlays, drag images, ImageList_Remove, ImageList_Merge, ImageList_Read/Write, ILD_IMAGE,
// ILD_ROP, ILD_SCALE, alpha blending (ILD_BLEND25 and ILD_BLEND50 mix the image half and half with the highlight
// colour).
#pragma once

#include <vector>

#include "win/gdi_objects.h"
#include "win/types.h"

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLORDDB = 0x00FE;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_BLEND = ILD_BLEND50;

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Fails (null, ERROR_INVALID_PARAMETER) for a width or height below 1.
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
// The bitmap is cut into as many images as its width holds (whole images only); the mask, when given, is cut
// likewise. Answers the index of the first new image, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Pixels of the mask colour become the mask (and black in the image).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
// Index -1 appends; the icon is scaled to the list's size (nearest pixel). Answers the index, -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
// The background drawn under masked pixels by ILD_NORMAL; CLR_NONE (the default) draws them transparent.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// Width and height 0 draw the whole image; background CLR_DEFAULT is the list's, CLR_NONE transparent.
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height, COLORREF background,
                      COLORREF foreground, UINT style);

namespace qor::win {

// A list as ImageList_Create makes it (no initial room) that takes the icons (ImageList_AddIcon, in order, image i
// being icons[i]) when it is first used: by any of the functions above but ImageList_Destroy. For a list of many
// icons that may never be shown. Should an icon not go in then, the list is left without images (the indices would
// no longer be the icons' places). The icons must stay valid until then (a library's icons, LoadIconA's, do).
HIMAGELIST ImageListOfIconsOnFirstUse(int width, int height, UINT flags, std::vector<HICON> icons);

}  // namespace qor::win
