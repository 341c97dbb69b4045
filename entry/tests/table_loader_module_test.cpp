// The deliverable QvItemsEvaluateLoader as the host uses it: loaded by name, each exported command called with no
// arguments, answering 0, reaching its table module with the evaluation library loaded; its messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry_test_support.h"
#include "support/temp_dir.h"
#include "win/dialog.h"
#include "win/message_box.h"
#include "win/module.h"
#include "win/ui_script.h"

namespace {

using qor::entry::test::ReadLines;
using qor::entry::test::RegisteredHost;
using qor::entry::test::ScopedEnvironment;
using Lines = std::vector<std::string>;
using HostCommand = int (*)();

// The message boxes the UI driver was shown, as its transcript has them.
Lines MessageBoxLines(const qor::win::ScriptedDriver& driver) {
  Lines boxes;
  for (const std::string& line : driver.Transcript()) {
    // rfind from position 0 can match only at the start of the line, so "messagebox " inside
    // another entry's text does not count.
    if (line.rfind("messagebox ", 0) == 0) boxes.push_back(line);
  }
  return boxes;
}

// Loads the built loader for each test while a VELMORLT.EXE host is registered in a temporary
// folder. The modules a test wants present are linked into that folder with Provide; without that
// call the loader's commands do not find them there.
class TableLoaderModule : public ::testing::Test {
 protected:
  void SetUp() override {
    loader_ = LoadLibraryA("QvItemsEvaluateLoader.crx");
    ASSERT_NE(loader_, nullptr) << qor::win::LastLoadError();
  }
  void TearDown() override {
    // TearDown also runs after the assertion in SetUp has failed, and then there is no loader to
    // free.
    if (loader_ != nullptr) FreeLibrary(loader_);
  }

  // Puts a built module into the host's folder under the given name, with its resource library as it ships.
  void Provide(const std::string& fileName, const std::string& builtFile) {
    // create_symlink throws when the name is already taken, so a file name can be provided once
    // until the folder is cleared.
    std::filesystem::create_symlink(qor::test::BinDir() + "/" + builtFile, hostFolder_ / fileName);
    const std::filesystem::path resources =
        std::filesystem::path(qor::test::BinDir()) / std::filesystem::path(builtFile).replace_extension(".vmr");
    // The resource library is renamed along with the module: providing qor_ItemsEvaluate.so as
    // QvTableItems.so links qor_ItemsEvaluate.vmr as QvTableItems.vmr.
    const std::filesystem::path shipped = hostFolder_ / std::filesystem::path(fileName).replace_extension(".vmr");
    if (std::filesystem::exists(resources) && !std::filesystem::exists(shipped)) {
      std::filesystem::create_symlink(resources, shipped);
    }
    // The pictures the resource library names lie in a folder beside it.
    const std::string images = std::filesystem::path(builtFile).stem().string() + "-images";
    // Unlike the resource library, the picture folder keeps the built file's stem, whatever name
    // the module is given.
    const std::filesystem::path builtImages = std::filesystem::path(qor::test::BinDir()) / images;
    if (std::filesystem::exists(builtImages) && !std::filesystem::exists(hostFolder_ / images)) {
      std::filesystem::create_directory_symlink(builtImages, hostFolder_ / images);
    }
  }
  HostCommand Command(const char* name) const { return reinterpret_cast<HostCommand>(GetProcAddress(loader_, name)); }
  Lines Log() const { return ReadLines(logPath_); }
  // Asks by the names the loader uses, .dll and .crx, although the files provided end in .so.
  static bool NothingLoaded() {
    return GetModuleHandleA("QvItemsEvaluate.dll") == nullptr && GetModuleHandleA("qor_ItemsEvaluate.crx") == nullptr &&
           GetModuleHandleA("QvTableItems.crx") == nullptr;
  }

  // The order of these members matters. The log path needs the folder, the environment variable
  // needs the path, and the host needs the folder. All of them exist before SetUp loads the loader
  // and are destroyed, in reverse, after TearDown has freed it.
  qor::test::TempDir hostFolder_;
  std::string logPath_ = hostFolder_ / "calls.log";
  ScopedEnvironment log_{"QOR_OUTSIDE_CALL_LOG", logPath_.c_str()};
  RegisteredHost host_{"VELMORLT.EXE", hostFolder_.path(), std::nullopt};
  HMODULE loader_ = nullptr;
};

// Every command the host may call, with the module that must receive it.
struct CommandRow {
  const char* command;
  // Compared with the name that opens the module's log lines, so it must be spelled exactly as
  // there.
  const char* module;
};
// The order of the rows is part of the test: ItsExportTableListsTheCommandsInOrder compares them
// one by one with the loader's export table. A new command has to be inserted at the place it has
// there.
const CommandRow kCommands[] = {
    {"TABS_QOR_Z", "qor_ItemsEvaluate.crx"},
    {"TABS_QOR_E", "qor_ItemsEvaluate.crx"},
    {"TABS_QOR_V", "qor_ItemsEvaluate.crx"},
    {"TABS_QOR_T", "qor_ItemsEvaluate.crx"},
    {"TABS_ROOM_EX", "QvTableItems.crx"},
    {"TABS_BLOCKS_EX", "QvTableItems.crx"},
    {"TABS_MARKER_POINTS_EX", "QvTableItems.crx"},
    {"TABS_CEILING_BEAM", "QvTableItems.crx"},
    {"TABS_CEILING_FILLING", "QvTableItems.crx"},
    {"TABS_CEILING_PANEL", "QvTableItems.crx"},
    {"TABS_CEILING_EX", "QvTableItems.crx"},
    {"TABS_FLOOR_STRUCT_EX", "QvTableItems.crx"},
    {"TABS_BUBBLE_EX", "QvTableItems.crx"},
    {"TABS_LINTEL_EX", "QvTableItems.crx"},
    {"TABS_FACING_EX", "QvTableItems.crx"},
    {"TABS_2DCONCRETE_EX", "QvTableItems.crx"},
    {"Qv2dConcreteWallAdd", "QvTableItems.crx"},
    {"Qv2dConcreteWallEdit", "QvTableItems.crx"},
    {"Qv2dConcreteColumnAdd", "QvTableItems.crx"},
    {"Qv2dConcreteColumnEdit", "QvTableItems.crx"},
    {"Qv2dConcreteWallColumnView", "QvTableItems.crx"},
};

TEST_F(TableLoaderModule, EveryCommandReachesItsTableModuleWhileTheEvaluationLibraryIsLoaded) {
  Provide("QvItemsEvaluate.so", "QvItemsEvaluate.so");
  Provide("qor_ItemsEvaluate.so", "qor_ItemsEvaluate.so");
  Provide("QvTableItems.so", "QvTableItems.so");
  qor::win::ScriptedDriver driver;
  qor::win::ScopedUiDriver scoped(driver);
  for (const CommandRow& row : kCommands) {
    SCOPED_TRACE(row.command);
    // Starts the log afresh so that it holds the lines of this command alone; in the first round
    // there may be no file, which remove accepts.
    std::filesystem::remove(logPath_);
    HostCommand command = Command(row.command);
    ASSERT_NE(command, nullptr) << "exported under its plain name";
    EXPECT_EQ(command(), 0) << "although the table module answered 1";
    std::string module = row.module;
    // The three lines prove the order of loading. The evaluation library is there before the table
    // module attaches and still there when it detaches, so it is loaded first and freed last.
    // Comparing the whole list also catches a second call or a second load.
    EXPECT_EQ(Log(), (Lines{module + ": attach; QvItemsEvaluate.dll loaded",
                            module + ": " + row.command + "(0, 0); QvItemsEvaluate.dll loaded",
                            module + ": detach; QvItemsEvaluate.dll loaded"}));
    EXPECT_TRUE(NothingLoaded());
  }
  // Checked once after the loop, as the driver gathers the transcript of all the commands.
  EXPECT_TRUE(driver.Transcript().empty()) << driver.TranscriptText();
}

TEST(TableLoaderBesideHostStandIn, CommandFindsItsModulesBesideTheHostProgram) {
  // As installed: the host program's module and every library in one folder (the build's bin folder).
  qor::test::TempDir folder;
  std::string logPath = folder / "calls.log";
  ScopedEnvironment log("QOR_OUTSIDE_CALL_LOG", logPath.c_str());
  // Here the host is a real library loaded from the build, not a RegisteredHost, so its folder is
  // the bin folder and the temporary folder serves only for the log.
  HMODULE host = LoadLibraryA("VELMORLT.EXE");
  ASSERT_NE(host, nullptr) << qor::win::LastLoadError();
  HMODULE loader = LoadLibraryA("QvItemsEvaluateLoader.crx");
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(reinterpret_cast<HostCommand>(GetProcAddress(loader, "TABS_LINTEL_EX"))(), 0);
  EXPECT_EQ(ReadLines(logPath), (Lines{"QvTableItems.crx: attach; QvItemsEvaluate.dll loaded",
                                       "QvTableItems.crx: TABS_LINTEL_EX(0, 0); QvItemsEvaluate.dll loaded",
                                       "QvTableItems.crx: detach; QvItemsEvaluate.dll loaded"}));
  FreeLibrary(loader);
  FreeLibrary(host);
}

TEST_F(TableLoaderModule, ExportsOnlyTheCommands) {
  // The unit tests call several of these functions directly, but a host must not be able to reach
  // them by name.
  for (const char* hidden : {"RunTableCommand", "RunExportedCommand", "LoadModuleOrReport", "CallModuleExport",
                             "theApp", "ShowLoaderMessage", "AfxGetStaticModuleState"}) {
    EXPECT_EQ(GetProcAddress(loader_, hidden), nullptr) << hidden;
  }
}

// The module's export table, which a host reads to learn its commands, holds every command in the table's order
// and nothing else.
TEST_F(TableLoaderModule, ItsExportTableListsTheCommandsInOrder) {
  Lines commands;
  for (const CommandRow& row : kCommands) commands.push_back(row.command);
  EXPECT_EQ(qor::win::ModuleExportNames(loader_), commands);
}

// The cases fail one step later each time: at the evaluation library, at the table module, then at
// the export. In all three the command still answers 0, shows a single box and frees what it had
// loaded.
TEST_F(TableLoaderModule, MissingModulesAndExportsAreShownOnceEach) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> provided;  // file in the host's folder, built file
    const char* command;
    const char* message;
    // The line break in the third message stays a real line break within the quotes; the
    // transcript does not escape it.
    std::string transcribed;  // the text as the transcript quotes it
  } cases[] = {
      {"no evaluation library",
       {{"QvTableItems.so", "QvTableItems.so"}},
       "TABS_ROOM_EX",
       "Cant load module: QvItemsEvaluate.dll",
       "\"Cant load module: QvItemsEvaluate.dll\""},
      {"no table module",
       {{"QvItemsEvaluate.so", "QvItemsEvaluate.so"}},
       "TABS_QOR_E",
       "Cant load module: qor_ItemsEvaluate.crx",
       "\"Cant load module: qor_ItemsEvaluate.crx\""},
      {"table module without the export",
       {{"QvItemsEvaluate.so", "QvItemsEvaluate.so"}, {"QvTableItems.so", "qor_ItemsEvaluate.so"}},
       "TABS_CEILING_EX",
       "Error GetProcAddress\nmodule: QvTableItems.crx; func: TABS_CEILING_EX",
       "\"Error GetProcAddress\nmodule: QvTableItems.crx; func: TABS_CEILING_EX\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the links and the log of the case before. Provide makes links only, so remove
    // deletes the link and not the built file or picture folder behind it.
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder_.path())) std::filesystem::remove(entry);
    for (const auto& [file, built] : c.provided) Provide(file, built);
    // A new driver for each case keeps the box count below to this case's boxes.
    qor::win::ScriptedDriver driver;
    qor::win::ScopedUiDriver scoped(driver);
    EXPECT_EQ(Command(c.command)(), 0);
    // One error box with no owner and only OK, closed with OK.
    ASSERT_EQ(driver.MessageBoxes().size(), 1u) << driver.TranscriptText();
    const qor::win::MessageBoxRecord& box = driver.MessageBoxes()[0];
    EXPECT_EQ(box.caption, "VELMOR QvItemsEvaluateLoader");
    EXPECT_EQ(box.text, c.message);
    // MB_OK is 0, so this demands the error icon's bit and no other: a further button or flag
    // would fail.
    EXPECT_EQ(box.type, MB_ICONERROR | MB_OK);
    EXPECT_EQ(box.answer, IDOK);
    EXPECT_EQ(MessageBoxLines(driver), Lines{"messagebox \"VELMOR QvItemsEvaluateLoader\" " + c.transcribed +
                                             " [OK] error default=OK -> OK (default)"});
    EXPECT_TRUE(NothingLoaded());
  }
}

}  // namespace
