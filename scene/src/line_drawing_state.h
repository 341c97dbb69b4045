// The OpenGL state a line entity changes while it draws: lighting switched off and the line width set, both put
// back as they were when the object goes.
#pragma once

#include <GL/gl.h>

class LineDrawingState {
 public:
  // Lighting off; the line width set unless it is 0 (then left as it is).
  explicit LineDrawingState(float lineWidth);
  ~LineDrawingState();
  LineDrawingState(const LineDrawingState&) = delete;
  LineDrawingState& operator=(const LineDrawingState&) = delete;

 private:
  GLboolean lighting_ = GL_FALSE;
  GLfloat previousWidth_ = 1.0f;
  bool widthSet_ = false;
};

// Remembers both polygon modes and sets fill for both faces; puts them back when it goes.
class FillPolygonState {
 public:
  FillPolygonState();
  ~FillPolygonState();
  FillPolygonState(const FillPolygonState&) = delete;
  FillPolygonState& operator=(const FillPolygonState&) = delete;

 private:
  GLint modes_[2] = {GL_FILL, GL_FILL};
};
