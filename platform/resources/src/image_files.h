// Checks the bytes of an icon (.ico), cursor (.cur) or bitmap (.bmp) file and lists the images it holds.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "resources/image_resource.h"

namespace qor::res {

// Throws std::invalid_argument naming what is wrong with the file.
ImageResource DecodeImageFile(ImageKind kind, std::string_view bytes);

// The size of the file header a bitmap file has and a bitmap resource does not.
constexpr std::size_t kBitmapFileHeaderSize = 14;

}  // namespace qor::res
