// The scene library's byte stream and object loading: the first byte picks the class, the rest is the stream an
// object of it reads. An object that reads writes bytes that an object of its class reads back and writes alike; a
// stream that fails gives the message its callers report.
// Coverage (scripts/fuzz-coverage.sh counts the stream functions alone): what stays out of reach are the write
// failures of a full block (the target always gives room enough, as the scene's own writers do) and the
// sanitizers' checks, which count as edges.
// reads: scene/src/
// reader functions: ::(Read|Write)\(|GLIstream::|PointArray|IndexedArrays
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_check.h"
#include "scene/gl_camera.h"
#include "scene/gl_class.h"
#include "scene/gl_class_id.h"
#include "scene/gl_entity.h"
#include "scene/gl_istream.h"
#include "scene/gl_light.h"
#include "scene/gl_material.h"
#include "scene/gl_object_init.h"
#include "scene/gl_texture.h"

namespace {

// Reads or writes with whichever stream form the object has; false for an object that has none or refuses.
bool Transfer(GLObject* object, GLIstream& stream, bool write) {
  if (auto* o = dynamic_cast<GLEntity*>(object)) return write ? o->Write(stream) : o->Read(stream);
  if (auto* o = dynamic_cast<GLCamera*>(object)) return write ? o->Write(stream) : o->Read(stream);
  if (auto* o = dynamic_cast<GLLight*>(object)) return write ? o->Write(stream) : o->Read(stream);
  if (auto* o = dynamic_cast<GLMaterial*>(object)) return write ? o->Write(stream) : o->Read(stream);
  if (auto* o = dynamic_cast<GLTexture*>(object)) return write ? o->Write(stream) : o->Read(stream);
  return false;
}

// The bytes the object writes; empty when it cannot write them into a block of the given size.
std::vector<std::uint8_t> Written(GLObject* object, std::size_t room) {
  std::vector<std::uint8_t> block(room + 1);
  GLIstream out(static_cast<void*>(block.data()), static_cast<std::uint32_t>(block.size()));
  if (!Transfer(object, out, true)) return {};
  block.resize(out.GetPosition());
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  GLClass* record = GLObjectInit::Record(static_cast<GLClassId>(data[0] % kGLClassCount));
  if (record == nullptr) return 0;
  std::unique_ptr<GLObject> object = record->CreateObject();
  if (!object) return 0;
  GLIstream in(static_cast<const void*>(data + 1), static_cast<std::uint32_t>(size - 1));
  if (!Transfer(object.get(), in, false)) {
    in.GetErrorText();  // the message a caller reports
    return 0;
  }

  const std::vector<std::uint8_t> first = Written(object.get(), 4 * size + 4096);
  if (first.empty()) return 0;
  std::unique_ptr<GLObject> copy = record->CreateObject();
  GLIstream again(static_cast<const void*>(first.data()), static_cast<std::uint32_t>(first.size()));
  FUZZ_CHECK(Transfer(copy.get(), again, false));
  FUZZ_CHECK(Written(copy.get(), first.size() + 4096) == first);
  return 0;
}
