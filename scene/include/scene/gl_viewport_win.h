// A viewport bound to a window: it takes the window's device context, chooses the OpenGL pixel format (software or
// accelerated, by the registry switch of use_hardware.h), builds a palette for formats that need one, creates the
// rendering context and keeps the OpenGL viewport in step with the window's client rectangle.
//
// Ownership: the window is borrowed (it must outlive the viewport's contexts); the viewport owns its rendering
// context and palette and releases them, and the window's device context, when it is destroyed.
#pragma once

#include "scene/gl_viewport.h"
#include "win/types.h"

class GLViewportWin : public GLViewport {
 public:
  // A viewport of the window (none for the factory's viewport); no contexts yet.
  explicit GLViewportWin(HWND window = nullptr);
  // ReleaseContext; the palette is deleted.
  ~GLViewportWin() override;

  GLClass* GetClass() const override;

  // Releases any previous contexts, gets the window's device context, sets the pixel format, builds the palette
  // when the format needs one, creates the rendering context and makes it current, then sets the clear colour,
  // the depth test (less or equal), clears colour and depth and updates the OpenGL viewport. False when there is no
  // window, when no pixel format can be set (after a message box naming the error) or when the rendering context
  // cannot be made or made current; everything is released then.
  bool Create() override;
  // Window, device context and rendering context all present.
  bool IsValid() const override;
  // Makes the rendering context current; true only when it switched.
  bool MakeCurrent() override;
  // The window's client rectangle while the whole-window flag is set (all 0 when the window has none), else the
  // stored rectangle.
  void GetRect(LONG& left, LONG& right, LONG& top, LONG& bottom) const override;

  // Deletes the rendering context (made not current first when it is current) and releases the device context.
  void ReleaseContext();
  // Reads the registry switch and sets the first qualifying format of the device context: RGBA, drawing to a
  // window, OpenGL, double-buffered, at least 24 colour and 16 depth bits. The first such format with the generic
  // flag is the software choice, the first without it the accelerated one; a choice that is missing is the format
  // ChoosePixelFormat gives for a full descriptor (with the generic flag added for the accelerated one). With the
  // switch on the accelerated choice is tried first; then the software one. When neither can be set a message box
  // says "SetPixelFormat failed, Error:" with the last error, and the answer is false.
  bool SetupPixelFormat();
  // For a pixel format that asks for a palette: makes it, selects it into the device context (the previous one
  // deleted) and realises it. Nothing for other formats.
  void SetupPalette();

  HPALETTE GetPalette() const { return palette_; }

  // The class record of GLViewportWin.
  static GLClass* ClassRecord();

 private:
  // Selects the palette the viewport's replaced back into the device context and deletes the viewport's own.
  void DeletePalette();

  HPALETTE palette_ = nullptr;
  HPALETTE previousPalette_ = nullptr;  // the device context's palette before ours was selected (not ours)
};
