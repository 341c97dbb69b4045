/*
 * Emits the ready-made points of the arc and circle classes as one OpenGL primitive, and measures
 * the same array for their extents.
 */
#include "curve_drawing.h"

#include <GL/gl.h>

#include "entity_color.h"
#include "line_drawing_state.h"
#include "scene/gl_model_transform.h"

void DrawCurve(const GLEntity& entity, const GLArray<Point3D>& points, unsigned int primitive, std::int32_t color,
               GLMatLib* matLib) {
  // Leaves before the line state or the colour is touched, so an empty curve changes nothing.
  if (points.GetCount() == 0) return;
  LineDrawingState state(entity.GetDrawnLineWidth());
  ApplyEntityColor(matLib, color);
  glBegin(primitive);
  for (std::int32_t i = 0; i < points.GetCount(); ++i) glVertex3dv(ModelPoint(points[i], entity.GetOwner()));
  glEnd();
}

GLExtents& CurveExtents(const GLArray<Point3D>& points, GLExtents& out) {
  out.SetEmpty();
  for (std::int32_t i = 0; i < points.GetCount(); ++i) out.AddPoint(points[i]);
  return out;
}
