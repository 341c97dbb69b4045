// The item property frame as the tree sees it, for the manager's tests: a hidden pop-up window of the tree view;
// every call is logged (ManagerTest::Log) and the answer to a store question is set by the test.
#pragma once

#include <string>
#include <utility>

#include "db_tree_view.h"
#include "manager_fixture.h"
#include "property_frame_link.h"

namespace qor::test {

class RecordingFrame : public PropertyFrameLink {
 public:
  explicit RecordingFrame(DbTreeView* view) : view_(view) {
    window_.CreateEx(0, nullptr, "Item properties", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0,
                     view->GetSafeHwnd(), nullptr);
  }
  int SyncItem(DbDoc*, int load) override {
    ManagerTest::Log("frame SyncItem " + std::to_string(load) + " busy " + std::to_string(view_->m_busy));
    if (load == 0 && std::exchange(throwOnStore, false)) AfxThrowUserException();
    return load == 0 ? storeAnswer : 0;
  }
  void RequestListRefill() override { ManagerTest::Log("frame RequestListRefill"); }
  CWnd* Window() override { return &window_; }
  void ShowDefinition(int definition) override { ManagerTest::Log("frame ShowDefinition " + std::to_string(definition)); }
  void SelectParameterRow(int part) override { ManagerTest::Log("frame SelectParameterRow " + std::to_string(part)); }
  bool ShowsRecord() override { return true; }
  CString Name() override { return "Renamed"; }
  int Icon() override { return 7002; }

  static inline int storeAnswer = 0;
  static inline bool throwOnStore = false;
  static inline int made = 0;
  static PropertyFrameLink* Make(CWnd* view) {
    ++made;
    return new RecordingFrame(static_cast<DbTreeView*>(view));
  }

 private:
  DbTreeView* view_;
  CWnd window_;
};

}  // namespace qor::test
