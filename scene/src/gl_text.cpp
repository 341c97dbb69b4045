/*
 * Turns a text of several lines into placed glyph faces and draws them, normally through a display
 * list. SetText splits the lines and marks glyphs and list as out of date; BuildGlyphs and
 * BuildDisplayList make them again when next needed. Glyph points are kept in world coordinates,
 * so extents and transformations work on them directly, and ModelPoint is applied only while
 * drawing.
 */
#include "scene/gl_text.h"

#include <GL/gl.h>

#include <array>
#include <cstring>

#include "scene/gl_context_scope.h"
#include "scene/gl_mat_lib.h"
#include "scene/gl_model_transform.h"
#include "scene/gl_object_init.h"
#include "scene/gl_scene.h"
#include "scene/gl_text_style.h"
#include "scene/matrix4x4.h"

GLText::GLText(const char* text, std::int32_t color) : color_(color) { SetText(text); }

GLText::~GLText() = default;

GLClass* GLText::GetClass() const { return ClassRecord(); }

GLClass* GLText::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLText); }

// "A\nB\n" gives three lines, the last one empty. A null text gives no line, and an empty text
// gives one empty line.
void GLText::SetText(const char* text) {
  lines_.clear();
  glyphs_.clear();
  glyphsBuilt_ = false;
  listStale_ = true;
  if (text == nullptr) return;
  for (const char* line = text;; ++line) {
    const char* end = std::strchr(line, '\n');
    if (end == nullptr) {
      lines_.emplace_back(line);
      return;
    }
    lines_.emplace_back(line, end);
    line = end;
  }
}

void GLText::BuildGlyphs() {
  glyphs_.clear();
  // One record per character, sized before the loop below, keeps its running index within glyphs_.
  std::size_t count = 0;
  for (const std::string& line : lines_) count += line.size();
  glyphs_.resize(count);
  // Set before the early returns, so a text that yields no glyphs also counts as built and is not
  // tried again on each call.
  glyphsBuilt_ = true;
  // An empty text (a label still without its figure) has no glyph to place: neither its style nor its frame is
  // looked up.
  if (count == 0) return;
  GLScene* scene = GetOwner();
  GLTextStyle* style = scene != nullptr ? scene->GetTextStyle(styleIndex_) : nullptr;
  if (style == nullptr) return;

  const double gap = style->GetLineGap(height);
  const Vector3D xAxis = normal.Perpendicular();
  const Vector3D yAxis = xAxis.Cross(normal);
  Matrix4x4 frame;
  frame.SetView({Point3D(), Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1), Point3D(), xAxis, yAxis, normal});
  // G = T(P) · F · Rz(rotation) · T(−P); Multiply puts its argument on the left.
  Matrix4x4 textMatrix;
  // Moving the insertion point to the origin first makes the text turn about that point; the last
  // step moves it back.
  textMatrix.SetTranslation(-insertionPoint.x, -insertionPoint.y, -insertionPoint.z);
  Matrix4x4 turn;
  turn.SetRotationZ(rotation);
  textMatrix.Multiply(turn);
  textMatrix.Multiply(frame);
  Matrix4x4 back;
  back.SetTranslation(insertionPoint);
  textMatrix.Multiply(back);

  Point3D cursor = insertionPoint;
  std::size_t record = 0;
  for (const std::string& line : lines_) {
    cursor.x = insertionPoint.x;
    double advance = 0.0;
    for (const char c : line) {
      // AddGlyph sets the advance of the glyph it has just placed, so it is added before the next
      // one. Advances of 5 and 6 put three glyphs at 0, 5 and 11 from the line's start.
      cursor.x += advance;
      style->AddGlyph(glyphs_[record++], static_cast<unsigned char>(c), advance, textMatrix, cursor, height);
    }
    // Lines go downwards: with height 10 and gap 2 the second starts 12 below the first.
    cursor.y -= gap + height;
  }
}

void GLText::BuildDisplayList() {
  if (!glyphsBuilt_) BuildGlyphs();
  // Outside a frame (a label changed by its caller) the list is made in the owner scene's context all the same.
  GLScene* scene = GetOwner();
  GLContextScope scope(scene != nullptr ? scene->GetCurrentViewport() : nullptr);
  const bool compiling = list_.BeginCompile();
  // The glyphs are drawn whether or not a list could be begun. Draw does not call the list after
  // building it, so it relies on this pass.
  DrawGlyphs();
  if (compiling) list_.EndCompile();
  listStale_ = false;
}

void GLText::DrawGlyphs() const {
  glNormal3dv(ModelDirection(normal, GetOwner()));
  for (const GLFacesArray& record : glyphs_) {
    for (std::int32_t i = 0; i < record.GetCount(); ++i) {
      const GLFaces& faces = record.GetAt(i);
      glBegin(static_cast<GLenum>(faces.GetType()));
      const GLArray<Point3D>& points = faces.GetPoints();
      for (std::int32_t k = 0; k < points.GetCount(); ++k) glVertex3dv(ModelPoint(points[k], GetOwner()));
      glEnd();
    }
  }
}

void GLText::Draw(int drawMode, GLMatLib* matLib) {
  if (drawMode == 3) return;
  if (matLib != nullptr) {
    matLib->SetCurrent(color_);
    if (drawMode == 2)
      matLib->ApplyMaterial(GL_FRONT_AND_BACK);
    else
      matLib->ApplyColor();
  }
  // Glyph faces must be filled even when the scene is drawn as lines; the caller's modes are put
  // back at the end.
  GLint modes[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // Mesa's software renderer crashes replaying a glyph list in selection mode: a pick draws the glyphs directly.
  GLint renderMode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &renderMode);
  if (!list_.IsMadeHere()) {
    BuildDisplayList();
  } else if (renderMode == GL_SELECT) {
    if (!glyphsBuilt_) BuildGlyphs();
    DrawGlyphs();
  } else if (listStale_) {
    BuildDisplayList();  // the text changed since the list was made
  } else {
    list_.Call();
  }
  glPolygonMode(GL_FRONT, static_cast<GLenum>(modes[0]));
  glPolygonMode(GL_BACK, static_cast<GLenum>(modes[1]));
}

GLExtents& GLText::GetExtents(GLExtents& out) {
  if (!glyphsBuilt_) BuildGlyphs();
  out.SetEmpty();
  for (const GLFacesArray& record : glyphs_) {
    for (std::int32_t i = 0; i < record.GetCount(); ++i) {
      const GLArray<Point3D>& points = record.GetAt(i).GetPoints();
      for (std::int32_t k = 0; k < points.GetCount(); ++k) out.AddPoint(points[k]);
    }
  }
  return out;
}

void GLText::Transform(const Matrix4x4& matrix) {
  insertionPoint.Transform(matrix);
  normal.Transform(matrix);
  // Glyphs already built are moved by the same matrix instead of being laid out again. If none are
  // built yet, BuildDisplayList makes them from the insertion point and normal just transformed.
  for (GLFacesArray& record : glyphs_)
    for (std::int32_t i = 0; i < record.GetCount(); ++i) record.GetAt(i).Transform(matrix);
  // The old list holds the coordinates from before the move, so it is made again at once.
  BuildDisplayList();
}
