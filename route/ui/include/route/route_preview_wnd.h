// The route module's preview windows: the entity preview (preview/) as the route dialogs use it.
//
// RoutePreviewViewWnd differs from PreviewViewWnd in that every drawing operation hands the entity it made back to
// the caller (null when none was made), can place it with a transform and names it for picking; every entity it
// makes gets the window's line width; a zoom step has the same size in world units whatever the zoom (it is
// measured on the window fitted last); and the wheel zooms by its delta.
//
// RoutePreviewPickWnd adds picking by selection name: a left click on a name reports name - 1 (the index of the
// object the caller named index + 1) to the parent with WM_PREVIEW_PICK, within a pick limit; the cursor shows
// where a click would pick; and it loads item definitions for the item picker (never drawing what lies on
// "DEFPOINTS").
//
// Ownership (the route model's rule, route/preview_entity.h): the scene owns every entity; the route objects that
// show themselves through an entity borrow it. So a clear (ClearScene, Clear) takes the entities out of the scene
// without deleting them: they live on in the window, still owned by it, until the dialog has dropped the objects
// that refer to them and calls ReleaseCleared, or until the window is destroyed. Entities the window made for
// itself (LoadEntities, ShowEmptyCross) are referred to by nothing: the next clear deletes them.
//
// The route model sees an entity through its adapter (RouteEntity, route/route_scene_entity.h), which the window
// makes once per entity and deletes together with the entity, so an object may keep either for as long as the
// other. An adapter may also be made from a sketch of its entity (KeepSketch, AddSketch): the entity is then made
// only when it goes into the scene.
//
// Holding back (HoldBackUntilLookedAt): a window whose scene is costly to fill may hold back what it draws, in
// drawing order, until its scene is looked at: its frame made (the frame itself waits until its pixels are looked
// at, qor::win::DeferFrame), a pick, GetScene, a pan or zoom of the view, or LookedAt. Only then does what is held
// back go into the scene (and its sketches become entities), and a fit asked for meanwhile is made, over what was
// drawn before it was asked for. So a route that is never looked at is never put into a scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "mfc/menu.h"
#include "preview/preview_pick_wnd.h"
#include "route/route_scene_entity.h"
#include "route/scene_entity_adapters.h"
#include "scene/matrix4x4.h"
#include "scene/point3d.h"

class GLScene;
class GLSelectPoint;
class GLText;
class GLTextStyle;
class RoutePart;
class RoutePreviewEntity;

class RoutePreviewViewWnd : public PreviewViewWnd {
  DECLARE_DYNAMIC(RoutePreviewViewWnd)

 public:
  RoutePreviewViewWnd(bool drawFrame, bool mouseNavigation, bool setUpOnSubclass, float lineWidth);
  ~RoutePreviewViewWnd() override;

  // Fits the view to the scene (margin: the callers pass 1.25) and keeps the fitted orthographic window's size.
  void ZoomExtents(bool redraw, double margin);
  // Takes every entity out of the scene (see Ownership), resets the view axes and the camera angles, redraws.
  void ClearScene() override;
  // Deletes the entities the clears took out, with their adapters. Call only when no object refers to them any
  // more.
  void ReleaseCleared();
  // Deletes every entity, in the scene and out of it, with the adapters: a clear and ReleaseCleared at once, for a
  // window no object refers to any more (the dialog's end).
  void DiscardEntities();
  // Keeps an entity the caller made out of the scene, owned by the window like a cleared one (it needs no scene,
  // so a route can be built before its window exists); answers its route model view. Null for null.
  RoutePreviewEntity* KeepOutOfScene(std::unique_ptr<GLEntity> entity);
  // Puts an entity the window keeps out of its scene (made by KeepOutOfScene or taken out by a clear) back into
  // the scene (or into an open SceneBatch), under a GLName first when named. False, with nothing changed, without
  // a scene or when the window keeps no such entity out of the scene.
  bool ReturnToScene(RoutePreviewEntity* entity, bool named, int name);
  // An entity of the colour to be made from the sketch, kept out of the scene as KeepOutOfScene keeps one (no colour
  // rule, no line width): its route model view, null without memory for it.
  RoutePreviewEntity* KeepSketch(RouteSceneEntity::Sketch sketch, int colour);
  // Draws an entity of the colour (through the colour rule; no line width) to be made from the sketch, hidden or
  // shown, under a GLName first when `name` is not 0: AddSelectPoint or AddText as the route model sees them. Its
  // route model view, null without a scene.
  RoutePreviewEntity* AddSketch(RouteSceneEntity::Sketch sketch, int colour, int name, bool hidden);
  // From now on, what the window draws is held back until its scene is looked at (see the top of this file).
  void HoldBackUntilLookedAt() { holdBack_ = true; }
  // What the window's owner brings up to date only when it is seen (the route's flow labels, whose texts are the
  // sums the route works out when they are read): `update` runs before the scene is drawn, searched by place,
  // fitted to or handed out (GetScene). A pick by name, which looks at names only, does not run it. Null for none.
  void SetBeforeSeen(std::function<void()> update) { beforeSeen_ = std::move(update); }
  // Puts what is held back into the scene, in the order drawn, and makes a fit that waited for it. A look changes
  // nothing of what the window shows, only when its scene is filled: the queries below that look are const.
  void LookedAt() const;
  // The scene, with what is held back put into it first; null before set-up.
  GLScene* GetScene() const;
  bool HasScene() const { return scene_ != nullptr; }
  // The scene's text styles (nothing held back is put into the scene for them); 0 and null without a scene.
  int GetTextStyleCount() const;
  GLTextStyle* GetTextStyle(int index) const;
  // Room for `more` adapters beyond those made, and for as many entities held back, so that a route's many
  // entities are seen without regrowing.
  void ReserveAdapters(std::size_t more) {
    adapters_.Reserve(more);
    heldBack_.reserve(heldBack_.size() + more);
  }
  // The route model's view of an entity this window holds (made on the first call, the same one afterwards); null
  // for null.
  RoutePreviewEntity* RouteEntity(GLEntity* entity);
  // Grows (d > 0) or shrinks the orthographic window by 2 * M * d / m on each side, m the smaller client side and M
  // the larger side of the window fitted last; a side that would become negative takes its absolute value, and
  // no side drops below kMinimumOrthoSide. Redraws.
  void Zoom(double d) override;
  // A look (a fit held back is made first), then as the entity preview pans.
  void Pan(double dx, double dy) override;
  // A look, then the window fitted last.
  void GetFittedWindow(double& width, double& height) const;

  // ---- drawing: `entity` receives what was made and added (null when nothing was); name rules as noted ----
  // A line, transformed before it is added; always named (also 0).
  void AddLine(GLEntity*& entity, const Point3D& start, const Point3D& end, const Matrix4x4& transform, int colour,
               int name);
  // A circle about +Z of 64 segments, transformed once added; named when name is not 0.
  void AddCircle(GLEntity*& entity, const Point3D& centre, double radius, const Matrix4x4& transform, int colour,
                 int name);
  // An arc of 32 segments (angles in radians), transformed once added; always named.
  void AddArc(GLEntity*& entity, const Point3D& centre, double radius, double startAngle, double endAngle,
              const Matrix4x4& transform, int colour, int name);
  // An arc from two points and a bulge, transformed once added; named when name is not 0.
  void AddBulgeArc(GLEntity*& entity, const Point3D& start, const Point3D& end, double bulge,
                   const Matrix4x4& transform, int colour, int name);
  // A pick point with the unit axes, hidden or shown; no line width; named when name is not 0.
  GLSelectPoint* AddSelectPoint(const Point3D& point, int colour, int size, int name, int kind, bool hidden);
  // A text of the style; an existing text passed in only takes the new colour, else a new one is made. Named when
  // name is not 0; no line width.
  void AddText(GLText*& text, int styleIndex, const char* value, const Point3D& insertion, int colour,
               double rotation, double height, int name);
  // An entity the caller made (the scene takes it): its colour through the colour rule, the line width; named
  // when name is not 0.
  GLEntity* AddSceneEntity(std::unique_ptr<GLEntity> entity, int name);

  // The width every entity made or added from now on gets.
  float LineWidth;

 protected:
  // Adds the entity under the name (a GLName first when `named`), with the colour rule and, when `widthToo`, the
  // line width. The entity added, or null.
  GLEntity* Place(std::unique_ptr<GLEntity> entity, int colour, bool named, int name, bool widthToo);
  // Entities the window made for itself: deleted by the next clear.
  std::vector<const GLEntity*> ownEntities_;
  // Held back while holding back (see the top of this file): into the held-back entities, else into the scene.
  bool Append(std::unique_ptr<GLEntity> entity) override;
  // Forgets the adapter of an entity about to be deleted.
  void DropAdapter(const GLEntity* entity);

  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  // Runs what the owner brings up to date before the scene is seen (SetBeforeSeen).
  void BringUpToDate() const {
    if (beforeSeen_) beforeSeen_();
  }
  // A look (what is held back goes into the scene), then the scene rendered in its viewport's context; a failure
  // paints nothing and shows nothing. Made, as the entity preview's, when the window's pixels are next looked at.
  void MakeFrame() override;
  DECLARE_MESSAGE_MAP()

 private:

  // Gives a cleared entity to its adapter, or keeps it among those no route object sees.
  void KeepCleared(std::unique_ptr<GLEntity> entity);
  // What a batch could not put into the scene stays out of it, each entity with its adapter, as a clear leaves it.
  void KeepUntaken(std::vector<std::unique_ptr<GLEntity>>& entities) noexcept override;

  // What the window holds back for its scene, in drawing order: an adapter (its entity or sketch kept in it) or an
  // entity made already, each under a GLName first when named.
  struct HeldBack {
    RouteSceneEntity* adapter = nullptr;
    std::unique_ptr<GLEntity> entity;
    bool named = false;
    std::int32_t name = 0;
  };
  // Holds back an adapter's entity (or sketch) under the name; false (nothing held) without memory.
  bool HoldBack(RouteSceneEntity& adapter, bool named, std::int32_t name);
  // Puts the adapter's entity (made from its sketch when it was not) into the scene now, under a GLName first when
  // named. False, with the adapter as it was, when it cannot.
  bool PlaceNow(RouteSceneEntity& adapter, bool named, std::int32_t name);
  // Fits the view to the scene now (see ZoomExtents).
  void FitNow(bool redraw, double margin);
  // What LookedAt does.
  void PutHeldBackIntoScene();

  bool holdBack_ = false;
  std::vector<HeldBack> heldBack_;
  std::function<void()> beforeSeen_;
  // A fit that waits for a look: its margin, and how many of the held-back entities were drawn before it was asked.
  std::optional<double> fitMargin_;
  std::size_t fitAfter_ = 0;
  // The adapters, each keeping its entity while that is out of the scene.
  SceneEntityAdapters adapters_;
  // Entities the clears took out that had no adapter then (their names, texts the window placed).
  std::vector<std::unique_ptr<GLEntity>> clearedUnseen_;
  double fittedWidth_ = 0.0;
  double fittedHeight_ = 0.0;
};

// A parent that picks by rectangle: a left click of its pick window on no pickable name starts a rectangle (mouse
// mode 5), the next left click ends it with both click points (client pixels of the window).
class RouteRectangleTarget {
 public:
  virtual void SelectByRectangle(int x0, int y0, int x1, int y1) = 0;

 protected:
  ~RouteRectangleTarget() = default;
};

class RoutePreviewPickWnd : public RoutePreviewViewWnd {
  DECLARE_DYNAMIC(RoutePreviewPickWnd)

 public:
  // Resource ids of the module's cursors.
  static constexpr int kPickCursorId = 1187;
  static constexpr int kPanCursorId = 1026;
  static constexpr int kZoomCursorId = 1025;
  // The window's popup menu (its first submenu) and the commands the window handles itself.
  static constexpr int kMenuId = 1014;
  static constexpr UINT kCommandPan = 32771;
  static constexpr UINT kCommandZoom = 32772;
  static constexpr UINT kCommandFit = 32775;
  static constexpr UINT kCommandNoMode = 32776;
  // A line that ends this close to an attached route object's start point, measured in the plan at the object's
  // level, in equal-point tolerances of the module, is where the object joins a fitting (its end line is hidden).
  static constexpr double kAttachedReach = 3000.0;

  // Without frame and mouse navigation, set up when subclassed, line width 3.
  RoutePreviewPickWnd();
  ~RoutePreviewPickWnd() override;

  // Names up to `limit` (compared unsigned) count for the near probes; with `limitOnly` also for the point itself.
  void SetPickRange(std::uint32_t limit, bool limitOnly) {
    pickLimit_ = limit;
    limitOnly_ = limitOnly;
  }
  void SetDisplayMode(int mode) { displayMode_ = mode; }
  // What the object of a name is, in words, for a script's "picknames" step (qor::win::WM_SCRIPT_LIST_NAMES);
  // unset, the names are listed alone.
  std::function<std::string(std::int32_t name)> DescribeName;
  // The drag and idle cursors of mouse mode 1 (pan) and 2 (zoom) from the current resource library.
  void SetPanCursors(int dragId, int idleId);
  void SetZoomCursors(int dragId, int idleId);

  // The name a click at the client point picks: the first probe 5 pixels left, right, above and below naming 1 to
  // the pick limit, else the point itself when it names 1 to the limit or, without `limit only`, any name but 0 and
  // -1. False when nothing is picked.
  bool PickNear(int x, int y, std::int32_t& name) const;
  // Clear, then redraw when asked.
  void Clear(bool redraw);
  // Where the world point shows in the window (client pixels, truncated) through the current camera's view and
  // the orthographic window of its viewport; false without a scene, camera or viewport, or for a perspective view.
  bool WorldToWindow(const Point3D& p, POINT& out) const;
  // The mouse mode of a rectangle pick whose first click is kept.
  static constexpr int kMouseRectangle = 5;
  // The placeholder picture: two crossed lines of colour 7, fitted.
  void ShowEmptyCross();
  // Replaces the scene by the chain's LINE, CIRCLE, ARC and LWPOLYLINE entities under name 1 (the window's own)
  // and fits the view.
  void LoadEntities(const resbuf_16* chain, bool redraw);
  // Converts the entity whose type node `position` stands on (other types are skipped) and appends what it made to
  // `made`; `position` moves to the next entity's type node (null at the end). Nothing on "DEFPOINTS" is drawn.
  void AddEntity(const resbuf_16*& position, int name, std::vector<GLEntity*>& made);
  // Places a fitting's drawing definition (the chain's LINE, CIRCLE, ARC and LWPOLYLINE entities, DEFPOINTS left
  // out) in the route under the name and colour: the geometry carried by m, then by the part's placement; a line,
  // circle, arc or polyline segment shorter than 0.01 is left out (it ends a polyline). What is drawn goes into
  // the part's Entities, except a line that meets an attached route object whose entity is shown: that line is
  // suppressed and kept by the scene only. The module's point tolerance decides what meets (kAttachedReach).
  void AddEntities(RoutePart& part, const resbuf_16* chain, const Matrix4x4& m, int name, int colour);
  // The same with the part's mirror matrix as m.
  void AddEntitiesMirrored(RoutePart& part, const resbuf_16* chain, int name, int colour);

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  // A script's pick by name (qor::win::WM_SCRIPT_PICK_NAME): reported as a click right on the name would be,
  // when the scene holds the name and a click could pick it. 1 when reported.
  afx_msg LRESULT OnScriptPick(WPARAM name, LPARAM modifiers);
  // A script's list of the names OnScriptPick would pick (qor::win::WM_SCRIPT_LIST_NAMES), in increasing order,
  // each followed by DescribeName's words. 1 when there is a scene.
  afx_msg LRESULT OnScriptListNames(WPARAM, LPARAM names);
  // The popup menu's first submenu with the mode's check mark, its commands sent to this window; nothing goes to
  // the parent.
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnPanMode();
  afx_msg void OnZoomMode();
  afx_msg void OnFit();
  afx_msg void OnNoMode();
  DECLARE_MESSAGE_MAP()

 private:
  // The cursor of the mouse mode, null for mode 0 or one not set.
  HCURSOR ModeCursor(bool drag) const;
  // Whether a line (scene coordinates) ends at an attached object of the part whose entity is shown.
  bool MeetsAttachedObject(const RoutePart& part, GLEntity* line) const;
  // AddLine, then the line goes into the part's drawing or, when it meets an attached object, is suppressed.
  void AddPartLine(RoutePart& part, const Point3D& start, const Point3D& end, const Matrix4x4& transform,
                   int colour, int name);
  // Appends the entity's adapter to the part's drawing (nothing for null).
  void AddToPart(RoutePart& part, GLEntity* entity);
  // Whether the scene holds a GLName of the name: the names are read once and then only those appended since, so
  // a pick costs the same however large the route.
  bool ShowsName(std::int32_t name);

  CMenu menu_;
  std::unordered_set<std::int32_t> namesShown_;
  const GLScene* namesOf_ = nullptr;      // the scene they were read from
  std::int32_t namesRead_ = 0;             // entities read into namesShown_
  std::uint64_t namesReadAtClear_ = 0;     // the scene's clear count when they were read

  POINT rectangleStart_{};
  std::uint32_t pickLimit_ = 0;
  bool limitOnly_ = false;
  int displayMode_ = 0;
  HCURSOR panCursors_[2] = {};   // drag, idle
  HCURSOR zoomCursors_[2] = {};  // drag, idle
  HCURSOR pickCursor_ = nullptr;
  HCURSOR arrowCursor_ = nullptr;
};
