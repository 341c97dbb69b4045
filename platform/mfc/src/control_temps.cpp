// Temporary objects of the control classes.
#include "control_temps.h"

#include <memory>

#include "mfc/combo_box.h"
#include "mfc/edit.h"
#include "mfc/header_ctrl.h"
#include "mfc/tab_ctrl.h"
#include "temp_map.h"

// Hands out control objects for bare window handles, preferring an object already bound to the
// window and otherwise using a per-thread map of temporaries. The four public functions are one
// template applied to four classes. The sizes must match CWnd because a temporary knows nothing
// but its handle.
static_assert(sizeof(CComboBox) == sizeof(CWnd), "a temporary combo box object adds no data");
static_assert(sizeof(CEdit) == sizeof(CWnd), "a temporary edit object adds no data");
static_assert(sizeof(CHeaderCtrl) == sizeof(CWnd), "a temporary header object adds no data");
static_assert(sizeof(CTabCtrl) == sizeof(CWnd), "a temporary tab control object adds no data");

namespace qor::mfc {
namespace {

// Parts the object from its window without touching the window itself.
template <typename T>
void Release(T& object) {
  object.m_hWnd = nullptr;
}

template <typename T>
TempMap<HWND, T>& Temporaries() {
  // One map for each class and thread, created at the first use on that thread.
  thread_local TempMap<HWND, T> map(&Release<T>);
  return map;
}

template <typename T>
T* FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  // A bound object of the class is handed on as it is, so that handlers may compare it with their controls.
  if (auto* bound = dynamic_cast<T*>(CWnd::FromHandlePermanent(hWnd))) return bound;
  return Temporaries<T>().Get(hWnd, [hWnd] {
    auto object = std::make_unique<T>();
    // Only the field is set; the window is not subclassed, so its own procedure stays in charge.
    object->m_hWnd = hWnd;
    return object;
  });
}

}  // namespace

CComboBox* ComboFromHandle(HWND hWnd) { return FromHandle<CComboBox>(hWnd); }
CEdit* EditFromHandle(HWND hWnd) { return FromHandle<CEdit>(hWnd); }
CHeaderCtrl* HeaderFromHandle(HWND hWnd) { return FromHandle<CHeaderCtrl>(hWnd); }
CTabCtrl* TabFromHandle(HWND hWnd) { return FromHandle<CTabCtrl>(hWnd); }

// A class given its own function above needs a line here too, or its temporaries would not be
// freed with the others.
void DeleteControlTempMaps() {
  Temporaries<CComboBox>().Clear();
  Temporaries<CEdit>().Clear();
  Temporaries<CHeaderCtrl>().Clear();
  Temporaries<CTabCtrl>().Clear();
}

}  // namespace qor::mfc
