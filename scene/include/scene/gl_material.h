// The colours of a colour index: diffuse (also the plain drawing colour), ambient, specular and emission as RGBA
// floats, a shininess and an optional texture slot.
//
// Ownership: the material owns its texture.
#pragma once

#include <memory>

#include "scene/gl_object.h"
#include "scene/gl_texture.h"

class GLIstream;

class GLMaterial : public GLObject {
 public:
  // Diffuse (0.8, 0.8, 0.8, 1), ambient (0.2, 0.2, 0.2, 1), specular (0.1, 0.1, 0.1, 1), emission (0, 0, 0, 1),
  // shininess 0, no texture.
  GLMaterial() = default;
  // The defaults with the given diffuse colour.
  explicit GLMaterial(const float diffuse[4]);
  GLMaterial(const GLMaterial& other) : GLObject() { *this = other; }
  // Copies the four colours and the shininess; the texture is replaced by a texture of its own when the other
  // has one, and dropped otherwise.
  GLMaterial& operator=(const GLMaterial& other);

  GLClass* GetClass() const override;
  // The four colours (16 bytes each: diffuse, ambient, specular, emission), the shininess (4 bytes), one byte 1
  // with a texture and 0 without, then the texture's own data. Answers the texture's result, or true without one.
  // Stops at the first value the stream refuses and answers false.
  virtual bool Write(GLIstream& stream) const;
  // Reads the same layout. Nothing of the material changes unless the colours and the shininess were all read.
  virtual bool Read(GLIstream& stream);

  bool HasTexture() const { return texture_ != nullptr; }

  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  float specular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float shininess = 0.0f;

  static GLClass* ClassRecord();

 private:
  std::unique_ptr<GLTexture> texture_;
};
