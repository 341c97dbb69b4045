/*
 * Draws a filled polygon made of contours by handing them to the GLU tessellator. Draw sets fill
 * mode and colour, then replays the display list, or has BuildDisplayList tessellate the contours
 * when there is none to call. The callbacks send the resulting primitives straight to OpenGL, so
 * they land in the list while one is being compiled.
 */
#include "scene/gl_polygon.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/gl_mat_lib.h"
#include "scene/gl_model_transform.h"
#include "scene/gl_object_init.h"
#include "tess_input.h"
#include "tess_vertex_store.h"

namespace {

using TessCallback = void(GLAPIENTRY*)();

// Called where edges cross and a new vertex is needed. The store is the one given to
// gluTessBeginPolygon, and the pointer put in outData comes back later as Vertex's argument.
void GLAPIENTRY Combine(GLdouble coords[3], void*[4], GLfloat[4], void** outData, void* store) {
  *outData = static_cast<TessVertexStore*>(store)->Add(coords);
}

void GLAPIENTRY Vertex(void* vertex) { glVertex3dv(static_cast<const GLdouble*>(vertex)); }

}  // namespace

GLPolygon::~GLPolygon() = default;

GLClass* GLPolygon::GetClass() const { return ClassRecord(); }

GLClass* GLPolygon::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLPolygon); }

void GLPolygon::AddContour(std::unique_ptr<GLContour> contour) {
  if (contour) contours_.push_back(std::move(contour));
}

void GLPolygon::Draw(int drawMode, GLMatLib* matLib) {
  GLint modes[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (matLib != nullptr) {
    matLib->SetCurrent(color_);
    if (drawMode == 0)
      matLib->ApplyColor();
    else
      matLib->ApplyMaterial(GL_FRONT_AND_BACK);
  }
  if (!list_.Call()) BuildDisplayList();
  glPolygonMode(GL_FRONT, static_cast<GLenum>(modes[0]));
  glPolygonMode(GL_BACK, static_cast<GLenum>(modes[1]));
}

void GLPolygon::BuildDisplayList() {
  GLUtesselator* tess = gluNewTess();
  if (tess == nullptr) return;
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<TessCallback>(&glBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<TessCallback>(&Vertex));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<TessCallback>(&glEnd));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(&Combine));
  gluTessNormal(tess, 0.0, 0.0, 1.0);

  const bool compiling = list_.BeginCompile();

  // Every point the tessellator is given keeps its address until the end: the vector never grows past its
  // reserve, and combined vertices live in a store that never moves them.
  std::size_t total = 0;
  for (const auto& contour : contours_) total += static_cast<std::size_t>(contour->GetPoints().GetCount());
  std::vector<Point3D> points;
  points.reserve(total);
  TessVertexStore combined;

  gluTessBeginPolygon(tess, &combined);
  // gluNextContour ends the contour in progress and starts another, so this one pair of begin and
  // end brackets the whole loop.
  gluTessBeginContour(tess);
  for (const auto& contour : contours_) {
    // A contour with a point the tessellator cannot take is left out.
    const std::size_t first = points.size();
    const GLArray<Point3D>& source = contour->GetPoints();
    bool tessellable = true;
    for (std::int32_t i = 0; i < source.GetCount() && tessellable; ++i) {
      tessellable = IsTessellable(points.emplace_back(ModelPoint(source[i], GetOwner())));
    }
    if (!tessellable) {
      // Takes back the points gathered for this contour. None of them has reached the tessellator
      // yet, as a contour is fed only after it has been checked in full.
      points.resize(first);
      continue;
    }
    gluNextContour(tess, contour->IsInterior() ? GLU_INTERIOR : GLU_EXTERIOR);
    // The coordinates are read as three doubles in a row from x; the second pointer is what Vertex
    // receives.
    for (std::size_t i = first; i < points.size(); ++i) gluTessVertex(tess, &points[i].x, &points[i]);
  }
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  if (compiling) list_.EndCompile();
  gluDeleteTess(tess);
}

GLExtents& GLPolygon::GetExtents(GLExtents& out) {
  out.SetEmpty();
  for (const auto& contour : contours_) {
    const GLArray<Point3D>& points = contour->GetPoints();
    for (std::int32_t i = 0; i < points.GetCount(); ++i) out.AddPoint(points[i]);
  }
  return out;
}
