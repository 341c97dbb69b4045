/*
 * Draws a surface as quad strips, taking the indices two at a time from one running list. The
 * shared arrays are streamed by the base class, followed by the strip count and the pairs per
 * strip. Read rejects counts that the indices cannot fill.
 */
#include "scene/gl_mesh.h"

#include <GL/gl.h>

#include <algorithm>

#include "scene/gl_istream.h"
#include "scene/gl_mat_lib.h"
#include "scene/gl_model_transform.h"
#include "scene/gl_object_init.h"

GLClass* GLMesh::GetClass() const { return ClassRecord(); }

GLClass* GLMesh::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLMesh); }

void GLMesh::Draw(int drawMode, GLMatLib* matLib) {
  if (!indices_ || !vertices_ || !normals_) return;
  ApplyColour(drawMode, matLib);
  // The smaller count is the limit, so an index below it is valid in both arrays.
  const std::uint32_t points = static_cast<std::uint32_t>(std::min(vertices_->GetCount(), normals_->GetCount()));
  const std::int32_t indexCount = indices_->GetCount();
  const std::uint32_t* index = indices_->GetData();
  if (pairsPerStrip_ <= 0) return;
  std::int32_t cursor = 0;
  // The strips end with the indices, whatever the strip count says.
  for (std::int32_t strip = 0; strip < stripCount_ && cursor + 1 < indexCount; ++strip) {
    glBegin(GL_QUAD_STRIP);
    // The cursor runs on from strip to strip: with 3 pairs per strip, the first uses indices 0 to
    // 5 and the second 6 to 11. Testing cursor + 1 ensures both indices of a pair exist.
    for (std::int32_t pair = 0; pair < pairsPerStrip_ && cursor + 1 < indexCount; ++pair, cursor += 2) {
      for (int k = 0; k < 2; ++k) {
        const std::uint32_t i = index[cursor + k];
        if (i >= points) continue;
        glNormal3dv(ModelDirection((*normals_)[static_cast<std::int32_t>(i)], GetOwner()));
        glVertex3dv(ModelPoint((*vertices_)[static_cast<std::int32_t>(i)], GetOwner()));
      }
    }
    glEnd();
  }
}

bool GLMesh::Write(GLIstream& stream) const {
  return WriteHead(stream) && stream.WriteUInt32(static_cast<std::uint32_t>(stripCount_)) &&
         stream.WriteUInt32(static_cast<std::uint32_t>(pairsPerStrip_));
}

bool GLMesh::Read(GLIstream& stream) {
  // Cleared before reading, so a failed head leaves no strips to draw.
  stripCount_ = 0;
  pairsPerStrip_ = 0;
  if (!ReadHead(stream)) return false;
  std::uint32_t value = 0;
  if (stream.ReadUInt32(value)) stripCount_ = static_cast<std::int32_t>(value);
  if (stream.ReadUInt32(value)) pairsPerStrip_ = static_cast<std::int32_t>(value);
  // The strips must lie within the indices read: a broken stream's count would open billions of empty strips.
  // The signs are checked before the product: two negative counts would overflow it.
  const std::int64_t held = indices_ ? indices_->GetCount() : 0;
  // Strips with zero pairs would make the product below zero-sized and pass, so they are refused
  // here.
  const bool counts = stripCount_ >= 0 && pairsPerStrip_ >= 0 && (stripCount_ == 0 || pairsPerStrip_ > 0);
  // Two strips of 3 pairs need 2 * 2 * 3 = 12 indices. The product is 64-bit, so large counts
  // cannot wrap.
  if (!counts || 2 * static_cast<std::int64_t>(stripCount_) * pairsPerStrip_ > held) {
    ClearParts();
    stripCount_ = 0;
    pairsPerStrip_ = 0;
    return false;
  }
  return true;
}
