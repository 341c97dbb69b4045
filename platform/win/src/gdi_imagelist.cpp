// Image lists of the common controls.
#include <vector>

#include "gdi_masked.h"
#include "gdi_object_types.h"
#include "gdi_paint.h"
#include "gdi_record.h"
#include "win/imagelist.h"

using namespace qor::win::gdi;

namespace {

// Keeps lists of equally sized images and draws them. Each image owns copies of its colour and
// mask pixels, cut from a bitmap by AddCut or scaled from an icon by ImageList_ReplaceIcon. Calls
// that read, change or draw a list reach it through FindList, which first turns icons waiting in
// the list into images, so counts and indexes already include them. Both drawing calls end in
// Draw, which works out clip, background and blending and leaves the pixels to DrawMasked.
struct ListImage {
  PixelBuffer color;
  PixelBuffer mask;
  bool masked = false;
};

// Width and height are set at creation and hold for each image. They must be at least 1, because
// AddCut and ImageList_ReplaceIcon divide by them. A background of CLR_NONE lets the target show
// through masked pixels.
struct ImageList : Object {
  static constexpr Kind kKind = Kind::ImageList;
  ImageList() : Object(kKind) {}
  LONG width = 0;
  LONG height = 0;
  UINT flags = 0;
  COLORREF background = CLR_NONE;
  std::vector<ListImage> images;
  std::vector<HICON> pending;  // icons taken on first use (qor::win::ImageListOfIconsOnFirstUse)

  bool HasMask() const { return (flags & ILC_MASK) != 0; }
  ListImage Blank() const {
    ListImage image;
    image.color = PixelBuffer(width, height, 32, false, 4);
    image.mask = PixelBuffer(width, height, 1, false, 2);
    image.masked = HasMask();
    return image;
  }
};

// The list, its pending icons taken first. Call under Mutex().
ImageList* FindList(HIMAGELIST handle) {
  auto* list = Find<ImageList>(handle);
  if (list == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!list->pending.empty()) {
    // The waiting icons are taken out before the loop because ImageList_AddIcon calls FindList on
    // this same list; if they were still there, the calls would nest without end. It also takes
    // the lock again, so Mutex() has to allow that on one thread.
    const std::vector<HICON> icons = std::move(list->pending);
    list->pending.clear();
    for (HICON icon : icons) {
      if (ImageList_AddIcon(handle, icon) == -1) {
        // One failed icon empties the list: skipping it would shift later images to wrong indexes.
        list->images.clear();
        break;
      }
    }
  }
  return list;
}

// Cuts the bitmap into images of the list's size; `maskOf` tells for each source pixel whether it is background.
template <class MaskOf>
int AddCut(ImageList& list, const PixelBuffer& source, MaskOf maskOf, bool blackenMasked) {
  // Only whole images count: a bitmap 100 wide cut at 16 gives 6 images, and the last 4 columns
  // are ignored. One narrower than a single image is refused.
  LONG count = source.width() / list.width;
  if (count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // The index of the first new image is the result, however many are added.
  int first = static_cast<int>(list.images.size());
  for (LONG n = 0; n < count; ++n) {
    ListImage image = list.Blank();
    // If the bitmap is lower than the list's images, the remaining rows stay as Blank made them;
    // extra rows are ignored.
    for (LONG y = 0; y < list.height && y < source.height(); ++y) {
      for (LONG x = 0; x < list.width; ++x) {
        LONG sx = n * list.width + x;
        // In a list made without ILC_MASK no pixel becomes background, whatever maskOf would say.
        bool background = list.HasMask() && maskOf(sx, y);
        image.mask.Set(x, y, background ? RGB(255, 255, 255) : RGB(0, 0, 0));
        image.color.Set(x, y, background && blackenMasked ? RGB(0, 0, 0) : source.Get(sx, y));
      }
    }
    list.images.push_back(std::move(image));
  }
  return first;
}

BOOL Draw(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, int width, int height, COLORREF background,
          COLORREF foreground, UINT style, const std::string& record) {
  ImageList* list = FindList(handle);
  if (list == nullptr) return FALSE;
  Dc* dc = FindDc(dcHandle);
  if (dc == nullptr) return FALSE;
  if (index < 0 || index >= static_cast<int>(list->images.size())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  dc->Record(record);
  std::optional<Canvas> canvas = CanvasOf(*dc, false);
  if (!canvas) return TRUE;
  const ListImage& image = list->images[static_cast<size_t>(index)];
  // Zero or less means the full size, and larger values are cut back to it.
  LONG w = width > 0 ? std::min<LONG>(width, list->width) : list->width;
  LONG h = height > 0 ? std::min<LONG>(height, list->height) : list->height;
  Canvas part = *canvas;
  RECT device = dc->ToDevice(RECT{x, y, x + list->width, y + list->height});
  // A smaller size crops and doesn't scale: the device rectangle keeps the full image size and
  // only the clip narrows. A 32 pixel image drawn at device x = 5 with width 10 shows its first 10
  // columns, at 5 to 14.
  part.clip = Intersect(part.clip, RECT{device.left, device.top, device.left + w, device.top + h});
  // A null mask makes DrawMasked treat each pixel as opaque, so the background colour then has no
  // effect.
  MaskedImage masked{&image.color, image.masked ? &image.mask : nullptr};
  if ((style & ILD_MASK) != 0) {
    DrawMasked(part, masked, device, MaskedMode::MaskOnly);
    return TRUE;
  }
  COLORREF bk = background == CLR_DEFAULT ? list->background : background;
  // Comes after the background is chosen, so ILD_TRANSPARENT overrides both the caller's colour
  // and the list's own.
  if ((style & ILD_TRANSPARENT) != 0) bk = CLR_NONE;
  int blend = (style & (ILD_BLEND25 | ILD_BLEND50)) != 0 ? 50 : 0;
  COLORREF blendColor = foreground == CLR_DEFAULT || foreground == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : foreground;
  DrawMasked(part, masked, device, MaskedMode::Normal, bk, blend, blendColor);
  return TRUE;
}

}  // namespace

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow) {
  if (width < 1 || height < 1 || initial < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto list = std::make_unique<ImageList>();
  list->width = width;
  list->height = height;
  list->flags = flags;
  list->images.reserve(static_cast<size_t>(initial));
  // No other thread can know the list before it is in the table, so filling it in needs no lock.
  Lock lock(Mutex());
  return static_cast<HIMAGELIST>(Objects().Add(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
  Lock lock(Mutex());
  // Looks the list up directly and not through FindList, which would decode waiting icons just to
  // throw them away.
  if (Find<ImageList>(handle) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Objects().Remove(handle);
  return TRUE;
}

HIMAGELIST qor::win::ImageListOfIconsOnFirstUse(int width, int height, UINT flags, std::vector<HICON> icons) {
  HIMAGELIST handle = ImageList_Create(width, height, flags, 0, 0);
  if (handle == nullptr) return nullptr;
  Lock lock(Mutex());
  // Only the handles are stored, so the icons must remain valid until the list is first used; an
  // icon that can't be resolved then leaves the list empty.
  Find<ImageList>(handle)->pending = std::move(icons);
  return handle;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  Lock lock(Mutex());
  ImageList* list = FindList(handle);
  return list != nullptr ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
  Lock lock(Mutex());
  ImageList* list = FindList(handle);
  if (list == nullptr || width == nullptr || height == nullptr) return FALSE;
  *width = list->width;
  *height = list->height;
  return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP imageHandle, HBITMAP maskHandle) {
  Lock lock(Mutex());
  ImageList* list = FindList(handle);
  if (list == nullptr) return -1;
  Bitmap* image = Find<Bitmap>(imageHandle);
  Bitmap* mask = maskHandle != nullptr ? Find<Bitmap>(maskHandle) : nullptr;
  if (image == nullptr || (maskHandle != nullptr && mask == nullptr)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  return AddCut(
      *list, image->pixels,
      [mask](LONG x, LONG y) {
        // A mask pixel that isn't black means background. Places beyond the mask bitmap's edge
        // count as image, so a mask smaller than the picture is accepted.
        return mask != nullptr && mask->pixels.Contains(x, y) && mask->pixels.Get(x, y) != RGB(0, 0, 0);
      },
      false);
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP imageHandle, COLORREF maskColor) {
  Lock lock(Mutex());
  ImageList* list = FindList(handle);
  if (list == nullptr) return -1;
  Bitmap* image = Find<Bitmap>(imageHandle);
  if (image == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  const PixelBuffer& pixels = image->pixels;
  // The top byte of a COLORREF is no part of its red, green and blue, so it is dropped before
  // comparing: 0x02FF00FF matches pixels of 0x00FF00FF.
  return AddCut(
      *list, pixels, [&pixels, maskColor](LONG x, LONG y) { return pixels.Get(x, y) == (maskColor & 0x00FFFFFF); },
      true);
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON iconHandle) {
  Lock lock(Mutex());
  ImageList* list = FindList(handle);
  if (list == nullptr) return -1;
  std::unique_ptr<Icon> decoded;
  // The list's size guides the choice of frame; whatever size comes back is scaled below.
  const Icon* icon = ResolveIcon(iconHandle, list->width, list->height, decoded);
  if (icon == nullptr) return -1;
  // -1 is allowed and means append; other values must name an existing image.
  if (index < -1 || index >= static_cast<int>(list->images.size())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  ListImage image = list->Blank();
  LONG iw = icon->color.width();
  LONG ih = icon->color.height();
  for (LONG y = 0; y < list->height; ++y) {
    for (LONG x = 0; x < list->width; ++x) {
      // A 32 pixel icon in a list of 16 pixel images reads column 10 for column 5.
      LONG sx = static_cast<LONG>(static_cast<long long>(x) * iw / list->width);
      LONG sy = static_cast<LONG>(static_cast<long long>(y) * ih / list->height);
      bool background = icon->mask.Get(sx, sy) != RGB(0, 0, 0);
      // Without ILC_MASK the icon's background is marked as image and appears in whatever colour
      // the icon stores there.
      image.mask.Set(x, y, background && list->HasMask() ? RGB(255, 255, 255) : RGB(0, 0, 0));
      image.color.Set(x, y, icon->color.Get(sx, sy));
    }
  }
  if (index == -1) {
    list->images.push_back(std::move(image));
    return static_cast<int>(list->images.size()) - 1;
  }
  list->images[static_cast<size_t>(index)] = std::move(image);
  return index;
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
  Lock lock(Mutex());
  ImageList* list = FindList(handle);
  // CLR_NONE is also the value a new list starts with, so the result alone doesn't tell a bad
  // handle from a list without a background.
  if (list == nullptr) return CLR_NONE;
  COLORREF previous = list->background;
  list->background = color;
  return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
  Lock lock(Mutex());
  ImageList* list = FindList(handle);
  return list != nullptr ? list->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  Lock lock(Mutex());
  // Sizes of 0 draw the whole image, and CLR_DEFAULT picks the list's own background and the
  // highlight colour for blending.
  return Draw(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style,
              "ImageList_Draw " + std::to_string(index) + " " + PointText(x, y) + " " + ImageListStyleText(style));
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int width, int height, COLORREF background,
                      COLORREF foreground, UINT style) {
  // Taken here because Draw relies on its caller to hold the lock while it uses the list and the
  // device context.
  Lock lock(Mutex());
  return Draw(list, index, dc, x, y, width, height, background, foreground, style,
              "ImageList_DrawEx " + std::to_string(index) + " " + RectText(RECT{x, y, width, height}) + " " +
                  ImageListStyleText(style));
}
