// An icon, cursor or bitmap of a resource library: the bytes of the file the script names (".ico", ".cur", ".bmp"),
// checked at load, with the directory of the images it holds. The graphics layer decodes the pixels from the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor::res {

// The numbers are those of LoadImage's IMAGE_BITMAP, IMAGE_ICON and IMAGE_CURSOR.
enum class ImageKind : std::uint8_t { Bitmap = 0, Icon = 1, Cursor = 2 };

// One image of the file: an entry of an icon or cursor directory, or the one image of a bitmap file.
struct ImageFrame {
  int width = 0;
  int height = 0;               // of the image (a bitmap stored bottom-up or top-down alike)
  int bitCount = 0;             // bits per pixel (0 when an icon entry leaves it open)
  int hotspotX = 0;             // cursors only
  int hotspotY = 0;
  std::uint32_t offset = 0;     // where the image's data starts in `bytes`
  std::uint32_t size = 0;       // its length
};

struct ImageResource {
  ImageKind kind = ImageKind::Icon;
  std::string name;             // the resource's name as ResourceId::Text gives it ("#1013" for a number)
  std::string file;             // the file as the script names it; empty for the system's stock images
  std::vector<std::uint8_t> bytes;   // the whole file
  std::vector<ImageFrame> frames;    // at least one for a library's image; none for a stock image
  int stockId = 0;              // the IDI_/IDC_ number of a system stock icon or cursor; 0 for a library's image
};

}  // namespace qor::res
