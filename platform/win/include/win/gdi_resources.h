// Pictures of resource libraries (win/resource.h) as graphics objects.
//
// Icons and cursors: the handles LoadIconA, LoadCursorA and LoadImageA give are image records; DrawIconEx,
// DrawIcon, GetIconInfo, ImageList_AddIcon and ImageList_ReplaceIcon accept them and decode the frame that best
// fits the size asked for (32 x 32 when none is). Such handles are shared: DestroyIcon leaves them alone. The
// system's stock icons and cursors have no pictures here and draw as nothing (32 x 32, all background).
//
// Bitmaps: BitmapFromImage is the resource layer's bitmap maker (win/resource.h, in place from the start), so that
// LoadImageA(IMAGE_BITMAP) hands out a new bitmap one can select and draw.
//
// Not done here: PNG frames of icons, compressed (RLE) bitmaps, LoadImageA's colour flags (LR_LOADTRANSPARENT,
// LR_LOADMAP3DCOLORS: the maker is not told them).
#pragma once

#include "resources/image_resource.h"
#include "win/types.h"

namespace qor::win {

// A new 32-bit bitmap with the picture of a bitmap record; the caller deletes it. Null, with ERROR_INVALID_DATA,
// when the record is not a bitmap or cannot be decoded.
HBITMAP BitmapFromImage(const qor::res::ImageResource& image);

}  // namespace qor::win
