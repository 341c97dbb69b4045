// The drawing surface of a scene: a clear colour and a rectangle in window pixels, bound to a window, its device
// context and an OpenGL rendering context by a derived class (GLViewportWin).
//
// The rectangle is the window's client rectangle while the whole-window flag is set (as it is at construction);
// SetRect stores a rectangle of its own and clears the flag.
#pragma once

#include "scene/gl_object.h"
#include "win/types.h"

class GLViewport : public GLObject {
 public:
  ~GLViewport() override = default;

  GLClass* GetClass() const override;

  // Gets the device context, sets the pixel format and creates and activates the rendering context.
  virtual bool Create() = 0;
  // Window, device context and rendering context all present.
  virtual bool IsValid() const = 0;
  // Makes the rendering context current; true only when it switched (false without a context, when it already
  // is current, or when switching failed).
  virtual bool MakeCurrent() = 0;
  // Width / height of the rectangle; 1.0 when either side is 0.
  virtual double GetAspect() const;
  // Longer side / shorter side, with the flag set when the width is the longer side; 1.0 with the flag clear when
  // either side is 0.
  virtual double GetLongSideRatio(bool& widthIsLonger) const;
  // The window's client rectangle while the whole-window flag is set, else the stored rectangle.
  virtual void GetRect(LONG& left, LONG& right, LONG& top, LONG& bottom) const = 0;
  // Stores the rectangle, clears the whole-window flag and updates the OpenGL viewport.
  virtual void SetRect(LONG left, LONG right, LONG top, LONG bottom);
  // (right - left, bottom - top) of GetRect; a side that would be negative is 0.
  virtual void GetSize(LONG& width, LONG& height) const;
  // GetRect, MakeCurrent, the OpenGL viewport (x = left, y = top, width, height) and the size-changed flag set.
  virtual void UpdateViewport();
  // Writes the pixels of the rectangle with lower-left corner (x0, y0) and upper-right corner (x1, y1), read from
  // the OpenGL read buffer of this viewport's context (of the current one when it has none; the caller's stays
  // current; a frame left to be made when the window is looked at, qor::win::DeferFrame, is made first), to a
  // 24-bit BMP file at a Windows-style path. False, with the last error set,
  // for an empty or inverted rectangle or one too large for the file format (ERROR_INVALID_PARAMETER) and when the
  // file cannot be written (the write's error); a failed write leaves an existing file as it was.
  virtual bool SaveImage(LONG x0, LONG x1, LONG y0, LONG y1, const char* path);

  // Stores the clear colour and sets it in OpenGL.
  void SetClearColor(float r, float g, float b, float a);
  void GetClearColor(float& r, float& g, float& b, float& a) const;
  // Sets the OpenGL clear colour from the stored one, in this viewport's rendering context (the current one when
  // it has none); the caller's context stays current.
  void ApplyClearColor() const;
  // Answers the size-changed flag and clears it.
  bool TakeSizeChanged();

  HWND GetWindow() const { return window_; }
  HDC GetDeviceContext() const { return deviceContext_; }
  HGLRC GetRenderingContext() const { return renderingContext_; }

  // The class record of GLViewport.
  static GLClass* ClassRecord();

 protected:
  GLViewport() = default;
  GLViewport(const GLViewport&) = delete;
  GLViewport& operator=(const GLViewport&) = delete;

  float clearColor_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  HDC deviceContext_ = nullptr;
  HGLRC renderingContext_ = nullptr;
  HWND window_ = nullptr;
  bool sizeChanged_ = true;
  bool wholeWindow_ = true;
  LONG left_ = 0;
  LONG right_ = 0;
  LONG top_ = 0;
  LONG bottom_ = 0;
};
