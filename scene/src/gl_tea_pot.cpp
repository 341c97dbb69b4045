#include "scene/gl_tea_pot.h"

#include <GL/gl.h>

#include "scene/gl_istream.h"
#include "scene/gl_mat_lib.h"
#include "scene/gl_model_transform.h"
#include "scene/gl_object_init.h"
#include "scene/gl_scene.h"
#include "teapot_patches.h"

namespace {

constexpr int kGrid = 10;  // evaluation steps per patch side
// The patch data spans x −3 to 3.525, y −2 to 2, z 0 to 3.15: its middle and its largest half extent.
constexpr double kMiddle[3] = {0.2625, 0.0, 1.575};
constexpr double kHalfExtent = 3.2625;

// Evaluates every patch as a grid of kGrid x kGrid quadrilaterals, filled or as lines, with the normals the
// evaluator makes.
void DrawPatches(bool solid) {
  glEnable(GL_MAP2_VERTEX_3);
  glMapGrid2f(kGrid, 0.0f, 1.0f, kGrid, 0.0f, 1.0f);
  for (const auto& patch : teapot::kPatches) {
    float control[16][3];
    for (int i = 0; i < 16; ++i)
      for (int axis = 0; axis < 3; ++axis) control[i][axis] = teapot::kPoints[patch[i]][axis];
    glMap2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 3, 4, 0.0f, 1.0f, 12, 4, &control[0][0]);
    glEvalMesh2(solid ? GL_FILL : GL_LINE, 0, kGrid, 0, kGrid);
  }
}

}  // namespace

GLClass* GLTeaPot::GetClass() const { return ClassRecord(); }

GLClass* GLTeaPot::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLTeaPot); }

void GLTeaPot::Draw(int drawMode, GLMatLib* matLib) {
  const GLScene* scene = GetOwner();
  const std::int32_t renderMode = scene != nullptr ? scene->GetRenderMode() : GLScene::kLines;
  if (renderMode == GLScene::kFilledWithOutlines && drawMode == 3) return;
  const bool litFill = renderMode == GLScene::kFilledWithOutlines && drawMode == 1;
  const int mode = litFill ? 2 : drawMode;
  if (matLib != nullptr) {  // a refused colour throws before any state is pushed
    if (mode >= 0 && mode <= 2) matLib->Check(frontColor_);
    if (mode == 2) matLib->Check(backColor_);
  }
  glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_EVAL_BIT);
  if (litFill) {
    glEnable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
  }
  glFrontFace(GL_CW);
  if (matLib != nullptr) {
    matLib->SetCurrent(frontColor_);
    if (mode == 2) {
      matLib->ApplyMaterial(GL_FRONT);
      matLib->SetCurrent(backColor_);
      matLib->ApplyMaterial(GL_BACK);
    } else if (mode == 0 || mode == 1) {
      matLib->ApplyColor();
    }
  }
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  const Point3D centre = ModelPoint(centre_, scene);
  glTranslated(centre.x, centre.y, centre.z);
  glRotated(90.0, 1.0, 0.0, 0.0);
  // The auxiliary library's teapot is the patch data (lid towards +Z) turned by 270 degrees about X, lid towards
  // +Y as OpenGL's up; the quarter turn above stands it upright in the world, lid towards +Z.
  glRotated(270.0, 1.0, 0.0, 0.0);
  glEnable(GL_AUTO_NORMAL);
  glEnable(GL_NORMALIZE);
  const double scale = size_ / kHalfExtent;
  glScaled(scale, scale, scale);
  glTranslated(-kMiddle[0], -kMiddle[1], -kMiddle[2]);
  DrawPatches(mode == 2 || mode == 3);
  glPopMatrix();
  glPopAttrib();
}

bool GLTeaPot::Write(GLIstream& stream) const {
  return centre_.Write(stream) && stream.WriteDouble(size_);
}

bool GLTeaPot::Read(GLIstream& stream) {
  centre_.Read(stream);
  stream.ReadDouble(size_);
  return true;
}

GLExtents& GLTeaPot::GetExtents(GLExtents& out) {
  out.SetEmpty();
  out.AddPoint(Point3D(centre_.x - size_, centre_.y - size_, centre_.z - size_));
  out.AddPoint(Point3D(centre_.x + size_, centre_.y + size_, centre_.z + size_));
  return out;
}
