// The material library of a scene: colour index -> material. Entities select their colour index (SetCurrent) and
// send its colour (ApplyColor) or its material (ApplyMaterial); the applied flags make consecutive entities of
// one colour send it only once per drawing pass.
//
// Ownership: the library owns its materials (added as std::unique_ptr) and deletes them with itself.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/gl_material.h"
#include "scene/gl_object.h"
#include "scene/gl_object_array.h"

class GLMatLib : public GLObject {
 public:
  // The name of the resource file and the number and type of its colour table.
  static constexpr const char* kResourceFile = "GLORBIT.GLR";
  static constexpr int kColorTable = 107;
  static constexpr const char* kColorTableType = "Binary";

  GLMatLib() = default;
  ~GLMatLib() override;
  GLMatLib(const GLMatLib&) = delete;
  GLMatLib& operator=(const GLMatLib&) = delete;

  GLClass* GetClass() const override;

  // Appends a material (the library takes it) and answers the new count; 0 for null.
  std::int32_t Add(std::unique_ptr<GLMaterial> material);
  // The material at a colour index (borrowed), or null when there is none there.
  GLMaterial* GetAt(std::int32_t index) const;
  std::int32_t GetCount() const { return materials_ ? materials_->GetCount() : 0; }

  // Appends one material per colour of the table in "GLORBIT.GLR": diffuse = the table's RGBA, ambient and
  // specular RGB = 0.4 x the diffuse RGB (alpha 1); the materials at 4 and 144 then get alpha 0.2 in their
  // diffuse, ambient and specular colours. False, with the library unchanged, when the table is missing or
  // shorter than its count says. Throws GLException 1005 when the file is found nowhere.
  bool LoadFromResource();

  // Selects a colour index; a new index clears the applied flags, the same index changes nothing.
  void SetCurrent(std::int32_t index);
  std::int32_t GetCurrent() const { return current_; }
  // Throws GLException 1003 for an index that ApplyColor and ApplyMaterial would refuse. Entities check their
  // colours with it before glBegin, so that a refused colour never leaves OpenGL inside a primitive.
  void Check(std::int32_t index) const;
  // Current = -1, flags cleared.
  void Reset();
  // Sends the current material's diffuse colour (glColor4fv) unless already sent. An empty library, and an index
  // equal to the count, select no material: nothing is sent. An index beyond the count, or a negative one in a
  // library that has materials, throws GLException 1003.
  void ApplyColor();
  // Sends the current material's ambient, diffuse, specular, emission and shininess for the faces (GL_FRONT,
  // GL_BACK or GL_FRONT_AND_BACK) unless already sent; no material as for ApplyColor.
  void ApplyMaterial(unsigned int faces);

  bool IsColorApplied() const { return colorApplied_; }
  bool IsMaterialApplied() const { return materialApplied_; }

  static GLClass* ClassRecord();

 private:
  // The current material, or null when the library selects none (see ApplyColor).
  GLMaterial* CurrentMaterial() const;

  std::unique_ptr<GLObjectArray> materials_;  // owns the materials
  std::int32_t current_ = -1;
  bool colorApplied_ = false;
  bool materialApplied_ = false;
  bool thirdApplied_ = false;  // cleared with the other two; nothing sets it
};
