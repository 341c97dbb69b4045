#include "busy_wait_dlg.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "dialog_icon.h"
#include "host_api/item_recordset.h"
#include "manager_app.h"
#include "win/sync.h"
#include "win/thread.h"

namespace {

constexpr UINT kTemplate = 193;
constexpr int kText = 1004;
constexpr UINT kTryAgain = WM_APP + 1;

}  // namespace

// The worker that asks the dialog to try again, every kTryEvery milliseconds of real time, one request at a time.
struct BusyWaitDlg::Ticker {
  HWND window = nullptr;
  HANDLE thread = nullptr;
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;                 // under the mutex
  std::atomic<bool> asked{false};    // a request is on its way and not handled yet

  static DWORD WINAPI Run(LPVOID self) {
    auto* ticker = static_cast<Ticker*>(self);
    std::unique_lock lock(ticker->mutex);
    while (!ticker->wake.wait_for(lock, std::chrono::milliseconds(kTryEvery), [ticker] { return ticker->stop; })) {
      if (!ticker->asked.exchange(true)) ::PostMessageA(ticker->window, kTryAgain, 0, 0);
    }
    return 0;
  }
};

namespace qor::manager {

std::optional<int> RetryWhileBusy(UINT textId, const std::function<int()>& attempt, const std::string& file) {
  return RetryWhileBusy(textId, attempt, [&file] { return file; });
}

std::optional<int> RetryWhileBusy(UINT textId, const std::function<int()>& attempt,
                                  const std::function<std::string()>& busyFile) {
  return RetryWhileBusyTelling(attempt, [&] {
    CString text;
    text.LoadString(textId);
    if (const std::string file = busyFile(); !file.empty()) {
      CString format = text;
      text.Format(format, file.c_str());
    }
    return text;
  });
}

std::optional<int> RetryWhileBusyTelling(const std::function<int()>& attempt,
                                         const std::function<CString()>& waitText) {
  const int first = attempt();
  if (first != kItemDbBusy) return first;
  BusyWaitDlg wait(waitText(), attempt, AfxGetMainWnd());
  if (wait.DoModal() != IDOK) return std::nullopt;
  return wait.m_result;
}

}  // namespace qor::manager

IMPLEMENT_DYNAMIC(BusyWaitDlg, CDialog)

BEGIN_MESSAGE_MAP(BusyWaitDlg, CDialog)
  ON_MESSAGE(kTryAgain, &BusyWaitDlg::OnTryAgain)
  ON_WM_DESTROY()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

BusyWaitDlg::BusyWaitDlg(const CString& text, const std::function<int()>& attempt, CWnd* pParentWnd)
    : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd), m_result(kItemDbBusy), m_text(text), m_attempt(attempt) {}

BusyWaitDlg::~BusyWaitDlg() { StopTicker(); }

BOOL BusyWaitDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  qor::manager::SetManagerDialogIcon(*this);
  SetDlgItemText(kText, m_text);
  m_ticker = std::make_unique<Ticker>();
  m_ticker->window = m_hWnd;
  m_ticker->thread = ::CreateThread(nullptr, 0, &Ticker::Run, m_ticker.get(), 0, nullptr);
  // Without its worker the dialog cannot try again by itself: it stays until the user cancels it.
  if (m_ticker->thread == nullptr) m_ticker.reset();
  return TRUE;
}

LRESULT BusyWaitDlg::OnTryAgain(WPARAM, LPARAM) {
  // One try at a time, and none once one found the file free (a request may still come after the dialog ended).
  if (!m_trying && m_result == kItemDbBusy) {
    m_trying = true;
    m_result = m_attempt();
    m_trying = false;
    if (m_result != kItemDbBusy) EndDialog(IDOK);
  }
  // The next request only once this one is handled: a try may take longer than the time between tries (the library
  // waits a while for the file itself), and a request posted meanwhile would be handled before the user's input
  // waiting behind it, try after try, so that Cancel would never be read.
  if (m_ticker != nullptr) m_ticker->asked = false;
  return 0;
}

void BusyWaitDlg::OnDestroy() {
  StopTicker();
  CDialog::OnDestroy();
}

void BusyWaitDlg::StopTicker() {
  if (m_ticker == nullptr) return;
  {
    std::lock_guard lock(m_ticker->mutex);
    m_ticker->stop = true;
  }
  m_ticker->wake.notify_all();
  ::WaitForSingleObject(m_ticker->thread, INFINITE);
  ::CloseHandle(m_ticker->thread);
  m_ticker.reset();
}

BOOL BusyWaitDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }
