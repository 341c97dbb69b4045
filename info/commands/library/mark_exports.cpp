// The module's marking and polyline commands as the host calls them: each switches into the module's state first.
#include "info/flange_mark.h"
#include "info/height_marks.h"
#include "info/heights_dialog.h"
#include "info/polyline_commands.h"
#include "info/room_raster.h"
#include "mfc/module_state.h"

// C linkage keeps each name unmangled, so a host can look it up by its plain name; default
// visibility exports it even from a build that hides symbols.
#define QOR_INFO_EXPORT extern "C" __attribute__((visibility("default")))

QOR_INFO_EXPORT int QOR_PLEAT(HWND owner) {
  // Must stay the first statement: it is a scope guard, and the command below runs in the module's
  // state only while it lives.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return JoinPickedPolylines(owner);
}

QOR_INFO_EXPORT int QOR_ZLEVEL1(HWND owner, int units, double scale) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return WriteHeightMark(owner, units, scale);
}

QOR_INFO_EXPORT int QOR_FLANGE(HWND owner, int units, double scale, const char* layer) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return WriteFlangeMark(owner, units, scale, layer);
}

QOR_INFO_EXPORT int QOR_ZLEVEL2(HWND owner) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return EditItemHeights(owner);
}

QOR_INFO_EXPORT int QOR_RASTR(HWND owner, int units, double scale) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // A result of 0 does not prove that a raster was drawn, only that a second entity was picked.
  return RasterRoom(owner, units, scale);
}
