/*
 * Saves OpenGL state in constructors and restores it in destructors, so the same context must be
 * current at both ends.
 */
#include "line_drawing_state.h"

LineDrawingState::LineDrawingState(float lineWidth) {
  lighting_ = glIsEnabled(GL_LIGHTING);
  if (lighting_) glDisable(GL_LIGHTING);
  if (lineWidth > 0.0f) {
    glGetFloatv(GL_LINE_WIDTH, &previousWidth_);
    glLineWidth(lineWidth);
    widthSet_ = true;
  }
}

LineDrawingState::~LineDrawingState() {
  if (widthSet_) glLineWidth(previousWidth_);
  if (lighting_) glEnable(GL_LIGHTING);
}

FillPolygonState::FillPolygonState() {
  // Fills two values, front face first, then back, which the destructor restores separately.
  glGetIntegerv(GL_POLYGON_MODE, modes_);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

FillPolygonState::~FillPolygonState() {
  glPolygonMode(GL_FRONT, static_cast<GLenum>(modes_[0]));
  glPolygonMode(GL_BACK, static_cast<GLenum>(modes_[1]));
}
