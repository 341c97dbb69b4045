// Reading a device context's pixels back and writing them as a 24-bit BMP file.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "gdi_dc.h"
#include "win/dc_image.h"
#include "win/path.h"

namespace qor::win {

namespace {

// Writes the lowest byte first whatever the machine's own order: 54 in 4 bytes becomes 54, 0, 0,
// 0.
void PutLe(std::vector<BYTE>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>((value >> (8 * i)) & 0xFF));
}

DWORD ErrorOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    default:
      return ERROR_WRITE_FAULT;
  }
}

bool WriteAll(int fd, const std::vector<BYTE>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool CaptureDC(HDC handle, Image& image) {
  // Held until the copy is done, so that others who take this lock cannot change or delete the
  // pixels meanwhile.
  gdi::Lock lock(gdi::Mutex());
  gdi::Dc* dc = gdi::FindDc(handle);
  if (dc == nullptr) return false;
  gdi::PixelBuffer* pixels = dc->Pixels();
  if (pixels == nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  image.width = pixels->width();
  image.height = pixels->height();
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (LONG y = 0; y < image.height; ++y) {
    for (LONG x = 0; x < image.width; ++x) {
      // The image is stored top row first without padding, so pixel (x, y) lies at y * width + x.
      // Get hides the buffer's own row order and depth.
      image.pixels[static_cast<size_t>(y) * image.width + x] = pixels->Get(x, y);
    }
  }
  return true;
}

bool SaveBmp(const Image& image, std::string_view windowsPath) {
  // The loops below rely on one stored pixel for each position, so an image whose count does not
  // fit its sides is refused before a file is created.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // BMP rows fill whole groups of 4 bytes: 5 pixels need 15 bytes, and (15 + 3) & ~3 gives 16.
  std::uint32_t stride = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
  std::uint32_t imageSize = stride * static_cast<std::uint32_t>(image.height);
  std::vector<BYTE> bytes;
  bytes.reserve(54 + imageSize);
  // The pixels start at byte 54, after a 14-byte file header and a 40-byte information header. The
  // order and width of these fields are fixed by the format.
  bytes.push_back('B');
  bytes.push_back('M');
  PutLe(bytes, 54 + imageSize, 4);
  PutLe(bytes, 0, 4);
  PutLe(bytes, 54, 4);
  PutLe(bytes, 40, 4);
  PutLe(bytes, static_cast<std::uint32_t>(image.width), 4);
  PutLe(bytes, static_cast<std::uint32_t>(image.height), 4);
  PutLe(bytes, 1, 2);
  PutLe(bytes, 24, 2);
  PutLe(bytes, 0, 4);
  PutLe(bytes, imageSize, 4);
  PutLe(bytes, 2835, 4);
  PutLe(bytes, 2835, 4);
  PutLe(bytes, 0, 4);
  PutLe(bytes, 0, 4);
  // The height is written as a positive number, which in a BMP means that the bottom row comes
  // first.
  for (LONG y = image.height - 1; y >= 0; --y) {
    for (LONG x = 0; x < image.width; ++x) {
      COLORREF c = image.At(x, y);
      bytes.push_back(GetBValue(c));
      bytes.push_back(GetGValue(c));
      bytes.push_back(GetRValue(c));
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(image.width) * 3; pad < stride; ++pad) bytes.push_back(0);
  }

  std::string path = HostPath(windowsPath);
  static std::atomic<unsigned> serial{0};
  // The process id separates processes and the counter separates calls within one, so simultaneous
  // saves use different names. Staying beside the target lets the rename work within one file
  // system.
  std::string temporary = path + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(serial++);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetLastError(ErrorOf(errno));
    return false;
  }
  bool written = WriteAll(fd, bytes);
  // Kept at once because close may change errno. The value matters only when the write failed.
  int error = errno;
  // Some write errors show up only on closing. An earlier error takes precedence over this one.
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  // An existing file is replaced only here, once the new one is complete, so a failed save leaves
  // it as it was.
  if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  // Each failure after the open ends here, so no temporary file stays behind.
  if (!written) {
    ::unlink(temporary.c_str());
    SetLastError(ErrorOf(error));
    return false;
  }
  return true;
}

bool SaveDCBmp(HDC dc, std::string_view windowsPath) {
  Image image;
  if (!CaptureDC(dc, image)) return false;
  return SaveBmp(image, windowsPath);
}

}  // namespace qor::win
