// qorMGR (QOR_UI_SCRIPT) on a copy of QOR_V.MDB while another program holds a file it reads or writes: every path
// of the manager that meets the held file says it is in use ("Item database in use") and waits for it, never
// refusing with one of its old failure messages.
//  - The other program lets go while the path waits: the path is done once the file is free, and nothing failed
//    (a message box no step answered would end the run with status 3).
//  - The user presses Cancel in the wait: the file the path would change (the open database, an export's target)
//    holds what it held before, every record, text and list, and the path's dialog, where it has one, stays with
//    the user's edit (the steps after the wait act on it).
// The rows are the paths: the list editors (a store, a change of list, a deletion), the product and product-code
// dialogs, the definitions page, the property frame's store, the maintenance commands (repair and compression of
// one definition and of all, the database's check, version, text and discipline), new groups, items and deletes
// (the open database held for writing); the import by mask, the import, the branch export and the product export
// (the other file held for reading too, as a peer's long import holds it); the import into the open database and
// the branch export into a file another program is writing to while it lets others read (BEGIN IMMEDIATE and a
// change): a transfer takes the write lock it needs before it asks anything, so the wait comes before the copy's
// questions, never after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peer_program_fixture.h"
#include "program_database.h"
#include "row_name.h"

namespace qor::test {
namespace {

// The item the imports copy back into the open database, which lacks it.
constexpr char kImported[] = "VPH0000-0006";
// The item the branch export copies back into its target, which lacks it.
constexpr char kExported[] = "VPH0000-0007";

// Which file the other program holds while the path runs.
enum class Held {
  kOpenDatabase,   // the open database, for writing (reads go on)
  kSource,         // the source of an import, for reading too
  kTarget,         // the target of an export, for reading too
  kTargetWritten,  // the target of an export, for writing (reads go on)
};

struct Path {
  const char* name = "";
  std::string steps = {};        // the path, up to the wait
  std::string afterDone = {};    // once the file is free: the rest of the path (closing the path's dialog)
  std::string afterCancel = {};  // after Cancel in the wait: the path's dialog with the edit, closed
  bool changes = true;  // whether the file the path changes holds something else once it is done (a repair of a
                        // sound definition or the database's check may write what was there)
  Held held = Held::kOpenDatabase;
  const char* copies = nullptr;  // the item a transfer copies into the file it changes, which lacked it
};

std::vector<Path> DialogPaths() {
  return {
      {.name = "the code-list editor's OK stores a new entry",
       .steps = "command 32803\ndialog 147\nclick 1070\nclick IDOK\n",
       .afterCancel = "dialog 147\nclick IDCANCEL\n"},
      {.name = "the code-list editor stores the list shown when another is chosen",
       .steps = "command 32803\ndialog 147\nclick 1070\nselect 1067 MJ\n",
       .afterDone = "dialog 147\nclick IDCANCEL\n",
       .afterCancel = "dialog 147\nclick IDCANCEL\n"},
      // The product code no item has records of, the list's first row.
      {.name = "the code-list editor deletes an entry",
       .steps = "command 32803\ndialog 147\nselect 1069 #0\nclick 1071\n",
       .afterDone = "dialog 147\nclick IDCANCEL\n",
       .afterCancel = "dialog 147\nclick IDCANCEL\n"},
      {.name = "the range-list editor's OK stores a new entry",
       .steps = "command 32804\ndialog 150\nclick 1070\nclick IDOK\n",
       .afterCancel = "dialog 150\nclick IDCANCEL\n"},
      {.name = "the product-code dialog stores a new name",
       .steps = kOpenTheDuctsFrame +
                "select 0x3020 Products\ndblclick 1030 10 8\ndialog 143\nset 1045 \"Catalogue A, 2025\"\nclick IDOK\n",
       .afterCancel = "dialog 143\nclick IDCANCEL\n"},
      {.name = "the product dialog stores a new amount",
       .steps = kOpenTheDuctsFrame +
                "select 0x3020 Products\nselect 1030 VZT-A\nclick 1031 10 28\ndialog 146\nset 1064 2.50\nclick IDOK\n",
       .afterCancel = "dialog 146\nclick IDCANCEL\n"},
      {.name = "the definitions page removes a definition",
       .steps = kOpenTheDuctsFrame + "select 0x3020 Definitions\nselect 1012 DxfD\nkey 1012 SPACE\nmessagebox YES\n"},
      // (the comment's box takes Enter itself: the frame stores on Enter in the name's box)
      {.name = "the property frame stores the comment page",
       .steps = kOpenTheDuctsFrame + "select 0x3020 Comment\nset 1017 \"Sheet 0.8 mm\"\nselect 0x3020 Index\n"
                                 "key 1004 ENTER\nmessagebox YES\n",
       .afterCancel = "window \"caption:Item properties: item\"\nkey 1004 ESC\n"},
  };
}

std::vector<Path> MaintenancePaths() {
  return {
      {.name = "the repair of the current definition",
       .steps = std::string(kSelectTheDuct) + "command 32837\nmessagebox YES\n",
       .changes = false},
      {.name = "the compression of the current definition",
       .steps = std::string(kSelectTheDuct) + "command 32841\n",
       .changes = false},
      {.name = "the repair of every definition", .steps = "command 32839\nmessagebox YES\n", .changes = false},
      {.name = "the compression of every definition", .steps = "command 32842\n", .changes = false},
      {.name = "the database's own check", .steps = "command 32840\n", .changes = false},
      {.name = "a new version",
       .steps = "command 32843\ndialog 189\nset 1106 7\nclick IDOK\n",
       .afterCancel = "dialog 189\nclick IDCANCEL\n"},
      {.name = "a new text",
       .steps = "command 32844\ndialog 190\nset 1106 \"Our items\"\nclick IDOK\n",
       .afterCancel = "dialog 190\nclick IDCANCEL\n"},
      {.name = "a new discipline",
       .steps = "command 32845\ndialog 191\nclick 1107\n",
       .afterCancel = "dialog 191\nclick IDCANCEL\n"},
  };
}

// The copy's questions once the file is free: the groups merged into those of the same name, no item of the same
// ID replaced (No to all at the first, VPH0000-0005), and the one item the receiving file lacks copied (it comes
// after the first).
constexpr char kMergeGroupsKeepItems[] = "dialog 170\nclick 1084\ndialog 170\nclick 1086\ndialog 170\nclick 6\n";

std::vector<Path> TreeAndTransferPaths() {
  return {
      {.name = "a new group", .steps = "select focus #0\ncommand 32778\n"},
      {.name = "a new item", .steps = std::string(kSelectTheDuct) + "command 32779\n"},
      {.name = "a delete", .steps = std::string(kSelectTheDuct) + "command 32776\nmessagebox YES\n"},
      {.name = "the import by mask from a file another program writes",
       .steps = std::string("command 32833\ndialog 183\nset 1030 ") + kImported + "\nclick IDOK\nfile source.mdb\n",
       .held = Held::kSource,
       .copies = kImported},
      {.name = "the import from a file another program writes",
       .steps = "command 32831\nfile source.mdb\n",
       .afterDone = kMergeGroupsKeepItems,
       .held = Held::kSource,
       .copies = kImported},
      {.name = "the branch export into a file another program writes",
       .steps = "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\ncommand 32807\nfile target.mdb\n",
       .afterDone = kMergeGroupsKeepItems,
       .held = Held::kTarget,
       .copies = kExported},
      {.name = "the import into the open database another program writes to, letting others read",
       .steps = "command 32831\nfile source.mdb\n",
       .afterDone = kMergeGroupsKeepItems,
       .held = Held::kOpenDatabase,
       .copies = kImported},
      {.name = "the branch export into a file another program writes to, letting others read",
       .steps = "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\ncommand 32807\nfile target.mdb\n",
       .afterDone = kMergeGroupsKeepItems,
       .held = Held::kTargetWritten,
       .copies = kExported},
      // The first product code, whose items include the straight rectangular duct; the file there replaced (Yes).
      {.name = "the product export onto a file another program writes",
       .steps = "command 32832\ndialog 180\nclick IDOK\nfile target.mdb\nmessagebox YES\n",
       .held = Held::kTarget,
       .copies = "VPH0000-0005"},
  };
}

class BusyPathProgramTest : public PeerProgramFixture, public ::testing::WithParamInterface<Path> {
 protected:
  void SetUp() override {
    database_ = Copy("items.mdb");
    source_ = Copy("source.mdb");
    target_ = Copy("target.mdb");
    // The open database and the export's target each lack an item the other file of their transfer has; the open
    // database has a product code no item has records of (one the code-list editor may delete).
    for (const auto& [path, item] : {std::pair{database_, kImported}, std::pair{target_, kExported}}) {
      HeldDatabase file(path);
      ItemRecordset* db = file.get();
      ASSERT_NE(db, nullptr);
      ASSERT_EQ(db->GoToItemById(item), 0);
      ASSERT_EQ(db->DeleteItem(), 0);
    }
    HeldDatabase file(database_);
    ItemRecordset* db = file.get();
    ASSERT_EQ(db->AddNew(kItemTableCodeLists), 0);
    ASSERT_EQ(db->SetCodeList("PROD"), 0);
    ASSERT_EQ(db->SetCodeText("VZT-Z"), 0);
    ASSERT_EQ(db->SetCodeNumber(9), 0);
    ASSERT_EQ(db->SetCodeName("Unused catalogue"), 0);
    ASSERT_EQ(db->Update(kItemTableCodeLists), 0);
  }
  // The script of the path, with the steps for the wait and those after it; the files named by their names alone
  // are the test's copies.
  std::string Script(const std::string& waitSteps, bool cancelled) const {
    const Path& path = GetParam();
    std::string steps = path.steps;
    for (const auto& [name, copy] : {std::pair{"file source.mdb", &source_}, std::pair{"file target.mdb", &target_}}) {
      const std::string named = name;
      for (auto at = steps.find(named); at != std::string::npos; at = steps.find(named, at + 1)) {
        steps.replace(at, named.size(), "file " + *copy);
      }
    }
    return steps + "dialog 193\n" + waitSteps + (cancelled ? path.afterCancel : path.afterDone);
  }
  // The file the path changes: an export's target, else the open database.
  const std::string& Changed() const {
    const Held held = GetParam().held;
    return held == Held::kTarget || held == Held::kTargetWritten ? target_ : database_;
  }
  // The other program, holding the row's file.
  struct Holder {
    std::unique_ptr<HeldDatabase> writer;
    std::unique_ptr<HoldingProgram> reader;
    bool held() const { return writer != nullptr || (reader != nullptr && reader->held()); }
    void Let() {
      if (writer) writer->Let();
      writer.reset();
      reader.reset();
    }
  };
  Holder Hold() const {
    Holder holder;
    switch (GetParam().held) {
      // (held for reading too, as ExclusiveWriter holds a file)
      case Held::kSource:
        holder.reader = std::make_unique<HoldingProgram>(source_, "BEGIN EXCLUSIVE");
        break;
      case Held::kTarget:
        holder.reader = std::make_unique<HoldingProgram>(target_, "BEGIN EXCLUSIVE");
        break;
      case Held::kTargetWritten:
        holder.reader = std::make_unique<HoldingProgram>(
            target_, "BEGIN IMMEDIATE; UPDATE database_info SET caption = caption || ' (theirs)'");
        break;
      case Held::kOpenDatabase:
        holder.writer = std::make_unique<HeldDatabase>(database_);
        if (!holder.writer->Hold()) holder.writer.reset();
        break;
    }
    return holder;
  }

  std::string database_;
  std::string source_;
  std::string target_;
};

// The wait, and the path done once the other program lets go.
TEST_P(BusyPathProgramTest, IsWaitedForAndDoneOnceTheFileIsFree) {
  const std::vector<std::string> before = DatabaseContents(Changed());
  ASSERT_FALSE(before.empty());
  Holder other = Hold();
  ASSERT_TRUE(other.held());
  std::unique_ptr<BackgroundProgram> manager = Start("a", {database_}, Script("serve 60000\n", false));
  ASSERT_TRUE(PeersWaiting(1, 90000)) << manager->Err() << TranscriptOf("a");
  // (a target held for reading too is read once it is free)
  if (GetParam().held != Held::kTarget) {
    EXPECT_EQ(DatabaseContents(Changed()), before) << "nothing done while the file is held";
  }
  other.Let();
  EXPECT_EQ(manager->Wait(90000), 0) << manager->Err() << TranscriptOf("a");
  const std::string transcript = TranscriptOf("a");
  EXPECT_NE(transcript.find("dialog 193 \"Item database in use\""), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("ended 193 1"), std::string::npos) << transcript;
  if (GetParam().changes) {
    EXPECT_NE(DatabaseContents(Changed()), before) << "done once the file was free";
  }
  if (GetParam().copies != nullptr) {
    const std::vector<std::string> items = ItemRows(Changed());
    const std::string copied = std::string("item ") + GetParam().copies + " ";
    const auto isCopied = [&](const std::string& row) { return row.rfind(copied, 0) == 0; };
    EXPECT_EQ(std::count_if(items.begin(), items.end(), isCopied), 1) << "the item copied";
  }
}

// Cancel in the wait: the file as it was, no failure told, and the path's dialog still there for the steps after.
TEST_P(BusyPathProgramTest, CancelLeavesTheFileAsItWas) {
  const std::vector<std::string> before = DatabaseContents(Changed());
  ASSERT_FALSE(before.empty());
  Holder other = Hold();
  ASSERT_TRUE(other.held());
  ProgramRun run = Run({database_}, Script("click IDCANCEL\n", true));
  other.Let();
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_TRUE(Said("ended 193 2")) << transcript_;
  EXPECT_EQ(DatabaseContents(Changed()), before);
}

std::string PathName(const ::testing::TestParamInfo<Path>& info) { return RowName(info.param.name); }

INSTANTIATE_TEST_SUITE_P(Dialogs, BusyPathProgramTest, ::testing::ValuesIn(DialogPaths()), PathName);
INSTANTIATE_TEST_SUITE_P(Maintenance, BusyPathProgramTest, ::testing::ValuesIn(MaintenancePaths()), PathName);
INSTANTIATE_TEST_SUITE_P(TreeAndTransfers, BusyPathProgramTest, ::testing::ValuesIn(TreeAndTransferPaths()), PathName);

}  // namespace
}  // namespace qor::test
