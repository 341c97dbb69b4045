// A selection name: draws nothing, and when drawn for picking loads its name into the name stack, so that every
// entity drawn after it, up to the next name, is picked under it.
#pragma once

#include "scene/gl_entity.h"

class GLName : public GLEntity {
 public:
  explicit GLName(std::int32_t name = -1) : name_(name) {}

  GLClass* GetClass() const override;
  void Draw(int drawMode, GLMatLib* matLib) override;
  void DrawForPick(int drawMode, GLMatLib* matLib) override;
  // The name as 4 bytes; false when the stream has no room for it.
  bool Write(GLIstream& stream) const override;
  bool Read(GLIstream& stream) override;
  // The empty box.
  GLExtents& GetExtents(GLExtents& out) override;
  // Names have no colour: SetColor does nothing, GetColor answers 0.
  void SetColor(std::int32_t) override {}
  std::int32_t GetColor() const override { return 0; }

  std::int32_t GetName() const { return name_; }

  static GLClass* ClassRecord();

 private:
  std::int32_t name_;
};
