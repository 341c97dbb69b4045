// The manager's windows on an open copy of QOR_V.MDB in a test: the document (owned by the test), a main frame of
// the class asked for (it deletes itself with its window) and the recording property frame (recording_frame.h) as
// the tree's property frame.
#pragma once

#include <optional>

#include "db_doc.h"
#include "db_tree_view.h"
#include "manager_fixture.h"
#include "manager_ids.h"
#include "recording_frame.h"

namespace qor::test {

// A command's update as a menu item would get it.
struct UpdateState : public CCmdUI {
  std::optional<bool> enabled;
  std::optional<int> checked;
  void Enable(BOOL on) override { enabled = on != FALSE; }
  void SetCheck(int check) override { checked = check; }
  void SetRadio(BOOL on) override { checked = on ? 1 : 0; }
  void SetText(LPCTSTR) override {}
};

class ManagerWindowTest : public ManagerTest {
 protected:
  void SetUp() override {
    LoadResources();
    BindDatabaseLibrary();
    RecordingFrame::storeAnswer = 0;
    RecordingFrame::made = 0;
    DbTreeView::s_makePropertyFrame = &RecordingFrame::Make;
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    delete doc_;
    DbTreeView::s_makePropertyFrame = nullptr;
  }
  // A frame of class F (main menu IDR_MANAGER, the tree as its view class) on a copy of the sample, shown as the
  // program shows its main window.
  template <class F>
  F* OpenIn(bool readOnly = false) {
    doc_ = new DbDoc;
    doc_->m_bAutoDelete = FALSE;  // the test owns it
    EXPECT_TRUE(doc_->OnOpenDocument(SampleCopy("QOR_V.MDB", "v.mdb").c_str()));
    doc_->m_readOnly = readOnly ? 1 : 0;
    F* frame = new F;
    frame_ = frame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(DbTreeView);
    context.m_pCurrentDoc = doc_;
    EXPECT_TRUE(frame->LoadFrame(IDR_MANAGER, WS_OVERLAPPEDWINDOW, nullptr, &context));
    app_.m_pMainWnd = frame;
    app_.m_nCmdShow = SW_SHOWNORMAL;
    frame->InitialUpdateFrame(doc_, TRUE);
    return frame;
  }
  // Destroys the main frame (the frame object deletes itself).
  void CloseFrame() {
    frame_->DestroyWindow();
    frame_ = nullptr;
  }
  RecordingRecordset& Database() { return RecordingOf(doc_->m_pDatabase); }
  // The first item whose text ID matches.
  int ItemId(const char* filter) {
    int id = 0;
    EXPECT_EQ(Database().FindFirst(filter), 0);
    Database().GetRecordId(&id);
    return id;
  }

  DbDoc* doc_ = nullptr;
  CFrameWnd* frame_ = nullptr;
};

}  // namespace qor::test
