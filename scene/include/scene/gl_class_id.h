// The registered classes of the scene library, numbered in the order in which they are registered at load. The
// numbers are fixed: each is the index of the class's record in the registration (GLObjectInit).
#pragma once

#include <cstdint>

enum class GLClassId : std::int32_t {
  kGLObject = 0,
  kGLClass = 1,
  kGLScene = 2,
  kGLLight = 3,
  kGLCamera = 4,
  kGLEntity = 5,
  kGLLine = 6,
  kGLFace = 7,
  kGLFace4 = 8,
  kGLCircle = 9,
  kGLViewport = 10,
  kGLViewportWin = 11,
  kGLMatLib = 12,
  kGLMaterial = 13,
  kGLTexture = 14,
  kGLOmniLight = 15,
  kGLDirectionLight = 16,
  kGLShell = 17,
  kGLPolygonArray = 18,
  kGLMesh = 19,
  kGLTeaPot = 20,
  kGLName = 21,
  kGLSelectPoint = 22,
  kGLArrow = 23,
  kGLArc = 24,
  kGLEllipse = 25,
  kGLPolygon = 26,
  kGLTextStyle = 27,
  kGLText = 28,
};

inline constexpr std::int32_t kGLClassCount = 29;
