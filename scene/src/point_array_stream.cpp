/*
 * Writes and reads point arrays, and reads the flagged set of arrays that makes up an indexed
 * shape. ReadIndexedArrays relies on ReadPointArray for the point parts and takes the parts in a
 * fixed order: three point arrays, then the indices.
 */
#include "point_array_stream.h"

#include <cstdint>

#include "scene/gl_istream.h"
#include "scene/gl_uint_array.h"

bool WritePointArray(const GLArray<Point3D>& points, GLIstream& stream) {
  if (!stream.WriteUInt32(static_cast<std::uint32_t>(points.GetCount()))) return false;
  if (!stream.WriteUInt32(static_cast<std::uint32_t>(points.GetGrowStep()))) return false;
  for (std::int32_t i = 0; i < points.GetCount(); ++i)
    if (!points[i].Write(stream)) return false;
  return true;
}

std::unique_ptr<GLArray<Point3D>> ReadPointArray(GLIstream& stream) {
  constexpr std::uint32_t kPointBytes = 3 * sizeof(double);
  std::uint32_t count = 0;
  std::uint32_t growStep = 0;
  if (!stream.ReadUInt32(count) || !stream.ReadUInt32(growStep)) return nullptr;
  // Checked before allocating, and by division so that a huge count cannot overflow: with 71 bytes
  // left, 71 / 24 is 2, and a count of 3 is refused.
  if (count > stream.GetRemaining() / kPointBytes) return nullptr;
  auto read = std::make_unique<GLArray<Point3D>>(static_cast<std::int32_t>(count), static_cast<std::int32_t>(growStep));
  // A different capacity means the array did not get the room asked for.
  if (read->GetCapacity() != static_cast<std::int32_t>(count)) return nullptr;
  for (std::uint32_t i = 0; i < count; ++i) {
    Point3D p;
    if (!p.Read(stream)) return nullptr;
    read->InsertAt(read->GetCount(), p);
  }
  return read;
}

bool ReadIndexedArrays(const IndexedArrays& arrays, GLIstream& stream) {
  for (auto* part : arrays.points) part->reset();
  arrays.indices->reset();
  std::uint32_t flags = 0;
  if (!stream.ReadUInt32(flags)) return false;
  for (int i = 0; i < 3; ++i) {
    if ((flags & arrays.pointBits[i]) == 0) continue;
    *arrays.points[i] = ReadPointArray(stream);
    // Arrays read before the failure stay with the caller.
    if (!*arrays.points[i]) return false;
  }
  if ((flags & arrays.indexBit) != 0) {
    // Kept local until read completely, so a failed read leaves the caller's indices null.
    auto indices = std::make_unique<GLUIntArray>(0, 10);
    if (!indices->Read(stream)) return false;
    *arrays.indices = std::move(indices);
  }
  return true;
}
