// The wait for an item database another program holds (it is writing to it: the library answers kItemDbBusy).
// RetryWhileBusy tries an operation at once; while it finds the file busy, BusyWaitDlg (template 193) says so, with
// the text given, and tries it again four times a second until it answers anything else, which ends the dialog, or
// until the user presses Cancel. Nothing waits for a person: the tries go on by themselves (a worker thread ticks
// in real time), and no answer but Cancel is asked for. The next try is asked for only once the last one is done,
// so that the user's input is read between two tries however long each takes.
//
// An attempt must leave the file as it found it when it answers kItemDbBusy: no transaction of its own left open,
// so that the other program can finish (a reader keeping its lock while it waits would hold up the writer it waits
// for). The operations of the library do so on their own; a caller's transaction is rolled back or committed by its
// attempt before it answers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mfc/afxwin.h"

namespace qor::manager {

// The operation's last answer; nullopt when the user stopped waiting (Cancel) while the file was still busy. The
// dialog's text is the string `textId`, formatted with `file` (%s) when one is given; it is loaded only when the
// file is busy.
std::optional<int> RetryWhileBusy(UINT textId, const std::function<int()>& attempt, const std::string& file = {});
// The same where the file the text names is known once a try found it busy: `busyFile` is asked after that try.
std::optional<int> RetryWhileBusy(UINT textId, const std::function<int()>& attempt,
                                  const std::function<std::string()>& busyFile);
// The same where the whole text is known once a try found the file busy: `waitText` is asked after that try.
std::optional<int> RetryWhileBusyTelling(const std::function<int()>& attempt,
                                         const std::function<CString()>& waitText);

}  // namespace qor::manager

class BusyWaitDlg : public CDialog {
  DECLARE_DYNAMIC(BusyWaitDlg)

 public:
  // The text (static 1004) and the attempt (borrowed: it outlives the dialog's run).
  BusyWaitDlg(const CString& text, const std::function<int()>& attempt, CWnd* pParentWnd = nullptr);
  ~BusyWaitDlg() override;

  // The last attempt's answer: IDOK ends the dialog once it is not kItemDbBusy.
  int m_result;

  // How often the operation is tried, in milliseconds of real time.
  static constexpr DWORD kTryEvery = 250;

 protected:
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnTryAgain(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  struct Ticker;
  void StopTicker();

  CString m_text;
  const std::function<int()>& m_attempt;
  std::unique_ptr<Ticker> m_ticker;  // stopped and freed when the window goes
  bool m_trying = false;
};
