// The system's stock icons (IDI_) and cursors (IDC_): records without bytes, named by their numbers; and the
// system's bitmaps (OBM_), records holding a whole ".bmp" file.
#pragma once

#include <cstdint>

#include "resources/image_resource.h"

namespace qor::win::detail {

// Null when `id` is no stock image of that kind.
const qor::res::ImageResource* StockImage(qor::res::ImageKind kind, std::uint16_t id);
// The stock record `p` points at, or null.
const qor::res::ImageResource* StockImageAt(const void* p);

}  // namespace qor::win::detail
