/*
 * Turns the bytes of an icon, cursor or bitmap file into an ImageResource that holds the kind, the
 * frames and a copy of the whole file. Icons and cursors share a directory reader that adds one
 * frame per entry, while a bitmap gives a single frame. Ranges are checked before the reads that
 * depend on them, and a failed check ends in std::invalid_argument through Bad. Frame offsets
 * count from the start of the file.
 */
#include "image_files.h"

#include <cstdint>

namespace qor::res {
namespace {

// The casts to unsigned char stop a byte of 0x80 or more from sign-extending over its neighbour,
// so FF 01 reads as 0x01FF. The caller must have checked that at + 1 lies inside the view.
std::uint32_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}

std::uint32_t U32(std::string_view b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

[[noreturn]] void Bad(const std::string& why) { throw std::invalid_argument(why); }

// The bit count of an image stored as a device-independent bitmap (0 for a PNG image or an unknown header).
int DibBitCount(std::string_view b, std::uint32_t offset, std::uint32_t size) {
  // The furthest read below is the word at byte 14, so 16 bytes cover both header kinds.
  if (size < 16) return 0;
  std::uint32_t header = U32(b, offset);
  if (header >= 40) return static_cast<int>(U16(b, offset + 14));
  if (header == 12) return static_cast<int>(U16(b, offset + 10));
  return 0;
}

void DecodeDirectory(ImageResource& image, std::string_view b, bool cursor) {
  const char* kind = cursor ? "cursor" : "icon";
  if (b.size() < 6) Bad(std::string("too short for an ") + kind + " file");
  if (U16(b, 0) != 0 || U16(b, 2) != (cursor ? 2u : 1u)) Bad(std::string("not an ") + kind + " file");
  std::uint32_t count = U16(b, 4);
  if (count == 0) Bad(std::string("the ") + kind + " file holds no image");
  if (b.size() < 6 + 16 * static_cast<std::size_t>(count)) Bad("the image directory is cut short");
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t e = 6 + 16 * static_cast<std::size_t>(i);
    ImageFrame f;
    // A side is stored in one byte, where 0 stands for 256.
    f.width = static_cast<unsigned char>(b[e]) == 0 ? 256 : static_cast<unsigned char>(b[e]);
    f.height = static_cast<unsigned char>(b[e + 1]) == 0 ? 256 : static_cast<unsigned char>(b[e + 1]);
    f.size = U32(b, e + 8);
    f.offset = U32(b, e + 12);
    // Subtracting once the offset is known to be in range avoids the 32-bit wrap that f.offset +
    // f.size could have.
    if (f.size == 0 || f.offset > b.size() || f.size > b.size() - f.offset) {
      Bad("image " + std::to_string(i + 1) + " lies outside the file");
    }
    if (cursor) {
      f.hotspotX = static_cast<int>(U16(b, e + 4));
      f.hotspotY = static_cast<int>(U16(b, e + 6));
      f.bitCount = DibBitCount(b, f.offset, f.size);
    } else {
      f.bitCount = static_cast<int>(U16(b, e + 6));
      // An icon's entry may leave the bit count 0, and then the image's own header supplies it.
      if (f.bitCount == 0) f.bitCount = DibBitCount(b, f.offset, f.size);
    }
    image.frames.push_back(f);
  }
}

void DecodeBitmap(ImageResource& image, std::string_view b) {
  if (b.size() < kBitmapFileHeaderSize + 12 || b[0] != 'B' || b[1] != 'M') Bad("not a bitmap file");
  std::uint32_t bits = U32(b, 10);
  std::uint32_t header = U32(b, 14);
  ImageFrame f;
  if (header == 12) {
    f.width = static_cast<int>(U16(b, 18));
    f.height = static_cast<int>(U16(b, 20));
    f.bitCount = static_cast<int>(U16(b, 24));
  } else if (header >= 40 && b.size() >= kBitmapFileHeaderSize + 40) {
    f.width = static_cast<std::int32_t>(U32(b, 18));
    auto h = static_cast<std::int32_t>(U32(b, 22));
    // INT32_MIN has no positive counterpart, so negating it below would overflow. Other negative
    // heights lose their sign: -32 becomes 32.
    if (h == INT32_MIN) Bad("the bitmap's height is out of range");
    f.height = h < 0 ? -h : h;
    f.bitCount = static_cast<int>(U16(b, 28));
  } else {
    Bad("the bitmap's header is not one of the known kinds");
  }
  if (f.width <= 0 || f.height <= 0) Bad("the bitmap has no pixels");
  if (bits < kBitmapFileHeaderSize + header || bits > b.size()) Bad("the bitmap's pixels lie outside the file");
  // The frame starts at the bitmap's header, just after the file header, and not at the pixels.
  f.offset = static_cast<std::uint32_t>(kBitmapFileHeaderSize);
  f.size = static_cast<std::uint32_t>(b.size() - kBitmapFileHeaderSize);
  image.frames.push_back(f);
}

}  // namespace

ImageResource DecodeImageFile(ImageKind kind, std::string_view bytes) {
  ImageResource image;
  image.kind = kind;
  switch (kind) {
    case ImageKind::Icon: DecodeDirectory(image, bytes, false); break;
    case ImageKind::Cursor: DecodeDirectory(image, bytes, true); break;
    case ImageKind::Bitmap: DecodeBitmap(image, bytes); break;
  }
  image.bytes.assign(bytes.begin(), bytes.end());
  return image;
}

}  // namespace qor::res
