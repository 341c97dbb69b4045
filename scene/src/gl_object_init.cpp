#include "scene/gl_object_init.h"

#include "scene/gl_arc.h"
#include "scene/gl_arrow.h"
#include "scene/gl_camera.h"
#include "scene/gl_circle.h"
#include "scene/gl_class_hierarchy.h"
#include "scene/gl_direction_light.h"
#include "scene/gl_ellipse.h"
#include "scene/gl_exception.h"
#include "scene/gl_line.h"
#include "scene/gl_mat_lib.h"
#include "scene/gl_material.h"
#include "scene/gl_name.h"
#include "scene/gl_object.h"
#include "scene/gl_omni_light.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "scene/gl_texture.h"
#include "scene/gl_viewport_win.h"
#include "win/message_box.h"

namespace {

template <class T>
std::unique_ptr<GLObject> Make() {
  return std::make_unique<T>();
}

// The factory of the classes whose objects come with their own parts of the library (polygons, texts, faces,
// shells, meshes): their records are registered, and CreateObject answers null until then.
std::unique_ptr<GLObject> NotBuiltYet() { return nullptr; }

}  // namespace

const std::array<GLClassEntry, kGLClassCount> GLObjectInit::kClasses = {{
    {"GLObject", nullptr, &Make<GLObject>},
    {"GLClass", "GLObject", &Make<GLClass>},
    {"GLScene", "GLObject", &Make<GLScene>},
    {"GLLight", "GLObject", nullptr},
    {"GLCamera", "GLObject", &Make<GLCamera>},
    {"GLEntity", "GLObject", nullptr},
    {"GLLine", "GLEntity", &Make<GLLine>},
    {"GLFace", "GLEntity", &NotBuiltYet},
    {"GLFace4", "GLEntity", &NotBuiltYet},
    {"GLCircle", "GLEntity", &Make<GLCircle>},
    {"GLViewport", "GLObject", nullptr},
    {"GLViewportWin", "GLViewport", &Make<GLViewportWin>},
    {"GLMatLib", "GLObject", &Make<GLMatLib>},
    {"GLMaterial", "GLObject", &Make<GLMaterial>},
    {"GLTexture", "GLObject", &Make<GLTexture>},
    {"GLOmniLight", "GLLight", &Make<GLOmniLight>},
    {"GLDirectionLight", "GLOmniLight", &Make<GLDirectionLight>},
    {"GLShell", "GLEntity", &NotBuiltYet},
    {"GLPolygonArray", "GLShell", &NotBuiltYet},
    {"GLMesh", "GLEntity", &NotBuiltYet},
    {"GLTeaPot", "GLEntity", &NotBuiltYet},
    {"GLName", "GLEntity", &Make<GLName>},
    {"GLSelectPoint", "GLEntity", &Make<GLSelectPoint>},
    {"GLArrow", "GLEntity", &Make<GLArrow>},
    {"GLArc", "GLEntity", &Make<GLArc>},
    {"GLEllipse", "GLEntity", &Make<GLEllipse>},
    {"GLPolygon", "GLEntity", &NotBuiltYet},
    {"GLTextStyle", "GLObject", &NotBuiltYet},
    {"GLText", "GLEntity", &NotBuiltYet},
}};

// Both static objects live in this one file so that the hierarchy is built before the registration that fills
// it, and destroyed after it.
GLClassHierarchy GLClassHierarchy::Instance;
GLObjectInit GLObjectInit::Instance;

GLObjectInit::GLObjectInit() { Register(GLClassHierarchy::Instance, kClasses); }

GLObjectInit::GLObjectInit(GLClassHierarchy& hierarchy, std::span<const GLClassEntry> entries) {
  Register(hierarchy, entries);
}

void GLObjectInit::Register(GLClassHierarchy& hierarchy, std::span<const GLClassEntry> entries) {
  records_.assign(entries.size(), nullptr);
  try {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (records_[i] != nullptr) continue;
      records_[i] = GLClass::RegisterClass(hierarchy, entries[i].name, entries[i].parentName, kLibraryName,
                                           entries[i].factory);
    }
    hierarchy.Build();
  } catch (const GLException& e) {
    e.Show(nullptr, MB_ICONWARNING);
  } catch (...) {
    MessageBoxA(nullptr, "Exception in OrbitGL inicialization !", nullptr, MB_ICONWARNING);
  }
}

GLClass* GLObjectInit::GetRecord(std::size_t index) const {
  return index < records_.size() ? records_[index] : nullptr;
}

GLClass* GLObjectInit::Record(GLClassId id) { return Instance.GetRecord(static_cast<std::size_t>(id)); }
