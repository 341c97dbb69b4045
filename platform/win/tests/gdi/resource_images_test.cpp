// Icons, cursors and bitmaps of a resource library, decoded from files written here byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "win/gdi.h"
#include "win/gdi_resources.h"
#include "win/icon.h"
#include "win/imagelist.h"
#include "win/module.h"
#include "win/resource.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A 40-byte information header.
void InfoHeader(Bytes& b, int width, int height, int bits, std::uint32_t imageSize, std::uint32_t colours) {
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  Put32(b, static_cast<std::uint32_t>(height));
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(bits));
  Put32(b, 0);
  Put32(b, imageSize);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, colours);
  Put32(b, 0);
}

// An icon file of one frame: 4 x 2, 4 bits per pixel with a four-colour table; the right column lets the
// background through.
//   top row:    red   green blue  (mask)
//   bottom row: green blue  red   (mask)
Bytes FourBitIcon() {
  Bytes dib;
  InfoHeader(dib, 4, 4, 4, 0, 4);
  const std::uint8_t table[4][4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};  // BGRx
  for (const auto& e : table) dib.insert(dib.end(), e, e + 4);
  // Colour rows, bottom row first, 4 bytes each: indices 2 3 1 0 then 1 2 3 0.
  const std::uint8_t rows[] = {0x23, 0x10, 0, 0, 0x12, 0x30, 0, 0};
  dib.insert(dib.end(), rows, rows + sizeof rows);
  // AND mask rows, bottom first, 4 bytes each: bit 3 (the fourth pixel) set.
  const std::uint8_t mask[] = {0x10, 0, 0, 0, 0x10, 0, 0, 0};
  dib.insert(dib.end(), mask, mask + sizeof mask);
  Bytes file;
  Put16(file, 0);
  Put16(file, 1);
  Put16(file, 1);
  file.push_back(4);
  file.push_back(2);
  file.push_back(4);
  file.push_back(0);
  Put16(file, 1);
  Put16(file, 4);
  Put32(file, static_cast<std::uint32_t>(dib.size()));
  Put32(file, 22);
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

// A bitmap file: 2 x 2, 24 bits, top row white and black, bottom row blue and red.
Bytes TwoByTwoBitmap() {
  // Bottom row first, blue-green-red, each row padded to 8 bytes.
  const Bytes pixels = {255, 0, 0, 0, 0, 255, 0, 0,  // blue, red
                        255, 255, 255, 0, 0, 0, 0, 0};  // white, black
  Bytes file = {'B', 'M'};
  Put32(file, static_cast<std::uint32_t>(54 + pixels.size()));
  Put32(file, 0);
  Put32(file, 54);
  InfoHeader(file, 2, 2, 24, static_cast<std::uint32_t>(pixels.size()), 0);
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

class ResourcePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    Bytes icon = FourBitIcon();
    Bytes bitmap = TwoByTwoBitmap();
    dir_.Write("four.ico", std::string(icon.begin(), icon.end()));
    dir_.Write("two.bmp", std::string(bitmap.begin(), bitmap.end()));
    dir_.Write("pictures.vmr", "7 ICON \"four.ico\"\n8 BITMAP \"two.bmp\"\n");
    module_ = LoadLibraryA((dir_ / "pictures.vmr").c_str());
    ASSERT_NE(module_, nullptr) << qor::win::LastLoadError();
    dc_ = CreateCompatibleDC(nullptr);
    target_ = CreateBitmap(8, 8, 1, 32, nullptr);
    previous_ = SelectObject(dc_, target_);
    PatBlt(dc_, 0, 0, 8, 8, WHITENESS);
  }
  void TearDown() override {
    SelectObject(dc_, previous_);
    DeleteObject(target_);
    DeleteDC(dc_);
    if (module_ != nullptr) FreeLibrary(module_);
  }

  qor::test::TempDir dir_;
  HMODULE module_ = nullptr;
  HDC dc_ = nullptr;
  HBITMAP target_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST_F(ResourcePictures, IconsFromTheLibraryDrawThroughTheirMask) {
  HICON icon = LoadIconA(module_, MAKEINTRESOURCE(7));
  ASSERT_NE(icon, nullptr);
  int w = 0;
  int h = 0;
  ASSERT_TRUE(qor::win::IconSize(icon, w, h));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
  ASSERT_TRUE(DrawIconEx(dc_, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
  const COLORREF expected[2][4] = {{kRed, kGreen, kBlue, kWhite}, {kGreen, kBlue, kRed, kWhite}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(dc_, 1 + x, 1 + y), expected[y][x]) << x << "," << y;
  }
  EXPECT_TRUE(DestroyIcon(icon)) << "shared: nothing is destroyed";
  EXPECT_TRUE(DrawIcon(dc_, 0, 4, icon));
  EXPECT_EQ(GetPixel(dc_, 0, 4), kRed);

  HIMAGELIST list = ImageList_Create(4, 2, ILC_COLOR4 | ILC_MASK, 1, 1);
  EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
  PatBlt(dc_, 0, 0, 8, 8, WHITENESS);
  ImageList_Draw(list, 0, dc_, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(GetPixel(dc_, 2, 1), kRed);
  EXPECT_EQ(GetPixel(dc_, 3, 0), kWhite);
  ImageList_Destroy(list);
}

TEST_F(ResourcePictures, BitmapsLoadAsNewBitmapsOfTheirPicture) {
  auto bitmap = static_cast<HBITMAP>(LoadImageA(module_, MAKEINTRESOURCE(8), IMAGE_BITMAP, 0, 0, 0));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(qor::win::ImageOfHandle(bitmap), nullptr) << "a bitmap of its own, not the record";
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(bm.bmHeight, 2);
  HDC source = CreateCompatibleDC(dc_);
  HGDIOBJ previous = SelectObject(source, bitmap);
  EXPECT_EQ(GetPixel(source, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(source, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(source, 0, 1), kBlue);
  EXPECT_EQ(GetPixel(source, 1, 1), kRed);
  SelectObject(source, previous);
  DeleteDC(source);
  EXPECT_TRUE(DeleteObject(bitmap)) << "the caller owns the bitmap";
}

TEST(ResourcePicturesStock, StockIconsHaveTheStandardSizeAndDrawNothing) {
  HICON error = LoadIconA(nullptr, IDI_ERROR);
  ASSERT_NE(error, nullptr);
  int w = 0;
  int h = 0;
  ASSERT_TRUE(qor::win::IconSize(error, w, h));
  EXPECT_EQ(w, 32);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateBitmap(32, 32, 1, 32, nullptr);
  HGDIOBJ previous = SelectObject(dc, target);
  PatBlt(dc, 0, 0, 32, 32, WHITENESS);
  EXPECT_TRUE(DrawIcon(dc, 0, 0, error));
  EXPECT_EQ(GetPixel(dc, 16, 16), kWhite);
  SelectObject(dc, previous);
  DeleteObject(target);
  DeleteDC(dc);
  int foreign = 0;
  EXPECT_FALSE(DrawIcon(dc, 0, 0, reinterpret_cast<HICON>(&foreign)));
}

TEST(ResourcePicturesStock, TheComboArrowIsASystemBitmapOfAnArrowPointingDown) {
  auto arrow = static_cast<HBITMAP>(LoadImageA(nullptr, MAKEINTRESOURCE(OBM_COMBO), IMAGE_BITMAP, 0, 0,
                                               LR_LOADTRANSPARENT));
  ASSERT_NE(arrow, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(arrow, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 16);
  EXPECT_EQ(bm.bmHeight, 16);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, arrow);
  const COLORREF face = RGB(212, 208, 200);
  EXPECT_EQ(GetPixel(dc, 0, 0), face);
  EXPECT_EQ(GetPixel(dc, 4, 6), RGB(0, 0, 0)) << "the arrow's wide top row";
  EXPECT_EQ(GetPixel(dc, 10, 6), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 11, 6), face);
  EXPECT_EQ(GetPixel(dc, 7, 9), RGB(0, 0, 0)) << "its point";
  EXPECT_EQ(GetPixel(dc, 6, 9), face);
  EXPECT_EQ(GetPixel(dc, 7, 10), face);
  SelectObject(dc, previous);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(arrow)) << "each load is a new bitmap the caller deletes";
  EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCE(32739), IMAGE_BITMAP, 0, 0, 0), nullptr) << "no other system bitmap";
}

TEST(ResourcePicturesStock, TheFrameworksCheckListImagesAreThreeElevenPixelBoxesOnWhite) {
  auto boxes = static_cast<HBITMAP>(LoadImageA(nullptr, MAKEINTRESOURCE(AFX_IDB_CHECKLISTBOX_95), IMAGE_BITMAP, 0, 0,
                                               0));
  ASSERT_NE(boxes, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(boxes, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 33);
  EXPECT_EQ(bm.bmHeight, 11);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, boxes);
  const COLORREF frame = RGB(128, 128, 128);
  for (int box = 0; box < 3; ++box) {
    EXPECT_EQ(GetPixel(dc, box * 11, 0), frame) << box;
    EXPECT_EQ(GetPixel(dc, box * 11 + 10, 10), frame) << box;
  }
  EXPECT_EQ(GetPixel(dc, 4, 6), RGB(255, 255, 255)) << "the first box is empty";
  EXPECT_EQ(GetPixel(dc, 11 + 4, 6), RGB(0, 0, 0)) << "the second holds a tick";
  EXPECT_EQ(GetPixel(dc, 22 + 4, 6), frame) << "the third a greyed tick";
  SelectObject(dc, previous);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(boxes));
}

TEST(ResourcePicturesDecoding, DamagedRecordsAreRefused) {
  qor::res::ImageResource image;
  image.kind = qor::res::ImageKind::Bitmap;
  Bytes bitmap = TwoByTwoBitmap();
  image.bytes.assign(bitmap.begin(), bitmap.end() - 4);  // cut short
  EXPECT_EQ(qor::win::BitmapFromImage(image), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  image.bytes.assign(bitmap.begin(), bitmap.end());
  image.bytes[28] = 8;  // 8 bits per pixel but no colour table: the table would run past the end
  EXPECT_EQ(qor::win::BitmapFromImage(image), nullptr);
  image.bytes[28] = 24;
  image.bytes[30] = 1;  // run-length compressed
  EXPECT_EQ(qor::win::BitmapFromImage(image), nullptr);
  image.bytes[30] = 0;
  HBITMAP fine = qor::win::BitmapFromImage(image);
  EXPECT_NE(fine, nullptr);
  DeleteObject(fine);
}

// A 1 x 1 bitmap file of 32 bits per pixel with bit fields (red 0x00FF0000, green 0x0000FF00, blue 0x000000FF):
// a header of `headerSize` bytes, the masks after a 40-byte header (when `masksAfter`) or inside a longer one, and
// the pixel 0x00112233 when `pixel`.
Bytes BitFieldsBitmap(std::uint32_t headerSize, bool masksAfter, bool pixel) {
  Bytes header;
  Put32(header, headerSize);
  Put32(header, 1);
  Put32(header, 1);
  Put16(header, 1);
  Put16(header, 32);
  Put32(header, 3);  // BI_BITFIELDS
  Put32(header, 4);
  for (int i = 0; i < 4; ++i) Put32(header, 0);
  auto putMasks = [](Bytes& b) {
    Put32(b, 0x00FF0000);
    Put32(b, 0x0000FF00);
    Put32(b, 0x000000FF);
  };
  if (headerSize >= 52) putMasks(header);
  header.resize(headerSize, 0);
  if (masksAfter) putMasks(header);
  Bytes file = {'B', 'M'};
  Put32(file, static_cast<std::uint32_t>(14 + header.size() + (pixel ? 4 : 0)));
  Put32(file, 0);
  Put32(file, static_cast<std::uint32_t>(14 + header.size()));
  file.insert(file.end(), header.begin(), header.end());
  if (pixel) Put32(file, 0x00112233);
  return file;
}

// The masks of bit fields follow a 40-byte header or lie inside one of 52 bytes or more; a header in between is
// shorter than its masks and is refused, as is a 40-byte header whose masks the file does not hold.
TEST(ResourcePicturesDecoding, BitFieldsMasksMustLieInsideTheData) {
  struct Case {
    const char* name;
    Bytes file;
    bool loads;
  };
  const Case cases[] = {
      {"masks after a 40-byte header", BitFieldsBitmap(40, true, true), true},
      {"masks inside a 56-byte header", BitFieldsBitmap(56, false, true), true},
      {"a 44-byte header shorter than its masks", BitFieldsBitmap(44, false, false), false},
      {"a 48-byte header shorter than its masks, pixels after", BitFieldsBitmap(48, false, true), false},
      {"a 40-byte header whose masks are missing", BitFieldsBitmap(40, false, false), false},
  };
  for (const Case& c : cases) {
    qor::res::ImageResource image;
    image.kind = qor::res::ImageKind::Bitmap;
    image.bytes.assign(c.file.begin(), c.file.end());
    HBITMAP bitmap = qor::win::BitmapFromImage(image);
    EXPECT_EQ(bitmap != nullptr, c.loads) << c.name;
    if (bitmap == nullptr) continue;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x11, 0x22, 0x33)) << c.name;
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

// Every cut and many damaged bytes of the pictures above, each read by the resource-library reader and then
// decoded and drawn: whatever the reader lets through, the decoder refuses cleanly or draws (the address
// sanitizer watches every read). A stand-in for a fuzz target until the project has them.
TEST(ResourcePicturesDecoding, CutAndDamagedPicturesFromALibraryAreReadSafely) {
  struct Seed {
    const char* kind;  // the script's resource type
    const char* file;
    Bytes bytes;
  };
  const Seed seeds[] = {
      {"ICON", "seed.ico", FourBitIcon()},
      {"BITMAP", "seed.bmp", TwoByTwoBitmap()},
      {"BITMAP", "seed.bmp", BitFieldsBitmap(40, true, true)},
      {"BITMAP", "seed.bmp", BitFieldsBitmap(56, false, true)},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateBitmap(8, 8, 1, 32, nullptr);
  HGDIOBJ previous = SelectObject(dc, target);
  int loaded = 0;
  int variants = 0;
  for (const Seed& seed : seeds) {
    std::vector<Bytes> damaged;
    for (std::size_t length = 0; length < seed.bytes.size(); ++length) {
      damaged.emplace_back(seed.bytes.begin(), seed.bytes.begin() + static_cast<std::ptrdiff_t>(length));
    }
    for (std::size_t at = 0; at < std::min<std::size_t>(seed.bytes.size(), 80); ++at) {
      for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
        Bytes b = seed.bytes;
        b[at] = value;
        damaged.push_back(std::move(b));
      }
    }
    qor::test::TempDir dir;
    for (const Bytes& b : damaged) {
      // Names of their own, so that no loaded library is taken for another.
      std::string name = std::to_string(++variants) + seed.file;
      dir.Write(name, std::string(b.begin(), b.end()));
      dir.Write(name + ".vmr", std::string("1 ") + seed.kind + " \"" + name + "\"\n");
      HMODULE module = LoadLibraryA((dir / (name + ".vmr")).c_str());
      if (module == nullptr) continue;  // the reader refused the file
      if (std::string(seed.kind) == "ICON") {
        HICON icon = LoadIconA(module, MAKEINTRESOURCE(1));
        if (icon != nullptr && DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL)) ++loaded;
      } else if (auto bitmap = static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCE(1), IMAGE_BITMAP, 0, 0, 0))) {
        BITMAP bm{};
        EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
        EXPECT_GT(bm.bmWidth, 0);
        EXPECT_GT(bm.bmHeight, 0);
        DeleteObject(bitmap);
        ++loaded;
      }
      FreeLibrary(module);
    }
  }
  SelectObject(dc, previous);
  DeleteObject(target);
  DeleteDC(dc);
  EXPECT_GT(loaded, 0) << "some damage leaves a picture";
  EXPECT_LT(loaded, variants) << "most cuts are refused";
}

}  // namespace
