// A light of a scene: the OpenGL light GL_LIGHT0 + number, its colours (a material's diffuse, specular and
// ambient) and whether it is fixed in the scene (positioned after the camera transform) or to the viewer (before
// it). The colours and the switch are sent once, on the first positioning after construction or SetColors.
//
// A light whose number is outside 0 to 7 names no OpenGL light: it sends nothing.
#pragma once

#include <cstdint>

#include "scene/gl_material.h"
#include "scene/gl_object.h"

class GLIstream;

class GLLight : public GLObject {
 public:
  // The highest light number OpenGL is sure to have.
  static constexpr std::int32_t kMaxNumber = 7;

  GLClass* GetClass() const override;

  // Sends the position (applying the light first when it is not applied).
  virtual void SetPosition() = 0;
  // Sends the colours, spot values and the switch.
  virtual void Apply() = 0;
  // Write: the number (4 bytes) and the scene-fixed flag (1 byte); Read the same. Both answer false: lights are
  // not fully serialised.
  virtual bool Write(GLIstream& stream) const;
  virtual bool Read(GLIstream& stream);

  // Copies the material into the light's colours and marks the light not applied.
  void SetColors(const GLMaterial& colors);
  const GLMaterial& GetColors() const { return colors_; }
  void SetSceneFixed(bool fixed) { sceneFixed_ = fixed; }
  bool IsSceneFixed() const { return sceneFixed_; }
  bool IsApplied() const { return applied_; }
  std::int32_t GetNumber() const { return number_; }
  // True when the number names an OpenGL light (0 to 7).
  bool HasValidNumber() const { return number_ >= 0 && number_ <= kMaxNumber; }

  static GLClass* ClassRecord();

 protected:
  explicit GLLight(std::int32_t number) : number_(number) {}
  // GL_LIGHT0 + number.
  unsigned int LightName() const;

  std::int32_t number_ = -1;
  bool sceneFixed_ = true;
  bool applied_ = false;
  bool enabled_ = true;
  GLMaterial colors_;
};
