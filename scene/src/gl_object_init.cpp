/*
 * Tells the class hierarchy about the scene's classes during static initialization and keeps the
 * record it gets back for each. Register walks a table of name, parent name and factory, stores
 * the records in table order and then has the hierarchy build itself. Record later uses a
 * GLClassId as an index into those records, which is how ClassRecord in the scene classes finds
 * its class.
 */
#include "scene/gl_object_init.h"

#include "scene/gl_arc.h"
#include "scene/gl_arrow.h"
#include "scene/gl_camera.h"
#include "scene/gl_circle.h"
#include "scene/gl_class_hierarchy.h"
#include "scene/gl_direction_light.h"
#include "scene/gl_ellipse.h"
#include "scene/gl_exception.h"
#include "scene/gl_face.h"
#include "scene/gl_line.h"
#include "scene/gl_mat_lib.h"
#include "scene/gl_mesh.h"
#include "scene/gl_material.h"
#include "scene/gl_name.h"
#include "scene/gl_object.h"
#include "scene/gl_omni_light.h"
#include "scene/gl_polygon.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "scene/gl_shell.h"
#include "scene/gl_tea_pot.h"
#include "scene/gl_text.h"
#include "scene/gl_text_style.h"
#include "scene/gl_texture.h"
#include "scene/gl_viewport_win.h"
#include "win/message_box.h"

namespace {

// Gives the table entries one common function type, whatever class they create. T must be default
// constructible and derive from GLObject for the pointer to convert.
template <class T>
std::unique_ptr<GLObject> Make() {
  return std::make_unique<T>();
}

}  // namespace

// A row's position is its GLClassId value, because Record uses the id as an index: row 0 is
// GLObject and row 3 is GLLight. A row added here must therefore go in at the same place in the
// enum. Parents stand above their children. A null factory marks a class that cannot be created
// through the table, such as GLEntity.
const std::array<GLClassEntry, kGLClassCount> GLObjectInit::kClasses = {{
    {"GLObject", nullptr, &Make<GLObject>},
    {"GLClass", "GLObject", &Make<GLClass>},
    {"GLScene", "GLObject", &Make<GLScene>},
    {"GLLight", "GLObject", nullptr},
    {"GLCamera", "GLObject", &Make<GLCamera>},
    {"GLEntity", "GLObject", nullptr},
    {"GLLine", "GLEntity", &Make<GLLine>},
    {"GLFace", "GLEntity", &Make<GLFace>},
    {"GLFace4", "GLEntity", &Make<GLFace4>},
    {"GLCircle", "GLEntity", &Make<GLCircle>},
    {"GLViewport", "GLObject", nullptr},
    {"GLViewportWin", "GLViewport", &Make<GLViewportWin>},
    {"GLMatLib", "GLObject", &Make<GLMatLib>},
    {"GLMaterial", "GLObject", &Make<GLMaterial>},
    {"GLTexture", "GLObject", &Make<GLTexture>},
    {"GLOmniLight", "GLLight", &Make<GLOmniLight>},
    {"GLDirectionLight", "GLOmniLight", &Make<GLDirectionLight>},
    {"GLShell", "GLEntity", &Make<GLShell>},
    {"GLPolygonArray", "GLShell", &Make<GLPolygonArray>},
    {"GLMesh", "GLEntity", &Make<GLMesh>},
    {"GLTeaPot", "GLEntity", &Make<GLTeaPot>},
    {"GLName", "GLEntity", &Make<GLName>},
    {"GLSelectPoint", "GLEntity", &Make<GLSelectPoint>},
    {"GLArrow", "GLEntity", &Make<GLArrow>},
    {"GLArc", "GLEntity", &Make<GLArc>},
    {"GLEllipse", "GLEntity", &Make<GLEllipse>},
    {"GLPolygon", "GLEntity", &Make<GLPolygon>},
    {"GLTextStyle", "GLObject", &Make<GLTextStyle>},
    {"GLText", "GLEntity", &Make<GLText>},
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
  // Sized up front and filled with null, so that an entry not reached because of an exception
  // answers null from GetRecord.
  records_.assign(entries.size(), nullptr);
  try {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (records_[i] != nullptr) continue;
      records_[i] = GLClass::RegisterClass(hierarchy, entries[i].name, entries[i].parentName, kLibraryName,
                                           entries[i].factory);
    }
    hierarchy.Build();
  } catch (const GLException& e) {
    // An exception leaving the constructor of a static object would end the program, so it is
    // shown and dropped here.
    e.Show(nullptr, MB_ICONWARNING);
  } catch (...) {
    MessageBoxA(nullptr, "Exception in OrbitGL inicialization !", nullptr, MB_ICONWARNING);
  }
}

GLClass* GLObjectInit::GetRecord(std::size_t index) const {
  return index < records_.size() ? records_[index] : nullptr;
}

GLClass* GLObjectInit::Record(GLClassId id) { return Instance.GetRecord(static_cast<std::size_t>(id)); }
