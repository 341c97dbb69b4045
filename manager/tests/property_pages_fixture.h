// The index, comment, other, module and definitions pages in a plain property sheet of their own, every page made
// with the sheet (PSP_PREMATURE), beside the main frame's tree and list on an open copy of QOR_V.MDB: the pages
// load the record the tree selects and store as the item property sheet does, in one transaction.
#pragma once

#include <string>

#include "comment_page.h"
#include "index_page.h"
#include "items_page.h"
#include "mfc/property_sheet.h"
#include "module_page.h"
#include "other_page.h"
#include "page_views.h"
#include "support/profile_folder.h"
#include "tree_commands_fixture.h"

namespace qor::test {

class PageSheet : public CPropertySheet {
 public:
  PageSheet() : CPropertySheet("Pages") {
    for (CPropertyPage* page : {static_cast<CPropertyPage*>(&module), static_cast<CPropertyPage*>(&index),
                                static_cast<CPropertyPage*>(&items), static_cast<CPropertyPage*>(&comment),
                                static_cast<CPropertyPage*>(&other)}) {
      page->m_psp.dwFlags |= PSP_PREMATURE;
      AddPage(page);
    }
  }

  CPPModul module;
  CPPIndex index;
  CPPItems items;
  CPPComnt comment;
  CPPOther other;
};

class PropertyPagesTest : public TreeCommandTest {
 protected:
  void OpenPages(bool readOnly = false) {
    Open(readOnly);
    ASSERT_TRUE(sheet_.Create(main_, WS_POPUP | WS_CAPTION | WS_VISIBLE));
  }
  void TearDown() override {
    if (sheet_.GetSafeHwnd() != nullptr) sheet_.DestroyWindow();
    TreeCommandTest::TearDown();
  }
  // Selects the record in the tree and loads every page (the sheet's order).
  bool LoadRecord(int record) {
    Select(record);
    if (Database().GoToRecord(record) != 0) return false;
    for (auto load : {&PropertyPagesTest::LoadModule, &PropertyPagesTest::LoadIndex, &PropertyPagesTest::LoadItems,
                      &PropertyPagesTest::LoadComment, &PropertyPagesTest::LoadOther}) {
      if (!(this->*load)()) return false;
    }
    return true;
  }
  bool LoadModule() { return sheet_.module.Load(doc_, 1, 1) != FALSE; }
  bool LoadIndex() { return sheet_.index.Load(doc_, 1) != FALSE; }
  bool LoadItems() { return sheet_.items.Load(doc_, 1) != FALSE; }
  bool LoadComment() { return sheet_.comment.Load(doc_, 1) != FALSE; }
  bool LoadOther() { return sheet_.other.Load(doc_, 1) != FALSE; }
  // Stores the pages as the sheet does: one transaction, the record opened for editing, every page, Update; the
  // pages hear of it when it is committed.
  bool Store() {
    ItemRecordset& db = Database();
    if (db.BeginTrans() != 0) return false;
    bool stored = db.GoToRecord(doc_->m_currentRecord) == 0 && db.Edit(3) == 0 && sheet_.module.Load(doc_, 0) &&
                  sheet_.index.Load(doc_, 0);
    if (doc_->m_currentKind >= 0) {
      stored = stored && sheet_.items.Load(doc_, 0) && sheet_.comment.Load(doc_, 0) && sheet_.other.Load(doc_, 0);
    }
    stored = stored && db.Update(3) == 0 && db.CommitTrans() == 0;
    if (!stored) {
      db.Rollback();
      return false;
    }
    sheet_.index.Stored();
    sheet_.items.Stored();
    sheet_.comment.Stored();
    sheet_.other.Stored();
    return true;
  }
  std::string ParameterText(int record) {
    EXPECT_EQ(Database().GoToRecord(record), 0);
    BSTR text = nullptr;
    EXPECT_EQ(Database().GetParameterTable(&text), 0);
    return manager::TakeBstr(text);
  }
  void WriteParameterText(int record, const std::string& text) {
    ASSERT_EQ(Database().GoToRecord(record), 0);
    ASSERT_EQ(Database().Edit(3), 0);
    ASSERT_EQ(Database().SetParameterTable(text.c_str()), 0);
    ASSERT_EQ(Database().Update(3), 0);
  }
  static std::string Text(const CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return static_cast<LPCTSTR>(text);
  }

  // The definition's bytes as the database gives them (empty: none).
  std::string DefinitionBytes(int record, int slot) {
    EXPECT_EQ(Database().GoToRecord(record), 0);
    SAFEARRAY* array = nullptr;
    Database().GetDefinitionBytes(slot, &array);
    std::string bytes = ArrayBytes(array);
    if (array != nullptr) SafeArrayDestroy(array);
    return bytes;
  }
  // The tree's definition clipboard (empty: none).
  std::string Clipboard() { return ArrayBytes(tree_->m_definitionClipboard); }

  PageSheet sheet_;
  // A desktop of its own: the definition clipboard's broadcast reaches no other process's windows.
  TempDir runtime_;
  ScopedVariable runtimeFolder_{"QOR_RUNTIME_DIR", runtime_.path().c_str()};
};

}  // namespace qor::test
