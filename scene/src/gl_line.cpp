/*
 * Draws, streams and measures a line with a separate colour at each end. Draw takes the points
 * through the owner's model matrix, while GetExtents and Write use the stored ones.
 */
#include "scene/gl_line.h"

#include <GL/gl.h>

#include "entity_color.h"
#include "line_drawing_state.h"
#include "scene/gl_istream.h"
#include "scene/gl_model_transform.h"
#include "scene/gl_object_init.h"
#include "scene/matrix4x4.h"

GLLine::GLLine(const Point3D& p0, const Point3D& p1, std::int32_t color) : color_{color, color}, point_{p0, p1} {}

GLClass* GLLine::GetClass() const { return ClassRecord(); }

GLClass* GLLine::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLLine); }

void GLLine::Draw(int, GLMatLib* matLib) {
  // Created before glBegin because OpenGL refuses a line width change inside the pair; it lives
  // until after glEnd.
  LineDrawingState state(GetDrawnLineWidth());
  // The second end's colour is checked and the first one's sent before glBegin: a refused colour throws there.
  if (matLib != nullptr) matLib->Check(color_[1]);
  ApplyEntityColor(matLib, color_[0]);
  glBegin(GL_LINES);
  glVertex3dv(ModelPoint(point_[0], GetOwner()));
  // Colour is set per vertex, so under smooth shading the line blends from the first colour to the
  // second.
  ApplyEntityColor(matLib, color_[1]);
  glVertex3dv(ModelPoint(point_[1], GetOwner()));
  glEnd();
}

bool GLLine::Write(GLIstream& stream) const {
  // The layout is both points, then both colours; Read must follow the same order.
  return point_[0].Write(stream) && point_[1].Write(stream) &&
         stream.WriteUInt32(static_cast<std::uint32_t>(color_[0])) &&
         stream.WriteUInt32(static_cast<std::uint32_t>(color_[1]));
}

bool GLLine::Read(GLIstream& stream) {
  point_[0].Read(stream);
  point_[1].Read(stream);
  std::uint32_t color = 0;
  // A colour that cannot be read keeps its earlier value, and the answer is still true.
  if (stream.ReadUInt32(color)) color_[0] = static_cast<std::int32_t>(color);
  if (stream.ReadUInt32(color)) color_[1] = static_cast<std::int32_t>(color);
  return true;
}

GLExtents& GLLine::GetExtents(GLExtents& out) {
  out.SetEmpty();
  out.AddPoint(point_[0]);
  out.AddPoint(point_[1]);
  return out;
}

void GLLine::SetColor(std::int32_t color) { color_[0] = color_[1] = color; }

void GLLine::SetEndColors(std::int32_t color0, std::int32_t color1) {
  color_[0] = color0;
  color_[1] = color1;
}

void GLLine::Transform(const Matrix4x4& matrix) {
  point_[0].Transform(matrix);
  point_[1].Transform(matrix);
}
