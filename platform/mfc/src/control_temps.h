// Temporary objects of the control classes for windows no object of theirs is bound to (the header of a list
// view, the edit of a label being edited, a sheet's tab control, an image combo's combo box), freed with the
// thread's other temporary objects (AfxDeleteTempMaps).
#pragma once

#include "win/types.h"

class CComboBox;
class CEdit;
class CHeaderCtrl;
class CTabCtrl;

namespace qor::mfc {

// The bound object when it is of the class, else the calling thread's temporary one for the window (the same one
// until the temporary objects are freed). Null for a null window.
CComboBox* ComboFromHandle(HWND hWnd);
CEdit* EditFromHandle(HWND hWnd);
CHeaderCtrl* HeaderFromHandle(HWND hWnd);
CTabCtrl* TabFromHandle(HWND hWnd);
// Frees the calling thread's temporary control objects.
void DeleteControlTempMaps();

}  // namespace qor::mfc
