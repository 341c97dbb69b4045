// Image lists: adding images from bitmaps and icons, counting and drawing them.
#include <gtest/gtest.h>

#include "win/dc_record.h"
#include "win/gdi.h"
#include "win/icon.h"
#include "win/imagelist.h"

namespace {

// Checks image lists and icons by drawing them into 32-bit bitmaps in memory device contexts and
// reading single pixels back. Strip and PlainIcon make the inputs in known colours, with magenta
// as the colour to be masked out. Alongside the pixels, the tests follow the indexes and counts
// the calls return, also for handles already destroyed. Bitmaps are taken out of their device
// context before they are deleted.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A colour bitmap of `count` 4 x 4 images side by side, green with a magenta top-left pixel.
HBITMAP Strip(int count) {
  // For a count of 3 the strip is 14 wide, which holds 14 / 4 = 3 whole images.
  HBITMAP bitmap = CreateBitmap(4 * count + 2, 4, 1, 32, nullptr);  // 2 columns too many: no whole image
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  HBRUSH green = CreateSolidBrush(kGreen);
  RECT all{0, 0, 4 * count + 2, 4};
  FillRect(dc, &all, green);
  for (int i = 0; i < count; ++i) SetPixel(dc, 4 * i, 0, kMagenta);
  // A bitmap can be selected into only one device context at a time, so it is released here before
  // the caller hands it on.
  SelectObject(dc, previous);
  DeleteObject(green);
  DeleteDC(dc);
  return bitmap;
}

// An opaque icon of one colour (a new bitmap is black).
HICON PlainIcon(int size, COLORREF colour = RGB(0, 0, 0)) {
  HBITMAP color = CreateBitmap(size, size, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, color);
  HBRUSH brush = CreateSolidBrush(colour);
  RECT all{0, 0, size, size};
  FillRect(dc, &all, brush);
  SelectObject(dc, previous);
  DeleteObject(brush);
  DeleteDC(dc);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);  // all 0: opaque
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  // The icon has its own copies of both bitmaps, so these two are still ours to delete.
  DeleteObject(color);
  DeleteObject(mask);
  return icon;
}

TEST(ImageList, CountsImagesAsTheyAreAdded) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  int w = 0;
  int h = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list, &w, &h));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 4);

  HBITMAP three = Strip(3);
  EXPECT_EQ(ImageList_Add(list, three, nullptr), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 3) << "whole images only";
  // The result is the index of the first image added: 3 were there, so the new ones are 3 to 5 and
  // the count becomes 6.
  EXPECT_EQ(ImageList_AddMasked(list, three, kMagenta), 3);
  EXPECT_EQ(ImageList_GetImageCount(list), 6);
  HICON icon = PlainIcon(16);
  EXPECT_EQ(ImageList_AddIcon(list, icon), 6);
  // Replacing an existing image keeps the count, which stays at the 7 reached by
  // ImageList_AddIcon.
  EXPECT_EQ(ImageList_ReplaceIcon(list, 2, icon), 2);
  EXPECT_EQ(ImageList_GetImageCount(list), 7);
  // With 7 images the last index is 6; 7 is refused and does not append.
  EXPECT_EQ(ImageList_ReplaceIcon(list, 7, icon), -1) << "past the end";
  HBITMAP narrow = CreateBitmap(3, 4, 1, 32, nullptr);
  EXPECT_EQ(ImageList_Add(list, narrow, nullptr), -1) << "narrower than one image";
  EXPECT_EQ(ImageList_GetImageCount(list), 7);

  EXPECT_TRUE(ImageList_Destroy(list));
  // The stale handle is used on purpose: it must be answered with 0 and then FALSE.
  EXPECT_EQ(ImageList_GetImageCount(list), 0) << "a destroyed list";
  EXPECT_FALSE(ImageList_Destroy(list));
  DestroyIcon(icon);
  DeleteObject(three);
  DeleteObject(narrow);
  EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR, 1, 1), nullptr);
}

TEST(ImageList, AListOfIconsOnFirstUseHoldsThemInOrderWhenAsked) {
  HICON green = PlainIcon(8, kGreen), white = PlainIcon(8, kWhite);
  ASSERT_NE(green, nullptr);
  ASSERT_NE(white, nullptr);
  // The middle icon differs from both neighbours, so a wrong order would show in the colour of
  // image 1 or 2.
  HIMAGELIST list = qor::win::ImageListOfIconsOnFirstUse(4, 4, ILC_COLOR32 | ILC_MASK, {white, green, white});
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  // Image 1 is the second icon, scaled to the list's size: green all over.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateBitmap(4, 4, 1, 32, nullptr);
  HGDIOBJ previous = SelectObject(dc, target);
  // Starting from black, green or white can only come from the draws below.
  PatBlt(dc, 0, 0, 4, 4, BLACKNESS);
  ASSERT_TRUE(ImageList_Draw(list, 1, dc, 0, 0, ILD_NORMAL));
  EXPECT_EQ(GetPixel(dc, 0, 0), kGreen);
  EXPECT_EQ(GetPixel(dc, 3, 3), kGreen);
  ASSERT_TRUE(ImageList_Draw(list, 2, dc, 0, 0, ILD_NORMAL));
  EXPECT_EQ(GetPixel(dc, 2, 2), kWhite);
  // Added to afterwards like any list: the new image follows the icons.
  EXPECT_EQ(ImageList_AddIcon(list, green), 3);
  EXPECT_TRUE(ImageList_Destroy(list));

  // The first use may be any call, drawing too; a list destroyed unused is destroyed.
  HIMAGELIST drawn = qor::win::ImageListOfIconsOnFirstUse(4, 4, ILC_COLOR32, {green});
  // No count is asked for first, so the draw itself has to bring the icon into the list.
  ASSERT_TRUE(ImageList_Draw(drawn, 0, dc, 0, 0, ILD_NORMAL));
  EXPECT_EQ(GetPixel(dc, 1, 1), kGreen);
  EXPECT_TRUE(ImageList_Destroy(drawn));
  HIMAGELIST unused = qor::win::ImageListOfIconsOnFirstUse(4, 4, ILC_COLOR32, {green});
  EXPECT_TRUE(ImageList_Destroy(unused));
  EXPECT_EQ(ImageList_GetImageCount(unused), 0) << "a destroyed list";

  // An icon that does not go in leaves the list without images, not with the others in the wrong places.
  HICON gone = PlainIcon(8, kGreen);
  DestroyIcon(gone);
  // The destroyed icon stands between two good ones: if it were merely skipped, green would end up
  // at index 1 instead of 2.
  HIMAGELIST broken = qor::win::ImageListOfIconsOnFirstUse(4, 4, ILC_COLOR32, {white, gone, green});
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(broken), 0);
  EXPECT_FALSE(ImageList_Draw(broken, 0, dc, 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Destroy(broken));

  SelectObject(dc, previous);
  DeleteObject(target);
  DeleteDC(dc);
  DestroyIcon(green);
  DestroyIcon(white);
}

TEST(ImageList, MaskedPixelsLetTheBackgroundThrough) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1);
  HBITMAP one = Strip(1);
  // Masking turns the magenta top-left pixel of the image into a hole; the other 15 pixels stay
  // green.
  ASSERT_EQ(ImageList_AddMasked(list, one, kMagenta), 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateBitmap(8, 8, 1, 32, nullptr);
  HGDIOBJ previous = SelectObject(dc, target);
  PatBlt(dc, 0, 0, 8, 8, WHITENESS);
  // Recording begins after the white fill, so the transcript compared below covers the calls from
  // here on.
  qor::win::SetRecording(dc, true);
  // Drawn at 2,2 the 4 x 4 image covers 2 to 5 both ways, so 6,6 is the first pixel past its lower
  // right corner.
  ASSERT_TRUE(ImageList_Draw(list, 0, dc, 2, 2, ILD_TRANSPARENT));
  EXPECT_EQ(GetPixel(dc, 2, 2), kWhite) << "the masked corner";
  EXPECT_EQ(GetPixel(dc, 3, 2), kGreen);
  EXPECT_EQ(GetPixel(dc, 6, 6), kWhite) << "outside the image";
  // The list's background matters only for the second draw: ILD_TRANSPARENT left the same corner
  // white.
  ImageList_SetBkColor(list, RGB(1, 2, 3));
  ASSERT_TRUE(ImageList_Draw(list, 0, dc, 2, 2, ILD_NORMAL));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(1, 2, 3)) << "ILD_NORMAL fills masked pixels with the list's background";
  EXPECT_FALSE(ImageList_Draw(list, 1, dc, 0, 0, ILD_NORMAL)) << "no such image";
  // The refused draw of image 1 leaves no line in the transcript.
  EXPECT_EQ(qor::win::Transcript(dc),
            (std::vector<std::string>{"ImageList_Draw 0 2,2 ILD_TRANSPARENT", "ImageList_Draw 0 2,2 ILD_NORMAL"}));
  SelectObject(dc, previous);
  DeleteObject(target);
  DeleteDC(dc);
  DeleteObject(one);
  ImageList_Destroy(list);
}

TEST(Icons, DrawThroughTheirMask) {
  HBITMAP color = CreateBitmap(2, 1, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, color);
  SetPixel(dc, 0, 0, kGreen);
  SetPixel(dc, 1, 0, RGB(0, 0, 0));
  SelectObject(dc, previous);
  // The highest bit is the leftmost pixel: 0x40 is 0100 0000, so pixel 0 is opaque and pixel 1 is
  // not. The second byte pads the row to 16 bits.
  const BYTE maskBits[2] = {0x40, 0};  // second pixel lets the background through
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  int w = 0;
  int h = 0;
  ASSERT_TRUE(qor::win::IconSize(icon, w, h));
  EXPECT_EQ(w, 2);

  HBITMAP target = CreateBitmap(4, 4, 1, 32, nullptr);
  previous = SelectObject(dc, target);
  PatBlt(dc, 0, 0, 4, 4, WHITENESS);
  // Width and height 0 without DI_DEFAULTSIZE mean the icon's own size, here 2 x 1, so it covers
  // 1,1 and 2,1. The black second pixel lies under a set mask bit and leaves the white target
  // alone.
  ASSERT_TRUE(DrawIconEx(dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(GetPixel(dc, 1, 1), kGreen);
  EXPECT_EQ(GetPixel(dc, 2, 1), kWhite);

  ICONINFO back{};
  ASSERT_TRUE(GetIconInfo(icon, &back));
  BITMAP bm{};
  GetObjectA(back.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // GetIconInfo makes new bitmaps for the caller, separate from the icon's, so they are deleted
  // here.
  DeleteObject(back.hbmMask);
  DeleteObject(back.hbmColor);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL)) << "a destroyed icon";
  SelectObject(dc, previous);
  DeleteObject(target);
  DeleteObject(color);
  DeleteObject(mask);
  DeleteDC(dc);
}

}  // namespace
