#include "resource_stock.h"

#include <cstdint>
#include <vector>

namespace qor::win::detail {
namespace {

using qor::res::ImageKind;
using qor::res::ImageResource;

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A ".bmp" file of 24 bits per pixel, its colour at (x, y) (y from the top) as 0xRRGGBB.
template <typename Pixel>
std::vector<std::uint8_t> BmpFile(int width, int height, Pixel pixel) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> b = {'B', 'M'};
  Put32(b, 14 + 40 + stride * height);
  Put32(b, 0);
  Put32(b, 14 + 40);
  Put32(b, 40);
  Put32(b, width);
  Put32(b, height);
  b.push_back(1);
  b.push_back(0);
  b.push_back(24);
  b.push_back(0);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int row = height - 1; row >= 0; --row) {  // bottom-up
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = pixel(x, row);
      b.push_back(static_cast<std::uint8_t>(rgb));  // blue, green, red
      b.push_back(static_cast<std::uint8_t>(rgb >> 8));
      b.push_back(static_cast<std::uint8_t>(rgb >> 16));
    }
    for (int pad = width * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

// The combo box's drop-down arrow (OBM_COMBO): 16 by 16 pixels, the button face (212, 208, 200) with a black
// triangle pointing down, 7 pixels wide at its top row (row 6) and 1 at row 9.
std::vector<std::uint8_t> ComboArrowFile() {
  return BmpFile(16, 16, [](int x, int row) -> std::uint32_t {
    int half = (row >= 6 && row <= 9) ? 9 - row : -1;
    bool arrow = half >= 0 && x >= 8 - half - 1 && x <= 8 + half - 1;
    return arrow ? 0x000000 : 0xD4D0C8;
  });
}

// The framework's check-list images (30996): three 11 by 11 boxes side by side on white, the mask colour: an empty
// box, a box with a tick and a greyed box with a tick. Each box is a grey frame around a white square.
std::vector<std::uint8_t> CheckListFile() {
  constexpr int kSize = 11;
  return BmpFile(3 * kSize, kSize, [](int x, int y) -> std::uint32_t {
    const int frame = x / kSize;
    const int cx = x % kSize;
    if (cx == 0 || y == 0 || cx == kSize - 1 || y == kSize - 1) return 0x808080;
    // The tick: down from (2, 4) to (4, 6), then up to (8, 2), three pixels thick.
    const int base = cx <= 4 ? cx + 2 : 10 - cx;
    const bool tick = frame > 0 && cx >= 2 && cx <= 8 && y >= base && y <= base + 2;
    if (tick) return frame == 1 ? 0x000000 : 0x808080;
    return frame == 2 ? 0xD4D0C8 : 0xFFFFFF;
  });
}

const std::vector<ImageResource>& Stock() {
  // Never destroyed: handles to them may be used until the process ends.
  static const auto* stock = [] {
    auto* images = new std::vector<ImageResource>();
    auto add = [&](ImageKind kind, int id) {
      ImageResource image;
      image.kind = kind;
      image.stockId = id;
      image.name = "#" + std::to_string(id);
      images->push_back(std::move(image));
    };
    for (int id : {32512, 32513, 32514, 32515, 32516, 32517}) add(ImageKind::Icon, id);
    for (int id : {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643, 32644, 32645, 32646, 32648, 32649,
                   32650, 32651}) {
      add(ImageKind::Cursor, id);
    }
    add(ImageKind::Bitmap, 32738);  // OBM_COMBO
    images->back().bytes = ComboArrowFile();
    add(ImageKind::Bitmap, 30996);  // the framework's check-list images
    images->back().bytes = CheckListFile();
    return images;
  }();
  return *stock;
}

}  // namespace

const ImageResource* StockImage(ImageKind kind, std::uint16_t id) {
  for (const ImageResource& image : Stock()) {
    if (image.kind == kind && image.stockId == id) return &image;
  }
  return nullptr;
}

const ImageResource* StockImageAt(const void* p) {
  for (const ImageResource& image : Stock()) {
    if (&image == p) return &image;
  }
  return nullptr;
}

}  // namespace qor::win::detail
