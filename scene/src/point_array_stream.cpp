#include "point_array_stream.h"

#include <cstdint>

#include "scene/gl_istream.h"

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
  if (count > stream.GetRemaining() / kPointBytes) return nullptr;
  auto read = std::make_unique<GLArray<Point3D>>(static_cast<std::int32_t>(count), static_cast<std::int32_t>(growStep));
  if (read->GetCapacity() != static_cast<std::int32_t>(count)) return nullptr;
  for (std::uint32_t i = 0; i < count; ++i) {
    Point3D p;
    if (!p.Read(stream)) return nullptr;
    read->InsertAt(read->GetCount(), p);
  }
  return read;
}
