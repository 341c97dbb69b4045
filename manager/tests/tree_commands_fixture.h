// The main frame's tree and list on an open copy of QOR_V.MDB, for the tree's record commands and its drag and
// drop: nodes by record, the database's view of a record, script steps run on the main window, and the calls of
// some names in the recording wrapper's log.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "bstr_text.h"
#include "db_list_view.h"
#include "main_frame.h"
#include "manager_window_test.h"

namespace qor::test {

class TreeCommandTest : public ManagerWindowTest {
 protected:
  void Open(bool readOnly = false) {
    main_ = OpenIn<CMainFrame>(readOnly);
    tree_ = main_->GetTreeView();
    list_ = main_->GetListView();
    ASSERT_NE(tree_, nullptr);
    ASSERT_NE(list_, nullptr);
  }
  CTreeCtrl& Tree() { return tree_->GetTreeCtrl(); }
  int RecordOf(HTREEITEM node) { return static_cast<int>(Tree().GetItemData(node) & 0x7FFFFFFF); }
  // The record's node, its parents opened.
  HTREEITEM Node(int record) { return tree_->FindNodeById(record); }
  void Select(int record) { ASSERT_TRUE(tree_->SelectItemById(record)) << record; }
  int ChildCount(HTREEITEM node) {
    int count = 0;
    for (HTREEITEM c = Tree().GetChildItem(node); c != nullptr; c = Tree().GetNextSiblingItem(c)) ++count;
    return count;
  }
  // Appends script steps and carries them out on the main window.
  void Run(const std::string& script) {
    ASSERT_TRUE(driver_.AppendScript(script));
    while (driver_.Idle(nullptr)) {
    }
  }
  // The log's calls of these names, in order.
  static std::vector<std::string> Calls(std::initializer_list<const char*> names) {
    std::vector<std::string> calls;
    for (const std::string& line : log_) {
      if (std::find(names.begin(), names.end(), line) != names.end()) calls.push_back(line);
    }
    return calls;
  }
  static bool Called(const char* name) { return std::find(log_.begin(), log_.end(), name) != log_.end(); }

  // A record as the database has it (these reads are logged too: take the log first).
  struct Stored {
    int parent = 0;
    int kind = 0;
    int type = 0;
    int icon = 0;
    int flags = 0;
    std::string ownerCode;
    std::string itemId;
    std::string name;
    std::string comment;
  };
  Stored Read(int record) {
    Stored s;
    ItemRecordset& db = Database();
    EXPECT_EQ(db.GoToRecord(record), 0) << record;
    BSTR code = nullptr, id = nullptr, name = nullptr, comment = nullptr;
    db.GetParentId(&s.parent);
    db.GetKind(&s.kind);
    db.GetType(&s.type);
    db.GetIcon(&s.icon);
    db.GetFlags(&s.flags);
    db.GetOwnerCode(&code);
    db.GetItemId(&id);
    db.GetName(&name);
    db.GetComment(&comment);
    s.comment = qor::manager::TakeBstr(comment);
    s.ownerCode = qor::manager::TakeBstr(code);
    s.itemId = qor::manager::TakeBstr(id);
    s.name = qor::manager::TakeBstr(name);
    return s;
  }

  CMainFrame* main_ = nullptr;
  DbTreeView* tree_ = nullptr;
  DbListView* list_ = nullptr;
};

}  // namespace qor::test
