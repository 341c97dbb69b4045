// Pixels read back from device contexts and written as 24-bit BMP files.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "gl_fixture.h"
#include "support/temp_dir.h"
#include "win/dc_record.h"

namespace {

using qor::test::GlSurfaceTest;
using qor::test::TempDir;

// Checks the exact bytes of saved BMP files, the refusal of bad pictures and targets, and which
// device contexts can be captured. Files are written into a temporary folder and read back as
// strings, from which Le32 and Le16 assemble little-endian header fields. Both cast each char to
// unsigned so that bytes above 0x7F do not spread their sign, and neither checks bounds, so the
// file size is asserted before they are used.
std::uint32_t Le32(const std::string& bytes, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

std::uint16_t Le16(const std::string& bytes, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

TEST(BmpFile, FiveByTwoPictureMatchesItsByteLayout) {
  qor::win::Image image;
  image.width = 5;
  image.height = 2;
  // Top row: red, green, blue, white, black; bottom row: RGB(1, 2, 3) everywhere.
  image.pixels = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(0, 0, 0),
                  RGB(1, 2, 3),   RGB(1, 2, 3),   RGB(1, 2, 3),   RGB(1, 2, 3),       RGB(1, 2, 3)};
  TempDir dir;
  ASSERT_TRUE(qor::win::SaveBmp(image, dir / "five.bmp"));
  // Five pixels take 15 bytes, padded to 16; two rows make the image size 32, and with 54 header
  // bytes the file has 86. The value 2835 is 0x0B13, stored low byte first.
  const unsigned char expected[] = {
      'B', 'M', 86, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,           // file header
      40, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,         // size, width, height, planes, bits
      0, 0, 0, 0, 32, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,  // compression, image size, 2835 per metre
      0, 0, 0, 0, 0, 0, 0, 0,                                   // colours used, important
      3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 0,           // bottom row first, padded to 16
      0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 0,
  };
  std::string bytes = dir.Read("five.bmp");
  // The size must match first, since the comparison below reads as many bytes as the expected
  // array has.
  ASSERT_EQ(bytes.size(), sizeof expected);
  EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof expected), 0);
}

TEST_F(GlSurfaceTest, SavedSurfaceIsA24BitBitmapOfItsSize) {
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(SwapBuffers(dc_));
  TempDir dir;
  // A Windows-style path: backslashes, folder matched whatever its case.
  std::filesystem::create_directory(dir / "Pictures");
  std::string path = dir.path() + "\\PICTURES\\view.bmp";
  ASSERT_TRUE(qor::win::SaveDCBmp(dc_, path));
  std::string bytes = dir.Read("Pictures/view.bmp");
  // This has no term for padding, so it holds only while kSize is a multiple of four; a width of 5
  // would need 16 bytes, not 15.
  const std::uint32_t stride = kSize * 3;
  ASSERT_EQ(bytes.size(), 54 + stride * kSize);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(Le32(bytes, 2), bytes.size());
  EXPECT_EQ(Le32(bytes, 10), 54u);
  EXPECT_EQ(Le32(bytes, 14), 40u);
  EXPECT_EQ(Le32(bytes, 18), static_cast<std::uint32_t>(kSize));
  // A positive height says that the rows are stored bottom up.
  EXPECT_EQ(Le32(bytes, 22), static_cast<std::uint32_t>(kSize));
  EXPECT_EQ(Le16(bytes, 26), 1);
  EXPECT_EQ(Le16(bytes, 28), 24);
  EXPECT_EQ(Le32(bytes, 30), 0u);
  EXPECT_EQ(Le32(bytes, 34), stride * kSize);
  EXPECT_EQ(Le32(bytes, 38), 2835u);
  // The length is given because the literal begins with null bytes, which would otherwise end the
  // string at once.
  EXPECT_EQ(bytes.substr(54, 3), std::string("\x00\x00\xFF", 3)) << "blue, green, red";
}

TEST(BmpFile, EmptyOrInconsistentPicturesAreRefused) {
  TempDir dir;
  qor::win::Image empty;
  EXPECT_FALSE(qor::win::SaveBmp(empty, dir / "empty.bmp"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  qor::win::Image negative;
  negative.width = -2;
  negative.height = 3;
  EXPECT_FALSE(qor::win::SaveBmp(negative, dir / "negative.bmp"));
  qor::win::Image shortOfPixels;
  shortOfPixels.width = 2;
  shortOfPixels.height = 2;
  // Three pixels where 2 x 2 needs four: writing them out would read past the end of the vector.
  shortOfPixels.pixels = {0, 0, 0};
  EXPECT_FALSE(qor::win::SaveBmp(shortOfPixels, dir / "short.bmp"));
  // A refusal must not leave even an empty file behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(BmpFile, WriteErrorsAreReportedAndLeaveNothingBehind) {
  TempDir dir;
  qor::win::Image image;
  image.width = 1;
  image.height = 1;
  image.pixels = {RGB(9, 9, 9)};
  EXPECT_FALSE(qor::win::SaveBmp(image, dir / "missing/folder/x.bmp"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  // The target is a folder: the rename fails, the folder stays, no partial file is left beside it.
  std::filesystem::create_directory(dir / "taken.bmp");
  dir.Write("taken.bmp/keep.txt", "keep");
  EXPECT_FALSE(qor::win::SaveBmp(image, dir / "taken.bmp"));
  // Only some error is asked for here, not a particular code.
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(dir.Read("taken.bmp/keep.txt"), "keep");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  // The iterator does not descend, so keep.txt is not counted. The folder itself is the one entry,
  // and a leftover partial file would make two.
  EXPECT_EQ(entries, 1);
}

TEST(BmpFile, ASavedFileIsReplacedWhole) {
  TempDir dir;
  dir.Write("pic.bmp", std::string(1000, 'x'));
  qor::win::Image image;
  image.width = 1;
  image.height = 1;
  image.pixels = {RGB(9, 9, 9)};
  ASSERT_TRUE(qor::win::SaveBmp(image, dir / "pic.bmp"));
  // One pixel is 3 bytes padded to 4, after 54 of header. Writing over the old file without
  // cutting it would leave 1000 bytes.
  EXPECT_EQ(dir.Read("pic.bmp").size(), 58u);
}

TEST(BmpFile, DeviceContextsWithoutPixelsCannotBeCaptured) {
  HDC dc = qor::win::CreateRecordingDC(10, 10);
  qor::win::Image image;
  EXPECT_FALSE(qor::win::CaptureDC(dc, image));
  // A live context without pixels and a deleted one fail with different codes, so a caller can
  // tell them apart.
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  DeleteDC(dc);
  EXPECT_FALSE(qor::win::CaptureDC(dc, image)) << "a deleted device context";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
