// The new-ID proposal, the find window and the definition dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bstr_text.h"
#include "db_tree_view.h"
#include "definition_dump.h"
#include "definition_dump_dlg.h"
#include "enter_id_dlg.h"
#include "find_item_dlg.h"
#include "manager_fixture.h"
#include "manager_ids.h"
#include "win/ole.h"

namespace qor::test {
namespace {

// ---- the definition dump ----

// A chain of nodes held by the test; the texts are the test's too.
class Chain {
 public:
  // The comma operator runs the assignment first and then yields the chain, so calls can be strung
  // together. The node keeps just the pointer, so a text made at run time, such as the c_str() of
  // a string, must outlive the dump.
  Chain& Text(int code, const char* text) { return Add(code).value.text = const_cast<char*>(text), *this; }
  Chain& Int16(int code, int value) { return Add(code).value.int16 = static_cast<std::int16_t>(value), *this; }
  Chain& Real(int code, double value) { return Add(code).value.real = value, *this; }
  Chain& Point(int code, double x, double y, double z) {
    resbuf_16& node = Add(code);
    node.value.point[0] = x;
    node.value.point[1] = y;
    node.value.point[2] = z;
    return *this;
  }
  Chain& Bytes(int code, unsigned char* bytes, int length) {
    resbuf_16& node = Add(code);
    node.value.binary.length = static_cast<std::int16_t>(length);
    node.value.binary.bytes = bytes;
    return *this;
  }
  Chain& Name(int code) { return Add(code).value.name[0] = 0x1234, *this; }
  // The links are set here and not in Add, because a push_back may move the nodes and leave
  // earlier next pointers dangling. After a further Add the head has to be fetched again. The
  // bound is written i + 1 < size() because size() - 1 would wrap round on an empty chain, which
  // gives a null head. The last node keeps the null next it was made with.
  const resbuf_16* Head() {
    for (size_t i = 0; i + 1 < nodes_.size(); ++i) nodes_[i].next = &nodes_[i + 1];
    return nodes_.empty() ? nullptr : &nodes_.front();
  }

 private:
  // The returned reference holds until the next Add, since the vector may reallocate; the callers
  // above fill the node at once. The braces zero the node, so the parts of the value that a test
  // does not set are zero too.
  resbuf_16& Add(int code) {
    nodes_.push_back(resbuf_16{});
    nodes_.back().code = static_cast<std::int16_t>(code);
    return nodes_.back();
  }
  std::vector<resbuf_16> nodes_;
};

// The lines as indented text, two blanks a level.
void Flatten(const std::vector<manager::DumpLine>& lines, int depth, std::string* out) {
  // Depth first: a line is written before its children, so the text reads from top to bottom like
  // an opened tree.
  for (const manager::DumpLine& line : lines) {
    *out += std::string(static_cast<size_t>(depth) * 2, ' ') + line.text + "\n";
    Flatten(line.children, depth + 1, out);
  }
}

TEST(DefinitionDump, EntitiesWithTheirLinesAndEachApplicationsExtendedData) {
  unsigned char chunk[] = {1, 2, 3};
  Chain chain;
  // The name with code -1 stands before the first type, yet it is expected under LINE: what
  // precedes a type belongs to the entity that follows. Each 1001 opens an XData node of its own,
  // and the next code 0 ends both the extended data and the entity.
  chain.Name(-1)
      .Text(0, "LINE")
      .Text(8, "WALL")
      .Point(10, 1, 2.5, -3)
      .Int16(62, 5)
      .Int16(280, 0x1FF)
      .Text(1001, "APP1")
      .Text(1000, "note")
      .Real(1040, 2.5)
      .Text(1001, "APP2")
      .Int16(1070, 7)
      .Bytes(1004, chunk, 3)
      .Text(0, "CIRCLE")
      .Real(40, 1.25)
      .Int16(290, 1);
  std::string text;
  Flatten(manager::DumpChain(chain.Head()), 0, &text);
  EXPECT_EQ(text,
            "LINE\n"
            "  -1 -> ???\n"
            "  0 -> \"LINE\"\n"
            "  8 -> \"WALL\"\n"
            "  10 -> 1.000, 2.500, -3.000\n"
            "  62 -> 5\n"
            "  280 -> 255\n"
            "  XData\n"
            "    1001 -> \"APP1\"\n"
            "    1000 -> \"note\"\n"
            "    1040 -> 2.500\n"
            "  XData\n"
            "    1001 -> \"APP2\"\n"
            "    1070 -> 7\n"
            "    1004 -> ???\n"
            "CIRCLE\n"
            "  0 -> \"CIRCLE\"\n"
            "  40 -> 1.250\n"
            "  290 -> ???\n");
}

TEST(DefinitionDump, ChainWithoutEntityTypeShowsItsLinesAtTheTop) {
  std::string longText(3000, 'x');
  Chain chain;
  // No code 0 and no 1001 here, so the 1000 line gets neither an entity nor an XData node above
  // it. The value 256 under code 62 would turn into 0 if it were cut to a byte as code 280 is.
  chain.Text(8, "PIPES").Int16(62, 256).Text(1000, longText.c_str()).Real(38, 4.0);
  std::vector<manager::DumpLine> lines = manager::DumpChain(chain.Head());
  // An ASSERT, since the indexing below would run past the end of a shorter result.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "8 -> \"PIPES\"");
  EXPECT_EQ(lines[1].text, "62 -> 256");
  EXPECT_EQ(lines[2].text.size(), manager::kMaxDumpLine);  // cut, never overrun
  // The cut takes the end of the line and leaves the code in front readable: "1000 -> " is 8
  // characters, then the quote and the first two of the 3000 x make 11. The line after it shows
  // that the dump goes on.
  EXPECT_EQ(lines[2].text.substr(0, 11), "1000 -> \"xx");
  EXPECT_EQ(lines[3].text, "38 -> 4.000");
  EXPECT_TRUE(manager::DumpChain(nullptr).empty());
}

// ---- dialogs on the database ----

class ManagerDialogsTest : public ManagerTest {
 protected:
  void SetUp() override {
    LoadResources();
    BindDatabaseLibrary();
    // The document is a member of the fixture. With the flag left on, MFC would delete it once its
    // last view is gone, which happens when the find test destroys its frame.
    doc_.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc_.OnOpenDocument(SampleCopy("QOR_V.MDB", "v.mdb").c_str()));
  }
  RecordingRecordset& Database() { return RecordingOf(doc_.m_pDatabase); }
  // A new top-level group with items of these prefixes (a text with digits: that whole ID). IDs are unique in a
  // database: each item gets a number of its own.
  int Group(const std::vector<std::string>& prefixes) {
    // Parent 0 puts the group at the top level. With items_ at 0, the prefixes ABC and XYZ give
    // the IDs ABC1001-0001 and XYZ1002-0001. The counter runs on across the groups of one test,
    // because they share a database.
    int group = NewRecord(0, 1, "");
    for (const std::string& prefix : prefixes) {
      NewRecord(group, 3, prefix.find_first_of("0123456789") != std::string::npos ? prefix : prefix + std::to_string(1000 + ++items_) + "-0001");
    }
    return group;
  }
  int items_ = 0;
  // Adds a record, fills it and stores it with Update; the number is read while the new record is
  // still the current one. The checks are EXPECTs because an ASSERT cannot be used in a function
  // that returns a value. An empty ID leaves SetItemId out, as for the groups.
  int NewRecord(int parent, int table, const std::string& id) {
    EXPECT_EQ(Database().AddNewItem(parent, table), 0);
    int record = 0;
    Database().GetRecordId(&record);
    Database().SetName(("Record " + id).c_str());
    if (!id.empty()) {
      EXPECT_EQ(Database().SetItemId(id.c_str()), 0) << id;
    }
    EXPECT_EQ(Database().Update(table), 0);
    return record;
  }

  DbDoc doc_;
};

TEST_F(ManagerDialogsTest, EnterIdProposesFromTheGroupsPrefixes) {
  struct Case {
    const char* what;
    std::vector<std::string> ids;
    int failingNewItemId;  // that call of NewItemId fails (0: none)
    std::string script;
    bool chosen;
    std::string prefix;
    bool dialog;
  };
  // In the script "#1" counts from 0, so it picks XYZ, the second entry. In the row with the
  // failing call the first prefix drops out, and the one left is taken without asking, just as if
  // the group had a single prefix. AB12 and X1 yield no prefix at all, and the proposal falls back
  // to V.
  const Case cases[] = {
      {"one prefix: no dialog", {"ABC", "ABC"}, 0, "", true, "ABC", false},
      {"two prefixes: the second chosen", {"ABC", "XYZ"}, 0,
       "dialog 192\nselect 1005 #1\nclick IDOK\n", true, "XYZ", true},
      {"two prefixes: cancelled", {"ABC", "XYZ"}, 0, "dialog 192\nclick IDCANCEL\n", false, "",
       true},
      {"a failing prefix is dropped", {"ABC", "XYZ"}, 1, "", true, "XYZ", false},
      {"short IDs: the database's code", {"AB12", "X1"}, 0, "", true, "V", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int group = Group(c.ids);
    if (c.failingNewItemId != 0) Database().FailCall("NewItemId", c.failingNewItemId, 3);
    win::ScriptedDriver driver;
    ASSERT_TRUE(driver.AppendScript(c.script));
    // Declared after the driver and so destroyed before it at the end of each pass; the next case
    // starts with a fresh driver and an empty transcript.
    win::ScopedUiDriver installed(driver);
    EnterIDDlg dialog(doc_.m_pDatabase, group, doc_.m_idSeries);
    EXPECT_EQ(dialog.Run(), c.chosen);
    if (c.chosen) {
      // m_prefix may be longer than the expected text, so just its beginning is compared. After a
      // cancel it is not looked at.
      EXPECT_EQ(std::string(dialog.m_prefix).substr(0, c.prefix.size()), c.prefix);
    }
    EXPECT_EQ(driver.TranscriptText().find("dialog 192") != std::string::npos, c.dialog) << driver.TranscriptText();
  }
}

TEST_F(ManagerDialogsTest, FindSearchesByKindAndSelectsTheRecordInTheTree) {
  // Made with new and not deleted here: an MFC frame window deletes itself when its window is
  // destroyed, so the pointer is dead after the DestroyWindow at the end of the test.
  CFrameWnd* frame = new CFrameWnd;
  // LoadFrame makes the view from this context, which ties the tree to the fixture's document
  // without a document template.
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(DbTreeView);
  context.m_pCurrentDoc = &doc_;
  ASSERT_TRUE(frame->LoadFrame(IDR_MANAGER, WS_OVERLAPPEDWINDOW, nullptr, &context));
  app_.m_pMainWnd = frame;
  frame->InitialUpdateFrame(&doc_, TRUE);
  FindItemDlg find(frame);
  ASSERT_TRUE(find.Create());
  // CB_SETCURSEL does not notify the parent by itself, so the CBN_SELCHANGE that a user's choice
  // would cause is sent by hand. Without it the dialog would not learn of the new kind.
  auto choose = [&](int kind) {
    find.SendDlgItemMessage(1089, CB_SETCURSEL, static_cast<WPARAM>(kind));
    find.SendMessage(WM_COMMAND, MAKEWPARAM(1089, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(find.GetDlgItem(1089)->GetSafeHwnd()));
  };
  // The log is emptied just before the click, so a call found in it afterwards belongs to this
  // search and not to an earlier one.
  auto search = [&](const char* text, int button) {
    find.SetDlgItemText(1004, text);
    log_.clear();
    find.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(find.GetDlgItem(button)->GetSafeHwnd()));
  };
  // The expected record is found by asking the database directly. This moves the recordset but
  // leaves the document's m_currentRecord alone, so the two can be compared.
  auto first = [&](const char* filter) {
    int id = 0;
    EXPECT_EQ(Database().FindFirst(filter), 0) << filter;
    Database().GetRecordId(&id);
    return id;
  };
  BSTR name = nullptr;
  Database().GoToRecord(first("ID LIKE \"VPS*\""));
  Database().GetName(&name);
  std::string itemName = manager::TakeBstr(name);

  choose(0);
  EXPECT_FALSE(find.GetDlgItem(1093)->IsWindowEnabled());
  // Typed in small letters and without wildcards, the text must still land on the first ID that
  // holds VPK anywhere.
  search("vpk", 1092);
  EXPECT_EQ(doc_.m_currentRecord, first("ID LIKE \"*VPK*\""));
  EXPECT_TRUE(std::find(log_.begin(), log_.end(), "SearchKind0") != log_.end());

  choose(1);
  // The expected record is the first match in the whole database; a search going on from the VPK
  // record could stop at a later one.
  doc_.SetCurrentItem(0);  // from the start
  search(itemName.c_str(), 1092);
  EXPECT_EQ(doc_.m_currentRecord, first(("Name LIKE \"*" + itemName + "*\"").c_str()));

  choose(2);
  int before = doc_.m_currentRecord;
  search("no comment holds this", 1094);
  EXPECT_TRUE(std::find(log_.begin(), log_.end(), "SearchKind2") != log_.end());
  EXPECT_EQ(doc_.m_currentRecord, before);  // nothing found: nothing changes

  for (int kind : {3, 4}) {
    choose(kind);
    EXPECT_TRUE(find.GetDlgItem(1093)->IsWindowEnabled());
    EXPECT_GT(find.SendDlgItemMessage(1093, CB_GETCOUNT), 0);
    search("x", 1092);
    const char* call = kind == 3 ? "SearchByProperty" : "SearchBySque";
    EXPECT_TRUE(std::find(log_.begin(), log_.end(), call) != log_.end()) << call;
  }
  choose(3);
  // An index of -1 clears the selection in a combo box that has entries, so this differs from an
  // empty list.
  find.SendDlgItemMessage(1093, CB_SETCURSEL, static_cast<WPARAM>(-1));
  search("x", 1092);
  EXPECT_TRUE(std::find(log_.begin(), log_.end(), "SearchByProperty") == log_.end());  // no value: nothing

  find.Reset();
  EXPECT_EQ(find.SendDlgItemMessage(1089, CB_GETCURSEL), 0);
  EXPECT_EQ(find.SendDlgItemMessage(1093, CB_GETCOUNT), 0);
  find.DestroyWindow();
  frame->DestroyWindow();
}

// The tree control's nodes from `first` on as indented text, two blanks a level.
void FlattenTree(CTreeCtrl& tree, HTREEITEM first, int depth, std::string* out) {
  // Starts at the given node and goes on through its later siblings. A null node ends the loop at
  // once, which is how a node without children ends the recursion.
  for (HTREEITEM node = first; node != nullptr; node = tree.GetNextSiblingItem(node)) {
    *out += std::string(static_cast<size_t>(depth) * 2, ' ') + static_cast<const char*>(tree.GetItemText(node)) + "\n";
    FlattenTree(tree, tree.GetChildItem(node), depth + 1, out);
  }
}

TEST_F(ManagerDialogsTest, DumpDialogShowsItsChainsAsATreeThatGrowsWithIt) {
  Chain first;
  first.Text(0, "LINE").Text(8, "0").Text(1001, "APP1").Text(1000, "note");
  Chain second;
  second.Text(8, "PIPES").Int16(62, 3);
  DefinitionDumpDlg dialog;
  // The chains are handed over before Create, and the tree is read straight after it. Both chains
  // live in the test until the dialog is gone.
  dialog.AddChain(first.Head());
  dialog.AddChain(nullptr);  // skipped
  dialog.AddChain(second.Head());
  ASSERT_TRUE(dialog.Create(MAKEINTRESOURCEA(185), nullptr));
  HWND tree = dialog.GetDlgItem(1103)->GetSafeHwnd();
  // FromHandlePermanent knows just the windows that have a C++ object attached. The cast therefore
  // succeeds only if the dialog attached a tree control object of its own; a temporary wrapper
  // would not be found.
  auto* control = dynamic_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(tree));  // the dialog's own
  ASSERT_NE(control, nullptr);
  std::string text;
  FlattenTree(*control, control->GetRootItem(), 0, &text);
  // The second chain has no type, so its two lines stand at the top level beside LINE and are not
  // taken into the entity of the chain before.
  EXPECT_EQ(text,
            "LINE\n"
            "  0 -> \"LINE\"\n"
            "  8 -> \"0\"\n"
            "  XData\n"
            "    1001 -> \"APP1\"\n"
            "    1000 -> \"note\"\n"
            "8 -> \"PIPES\"\n"
            "62 -> 3\n");

  CRect client, before, after, dialogRect;
  dialog.GetClientRect(&client);
  EXPECT_EQ(dialog.m_lastWidth, client.Width());
  EXPECT_EQ(dialog.m_lastHeight, client.Height());
  ::GetWindowRect(tree, &before);
  dialog.GetWindowRect(&dialogRect);
  // SWP_NOMOVE keeps the dialog in place, so the tree's screen rectangles before and after can be
  // compared directly. The frame's borders do not change, so the 40 pixels more and 30 less reach
  // the client area, and the tree, in full.
  dialog.SetWindowPos(nullptr, 0, 0, dialogRect.Width() + 40, dialogRect.Height() - 30, SWP_NOMOVE | SWP_NOZORDER);
  ::GetWindowRect(tree, &after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft());
  EXPECT_EQ(after.Width(), before.Width() + 40);
  EXPECT_EQ(after.Height(), before.Height() - 30);
  dialog.GetClientRect(&client);
  // The remembered size has to move on with the dialog. If it stayed at the old width, the next
  // change of size would count these 40 pixels a second time.
  EXPECT_EQ(dialog.m_lastWidth, client.Width());
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace qor::test
