// Shared pieces of the preview tests: an owner window that records what the preview sends it, evaluations that
// count their deletion, and the preview dialog made from the library's resources in a fresh profile.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../engine/tests/library_resources.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/ui/preview_dlg.h"
#include "mfc/wnd.h"
#include "support/profile_folder.h"
#include "support/window_cleanup.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace qor::evaluate::ui::test {

inline constexpr const char* kRegistryPath = "Software\\Norvel\\Velmor LT\\Preview test\\";

// A top-level window standing for the main dialog: it records the messages from the preview's private range.
class OwnerWindow : public CWnd {
 public:
  struct Seen {
    UINT message;
    WPARAM wParam;
    bool operator==(const Seen&) const = default;
  };
  bool Make() {
    return CreateEx(0, "Static", "Evaluation", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr) != FALSE;
  }
  std::vector<Seen> seen;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CPreviewDlg::kPreviewClosed || message == CPreviewDlg::kOwnerEvalChanged) {
      seen.push_back({message, wParam});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The deletions of counted evaluations, by number, shared with the worker thread.
class DeletionLog {
 public:
  void Add(int number) {
    std::lock_guard<std::mutex> guard(lock_);
    numbers_.push_back(number);
  }
  std::vector<int> Numbers() const {
    std::lock_guard<std::mutex> guard(lock_);
    return numbers_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<int> numbers_;
};

class CountedEvaluation : public CQvDatItemsEvaluate {
 public:
  CountedEvaluation(int number, DeletionLog& log)
      : CQvDatItemsEvaluate(QvDatTableType::evalBuildingServices, "V", "", "", "", "", ""),
        number_(number),
        log_(log) {}
  ~CountedEvaluation() override { log_.Add(number_); }
  int Number() const { return number_; }

 private:
  int number_;
  DeletionLog& log_;
};

// The preview dialog of an owner, in a fresh profile, with the library's resources current and a scripted driver.
class PreviewDialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = qor::win::SetUiDriver(&driver_);
    ASSERT_TRUE(owner_.Make());
  }
  void TearDown() override {
    dialog_.reset();
    qor::test::DestroyAllWindows();
    qor::win::SetUiDriver(previous_);
  }
  // The dialog object with the given rebuild (a recorder when null), not yet shown.
  CPreviewDlg& MakeDialog(CPreviewWorker::Rebuild rebuild = nullptr, std::string key = kRegistryPath) {
    if (!rebuild) rebuild = [](CQvDatItemsEvaluate*, HWND) { return 1; };
    dialog_ = std::make_unique<CPreviewDlg>(&owner_, std::move(key), std::move(rebuild));
    return *dialog_;
  }

  qor::test::ScopedProfileFolder profile_;
  qor::evaluate::test::LibraryResources resources_;
  qor::win::ScriptedDriver driver_;
  qor::win::UiDriver* previous_ = nullptr;
  OwnerWindow owner_;
  std::unique_ptr<CPreviewDlg> dialog_;
};

}  // namespace qor::evaluate::ui::test
