/*
 * Turns the bytes of stored bitmaps and icon frames into 32-bit pixel buffers and picks the icon
 * frame that suits a wanted size. DecodeDib does the work in order: header, bit masks, colour
 * table, colour rows and, on request, the transparency mask, with a running offset that says where
 * the next part starts. DecodeBitmapImage steps over the file header and calls it. ChooseIconFrame
 * only reads header sizes and frame details, and its result is an index for the caller to use.
 */
#include "bitmap_decode.h"

#include <cstdint>
#include <cstdlib>

namespace qor::win::gdi {

namespace {

// Built from single bytes, so the data needs no alignment and the machine's byte order does not
// matter.
std::uint32_t U16(const BYTE* p) { return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8); }
std::uint32_t U32(const BYTE* p) { return U16(p) | (U16(p + 2) << 16); }

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr LONG kMaxSide = 16384;

// The position of a mask's lowest set bit and its width, for scaling a bit field to 8 bits.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit Field(std::uint32_t m) : mask(m) {
    // An empty mask has no lowest set bit to look for, so the search must not start. For 0x03E0
    // the loops find shift 5 and 5 bits.
    if (m == 0) return;
    while (((m >> shift) & 1) == 0) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1) != 0) ++bits;
  }
  BYTE Of(std::uint32_t v) const {
    if (bits == 0) return 0;
    std::uint64_t x = (v & mask) >> shift;
    std::uint64_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    // Scales to 0..255 with rounding: in a 5-bit field, 16 gives (16 * 255 + 15) / 31 = 132, and
    // 31 gives 255.
    return static_cast<BYTE>((x * 255 + max / 2) / max);
  }
};

}  // namespace

bool DecodeDib(const BYTE* data, std::size_t size, std::size_t pixelsAt, bool iconFrame, PixelBuffer& color,
               PixelBuffer* mask) {
  if (size < 12) return false;
  std::uint32_t headerSize = U32(data);
  LONG width = 0;
  LONG height = 0;
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  std::size_t tableEntry = 4;
  std::size_t at = headerSize;
  std::uint32_t masks[3] = {0, 0, 0};
  // The short header has 16-bit sides, and its colour table has 3 bytes for each entry instead of
  // 4.
  if (headerSize == 12) {
    width = static_cast<LONG>(U16(data + 4));
    height = static_cast<std::int16_t>(U16(data + 6));
    bits = static_cast<int>(U16(data + 10));
    tableEntry = 3;
  } else if (headerSize >= 40 && size >= headerSize) {
    width = static_cast<std::int32_t>(U32(data + 4));
    height = static_cast<std::int32_t>(U32(data + 8));
    bits = static_cast<int>(U16(data + 14));
    compression = U32(data + 16);
    colorsUsed = U32(data + 32);
    if (compression == kBitFields) {
      // The three masks follow a 40-byte header; a longer header holds them (from 52 bytes on). A header between
      // the two has room for neither.
      const BYTE* m = data + 40;
      if (headerSize == 40) {
        if (size < 52) return false;
        // Moves past the masks to the colour table or pixels. In a longer header they lie inside
        // headerSize, which at already covers.
        at += 12;
      } else if (headerSize < 52) {
        return false;
      }
      masks[0] = U32(m);
      masks[1] = U32(m + 4);
      masks[2] = U32(m + 8);
    }
  } else {
    return false;
  }
  // Read from the sign before the height is made positive. It applies to the colour rows and the
  // mask rows alike.
  bool bottomUp = height > 0;
  LONG rows = std::labs(height);
  // An icon frame with a stated height of 64 has 32 colour rows, followed by 32 mask rows.
  if (iconFrame) rows /= 2;
  if (width <= 0 || rows <= 0 || width > kMaxSide || rows > kMaxSide) return false;
  if (compression == kBitFields ? (bits != 16 && bits != 32) : compression != kRgb) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // Uncompressed 16-bit pixels carry no masks of their own and use 5 bits for each colour, with
  // red highest.
  if (compression == kRgb && bits == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }

  std::vector<COLORREF> table;
  if (bits <= 8) {
    // Zero or an excessive count means a full table, such as 256 entries for 8 bits. A shorter
    // table is allowed, and pixels that point past its end become black below.
    std::size_t count = colorsUsed != 0 && colorsUsed < (1u << bits) ? colorsUsed : (1u << bits);
    if (at + count * tableEntry > size) return false;
    for (std::size_t i = 0; i < count; ++i) {
      const BYTE* e = data + at + i * tableEntry;
      table.push_back(RGB(e[2], e[1], e[0]));
    }
    at += count * tableEntry;
  }
  if (pixelsAt != 0) at = pixelsAt;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives 16
  // bytes.
  std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  // at is compared first, since size - at is unsigned and would wrap round if at were larger.
  if (at > size || stride * static_cast<std::size_t>(rows) > size - at) return false;

  // The caller's buffer is replaced only after the last check, so a false result leaves it
  // unchanged.
  color = PixelBuffer(width, rows, 32, false, 4);
  Field red(masks[0]);
  Field green(masks[1]);
  Field blue(masks[2]);
  bool anyAlpha = false;
  std::vector<BYTE> alpha;
  if (bits == 32 && iconFrame) alpha.assign(static_cast<std::size_t>(width) * rows, 0);
  for (LONG y = 0; y < rows; ++y) {
    const BYTE* row = data + at + stride * static_cast<std::size_t>(bottomUp ? rows - 1 - y : y);
    for (LONG x = 0; x < width; ++x) {
      COLORREF c = 0;
      switch (bits) {
        case 1: {
          // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
          std::size_t i = (row[x >> 3] >> (7 - (x & 7))) & 1;
          c = i < table.size() ? table[i] : 0;
          break;
        }
        case 4: {
          // An even x is in the upper half of the byte, an odd one in the lower.
          std::size_t i = (row[x >> 1] >> ((x & 1) != 0 ? 0 : 4)) & 0x0F;
          c = i < table.size() ? table[i] : 0;
          break;
        }
        case 8: {
          std::size_t i = row[x];
          c = i < table.size() ? table[i] : 0;
          break;
        }
        case 16: {
          std::uint32_t v = U16(row + 2 * x);
          c = RGB(red.Of(v), green.Of(v), blue.Of(v));
          break;
        }
        case 24: {
          const BYTE* p = row + 3 * x;
          c = RGB(p[2], p[1], p[0]);
          break;
        }
        default: {
          const BYTE* p = row + 4 * x;
          if (compression == kBitFields) {
            std::uint32_t v = U32(p);
            c = RGB(red.Of(v), green.Of(v), blue.Of(v));
          } else {
            c = RGB(p[2], p[1], p[0]);
          }
          if (!alpha.empty()) {
            alpha[static_cast<std::size_t>(y) * width + x] = p[3];
            // If the fourth byte is zero in the whole frame, it is taken as unused rather than as
            // full transparency, and the mask rows alone decide.
            anyAlpha = anyAlpha || p[3] != 0;
          }
          break;
        }
      }
      color.Set(x, y, c);
    }
  }

  if (mask != nullptr) {
    *mask = PixelBuffer(width, rows, 1, false, 2);
    std::size_t maskAt = at + stride * static_cast<std::size_t>(rows);
    std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    // A frame without complete mask rows is still accepted. It then counts as opaque, except where
    // its alpha says otherwise.
    bool haveMask = iconFrame && maskAt <= size && maskStride * static_cast<std::size_t>(rows) <= size - maskAt;
    for (LONG y = 0; y < rows; ++y) {
      const BYTE* row = haveMask ? data + maskAt + maskStride * static_cast<std::size_t>(bottomUp ? rows - 1 - y : y)
                                 : nullptr;
      for (LONG x = 0; x < width; ++x) {
        bool background = row != nullptr && ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0;
        // Either source can make a pixel background. Alpha 127 lets it show through, 128 does not.
        if (anyAlpha) background = background || alpha[static_cast<std::size_t>(y) * width + x] < 128;
        mask->Set(x, y, background ? RGB(255, 255, 255) : RGB(0, 0, 0));
      }
    }
  }
  return true;
}

bool DecodeBitmapImage(const qor::res::ImageResource& image, PixelBuffer& color) {
  constexpr std::size_t kFileHeader = 14;
  const std::vector<std::uint8_t>& b = image.bytes;
  if (image.kind != qor::res::ImageKind::Bitmap || b.size() < kFileHeader + 12) return false;
  std::size_t pixels = U32(b.data() + 10);
  if (pixels < kFileHeader || pixels > b.size()) return false;
  // The offset in the file counts from the file's start, while DecodeDib counts from the header 14
  // bytes later: 54 becomes 40.
  return DecodeDib(b.data() + kFileHeader, b.size() - kFileHeader, pixels - kFileHeader, false, color, nullptr);
}

int ChooseIconFrame(const qor::res::ImageResource& image, LONG width, LONG height) {
  if (width <= 0) width = 32;
  if (height <= 0) height = width;
  int best = -1;
  long bestScore = 0;
  for (std::size_t i = 0; i < image.frames.size(); ++i) {
    const qor::res::ImageFrame& f = image.frames[i];
    // The 4 bytes of the header size must lie within the data before they are read.
    if (static_cast<std::size_t>(f.offset) + 4 > image.bytes.size()) continue;
    std::uint32_t header = U32(image.bytes.data() + f.offset);
    if (header != 12 && (header < 40 || header > 124)) continue;  // a PNG image or damaged
    long distance = std::labs(f.width - width) + std::labs(f.height - height);
    // The lowest score wins, and one pixel of distance outweighs the usual bit counts. For 32 x
    // 32, a frame of that size scores -32 with 32 bits and -8 with 8 bits, while 48 x 48 with 32
    // bits scores 31968. On a tie the earlier frame stays.
    long score = distance * 1000 - f.bitCount;
    if (best < 0 || score < bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  return best;
}

}  // namespace qor::win::gdi
