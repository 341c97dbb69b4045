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

// The combo box's drop-down arrow (OBM_COMBO) as a ".bmp" file: 16 by 16 pixels of 24 bits, the button face
// (212, 208, 200) with a black triangle pointing down, 7 pixels wide at its top row (row 6) and 1 at row 9.
std::vector<std::uint8_t> ComboArrowFile() {
  constexpr int kSize = 16;
  constexpr int kStride = kSize * 3;  // a multiple of 4
  std::vector<std::uint8_t> b = {'B', 'M'};
  Put32(b, 14 + 40 + kStride * kSize);
  Put32(b, 0);
  Put32(b, 14 + 40);
  Put32(b, 40);
  Put32(b, kSize);
  Put32(b, kSize);
  b.push_back(1);
  b.push_back(0);
  b.push_back(24);
  b.push_back(0);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int row = kSize - 1; row >= 0; --row) {  // bottom-up
    int half = (row >= 6 && row <= 9) ? 9 - row : -1;
    for (int x = 0; x < kSize; ++x) {
      bool arrow = half >= 0 && x >= 8 - half - 1 && x <= 8 + half - 1;
      b.push_back(arrow ? 0 : 200);  // blue, green, red
      b.push_back(arrow ? 0 : 208);
      b.push_back(arrow ? 0 : 212);
    }
  }
  return b;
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
