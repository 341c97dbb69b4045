// The table command's sequence: the evaluation library loaded first and kept while the outside table module is
// loaded, called and freed; the messages for a missing module or export; nothing left loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry_test_support.h"
#include "loader_messages.h"
#include "module_call.h"
#include "support/temp_dir.h"
#include "table_commands.h"
#include "win/module.h"

namespace {

using qor::entry::kTableCommands;
using qor::entry::TableCommand;
using qor::entry::test::ReadLines;
using qor::entry::test::RegisteredHost;
using qor::entry::test::ScopedEnvironment;
using Lines = std::vector<std::string>;

// Keeps the messages the loader would show.
class RecordingSink final : public qor::entry::MessageSink {
 public:
  explicit RecordingSink(Lines& messages) : messages_(messages) {}
  void Show(const std::string& text) const override { messages_.push_back(text); }

 private:
  Lines& messages_;
};

// The host is registered with its file in a fresh folder; the modules a test wants present are linked into that
// folder from the build's bin folder. The table modules' call log is a file of the folder.
class TableCommandSequence : public ::testing::Test {
 protected:
  // Makes `fileName` in the host's folder the built file `builtFile` of the bin folder.
  void Provide(const std::string& fileName, const std::string& builtFile) {
    std::filesystem::create_symlink(qor::test::BinDir() + "/" + builtFile, hostFolder_ / fileName);
  }
  void ProvideAll() {
    Provide("QvItemsEvaluate.so", "QvItemsEvaluate.so");
    Provide("qor_ItemsEvaluate.so", "qor_ItemsEvaluate.so");
    Provide("QvTableItems.so", "QvTableItems.so");
  }

  Lines Log() const { return ReadLines(logPath_); }

  static bool Loaded(const char* name) { return GetModuleHandleA(name) != nullptr; }
  static bool NothingLoaded() {
    return !Loaded("QvItemsEvaluate.dll") && !Loaded("qor_ItemsEvaluate.crx") && !Loaded("QvTableItems.crx");
  }

  const qor::entry::MessageSink& Sink() const { return sink_; }

  qor::test::TempDir hostFolder_;
  std::string logPath_ = hostFolder_ / "calls.log";
  ScopedEnvironment log_{"QOR_OUTSIDE_CALL_LOG", logPath_.c_str()};
  RegisteredHost host_{"VELMORLT.EXE", hostFolder_.path(), std::nullopt};
  Lines messages_;
  RecordingSink sink_{messages_};
};

// What the table module records for one command of its own, with the evaluation library loaded throughout.
Lines OneCommand(const std::string& module, const std::string& command) {
  return {module + ": attach; QvItemsEvaluate.dll loaded",
          module + ": " + command + "(0, 0); QvItemsEvaluate.dll loaded",
          module + ": detach; QvItemsEvaluate.dll loaded"};
}

TEST_F(TableCommandSequence, EvaluationLibraryStaysLoadedWhileTheTableModuleIsLoadedCalledAndFreed) {
  ProvideAll();
  const TableCommand room{"TABS_ROOM_EX", "QvTableItems.crx"};
  EXPECT_EQ(qor::entry::RunTableCommand(room, Sink()), 0);
  EXPECT_EQ(Log(), OneCommand("QvTableItems.crx", "TABS_ROOM_EX"));
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(NothingLoaded());
}

TEST_F(TableCommandSequence, SameCommandTwiceLoadsAndFreesBothModulesTwice) {
  ProvideAll();
  const TableCommand services{"TABS_QOR_V", "qor_ItemsEvaluate.crx"};
  qor::entry::RunTableCommand(services, Sink());
  EXPECT_TRUE(NothingLoaded()) << "nothing stays loaded between the calls";
  qor::entry::RunTableCommand(services, Sink());
  Lines once = OneCommand("qor_ItemsEvaluate.crx", "TABS_QOR_V");
  Lines twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(Log(), twice);
  EXPECT_TRUE(NothingLoaded());
}

TEST_F(TableCommandSequence, ExportResultReachesTheCallerOfCallModuleExportButNotTheCommandsCaller) {
  ProvideAll();
  EXPECT_EQ(qor::entry::CallModuleExport(0, 0, "QvTableItems.crx", "TABS_FACING_EX", Sink()), 1);
  EXPECT_EQ(qor::entry::CallModuleExport(3, 4, "QvTableItems.crx", "TABS_FACING_EX", Sink()), 1);
  EXPECT_EQ(Log()[4], "QvTableItems.crx: TABS_FACING_EX(3, 4); QvItemsEvaluate.dll not loaded")
      << "the arguments are passed as given";
  EXPECT_EQ(qor::entry::RunTableCommand({"TABS_FACING_EX", "QvTableItems.crx"}, Sink()), 0);
}

TEST_F(TableCommandSequence, MissingEvaluationLibraryGivesOneMessageAndLeavesTheTableModuleAlone) {
  Provide("qor_ItemsEvaluate.so", "qor_ItemsEvaluate.so");
  Provide("QvTableItems.so", "QvTableItems.so");
  EXPECT_EQ(qor::entry::RunTableCommand({"TABS_QOR_Z", "qor_ItemsEvaluate.crx"}, Sink()), 0);
  EXPECT_EQ(messages_, Lines{"Cant load module: QvItemsEvaluate.dll"});
  EXPECT_TRUE(Log().empty()) << "the table module is not loaded";
  EXPECT_TRUE(NothingLoaded());
}

TEST_F(TableCommandSequence, MissingTableModuleGivesOneMessageNamingIt) {
  Provide("QvItemsEvaluate.so", "QvItemsEvaluate.so");
  EXPECT_EQ(qor::entry::RunTableCommand({"TABS_BUBBLE_EX", "QvTableItems.crx"}, Sink()), 0);
  EXPECT_EQ(messages_, Lines{"Cant load module: QvTableItems.crx"});
  EXPECT_TRUE(NothingLoaded()) << "the evaluation library is freed";
}

TEST_F(TableCommandSequence, TableModuleWithoutTheExportGivesOneMessageNamingModuleAndExport) {
  Provide("QvItemsEvaluate.so", "QvItemsEvaluate.so");
  // A module under the name "QvTableItems.crx" that has the building-services commands only.
  Provide("QvTableItems.so", "qor_ItemsEvaluate.so");
  EXPECT_EQ(qor::entry::RunTableCommand({"TABS_ROOM_EX", "QvTableItems.crx"}, Sink()), 0);
  EXPECT_EQ(messages_, Lines{"Error GetProcAddress\nmodule: QvTableItems.crx; func: TABS_ROOM_EX"});
  EXPECT_EQ(Log(), (Lines{"qor_ItemsEvaluate.crx: attach; QvItemsEvaluate.dll loaded",
                          "qor_ItemsEvaluate.crx: detach; QvItemsEvaluate.dll loaded"}))
      << "loaded, not called, freed while the evaluation library is still loaded";
  EXPECT_TRUE(NothingLoaded());
}

TEST_F(TableCommandSequence, ModulesAreLookedForInTheHostsFolderOnly) {
  // The bin folder beside the test program has every module; the host's folder has none. A plain name is not
  // tried once the host's folder failed.
  EXPECT_EQ(qor::entry::LoadModuleOrReport("QvItemsEvaluate.dll", Sink()), nullptr);
  EXPECT_EQ(messages_, Lines{"Cant load module: QvItemsEvaluate.dll"});

  Provide("QvItemsEvaluate.so", "QvItemsEvaluate.so");
  HMODULE module = qor::entry::LoadModuleOrReport("QvItemsEvaluate.dll", Sink());
  ASSERT_NE(module, nullptr);
  char path[1024];
  GetModuleFileNameA(module, path, sizeof path);
  EXPECT_EQ(std::string(path), hostFolder_ / "QvItemsEvaluate.dll") << "loaded from the host's folder";
  FreeLibrary(module);
  EXPECT_EQ(messages_.size(), 1u);
}

TEST(TableCommandWithoutHost, PlainNamesGoToTheSystemsLoader) {
  // No host module: the modules are found by the usual search, beside the program in the bin folder.
  qor::test::TempDir folder;
  std::string logPath = folder / "calls.log";
  ScopedEnvironment log("QOR_OUTSIDE_CALL_LOG", logPath.c_str());
  Lines messages;
  RecordingSink sink(messages);
  EXPECT_EQ(qor::entry::RunTableCommand({"TABS_QOR_T", "qor_ItemsEvaluate.crx"}, sink), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ReadLines(logPath), OneCommand("qor_ItemsEvaluate.crx", "TABS_QOR_T"));
}

TEST(LoaderMessages, TextsAsTheUserSeesThem) {
  EXPECT_EQ(qor::entry::CantLoadModuleText("QvItemsEvaluate.dll"), "Cant load module: QvItemsEvaluate.dll");
  EXPECT_EQ(qor::entry::MissingExportText("QvTableItems.crx", "TABS_LINTEL_EX"),
            "Error GetProcAddress\nmodule: QvTableItems.crx; func: TABS_LINTEL_EX");
  // Names are pasted whole, however long (no fixed-size formatting buffer).
  std::string longName(5000, 'x');
  EXPECT_EQ(qor::entry::CantLoadModuleText(longName).size(), std::string("Cant load module: ").size() + 5000);
}

TEST(TableCommandTable, EveryCommandHasOneRowAndItsModule) {
  ASSERT_EQ(kTableCommands.size(), 21u);
  int services = 0;
  for (const TableCommand& row : kTableCommands) {
    EXPECT_EQ(qor::entry::FindTableCommand(row.name), &row) << row.name;
    bool isServices = std::string(row.name).rfind("TABS_QOR_", 0) == 0;
    EXPECT_STREQ(row.targetModule, isServices ? "qor_ItemsEvaluate.crx" : "QvTableItems.crx") << row.name;
    services += isServices;
  }
  EXPECT_EQ(services, 4);
  EXPECT_EQ(qor::entry::FindTableCommand("tabs_room_ex"), nullptr) << "names are exact";
}

}  // namespace
