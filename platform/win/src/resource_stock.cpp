#include "resource_stock.h"

#include <vector>

namespace qor::win::detail {
namespace {

using qor::res::ImageKind;
using qor::res::ImageResource;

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
