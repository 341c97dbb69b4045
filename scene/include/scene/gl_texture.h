// The texture slot of a material. It carries no image: writing and reading it moves no bytes.
#pragma once

#include "scene/gl_object.h"

class GLIstream;

class GLTexture : public GLObject {
 public:
  GLTexture() = default;
  // Copies nothing: a texture has no data of its own.
  GLTexture(const GLTexture&) : GLObject() {}
  GLTexture& operator=(const GLTexture&) = delete;

  GLClass* GetClass() const override;
  // Both move nothing and answer true.
  virtual bool Write(GLIstream& stream) const;
  virtual bool Read(GLIstream& stream);

  static GLClass* ClassRecord();
};
