// The standard teapot (a test object): Bezier patches evaluated by OpenGL, centred on the centre and fitting the
// cube of half side size, drawn solid in draw modes 2 and 3 and as a wire mesh otherwise, front faces in the front
// colour and back faces in the back colour. It stands upright, lid towards +Z of the world.
// Stream: the centre (three doubles) and the size.
#pragma once

#include <cstdint>

#include "scene/gl_entity.h"
#include "scene/point3d.h"

class GLTeaPot : public GLEntity {
 public:
  GLTeaPot() = default;
  GLTeaPot(const Point3D& centre, double size, std::int32_t frontColor, std::int32_t backColor)
      : centre_(centre), size_(size), frontColor_(frontColor), backColor_(backColor) {}

  GLClass* GetClass() const override;
  // Nothing in draw mode 3 of render mode 2; draw mode 1 of render mode 2 draws lit, flat-shaded and solid.
  void Draw(int drawMode, GLMatLib* matLib) override;
  bool Write(GLIstream& stream) const override;
  bool Read(GLIstream& stream) override;
  // The centre ± size in each axis.
  GLExtents& GetExtents(GLExtents& out) override;
  // Front and back.
  void SetColor(std::int32_t color) override { frontColor_ = backColor_ = color; }
  std::int32_t GetColor() const override { return frontColor_; }

  const Point3D& GetCentre() const { return centre_; }
  double GetSize() const { return size_; }

  static GLClass* ClassRecord();

 private:
  Point3D centre_;
  double size_ = 0.0;
  std::int32_t frontColor_ = 0;
  std::int32_t backColor_ = 0;
};
