// Transfers between databases: merging with the conflict questions, export of a product's items, import by mask.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "item_database.h"
#include "itemdb_fixture.h"

namespace qor::itemdb::test {
namespace {

struct Event {
  int code;
  std::string a;
  std::string b;
};

// The manager's merge dialog, scripted: answers by the event code (and for 17 by the text ID).
struct Answers {
  std::vector<Event> events;
  std::vector<std::string> replace;  // text IDs answered yes at 17
  int add = 1;                       // answer at 18
  int merge = 1;                     // answer at 19
  int takeSourceCode = 0;            // answer at 20
  int stopAfter = -1;                // answer "stop" at the question 21 after so many items
};

int Ask(ItemMergeNotice* notice) {
  auto* answers = static_cast<Answers*>(notice->context);
  answers->events.push_back({notice->code, notice->textA, notice->textB});
  EXPECT_EQ(notice->reserved, 0);
  switch (notice->code) {
    case 17:
      for (const std::string& id : answers->replace) {
        if (id == notice->textB) return 1;
      }
      return 0;
    case 18:
      return answers->add;
    case 19:
      return answers->merge;
    case 20:
      return answers->takeSourceCode;
    case 21:
      return answers->stopAfter-- == 0 ? 1 : 0;
    default:
      return 1;
  }
}

std::vector<Event> Only(const std::vector<Event>& events, int code) {
  std::vector<Event> out;
  for (const Event& e : events) {
    if (e.code == code) out.push_back(e);
  }
  return out;
}

class Transfer : public SampleTest {
 protected:
  // A second copy of the sample, changed: two items renamed, one item added, the metre's number changed.
  Database ChangedSource() {
    std::filesystem::copy_file(path, dir / "source.mdb");
    Database source = OpenB(dir / "source.mdb", 0);
    for (auto [id, name] : {std::pair{"VPH0000-0005", "Straight duct NEW"}, std::pair{"VPH0000-0001", "Bend NEW"}}) {
      EXPECT_EQ(source->GoToItemById(id), kItemDbOk);
      EXPECT_EQ(source->Edit(kItemTableItem), kItemDbOk);
      EXPECT_EQ(source->SetName(name), kItemDbOk);
      EXPECT_EQ(source->Update(kItemTableItem), kItemDbOk);
    }
    EXPECT_EQ(source->AddNewItem(2, kItemTableItem), kItemDbOk);
    EXPECT_EQ(source->SetName("New elbow"), kItemDbOk);
    EXPECT_EQ(source->SetItemId("VPH0000-0099"), kItemDbOk);
    EXPECT_EQ(source->Update(kItemTableItem), kItemDbOk);
    source->EnumerateCodeList(
        "MJ",
        [](const ItemCodeEntry* e, void* context) {
          if (std::strcmp(e->code, "m") == 0) *static_cast<int*>(context) = e->id;
          return 1;
        },
        &metre, 0);
    EXPECT_EQ(source->GoToCodeRecord(metre), kItemDbOk);
    EXPECT_EQ(source->Edit(kItemTableCodeLists), kItemDbOk);
    EXPECT_EQ(source->SetCodeNumber(34), kItemDbOk);
    EXPECT_EQ(source->Update(kItemTableCodeLists), kItemDbOk);
    return source;
  }

  std::string NameOf(ItemRecordset& in, const char* itemId) {
    EXPECT_EQ(in.GoToItemById(itemId), kItemDbOk);
    return TextOf(in, &ItemRecordset::GetName);
  }

  // An empty database file of ours, open for writing.
  Database Empty(const std::string& name) {
    NewDatabase values;
    values.name = name;
    EXPECT_TRUE(ItemDatabase::Create(dir / name, values, nullptr));
    return OpenB(dir / name, 0);
  }

  int metre = 0;
};

TEST_F(Transfer, AMergeAsksAboutConflictsAndFollowsEachAnswer) {
  Database source = ChangedSource();
  int straight = IdOf("VPH0000-0005");
  Answers answers;
  answers.replace = {"VPH0000-0005"};
  ASSERT_EQ(source->MergeItems(db.get(), 0, Ask, &answers), kItemDbOk);

  // Answered yes: the target's item takes the source's, in its own place.
  EXPECT_EQ(NameOf(*db, "VPH0000-0005"), "Straight duct NEW");
  EXPECT_EQ(IdOf("VPH0000-0005"), straight);
  // Answered no: the target's item stays.
  EXPECT_EQ(NameOf(*db, "VPH0000-0001"), "Bend 90\xB0, rectangular");
  // A new item is asked about and lands in the group of the same name.
  ASSERT_EQ(db->GoToItemById("VPH0000-0099"), kItemDbOk);
  int parent = 0;
  EXPECT_EQ(db->GetParentId(&parent), kItemDbOk);
  EXPECT_EQ(parent, 2);
  EXPECT_EQ(AllRecordIds(*db).size(), 36u);  // no group made twice

  std::vector<Event> replaced = Only(answers.events, 17);
  EXPECT_EQ(replaced.size(), 29u);
  EXPECT_EQ(replaced.front().a, "Straight duct NEW");
  EXPECT_EQ(replaced.front().b, "VPH0000-0005");
  std::vector<Event> added = Only(answers.events, 18);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].a, "New elbow");
  EXPECT_EQ(added[0].b, "VPH0000-0099");
  EXPECT_EQ(Only(answers.events, 19).size(), 6u);
  EXPECT_EQ(Only(answers.events, 21).size(), 30u);
  // The metre of the copied product records differs: asked, and the target's kept.
  std::vector<Event> codes = Only(answers.events, 20);
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(codes[0].a, "MJ");
  EXPECT_EQ(codes[0].b, "m");
  ASSERT_EQ(answers.events.back().code, 24);
  EXPECT_EQ(answers.events.back().b, "2");  // two items copied
  int number = 0;
  db->EnumerateCodeList(
      "MJ",
      [](const ItemCodeEntry* e, void* context) {
        if (std::strcmp(e->code, "m") == 0) *static_cast<int*>(context) = e->number;
        return 1;
      },
      &number, 0);
  EXPECT_EQ(number, 2);
}

TEST_F(Transfer, TheOtherAnswersDoTheOpposite) {
  Database source = ChangedSource();
  Answers answers;
  answers.replace = {"VPH0000-0001"};
  answers.add = 0;
  answers.merge = 0;  // make second groups beside the target's
  answers.takeSourceCode = 1;
  ASSERT_EQ(source->MergeItems(db.get(), 0, Ask, &answers), kItemDbOk);
  EXPECT_EQ(NameOf(*db, "VPH0000-0005"), "Straight duct, rectangular");
  EXPECT_EQ(NameOf(*db, "VPH0000-0001"), "Bend NEW");
  EXPECT_EQ(db->GoToItemById("VPH0000-0099"), kItemDbNotFound);
  EXPECT_EQ(AllRecordIds(*db).size(), 41u);  // six new groups
  EXPECT_EQ(Only(answers.events, 22).size(), 6u);
}

TEST_F(Transfer, StoppingKeepsWhatWasCopied) {
  Database source = ChangedSource();
  Answers answers;
  answers.replace = {"VPH0000-0005", "VPH0000-0001"};
  answers.stopAfter = 1;  // the second item's question stops it
  ASSERT_EQ(source->MergeItems(db.get(), 0, Ask, &answers), kItemDbStopped);
  EXPECT_EQ(NameOf(*db, "VPH0000-0005"), "Straight duct NEW");
  EXPECT_EQ(NameOf(*db, "VPH0000-0001"), "Bend 90\xB0, rectangular");
  EXPECT_EQ(Only(answers.events, 17).size(), 1u);
}

// Esc at a group question (the manager answers it 0 and asks to stop) makes no second group: the stop is asked for
// before a group is made, as before an item is copied.
TEST_F(Transfer, AStopAtAGroupQuestionMakesNoGroup) {
  Database source = ChangedSource();
  const std::size_t records = AllRecordIds(*db).size();
  Answers answers;
  answers.merge = 0;     // "make a second group", as a dismissed question answers
  answers.stopAfter = 0;  // and the stop asked for with it
  ASSERT_EQ(source->MergeItems(db.get(), 0, Ask, &answers), kItemDbStopped);
  EXPECT_EQ(AllRecordIds(*db).size(), records);
  EXPECT_TRUE(Only(answers.events, 22).empty());
  ASSERT_GE(answers.events.size(), 2u);
  EXPECT_EQ(answers.events[0].code, 19);
  EXPECT_EQ(answers.events[1].code, 21);
}

TEST_F(Transfer, AMergeIntoANewFileCopiesEverythingByMeaning) {
  Database target(Lib().newC((dir / "export.mdb").c_str(), db->GetTransferContext(0, 256)));
  ASSERT_NE(target, nullptr);
  Answers answers;
  ASSERT_EQ(db->MergeItems(target.get(), 0, Ask, &answers), kItemDbOk);
  EXPECT_EQ(AllRecordIds(*target).size(), 35u);
  char code[4];
  BSTR caption = nullptr;
  int icon = 0;
  ASSERT_EQ(target->GetDatabaseDefaults(code, &caption, &icon), kItemDbOk);
  EXPECT_EQ(std::string(code, 4), std::string("VPH\0", 4));
  EXPECT_EQ(Take(caption), "Air ducts");
  EXPECT_EQ(icon, 7000);

  for (const char* id : {"VPH0000-0005", "VPH0000-0008", "VTO0000-0003"}) {
    ASSERT_EQ(db->GoToItemById(id), kItemDbOk);
    ASSERT_EQ(target->GoToItemById(id), kItemDbOk);
    for (auto getter : {&ItemRecordset::GetName, &ItemRecordset::GetParameterTable, &ItemRecordset::GetProperties,
                        &ItemRecordset::GetComment}) {
      EXPECT_EQ(TextOf(*target, getter), TextOf(*db, getter)) << id;
    }
    for (int d = 0; d < 4; ++d) {
      SAFEARRAY* a = nullptr;
      SAFEARRAY* b = nullptr;
      ASSERT_EQ(db->GetDefinitionBytes(d, &a), kItemDbOk);
      ASSERT_EQ(target->GetDefinitionBytes(d, &b), kItemDbOk);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(a->rgsabound[0].cElements, b->rgsabound[0].cElements);
      EXPECT_EQ(std::memcmp(a->pvData, b->pvData, a->rgsabound[0].cElements), 0) << id << " " << d;
      SafeArrayDestroy(a);
      SafeArrayDestroy(b);
    }
  }
  // Range ids of the part list follow the ranges to their new ids.
  ASSERT_EQ(target->GoToItemById("VPH0000-0005"), kItemDbOk);
  EXPECT_EQ(TextOf(*target, &ItemRecordset::GetPartList),
            "A|Width|1|500||\r\nB|Height|2|300||\r\nL|Length|3|1000||\r\n");
  ASSERT_EQ(target->GoToRangeRecord(3), kItemDbOk);
  EXPECT_EQ(TextOf(*target, &ItemRecordset::GetRangeTitle), "Length");
  // Product records name the target's code entries.
  int item = 0;
  target->GetRecordId(&item);
  std::vector<std::string> codes;
  target->EnumerateProducts(
      [](const ItemCodeEntry* e, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(e->code);
        return 1;
      },
      &codes, 0);
  EXPECT_EQ(codes, std::vector<std::string>{"VZT-A"});
  EXPECT_EQ(db->MergeItems(db.get(), 0, Ask, &answers), kItemDbInvalidArgument);
}

TEST_F(Transfer, PropertiesFollowTheirNamesIntoATargetOfAnotherOrder) {
  Database target = Empty("other.mdb");
  for (const char* name : {"Standard", "Material"}) {
    ASSERT_EQ(target->AddNew(kItemTableCodeLists), kItemDbOk);
    ASSERT_EQ(target->SetCodeList("PROP"), kItemDbOk);
    ASSERT_EQ(target->SetCodeText(name), kItemDbOk);
    ASSERT_EQ(target->Update(kItemTableCodeLists), kItemDbOk);
  }
  Answers answers;
  ASSERT_EQ(db->MergeItems(target.get(), IdOf("VPH0000-0020"), Ask, &answers), kItemDbOk);
  ASSERT_EQ(target->GoToItemById("VPH0000-0020"), kItemDbOk);
  EXPECT_EQ(TextOf(*target, &ItemRecordset::GetProperties), "EN 1751\r\nGalvanised steel\r\nNorvel\r\n8.5\r\n");
  // A branch keeps its place: the groups above it are made.
  int parent = 0;
  target->GetParentId(&parent);
  ASSERT_EQ(target->GoToRecord(parent), kItemDbOk);
  EXPECT_EQ(TextOf(*target, &ItemRecordset::GetName), "Rectangular ducts");
  EXPECT_EQ(AllRecordIds(*target).size(), 3u);
}

struct Progress {
  std::vector<std::pair<int, LONG_PTR>> events;
  std::vector<std::string> texts;
  int continueFor = 1000;
};

int Report(int code, LONG_PTR first, LONG_PTR second, void* context) {
  auto* p = static_cast<Progress*>(context);
  p->events.emplace_back(code, code == 32 ? second : first);
  if (code >= 27 && code <= 30) p->texts.push_back(reinterpret_cast<const char*>(second));
  if (code == 21) return p->continueFor-- > 0 ? 1 : 0;
  return code >= 27 && code <= 31 ? 1 : 0;
}

TEST_F(Transfer, TheItemsOfAProductGoIntoANewFile) {
  Progress progress;
  std::string target = dir / "spiral.mdb";
  ASSERT_EQ(db->ExportProduct("VZT-B", target.c_str(), Report, &progress), kItemDbOk);
  Database exported = OpenB(target, 1);
  ASSERT_NE(exported, nullptr);
  std::vector<int> ids = AllRecordIds(*exported);
  ASSERT_EQ(ids.size(), 3u);  // "Duct types", "Spiral ducts", the spiral duct
  ASSERT_EQ(exported->GoToItemById("VPK0000-0001"), kItemDbOk);
  EXPECT_EQ(progress.events.back(), (std::pair<int, LONG_PTR>{31, 1}));
  EXPECT_EQ(progress.events[progress.events.size() - 2], (std::pair<int, LONG_PTR>{32, 100}));

  EXPECT_EQ(db->ExportProduct("NONE", (dir / "none.mdb").c_str(), Report, &progress), kItemDbNotFound);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.mdb"));

  // Stopped: a file already there stays as it was, and no part file is left.
  std::string kept = dir.Write("kept.mdb", "kept");
  progress.continueFor = 0;
  EXPECT_EQ(db->ExportProduct("VZT-A", kept.c_str(), Report, &progress), kItemDbStopped);
  EXPECT_EQ(dir.Read("kept.mdb"), "kept");
  EXPECT_FALSE(std::filesystem::exists(kept + ".part"));
}

// A product export killed in its middle (a child process killed at its second item) leaves the target as it was
// and its new file, with that file's journal, beside it; the next export onto the target, or the next open of the
// target for writing, removes them. A file of that name that an export is writing now (held from its start) makes
// the export answer that the target is in use, and one that no export left (neither empty nor an item database) is
// left alone: the export is refused.
TEST_F(Transfer, AKilledExportsFileGoesAtTheNextExportOrOpen) {
  const std::string target = dir / "product.mdb";
  const std::string part = target + ".part";
  const std::string journal = part + "-journal";
  const auto killedExport = [&] {
    const std::string kept = "the file there before";
    dir.Write("product.mdb", kept);
    const pid_t child = ::fork();
    if (child == 0) {
      Database source = OpenB(path, 1);
      const auto killAtSecond = [](int code, LONG_PTR, LONG_PTR, void* seen) {
        if (code == 32 && ++*static_cast<int*>(seen) == 2) ::raise(SIGKILL);
        return 1;
      };
      int seen = 0;
      if (source != nullptr) source->ExportProduct("VZT-A", target.c_str(), killAtSecond, &seen);
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(dir.Read("product.mdb"), kept);
    EXPECT_TRUE(std::filesystem::exists(part));
  };

  killedExport();
  ASSERT_EQ(db->ExportProduct("VZT-A", target.c_str(), nullptr, nullptr), kItemDbOk) << "the next export";
  EXPECT_FALSE(std::filesystem::exists(part));
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_NE(OpenB(target, 1), nullptr);

  killedExport();
  std::filesystem::copy_file(path, target, std::filesystem::copy_options::overwrite_existing);
  EXPECT_NE(OpenB(target, 1), nullptr);
  EXPECT_TRUE(std::filesystem::exists(part)) << "an open for reading changes nothing";
  EXPECT_NE(OpenB(target, 0), nullptr);
  EXPECT_FALSE(std::filesystem::exists(part)) << "the next open for writing";
  EXPECT_FALSE(std::filesystem::exists(journal));

  {
    Connection exporting(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    exporting.Exec("BEGIN EXCLUSIVE");
    EXPECT_EQ(db->ExportProduct("VZT-A", target.c_str(), nullptr, nullptr), kItemDbOtherBusy);
    EXPECT_TRUE(std::filesystem::exists(part));
    exporting.Exec("ROLLBACK");
  }
  dir.Write("product.mdb.part", "notes of the user's");
  // (a file in the way of the export: a conflict with what is there, not a failure of the disk)
  EXPECT_EQ(db->ExportProduct("VZT-A", target.c_str(), nullptr, nullptr), kItemDbConflict);
  EXPECT_EQ(dir.Read("product.mdb.part"), "notes of the user's");
}

// Stopped after two items: those two stay, the rest are not copied, and the count of the copied items still ends
// the run.
TEST_F(Transfer, AStoppedImportByMaskKeepsWhatItCopiedAndCountsIt) {
  Database target = Empty("stopped.mdb");
  Progress progress;
  progress.continueFor = 2;
  EXPECT_EQ(target->ImportByMask("VPS*", path.c_str(), Report, &progress), kItemDbStopped);
  EXPECT_EQ(AllRecordIds(*target).size(), 4u);  // two groups and two items
  EXPECT_EQ(progress.events.back(), (std::pair<int, LONG_PTR>{31, 2}));
}

TEST_F(Transfer, ImportByMaskCopiesTheMatchingItemsAndReportsTheRest) {
  Database target = Empty("import.mdb");
  Progress progress;
  ASSERT_EQ(target->ImportByMask("VPS*", path.c_str(), Report, &progress), kItemDbOk);
  EXPECT_EQ(AllRecordIds(*target).size(), 8u);                          // two groups and six items
  EXPECT_EQ(progress.texts, std::vector<std::string>{"VPS0000-0001"});  // 30: its groups were made
  EXPECT_EQ(progress.events.back(), (std::pair<int, LONG_PTR>{31, 6}));

  progress = Progress{};
  ASSERT_EQ(target->ImportByMask("vps*-003?", path.c_str(), Report, &progress), kItemDbOk);
  EXPECT_EQ(progress.texts, (std::vector<std::string>{"VPS0000-0034", "VPS0000-0035"}));  // 27: there already
  EXPECT_EQ(progress.events.back(), (std::pair<int, LONG_PTR>{31, 0}));

  progress = Progress{};
  ASSERT_EQ(target->ImportByMask("XYZ*", path.c_str(), Report, &progress), kItemDbOk);
  ASSERT_EQ(progress.events.front().first, 29);
  EXPECT_EQ(progress.texts, std::vector<std::string>{"XYZ*"});
  EXPECT_EQ(target->ImportByMask("*", (dir / "missing.mdb").c_str(), Report, &progress), kItemDbNotFound);
}

}  // namespace
}  // namespace qor::itemdb::test
