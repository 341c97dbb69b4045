/*
 * Turns closed contours into triangle primitives with the GLU tessellator. TessellateContours
 * feeds in the points, and GLU answers through callbacks that build a GLFaces object between Begin
 * and End and then move it to the output array. One FacesRun record carries the state between
 * them.
 */
#include "scene/gl_faces.h"

#include <GL/glu.h>

#include "scene/matrix4x4.h"
#include "tess_input.h"
#include "tess_vertex_store.h"

void GLFaces::Transform(const Matrix4x4& matrix) {
  for (std::int32_t i = 0; i < points_.GetCount(); ++i) points_[i].Transform(matrix);
}

namespace {

// The record the tessellator hands to every callback while one outline is tessellated.
struct FacesRun {
  GLFacesArray* out;
  // Null outside a Begin and End pair, which is how Vertex and End tell whether a primitive is
  // open.
  std::unique_ptr<GLFaces> current;
  // Holds the vertices made where edges meet. GLU keeps their addresses, so the store must last
  // until the polygon is ended.
  TessVertexStore combined;
};

using TessCallback = void(GLAPIENTRY*)();

void GLAPIENTRY Begin(GLenum type, void* data) {
  static_cast<FacesRun*>(data)->current = std::make_unique<GLFaces>(static_cast<std::int32_t>(type));
}

void GLAPIENTRY Vertex(void* vertex, void* data) {
  auto* run = static_cast<FacesRun*>(data);
  if (run->current) run->current->AddPoint(*static_cast<const Point3D*>(vertex));
}

void GLAPIENTRY End(void* data) {
  auto* run = static_cast<FacesRun*>(data);
  if (run->current) run->out->Add(std::move(run->current));
}

void GLAPIENTRY Combine(GLdouble coords[3], void*[4], GLfloat[4], void** outData, void* data) {
  *outData = static_cast<FacesRun*>(data)->combined.Add(coords);
}

}  // namespace

bool TessellateContours(const std::vector<std::unique_ptr<GLContour>>& contours, GLFacesArray& out) {
  GLUtesselator* tess = gluNewTess();
  if (tess == nullptr) return false;
  FacesRun run{&out, nullptr, {}};
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(&Begin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(&Vertex));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<TessCallback>(&End));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(&Combine));
  // With the normal given, GLU works in the xy plane instead of deriving a plane from the points.
  gluTessNormal(tess, 0.0, 0.0, 1.0);
  gluTessBeginPolygon(tess, &run);
  gluTessBeginContour(tess);
  for (const auto& contour : contours) {
    if (!contour) continue;
    const GLArray<Point3D>& points = contour->GetPoints();
    bool tessellable = true;
    for (std::int32_t i = 0; i < points.GetCount() && tessellable; ++i) tessellable = IsTessellable(points[i]);
    if (!tessellable) continue;  // a contour with a point the tessellator cannot take is left out
    // This closes the open contour and starts a new one, so the contour begun before the loop
    // stays empty.
    gluNextContour(tess, GLU_UNKNOWN);
    for (std::int32_t i = 0; i < points.GetCount(); ++i) {
      auto* point = const_cast<Point3D*>(&points[i]);
      // The second argument gives the coordinates and the third is the pointer that Vertex gets
      // back, so the points must stay in place until gluTessEndPolygon.
      gluTessVertex(tess, &point->x, point);
    }
  }
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  return true;
}
