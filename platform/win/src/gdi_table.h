// The process's table of graphics handles (pens, brushes, fonts, bitmaps, regions, palettes, device contexts,
// icons, image lists and OpenGL contexts) and the lock every graphics call holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "win/types.h"

namespace qor::win::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region, Palette, Dc, Icon, ImageList, GlContext };

// An object behind a handle. The table owns it; device contexts refer to it by handle and count their references
// in `uses`, so that an object in use is never deleted.
class Object {
 public:
  explicit Object(Kind kind) : kind_(kind) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Kind kind() const { return kind_; }

  bool stock = false;  // belongs to the platform: never deleted
  int uses = 0;        // references from the current and saved states of device contexts

 private:
  Kind kind_;
};

// Held through every call of the graphics interface: objects are shared between threads (stock objects, a font
// used by two device contexts), and one lock keeps them consistent. Recursive, so that one call may make others.
std::recursive_mutex& Mutex();
using Lock = std::lock_guard<std::recursive_mutex>;

class Table {
 public:
  Table() = default;
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Takes the object and answers its new handle. Handles are never reused, so a stale handle finds nothing.
  void* Add(std::unique_ptr<Object> object);
  // The object behind the handle when it is of the kind, else null.
  Object* Find(const void* handle, Kind kind) const;
  Object* Find(const void* handle) const;
  std::unique_ptr<Object> Remove(const void* handle);
  void ForEach(Kind kind, const std::function<void(void* handle, Object&)>& visit);

 private:
  std::unordered_map<std::uintptr_t, std::unique_ptr<Object>> objects_;
  std::uintptr_t next_ = 0x10000;
};

Table& Objects();

template <class T>
T* Find(const void* handle) {
  return static_cast<T*>(Objects().Find(handle, T::kKind));
}

// Adds one reference (selection) to the object behind the handle, or takes one away; null handles are ignored.
void Retain(const void* handle);
void Release(const void* handle);

}  // namespace qor::win::gdi
