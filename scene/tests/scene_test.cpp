// The scene without drawing: ownership of what is added, named groups and highlighting, extents, clipping and
// the camera fit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "scene/gl_camera.h"
#include "scene/gl_class.h"
#include "scene/gl_exception.h"
#include "scene/gl_line.h"
#include "scene/gl_name.h"
#include "scene/gl_object_init.h"
#include "scene/gl_omni_light.h"
#include "scene/gl_scene.h"
#include "sized_viewport.h"

namespace {

// Counts its deletions.
class CountedLine : public GLLine {
 public:
  explicit CountedLine(int& deleted) : GLLine(Point3D(0, 0, 0), Point3D(1, 0, 0), 0), deleted_(deleted) {}
  // The count rises only on destruction, so it tells entities handed back from entities deleted.
  ~CountedLine() override { ++deleted_; }

 private:
  // Refers to a counter in the test, which must outlive the entity; the tests therefore declare
  // the counter before the scene.
  int& deleted_;
};

TEST(Scene, OwnsWhatIsAddedAndDeletesItWithItself) {
  int deleted = 0;
  {
    // The scene lives in an inner block so that its destructor has run before the count is read.
    GLScene scene;
    EXPECT_FALSE(scene.AddEntity(nullptr));
    EXPECT_TRUE(scene.AddEntity(std::make_unique<CountedLine>(deleted)));
    EXPECT_TRUE(scene.AddEntity(std::make_unique<CountedLine>(deleted)));
    EXPECT_EQ(scene.GetEntity(0)->GetOwner(), &scene);
    EXPECT_TRUE(scene.AddLight(std::make_unique<GLOmniLight>(0)));
    EXPECT_FALSE(scene.AddLight(nullptr));
  }
  EXPECT_EQ(deleted, 2);
}

TEST(Scene, RemoveEntitiesHandsThemBackUndeleted) {
  int deleted = 0;
  GLScene scene;
  scene.AddEntity(std::make_unique<CountedLine>(deleted));
  scene.AddEntity(std::make_unique<GLName>(3));
  std::vector<std::unique_ptr<GLEntity>> removed = scene.RemoveEntities();
  EXPECT_EQ(scene.GetEntityCount(), 0);
  EXPECT_EQ(deleted, 0);
  ASSERT_EQ(removed.size(), 2u);
  // The owner must be cleared on removal: the caller may keep the entity longer than the scene,
  // and a stale pointer would dangle.
  EXPECT_EQ(removed[0]->GetOwner(), nullptr);
  // The cast relies on removal keeping the order of adding, which puts the name second.
  EXPECT_EQ(static_cast<GLName*>(removed[1].get())->GetName(), 3);
  // The extents stay until recomputed.
  GLExtents box;
  EXPECT_NE(scene.GetExtents(box), GLExtents());
  scene.RecomputeExtents();
  EXPECT_EQ(scene.GetExtents(box), GLExtents());
  removed.clear();
  // Two entities are freed but only the line counts its deletion, hence 1.
  EXPECT_EQ(deleted, 1);
}

// Entities added together end as added one by one: in order, owned by the scene, the extents united with each;
// nulls are left out and the caller's vector is emptied.
TEST(Scene, AddEntitiesTakesThemAsAddEntityTakesEach) {
  // Builds the same entity for the same i, so it can be called once for each scene; a unique_ptr
  // could not be shared between them. The null test comes first, so i = 9 gives null although it
  // is divisible by 3. For i = 1 the line runs from (1, -1, 0) to (2, 1, 1).
  const auto make = [](int i) -> std::unique_ptr<GLEntity> {
    if (i % 5 == 4) return nullptr;
    if (i % 3 == 0) return std::make_unique<GLName>(i);
    return std::make_unique<GLLine>(Point3D(i, -i, 0), Point3D(2 * i, i * i, i), 1);
  };
  GLScene one;
  GLScene together;
  std::vector<std::unique_ptr<GLEntity>> batch;
  for (int i = 0; i < 40; ++i) {
    one.AddEntity(make(i));
    batch.push_back(make(i));
  }
  // Of the 40 values, the eight from 4 to 39 in steps of 5 are null, so 32 entities are taken.
  EXPECT_EQ(together.AddEntities(batch), 32);
  EXPECT_TRUE(batch.empty());
  ASSERT_EQ(together.GetEntityCount(), one.GetEntityCount());
  for (std::int32_t k = 0; k < one.GetEntityCount(); ++k) {
    GLEntity* a = one.GetEntity(k);
    GLEntity* b = together.GetEntity(k);
    EXPECT_EQ(b->GetOwner(), &together) << k;
    // Comparing type and extents at each index shows that the batch kept its order, without
    // needing an equality on entities.
    ASSERT_EQ(dynamic_cast<GLName*>(a) != nullptr, dynamic_cast<GLName*>(b) != nullptr) << k;
    GLExtents boxA, boxB;
    EXPECT_EQ(a->GetExtents(boxA), b->GetExtents(boxB)) << k;
  }
  GLExtents boxOne, boxTogether;
  EXPECT_EQ(together.GetExtents(boxTogether), one.GetExtents(boxOne));
  // An empty batch changes nothing.
  EXPECT_EQ(together.AddEntities(batch), 0);
  EXPECT_EQ(together.GetEntityCount(), one.GetEntityCount());
}

TEST(Scene, DeleteEntitiesDeletesThem) {
  int deleted = 0;
  GLScene scene;
  scene.AddEntity(std::make_unique<CountedLine>(deleted));
  scene.AddEntity(std::make_unique<CountedLine>(deleted));
  scene.DeleteEntities();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(scene.GetEntityCount(), 0);
  // The scene must stay usable after being emptied.
  EXPECT_TRUE(scene.AddEntity(std::make_unique<CountedLine>(deleted)));
  EXPECT_EQ(scene.GetEntityCount(), 1);
}

TEST(Scene, HighlightNameMarksTheGroupUnderTheName) {
  GLScene scene;
  std::vector<GLEntity*> e;
  auto add = [&](std::unique_ptr<GLEntity> entity) {
    // The plain pointer is noted before the move, because the unique_ptr is empty afterwards.
    e.push_back(entity.get());
    scene.AddEntity(std::move(entity));
  };
  add(std::make_unique<GLLine>(Point3D(0, 0, 0), Point3D(1, 0, 0), 1));  // L1
  add(std::make_unique<GLName>(5));
  add(std::make_unique<GLLine>(Point3D(0, 1, 0), Point3D(1, 1, 0), 1));  // L2
  add(std::make_unique<GLLine>(Point3D(0, 2, 0), Point3D(1, 2, 0), 1));  // L3
  add(std::make_unique<GLName>(-1));
  add(std::make_unique<GLLine>(Point3D(0, 3, 0), Point3D(1, 3, 0), 1));  // L4
  // These two lie outside the group, one before it and one after the closing -1. They are lit
  // beforehand to show that highlighting a name also clears everything else.
  e[0]->SetHighlight(true);
  e[5]->SetHighlight(true);
  // The result is 6 for a match, for an unknown name and for -1 alike. It equals the number of
  // entities in the scene, so it cannot be used to tell whether anything was marked.
  EXPECT_EQ(scene.HighlightName(5, true, true), 6);
  // Only the two lines between the names are marked; the name entities at positions 1 and 4 are
  // not.
  const bool expected[] = {false, false, true, true, false, false};
  for (std::size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i]->IsHighlighted(), expected[i]) << i;
  EXPECT_EQ(scene.GetHighlightedName(), 5);
  // A highlighted line is drawn 6 wide until it is given a highlight width of its own.
  EXPECT_FLOAT_EQ(e[2]->GetDrawnLineWidth(), 6.0f);
  e[2]->SetHighlightLineWidth(3.0f);
  EXPECT_FLOAT_EQ(e[2]->GetDrawnLineWidth(), 3.0f);
  // A name nobody carries only clears.
  EXPECT_EQ(scene.HighlightName(9, true, true), 6);
  for (GLEntity* entity : e) EXPECT_FALSE(entity->IsHighlighted());
  // The unknown name 9 cleared the marks but was not remembered, so 5 is still reported although
  // nothing is highlighted now.
  EXPECT_EQ(scene.GetHighlightedName(), 5);
  // Name -1 does nothing at all.
  e[0]->SetHighlight(true);
  EXPECT_EQ(scene.HighlightName(-1, true, true), 6);
  EXPECT_TRUE(e[0]->IsHighlighted());
}

TEST(Scene, CamerasAndViewports) {
  GLScene scene;
  // The two getters differ when there is nothing to return: the camera getter throws, the viewport
  // getter gives null.
  EXPECT_THROW(scene.GetCurrentCamera(), GLException);
  EXPECT_EQ(scene.GetCurrentViewport(), nullptr);
  EXPECT_DOUBLE_EQ(scene.GetPixelSize(), 1.0) << "no camera yet";
  EXPECT_EQ(scene.AddCamera(nullptr), 0);
  auto first = std::make_unique<GLCamera>();
  GLCamera* current = first.get();
  EXPECT_EQ(scene.AddCamera(std::move(first)), 1);
  EXPECT_EQ(scene.AddCamera(std::make_unique<GLCamera>()), 2);
  // Adding a second camera does not change the current one; the first added stays in use.
  EXPECT_EQ(scene.GetCurrentCamera(), current);
  EXPECT_DOUBLE_EQ(scene.GetPixelSize(), 1.0) << "no viewport yet";
  std::unique_ptr<GLViewport> viewport = std::make_unique<scene_test::SizedViewport>(200, 100);
  EXPECT_EQ(scene.AddViewport(std::move(viewport)), 1);
  EXPECT_EQ(viewport, nullptr);
  std::int32_t index = 0;
  EXPECT_NE(scene.GetCurrentViewport(&index), nullptr);
  // Viewport numbers start at 1, in line with AddViewport, where 0 means that nothing was added.
  EXPECT_EQ(index, 1);
  current->SetOrthoWindow(30, 50);
  // The window gives 30 / 200 = 0.15 units per pixel across and 50 / 100 = 0.5 down, and the
  // larger one is the answer.
  EXPECT_DOUBLE_EQ(scene.GetPixelSize(), 0.5);
}

// A viewport that cannot be created stays with the caller.
class BrokenViewport : public scene_test::SizedViewport {
 public:
  BrokenViewport() : SizedViewport(10, 10) {}
  bool Create() override { return false; }
  bool IsValid() const override { return false; }
};

TEST(Scene, ViewportThatCannotBeCreatedIsNotTaken) {
  GLScene scene;
  std::unique_ptr<GLViewport> viewport = std::make_unique<BrokenViewport>();
  EXPECT_EQ(scene.AddViewport(std::move(viewport)), 0);
  // The pointer passed with std::move is emptied only if the scene really takes the viewport, so
  // after a refusal the caller can still use or free it.
  EXPECT_NE(viewport, nullptr);
  EXPECT_EQ(scene.GetViewportCount(), 0);
}

TEST(Scene, UpdateClippingPerspective) {
  GLScene scene;
  scene.AddEntity(std::make_unique<GLLine>(Point3D(0, 0, 0), Point3D(1000, 0, 0), 1));
  auto owned = std::make_unique<GLCamera>();
  GLCamera* camera = owned.get();
  scene.AddCamera(std::move(owned));
  camera->SetTarget(Point3D(500, 0, 0));
  camera->SetDistance(500);
  scene.UpdateClipping();
  // The diagonal is s = 1000 and the eye is d = 500 from the middle, so d - s/2 is 0 and near
  // stops at 1 instead of reaching zero. Far is d + 10 s = 500 + 10000.
  EXPECT_DOUBLE_EQ(camera->GetNear(), 1.0);
  EXPECT_DOUBLE_EQ(camera->GetFar(), 10500.0);
  // Far away: near = (d - s/2) / 10.
  camera->SetDistance(5000);
  scene.UpdateClipping();
  EXPECT_DOUBLE_EQ(camera->GetNear(), 450.0);
  EXPECT_DOUBLE_EQ(camera->GetFar(), 15000.0);
  // Close but with room: near steps up to 100.
  scene.AddEntity(std::make_unique<GLLine>(Point3D(0, 0, 0), Point3D(0, 0, 0), 1));
  // The zero-length line lies inside the extents already there, so s stays 1000. The formula alone
  // would give (800 - 500) / 10 = 30, which is below 100.
  camera->SetDistance(800);
  scene.UpdateClipping();
  EXPECT_DOUBLE_EQ(camera->GetNear(), 100.0);
}

TEST(Scene, UpdateClippingOrthographic) {
  GLScene scene;
  scene.AddEntity(std::make_unique<GLLine>(Point3D(0, 0, 0), Point3D(100, 0, 0), 1));
  auto owned = std::make_unique<GLCamera>();
  GLCamera* camera = owned.get();
  camera->SetPerspective(false);
  scene.AddCamera(std::move(owned));
  camera->SetTarget(Point3D(50, 0, 0));
  scene.UpdateClipping();
  // In orthographic mode the camera itself is moved, to twice the diagonal: 2 * 100. Near and far
  // then follow from the new distance: (200 - 50) / 10 = 15 and 200 + 10 * 100 = 1200.
  EXPECT_DOUBLE_EQ(camera->GetDistance(), 200.0);
  EXPECT_DOUBLE_EQ(camera->GetNear(), 15.0);
  EXPECT_DOUBLE_EQ(camera->GetFar(), 1200.0);
}

TEST(Scene, UpdateClippingLeavesFiniteValues) {
  struct Case {
    const char* name;
    bool perspective;
    bool empty;
    Point3D target;
    // The empty cases expect the values set before the call, 7, 1 and 99: without extents there is
    // nothing to fit, and the camera must be left alone. In the last case near and far are
    // measured from the middle, 100 away, as (100 - 50) / 10 = 5 and 100 + 1000 = 1100, while the
    // distance of 300 is measured from the target.
    double distance, nearDistance, farDistance;  // expected
  };
  // A line from (0, 0, 0) to (100, 0, 0): diagonal 100, middle (50, 0, 0). The eye sits at the target + (0, 0,
  // distance).
  const Case cases[] = {
      {"empty, perspective", true, true, Point3D(1, 2, 3), 7.0, 1.0, 99.0},
      {"empty, orthographic", false, true, Point3D(1, 2, 3), 7.0, 1.0, 99.0},
      // The eye (target + (0, 0, 200)) is the middle: it backs away by the diagonal, to 100 from the middle.
      {"orthographic eye on the middle", false, false, Point3D(50, 0, -200), 300.0, 5.0, 1100.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GLScene scene;
    if (!c.empty) scene.AddEntity(std::make_unique<GLLine>(Point3D(0, 0, 0), Point3D(100, 0, 0), 1));
    auto owned = std::make_unique<GLCamera>();
    GLCamera* camera = owned.get();
    camera->SetPerspective(c.perspective);
    scene.AddCamera(std::move(owned));
    camera->SetTarget(c.target);
    camera->SetDistance(7.0);
    camera->SetNear(1.0);
    camera->SetFar(99.0);
    scene.UpdateClipping();
    EXPECT_DOUBLE_EQ(camera->GetDistance(), c.distance);
    EXPECT_DOUBLE_EQ(camera->GetNear(), c.nearDistance);
    EXPECT_DOUBLE_EQ(camera->GetFar(), c.farDistance);
    // A viewing direction of length zero, or extents that were never filled, would show up here as
    // infinities or NaN.
    for (double m : camera->GetViewMatrix().m) EXPECT_TRUE(std::isfinite(m));
  }
}

TEST(Scene, ZoomExtentsFitsTheCamera) {
  GLScene scene;
  auto owned = std::make_unique<GLCamera>();
  GLCamera* camera = owned.get();
  scene.AddCamera(std::move(owned));
  camera->SetDistance(7);
  scene.ZoomExtents(1.25);  // empty scene: unchanged
  EXPECT_EQ(camera->GetDistance(), 7);
  EXPECT_EQ(camera->GetTarget(), Point3D(0, 0, 0));
  scene.AddEntity(std::make_unique<GLLine>(Point3D(0, 0, 0), Point3D(10, 4, 0), 1));
  scene.ZoomExtents(2.0);
  EXPECT_EQ(camera->GetTarget(), Point3D(5, 2, 0));
  double w = 0, h = 0;
  camera->GetOrthoWindow(w, h);
  // The extents are 10 by 4. With a margin of 1.05 and the factor 2 the window becomes 21 by 8.4.
  EXPECT_DOUBLE_EQ(w, 10 * 1.05 * 2);
  EXPECT_DOUBLE_EQ(h, 4 * 1.05 * 2);
  // The distance makes half the larger side, 10 * 1.05 * 2 / 2 = 10.5, fill half the field of
  // view, so a perspective camera sees the same extents as the orthographic window.
  EXPECT_NEAR(camera->GetDistance(), 10.5 * 0.5 * 2 / std::tan(camera->GetFieldOfView() / 2), 1e-9);
}

TEST(Scene, FactoryMakesTheNewClasses) {
  for (const char* name : {"GLScene", "GLLine", "GLArc", "GLCircle", "GLEllipse", "GLName", "GLSelectPoint", "GLArrow",
                           "GLMatLib", "GLMaterial", "GLTexture", "GLOmniLight", "GLDirectionLight", "GLFace", "GLFace4",
                           "GLShell", "GLPolygonArray", "GLMesh", "GLTeaPot", "GLPolygon", "GLTextStyle", "GLText"}) {
    GLClass* record = nullptr;
    // Records are searched by name over all class ids, and an id without a record is skipped. A
    // class missing from the table therefore fails with its name in the message.
    for (std::int32_t i = 0; i < kGLClassCount; ++i) {
      GLClass* r = GLObjectInit::Record(static_cast<GLClassId>(i));
      if (r != nullptr && std::string(r->GetName()) == name) record = r;
    }
    ASSERT_NE(record, nullptr) << name;
    std::unique_ptr<GLObject> object = record->CreateObject();
    ASSERT_NE(object, nullptr) << name;
    // The new object must report the very record that made it; a class that forgot its own record
    // would return the one of its base.
    EXPECT_EQ(object->GetClass(), record) << name;
  }
  EXPECT_TRUE(GLName::ClassRecord()->IsDerivedFrom(GLEntity::ClassRecord()));
}

}  // namespace
