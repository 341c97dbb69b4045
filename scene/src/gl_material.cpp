/*
 * Describes a surface by four colours, a shininess and an optional texture that it owns. Write and
 * Read share one layout: the colours in the order diffuse, ambient, specular, emission, then the
 * shininess, a texture byte and, if that is 1, the texture.
 */
#include "scene/gl_material.h"

#include <algorithm>
#include <cstring>

#include "scene/gl_istream.h"
#include "scene/gl_object_init.h"

namespace {

bool WriteColor(GLIstream& stream, const float color[4]) { return stream.WriteBytes(color, 4 * sizeof(float)); }

}  // namespace

GLMaterial::GLMaterial(const float diffuseColor[4]) { std::copy_n(diffuseColor, 4, diffuse); }

GLMaterial& GLMaterial::operator=(const GLMaterial& other) {
  if (this == &other) return *this;
  std::copy_n(other.diffuse, 4, diffuse);
  std::copy_n(other.ambient, 4, ambient);
  std::copy_n(other.specular, 4, specular);
  std::copy_n(other.emission, 4, emission);
  shininess = other.shininess;
  // The texture is duplicated, so two materials never own the same object.
  texture_ = other.texture_ ? std::make_unique<GLTexture>(*other.texture_) : nullptr;
  return *this;
}

GLClass* GLMaterial::GetClass() const { return ClassRecord(); }

GLClass* GLMaterial::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLMaterial); }

bool GLMaterial::Write(GLIstream& stream) const {
  if (!WriteColor(stream, diffuse) || !WriteColor(stream, ambient) || !WriteColor(stream, specular) ||
      !WriteColor(stream, emission) || !stream.WriteBytes(&shininess, sizeof shininess) ||
      !stream.WriteChar(texture_ ? 1 : 0)) {
    return false;
  }
  return texture_ ? texture_->Write(stream) : true;
}

bool GLMaterial::Read(GLIstream& stream) {
  // Values go into locals first, so a stream too short for the fixed part leaves the material
  // unchanged. That part is 64 + 4 + 1 = 69 bytes.
  float colors[4][4];
  float shine = 0.0f;
  char hasTexture = 0;
  if (!stream.ReadBytes(colors, sizeof colors) || !stream.ReadBytes(&shine, sizeof shine) ||
      !stream.ReadChar(hasTexture)) {
    return false;
  }
  std::copy_n(colors[0], 4, diffuse);
  std::copy_n(colors[1], 4, ambient);
  std::copy_n(colors[2], 4, specular);
  std::copy_n(colors[3], 4, emission);
  shininess = shine;
  // The old texture goes before the byte is examined, so a material read without one does not keep
  // it.
  texture_.reset();
  if (hasTexture != 1) return true;
  texture_ = std::make_unique<GLTexture>();
  // If this fails, the new colours and the new texture object stay in place.
  return texture_->Read(stream);
}
