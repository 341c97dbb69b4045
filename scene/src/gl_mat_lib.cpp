/*
 * Owns the numbered materials and sends the current one to OpenGL, either as a plain colour or as
 * a lit material. SetCurrent picks the index, then ApplyColor or ApplyMaterial sends it, and flags
 * prevent sending the same thing twice. LoadFromResource fills the library from a colour table.
 */
#include "scene/gl_mat_lib.h"

#include <GL/gl.h>

#include <vector>

#include "scene/gl_exception.h"
#include "scene/gl_istream.h"
#include "scene/gl_object_init.h"
#include "scene/gl_resource_supp.h"

namespace {

// The colours drawn see-through, and their alpha.
constexpr std::int32_t kTranslucentColors[] = {4, 144};
constexpr float kTranslucentAlpha = 0.2f;
// Ambient and specular are this share of the diffuse colour.
constexpr float kShadeFactor = 0.4f;
// Bytes of one colour in the table.
constexpr std::uint32_t kColorBytes = 16;

}  // namespace

GLMatLib::~GLMatLib() {
  // The array holds plain pointers, so the materials must be deleted here.
  if (materials_) materials_->DeleteAll();
}

GLClass* GLMatLib::GetClass() const { return ClassRecord(); }

GLClass* GLMatLib::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLMatLib); }

std::int32_t GLMatLib::Add(std::unique_ptr<GLMaterial> material) {
  if (!material) return 0;
  if (!materials_) materials_ = std::make_unique<GLObjectArray>();
  // Ownership is released only after Add returns, so if it throws the material is still freed.
  const std::int32_t count = materials_->Add(material.get());
  material.release();  // the array holds it now
  return count;
}

GLMaterial* GLMatLib::GetAt(std::int32_t index) const {
  if (!materials_ || index < 0 || index >= materials_->GetCount()) return nullptr;
  return static_cast<GLMaterial*>(materials_->GetAt(index));
}

bool GLMatLib::LoadFromResource() {
  GLResourceSupp resources(kResourceFile);
  DWORD size = 0;
  const void* data = resources.LoadResource(kColorTable, kColorTableType, size);
  if (data == nullptr) return false;
  GLIstream stream(data, size);
  std::uint32_t count = 0;
  std::uint32_t unused = 0;
  // The header is three 32-bit numbers, 12 bytes; just the first, the count, is used.
  if (!stream.ReadUInt32(count) || !stream.ReadUInt32(unused) || !stream.ReadUInt32(unused)) return false;
  // Dividing avoids a product that could wrap. With 40 bytes left, 40 / 16 = 2, so a count of 3 is
  // refused.
  if (count > stream.GetRemaining() / kColorBytes) return false;  // a table shorter than its count
  // Materials collect here first, so a read that fails midway adds none to the library.
  std::vector<std::unique_ptr<GLMaterial>> loaded;
  loaded.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    float rgba[4];
    if (!stream.ReadBytes(rgba, kColorBytes)) return false;
    auto material = std::make_unique<GLMaterial>(rgba);
    for (int c = 0; c < 3; ++c) {
      // A diffuse value of 0.5 gives 0.2. The loop covers red, green and blue, leaving alpha out.
      material->ambient[c] = kShadeFactor * rgba[c];
      material->specular[c] = kShadeFactor * rgba[c];
    }
    loaded.push_back(std::move(material));
  }
  for (const std::int32_t index : kTranslucentColors) {
    // Indices past a short table are skipped: 100 colours include number 4 but not 144.
    if (static_cast<std::uint32_t>(index) >= count) continue;
    GLMaterial& material = *loaded[static_cast<std::size_t>(index)];
    material.diffuse[3] = kTranslucentAlpha;
    material.ambient[3] = kTranslucentAlpha;
    material.specular[3] = kTranslucentAlpha;
  }
  for (auto& material : loaded) Add(std::move(material));
  return true;
}

void GLMatLib::SetCurrent(std::int32_t index) {
  // Picking the same index again keeps the flags, which saves repeated OpenGL calls.
  if (index == current_) return;
  current_ = index;
  colorApplied_ = materialApplied_ = thirdApplied_ = false;
}

void GLMatLib::Check(std::int32_t index) const {
  if (materials_ && materials_->GetCount() > 0) materials_->GetAt(index);  // 1003 beyond the count
}

// Forgets what was sent, so the next real index picked goes to OpenGL again.
void GLMatLib::Reset() {
  current_ = -1;
  colorApplied_ = materialApplied_ = thirdApplied_ = false;
}

GLMaterial* GLMatLib::CurrentMaterial() const {
  if (!materials_ || materials_->GetCount() == 0) return nullptr;
  return static_cast<GLMaterial*>(materials_->GetAt(current_));  // 1003 beyond the count
}

void GLMatLib::ApplyColor() {
  if (colorApplied_) return;
  GLMaterial* material = CurrentMaterial();
  // The flags change after the lookup, so if that throws they still describe what OpenGL holds.
  colorApplied_ = true;
  materialApplied_ = thirdApplied_ = false;
  if (material != nullptr) glColor4fv(material->diffuse);
}

void GLMatLib::ApplyMaterial(unsigned int faces) {
  if (materialApplied_) return;
  GLMaterial* material = CurrentMaterial();
  materialApplied_ = true;
  // Sending one form cancels the others, so a switch between plain colour and material sends
  // afresh.
  colorApplied_ = thirdApplied_ = false;
  if (material == nullptr) return;
  glMaterialfv(faces, GL_AMBIENT, material->ambient);
  glMaterialfv(faces, GL_DIFFUSE, material->diffuse);
  glMaterialfv(faces, GL_SPECULAR, material->specular);
  glMaterialfv(faces, GL_EMISSION, material->emission);
  glMaterialf(faces, GL_SHININESS, material->shininess);
}
