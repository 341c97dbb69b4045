// A child window that shows a small 3-D scene and lets the user look at it: pan, zoom, rotate and turn with the
// mouse, zoom with the wheel, a standard or mirrored view, and a fit to the scene. It owns one scene with one
// orthographic camera, one viewport on its own window handle and one light, and offers a small drawing interface
// that turns CAD primitives given in drawing coordinates into scene entities.
//
// Colour rule of the drawing interface: an index below 1 or above 255 becomes 7; on the white background (scheme
// 1) the index 7 becomes 0, so that the CAD's foreground colour stays visible.
//
// AddSceneEntity keeps an entity's colour index as it is; only a colour outside 0 to 255 is clamped by the rule.
//
// Part naming rule: every drawing operation except AddSceneEntity takes a part number last. A part above 0 first
// adds a GLName with that number, a part below 0 a GLName with -1 (ends the current pickable group), and 0 adds no
// name.
//
// Mouse modes (what a left-button drag does): 0 nothing, 1 pan, 2 zoom, 3 rotate, 4 turn. With mouse navigation,
// a middle-button drag pans and restores the mode on release, and the wheel zooms. In mode 4 each move of a drag
// tells the parent the camera's angle about Z with WM_PREVIEW_TURN: the message is not posted, the window builds it
// and calls its parent's PreTranslateMessage with it directly (lParam: address of a double, valid during the call).
//
// The scene is set up when the window is subclassed (a dialog control; set up on subclass) or when it is created.
// Without a scene every operation does nothing, or answers 0 / false.
//
// Pan and zoom do nothing on a window without area, and a zoom never drives the orthographic window to zero or
// below: each side keeps at least kMinimumOrthoSide.
//
// Painting: the frame on the parent is drawn as the window paints; the scene's frame (and the mirror mark over it)
// is made when the window's pixels are next looked at (qor::win::DeferFrame; a viewport's SaveImage looks too), so
// that the many paints of a window filled step by step make one frame, and a window nobody looks at none.
//
// Ownership: the window owns its scene (and the scene everything in it). Entities given to AddSceneEntity are
// taken; pointers to them kept by the caller are borrowed and valid until the scene is cleared or destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "mfc/geometry.h"
#include "mfc/wnd.h"
#include "scene/point3d.h"
#include "scene/vector3d.h"
#include "win/types.h"

class GLCamera;
class GLEntity;
class GLScene;
class GLTextStyle;
class Matrix4x4;

// The camera's angle about Z after a turn drag step; lParam is the address of a double (radians).
inline constexpr UINT WM_PREVIEW_TURN = 33268;

class PreviewViewWnd : public CWnd {
  DECLARE_DYNAMIC(PreviewViewWnd)

 public:
  // Mouse modes.
  static constexpr int kMouseNone = 0;
  static constexpr int kMousePan = 1;
  static constexpr int kMouseZoom = 2;
  static constexpr int kMouseRotate = 3;
  static constexpr int kMouseTurn = 4;
  // Background schemes.
  static constexpr int kBlack = 0;
  static constexpr int kWhite = 1;
  static constexpr int kGrey = 2;
  // The smallest side a zoom leaves the camera's orthographic window.
  static constexpr double kMinimumOrthoSide = 1e-9;

  PreviewViewWnd(bool drawFrame, bool mouseNavigation, bool setUpOnSubclass);
  // Deletes the scene.
  ~PreviewViewWnd() override;
  PreviewViewWnd(const PreviewViewWnd&) = delete;
  PreviewViewWnd& operator=(const PreviewViewWnd&) = delete;

  // ---- set-up ----
  // Makes the scene, its orthographic camera, a viewport on this window and a light, and loads the material
  // library. False (the scene library's errors shown as a warning) when the window has no parent object, the
  // resources are missing or the viewport cannot be created; a scene that fails to set up is not kept.
  bool InitGL();

  // ---- queries and settings ----
  // The scene (borrowed), null before set-up.
  GLScene* GetScene() const { return scene_.get(); }
  void SetMouseMode(int mode) { mouseMode_ = mode; }
  void GetMouseMode(int& mode) const { mode = mouseMode_; }
  void EnableMouseNavigation(bool enable) { mouseNavigation_ = enable; }
  bool IsMirrored() const { return mirrored_; }
  int GetBackgroundScheme() const { return backgroundScheme_; }
  // The scheme's colour, components 0 to 255: 0 black, 1 white, 2 grey (192); any other black.
  void GetBackgroundColor(double& red, double& green, double& blue) const;
  // Stores the scheme; with a scene and a viewport, the viewport's clear colour becomes the scheme's colour when
  // it differs, and the viewport is updated; with redraw set and the window created, the window is invalidated.
  void SetBackgroundScheme(int scheme, bool redraw);
  // Highlights the entities drawn under a part name (the others lose their highlight); redraw as above.
  void HighlightName(int name, bool redraw);
  // Copies the three axes ApplyViewAxes gives the camera.
  void SetViewAxes(const Vector3D& x, const Vector3D& y, const Vector3D& z);
  // The current camera's axes; the outputs are left alone without a scene or camera.
  void GetCameraAxes(Vector3D& x, Vector3D& y, Vector3D& z) const;

  // ---- view operations: each does nothing without a scene or a current camera; "redraw" invalidates the whole
  // window with erase ----
  void ApplyViewAxes(bool redraw);
  // The plan view, or its mirror image (X and Z reversed), which shows the mirror mark.
  void SetStandardView(bool mirrored, bool redraw);
  // Fits the camera to the scene's extents with a margin factor (the pick window passes 1.25).
  void ZoomExtents(bool redraw, double margin);
  // Deletes every entity, resets the view axes, the camera angles and the mirror, and redraws.
  virtual void ClearScene();
  // Moves the view by window pixels so that the scene follows the mouse; redraws.
  virtual void Pan(double dx, double dy);
  // Enlarges (d > 0) or shrinks the orthographic window by d pixels' worth on each side; redraws.
  virtual void Zoom(double d);
  // Turns the view about the drawing's vertical axis (radians); no redraw.
  void Turn(double angle);
  // Tilts the view about its own horizontal axis (radians); no redraw.
  void Tilt(double angle);
  // Rebuilds the camera's view matrix and redraws.
  void UpdateCamera();

  // ---- drawing interface: true when the entity went into the scene (or into an open batch) ----
  // Holds back what the drawing interface adds to the scene while it lives, and adds it all in order when it ends,
  // with the scene's entity array opened once (GLScene::AddEntities) rather than once per entity: for previews of
  // thousands of entities. While a batch is open nothing may read the scene's entities or extents or clear them.
  // Should the scene fail to take them, they go to KeepUntaken and the scene stays as it was before the batch. A
  // batch opened while another one is open does nothing. `expected`: room for that many entities is made at once.
  class SceneBatch {
   public:
    explicit SceneBatch(PreviewViewWnd& window, std::size_t expected = 0);
    ~SceneBatch();
    SceneBatch(const SceneBatch&) = delete;
    SceneBatch& operator=(const SceneBatch&) = delete;

   private:
    PreviewViewWnd& window_;
    bool opened_ = false;
  };
  bool AddLine(const Point3D& start, const Point3D& end, int color, int part);
  bool AddCircle(const Point3D& centre, double radius, int color, int part);
  bool AddArc(const Point3D& centre, double radius, double startAngle, double endAngle, int color, int part);
  bool AddBulgeArc(const Point3D& start, const Point3D& end, double bulge, int color, int part);
  bool AddEllipse(const Point3D& centre, const Vector3D& majorAxis, const Vector3D& normal, double ratio,
                  double startAngle, double endAngle, int color, int part);
  // One quadrilateral from the corners in the order 1, 2, 4, 3 (the CAD's SOLID corner order).
  bool AddSolid(const Point3D& p1, const Point3D& p2, const Point3D& p3, const Point3D& p4, int color, int part);
  // False, and nothing added, for a style index the scene does not have (AddFont makes styles).
  bool AddText(int styleIndex, const char* text, const Point3D& insertion, int color, double rotation,
               double height, int part);
  // Takes the entity without naming it. Its colour stays as it is unless it lies outside 0 to 255: such a colour
  // goes through the colour rule (7, or 0 on white). False (the entity deleted) without a scene.
  bool AddSceneEntity(std::unique_ptr<GLEntity> entity);
  // A new text style of the face; `height` is scaled so that a text of that style and the new height has capital
  // letters of the height asked for. Answers the style's index; 0 without a scene. The four integers are
  // accepted for the callers' sake and have no effect.
  int AddFont(double& height, const char* face, int unused1 = 0, int unused2 = 0, int unused3 = 0,
              int unused4 = 0);
  // The height a text of the style is given so that its capital letters are `height` high: scaled by the style's
  // text height over the height of its "B" (unchanged for a face without an outline for "B").
  static double CapitalHeight(GLTextStyle& style, double height);

 protected:
  // The colour rule (see the top of this file).
  int PreviewColor(int color) const;
  // The part naming rule: a GLName for a nonzero part. False when the name could not be added.
  bool AddPartName(int part);
  // The camera of the scene (borrowed), or null without a scene or current camera.
  GLCamera* CurrentCamera() const;
  // Rz(-angle Z), then Ry(-angle Y), then Rx(-angle X) of the camera: the view's axes into world axes.
  static Matrix4x4 ViewToWorld(const GLCamera& camera);
  // The whole window invalidated with erase, when it exists.
  void Redraw();
  // A private message to the parent through a direct call of its PreTranslateMessage (the message's window is this
  // window); the parent's answer, FALSE without a parent.
  BOOL TellParent(UINT message, WPARAM wParam, LPARAM lParam);

  void PreSubclassWindow() override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

 protected:
  bool dragging_ = false;
  bool mouseNavigation_;
  bool sceneReady_ = true;
  bool drawFrame_;
  bool setUpOnSubclass_;
  bool mirrored_ = false;
  int backgroundScheme_ = kBlack;
  int mouseMode_ = kMouseNone;
  int savedMouseMode_ = kMouseNone;
  std::unique_ptr<GLScene> scene_;
  Vector3D viewAxisX_{1.0, 0.0, 0.0};
  Vector3D viewAxisY_{0.0, 1.0, 0.0};
  Vector3D viewAxisZ_{0.0, 0.0, 1.0};
  CPoint lastMousePoint_;             // screen coordinates of the previous drag position
  HWND previousCapture_ = nullptr;    // had the capture when the drag started (not ours)

  // The way into the scene of all this window draws: added at once, or held back while a batch is open. False when
  // the scene does not take it (null). A window may hold entities back longer.
  virtual bool Append(std::unique_ptr<GLEntity> entity);
  // What an ending batch could not put into the scene (out of memory): deleted here.
  virtual void KeepUntaken(std::vector<std::unique_ptr<GLEntity>>& entities) noexcept;
  // Makes the window's frame: the scene rendered into its viewport (a failure shown as a warning), the mirror mark
  // over it.
  virtual void MakeFrame();

 private:
  // A middle-button pan is running: only its own release gives the saved mode back.
  bool middlePan_ = false;
  HDC deferredOn_ = nullptr;  // the device context holding this window's deferred frame
  // An open SceneBatch: the entities it holds back, in the order added.
  bool batchOpen_ = false;
  std::vector<std::unique_ptr<GLEntity>> batched_;

  // Closes the open batch: its entities go into the scene in order.
  void EndBatch() noexcept;

  // The scheme's colour becomes the current viewport's clear colour when it differs; the viewport is updated.
  void ApplyBackgroundColor();
  // Starts a drag at a client point: the point in screen coordinates becomes the last mouse point, and the mouse
  // is captured (the previous capture window remembered).
  void BeginDrag(CPoint point);
  // Ends a drag and gives the capture back to the window that had it.
  void EndDrag();
  // The mirror mark in the top-left corner, on this window's paint device context.
  void DrawMirrorMark(CDC& dc) const;
  // The frame one pixel outside this window, on the parent's device context.
  void DrawFrame() const;
};
