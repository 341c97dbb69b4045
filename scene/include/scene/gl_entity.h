// Something a scene draws: a line, curve, name or marker. An entity carries colour indices into its scene's
// material library, a line width and a highlight line width (used while the highlight flag 0x4 is set).
//
// Ownership: an entity added to a scene belongs to the scene (GLScene::AddEntity takes a std::unique_ptr), which
// deletes it unless it is handed back by GLScene::RemoveEntities. To take an entity out of the picture without
// deleting it, suppress it (GLObject::Suppress) or hide it (SetHidden).
//
// Draw modes: 0 outlines in the entity's colour, 1 filled in its colour, 2 filled with its material, 3 geometry
// only in the current colour.
#pragma once

#include <cstdint>

#include "scene/gl_extents.h"
#include "scene/gl_object.h"

class GLIstream;
class GLMatLib;
class Matrix4x4;

class GLEntity : public GLObject {
 public:
  GLClass* GetClass() const override;

  // Draws the entity; the material library may be null (then no colour is sent).
  virtual void Draw(int drawMode, GLMatLib* matLib) = 0;
  // Draws the entity for picking; the same as Draw unless a class says otherwise.
  virtual void DrawForPick(int drawMode, GLMatLib* matLib);
  // Write nothing and answer true unless a class says otherwise.
  virtual bool Write(GLIstream& stream) const;
  virtual bool Read(GLIstream& stream);
  // The bounding box of what the entity draws (empty for what draws nothing), copied to out and answered.
  virtual GLExtents& GetExtents(GLExtents& out) = 0;
  // Set or clear the highlight (0x4) or hidden (0x2) flag; answer the new flags.
  virtual std::int32_t SetHighlight(bool highlight);
  virtual std::int32_t SetHidden(bool hidden);
  virtual void SetColor(std::int32_t color) = 0;
  virtual std::int32_t GetColor() const = 0;
  // Carries the entity's geometry by a matrix; does nothing unless a class says otherwise.
  virtual void Transform(const Matrix4x4& matrix);

  // Draw / DrawForPick with the owner scene's material library, unless suppressed or hidden.
  void Render(int drawMode);
  void RenderForPick(int drawMode);

  bool IsHidden() const { return (flags_ & kHidden) != 0; }
  bool IsHighlighted() const { return (flags_ & kHighlighted) != 0; }
  void SetLineWidth(float width) { lineWidth_ = width; }
  float GetLineWidth() const { return lineWidth_; }
  void SetHighlightLineWidth(float width) { highlightLineWidth_ = width; }
  float GetHighlightLineWidth() const { return highlightLineWidth_; }
  // The width lines are drawn with now: the highlight width while highlighted.
  float GetDrawnLineWidth() const { return IsHighlighted() ? highlightLineWidth_ : lineWidth_; }
  // A number whoever keeps a record of the entity beside the scene (a preview window's adapters) may store on it,
  // to find that record again without a search; -1 until set. Neither the scene nor the entity reads it.
  std::int32_t GetTag() const { return tag_; }
  void SetTag(std::int32_t tag) { tag_ = tag; }

  static GLClass* ClassRecord();

 protected:
  GLEntity() = default;
  // The owner's material library, or null without an owner.
  GLMatLib* OwnerMatLib() const;
  // The owner's pixel size, or 1.0 without an owner.
  double OwnerPixelSize() const;

  float lineWidth_ = 1.0f;
  float highlightLineWidth_ = 6.0f;
  std::int32_t tag_ = -1;  // in what was padding: an entity is no larger for it
};
