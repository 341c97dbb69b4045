// Dialog data exchange: the exchange record, UpdateData, and the text exchanges.
#include "mfc/data_exchange.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "mfc/app.h"
#include "mfc/exceptions.h"
#include "win/control_edit.h"
#include "wnd_internal.h"

namespace {

// Moves values between a window's controls and its members, in the direction m_bSaveAndValidate
// gives. UpdateData builds the exchange record and calls DoDataExchange, whose DDX_ calls first
// prepare their control, which records it as the last one, and then read or write it. A refused
// value shows a message and calls Fail, which returns to that control and throws, so UpdateData
// gives FALSE. Members saved before the refusal keep their new values.
constexpr const char* kNotAnInteger = "Enter a whole number.";
constexpr const char* kNotAnUnsigned = "Enter a whole number of zero or more.";
constexpr const char* kNotANumber = "Enter a number.";

std::string_view TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The text without the blanks around it and without a leading '+'; false when nothing or a second sign follows.
bool NumberPart(const CString& text, std::string_view* number) {
  *number = TrimBlanks(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
  // std::from_chars accepts no '+', so one is dropped here; "+5" becomes "5", while "+-5" and
  // "++5" are refused.
  if (!number->empty() && number->front() == '+') {
    number->remove_prefix(1);
    if (!number->empty() && number->front() == '-') return false;
  }
  return !number->empty() && number->front() != '+';
}

// The whole text as a value of type T: an optional sign ('-' only for signed types) and digits.
template <typename T>
bool ParseWhole(const CString& text, T* value) {
  std::string_view digits;
  if (!NumberPart(text, &digits)) return false;
  // front() may be read because NumberPart refuses an empty text.
  if (std::is_unsigned_v<T> && digits.front() == '-') return false;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), *value);
  // Both tests are needed: "12abc" parses as 12 but stops before the end, and a number too large
  // for T sets the error.
  return error == std::errc() && end == digits.data() + digits.size();
}

// The whole text as a finite number in the C locale's form.
bool ParseReal(const CString& text, double* value) {
  std::string_view number;
  if (!NumberPart(text, &number)) return false;
  auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), *value, std::chars_format::general);
  // from_chars also reads "inf" and "nan"; isfinite refuses them.
  return error == std::errc() && end == number.data() + number.size() && std::isfinite(*value);
}

CString TextOf(HWND control) {
  CString text;
  CWnd::FromHandle(control)->GetWindowText(text);
  return text;
}

// Reads or writes an integer member through an edit control.
template <typename T>
void ExchangeWhole(CDataExchange* pDX, int nIDC, T& value, const char* format, const char* refusal) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Parsed into a local, so that a refused text leaves the member as it was.
    T read{};
    if (!ParseWhole(TextOf(control), &read)) {
      AfxMessageBox(refusal, MB_ICONEXCLAMATION);
      // Throws, so the assignment below runs only for a valid number.
      pDX->Fail();
    }
    value = read;
  } else {
    CString text;
    text.Format(format, value);
    ::SetWindowTextA(control, text);
  }
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  // A missing control is thrown before anything is recorded, so the last control stays the one
  // before.
  if (control == nullptr) AfxThrowNotSupportedException();
  m_idLastControl = nIDC;
  m_hWndLastControl = control;
  // Cleared for each control; PrepareEditCtrl sets it again afterwards, so its order of steps
  // matters.
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND control = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  // Focus moves only when saving. A check that calls Fail must therefore follow its own control's
  // exchange, or the focus lands on another control.
  if (m_bSaveAndValidate && m_hWndLastControl != nullptr && ::IsWindow(m_hWndLastControl)) {
    ::SetFocus(m_hWndLastControl);
    // Selects the whole text, so that typing replaces the refused entry.
    if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange exchange(this, bSaveAndValidate);
  // The controls' notifications to this window are ignored while their contents are exchanged.
  qor::mfc::ThreadState& thread = qor::mfc::CurrentThreadState();
  // Kept and put back below, so that an exchange run inside another one leaves the outer window's
  // lockout in force.
  HWND outerLockout = thread.lockout;
  thread.lockout = m_hWnd;
  BOOL ok = FALSE;
  try {
    DoDataExchange(&exchange);
    ok = TRUE;
  } catch (CException* e) {
    // A user exception comes from Fail, after the user has been told; other exceptions are
    // reported here. Both end as FALSE.
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError();
    e->Delete();
  }
  thread.lockout = outerLockout;
  return ok;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // Binds once: later exchanges, in either direction, find the object bound and leave the last
  // control unchanged.
  if (rControl.m_hWnd != nullptr) return;
  HWND control = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(control)) AfxThrowNotSupportedException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = TextOf(control);
  } else {
    ::SetWindowTextA(control, value);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeWhole(pDX, nIDC, value, "%d", kNotAnInteger); }

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeWhole(pDX, nIDC, value, "%u", kNotAnUnsigned); }

void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeWhole(pDX, nIDC, value, "%ld", kNotAnInteger); }

void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value) {
  ExchangeWhole(pDX, nIDC, value, "%lu", kNotAnUnsigned);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double read = 0;
    if (!ParseReal(TextOf(control), &read)) {
      AfxMessageBox(kNotANumber, MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = read;
  } else {
    CString text;
    // DBL_DIG (15) digits show 0.1 as "0.1", where 17 would show 0.10000000000000001. Large values
    // may appear with an exponent, which ParseReal reads back.
    text.Format("%.*g", DBL_DIG, value);
    ::SetWindowTextA(control, text);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double read = 0;
    // The text is read as a double, so "1e39" parses but is refused here, before a cast that a
    // float could not hold.
    if (!ParseReal(TextOf(control), &read) || std::fabs(read) > std::numeric_limits<float>::max()) {
      AfxMessageBox(kNotANumber, MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = static_cast<float>(read);
  } else {
    CString text;
    // FLT_DIG (6) digits hide the noise of widening: 0.1f shows as "0.1".
    text.Format("%.*g", FLT_DIG, static_cast<double>(value));
    ::SetWindowTextA(control, text);
  }
}
