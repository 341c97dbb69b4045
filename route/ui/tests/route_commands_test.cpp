// The route commands as the host calls them: the module and the CAD host stand-in loaded, the user's answers
// scripted, the item database the host hands out counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_control.h"
#include "host_api/resbuf.h"
#include "itemdb/database_file.h"
#include "route/route_dialog.h"
#include "route/resbuf_chain.h"
#include "route/route_commands.h"
#include "route_controls_fixture.h"
#include "support/profile_folder.h"
#include "support/recording_recordset.h"
#include "support/temp_dir.h"
#include "win/module.h"
#include "win/ui_script.h"

namespace qor::route::test {
namespace {

using qor::host::Handle;
using Command = int (*)(int, char**);

// The answers of the host's point prompts, in order: a point (5100) or a bare result; cancelled when none is left.
struct PointAnswer {
  int result;
  double x, y;
};
std::vector<PointAnswer> gPoints;
int AnswerPoint(const double*, const char*, double* point) {
  if (gPoints.empty()) return kHostCancel;
  const PointAnswer answer = gPoints.front();
  gPoints.erase(gPoints.begin());
  point[0] = answer.x, point[1] = answer.y, point[2] = 0.0;
  return answer.result;
}

class RouteCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostModule_ = LoadLibraryA("VELMORLT.EXE");
    ASSERT_NE(hostModule_, nullptr) << qor::win::LastLoadError();
    module_ = LoadLibraryA("QOR_ROUTEV.crx");
    ASSERT_NE(module_, nullptr) << qor::win::LastLoadError();
    control_ = reinterpret_cast<QorHostControlFn>(GetProcAddress(hostModule_, "QorHostControl"))();
    record_ = reinterpret_cast<GetExport2DFn>(GetProcAddress(hostModule_, "GetExport2D"))();
    ASSERT_NE(record_, nullptr);
    control_->ResetDrawing(qor::host::Drawing());
    control_->SetItemDatabaseOpener([this](char letter) -> ItemRecordset* {
      opened_.push_back(letter);
      auto inner = qor::itemdb::OpenDatabaseFile(qor::test::BinDir() + "/QOR_" + letter + ".MDB", qor::itemdb::OpenMode::ReadOnly);
      if (inner == nullptr) return nullptr;
      return new qor::test::RecordingRecordset(
          inner.release(), [](ItemRecordset* database) { database->Release(); }, &calls_);
    });
    previous_ = qor::win::SetUiDriver(nullptr);
    FreshDriver();
  }
  void TearDown() override {
    qor::win::SetUiDriver(previous_);
    if (record_ != nullptr && savedGetPoint_ != nullptr) record_->GetPoint = savedGetPoint_;
    gPoints.clear();
    if (control_ != nullptr) {
      control_->SetItemDatabaseOpener(nullptr);
      control_->EndCommand();
      control_->ResetDrawing(qor::host::Drawing());
    }
    if (module_ != nullptr) FreeLibrary(module_);
    if (hostModule_ != nullptr) FreeLibrary(hostModule_);
  }

  // A new driver with no steps, the current one.
  void FreshDriver() {
    auto driver = std::make_unique<qor::win::ScriptedDriver>();
    qor::win::SetUiDriver(driver.get());
    driver_ = std::move(driver);
  }
  int Call(const char* name, std::vector<std::string> words = {}) {
    auto command = reinterpret_cast<Command>(GetProcAddress(module_, name));
    EXPECT_NE(command, nullptr) << name;
    if (command == nullptr) return -99;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return command(static_cast<int>(words.size()), argv.data());
  }
  void Script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(driver_->AppendScript(text, &error)) << error;
  }
  std::string Transcript() const { return driver_->TranscriptText(); }
  int Releases() const { return static_cast<int>(std::count(calls_.begin(), calls_.end(), "Release")); }

  static const double* At(double x, double y) {
    static double points[8][3];
    static int next = 0;
    double* p = points[next++ % 8];
    p[0] = x, p[1] = y, p[2] = 0.0;
    return p;
  }
  Handle Write(const ResbufChain& chain) {
    EXPECT_EQ(record_->EntMake(chain.get(), 0), kHostOk);
    return control_->drawing().entities().back().handle();
  }
  Handle Line(double x1, double y1, double x2, double y2) {
    return Write(ResbufChain(BuildResbufs(nullptr, 0, "LINE", 8, "0", 10, At(x1, y1), 11, At(x2, y2), -9)));
  }
  Handle Circle() {
    return Write(ResbufChain(BuildResbufs(nullptr, 0, "CIRCLE", 8, "0", 10, At(9000, 9000), 40, 100.0, -9)));
  }
  // An L route of two lines; the script's pick names them.
  std::string RouteLines() {
    const Handle first = Line(0, 0, 5000, 0);
    const Handle second = Line(5000, 0, 5000, 4000);
    return "pick handles " + qor::host::FormatHandle(first) + " " + qor::host::FormatHandle(second) + "\n";
  }

  // The host's point prompts answered from gPoints (for the rest of the test).
  void AnswerPointsFromList(std::vector<PointAnswer> answers) {
    gPoints = std::move(answers);
    if (savedGetPoint_ == nullptr) savedGetPoint_ = record_->GetPoint;
    record_->GetPoint = AnswerPoint;
  }
  qor::test::ScopedProfileFolder profile_;
  // The profile's settings folder, as the host makes it: the commands keep their dialogs' values there.
  const bool dataFolder_ = std::filesystem::create_directories(profile_.path() + "/DAT");
  decltype(Export2D::GetPoint) savedGetPoint_ = nullptr;
  HMODULE hostModule_ = nullptr;
  HMODULE module_ = nullptr;
  qor::host::HostControl* control_ = nullptr;
  Export2D* record_ = nullptr;
  std::unique_ptr<qor::win::ScriptedDriver> driver_;
  qor::win::UiDriver* previous_ = nullptr;
  std::vector<std::string> calls_;
  std::string opened_;
};

// A whole number above 0 designs the sizes only; a word that is no whole number ("yes", "1x", "1e300") refuses
// the command, as cadhost's table does before calling it.
TEST(RouteVFlag, AWholeNumberAboveZeroDesignsTheSizesOnlyAndAnyOtherWordIsRefused) {
  struct Case {
    std::vector<std::string> words;
    std::optional<bool> flag;
  } const cases[] = {{{}, false},       {{"0"}, false},          {{"-3"}, false},        {{"2"}, true},
                     {{"1", "0"}, true}, {{"abc"}, std::nullopt}, {{"1x"}, std::nullopt}, {{"1e300"}, std::nullopt},
                     {{""}, false}};
  for (const Case& c : cases) {
    std::vector<std::string> words = c.words;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    EXPECT_EQ(RouteVFlag(static_cast<int>(words.size()), argv.data()), c.flag) << (words.empty() ? "" : words[0]);
  }
}

TEST_F(RouteCommandsTest, TheFlagChoosesTheDialogsTitle) {
  struct Case {
    const char* command;
    std::vector<std::string> words;
    const char* title;
  } const cases[] = {{"RouteV", {}, "Air duct route"},
                     {"RouteV", {"0"}, "Air duct route"},
                     {"RouteV", {"2"}, "Air duct route: dimensions"},
                     {"RouteT", {}, "Heating pipe route"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + (c.words.empty() ? "" : c.words[0]));
    control_->ResetDrawing(qor::host::Drawing());
    FreshDriver();
    Script(RouteLines() + "dialog 1050\nclick IDCANCEL\n");
    EXPECT_EQ(Call(c.command, c.words), 2) << Transcript();
    EXPECT_NE(Transcript().find(std::string("dialog 1050 \"") + c.title + "\""), std::string::npos) << Transcript();
    EXPECT_EQ(control_->drawing().entities().size(), 2u) << "Cancel hands the axes back";
    EXPECT_FALSE(control_->ChangesPending());
  }
  EXPECT_EQ(opened_, "VVVT");
  EXPECT_EQ(Releases(), 4);
  // A flag that is no whole number refuses the command, naming the word, before anything is asked or opened.
  control_->ResetDrawing(qor::host::Drawing());
  FreshDriver();
  Script(RouteLines() + "messagebox OK\n");
  EXPECT_EQ(Call("RouteV", {"abc"}), -1) << Transcript();
  EXPECT_NE(Transcript().find("\"The command cannot run: RouteV: FLAG is a whole number, not abc.\""),
            std::string::npos)
      << Transcript();
  EXPECT_EQ(Transcript().find("dialog 1050"), std::string::npos) << Transcript();
  EXPECT_EQ(opened_, "VVVT");
}

TEST_F(RouteCommandsTest, ARefusedSelectionIsToldAndReleasesTheDatabaseOnce) {
  for (const char* command : {"RouteV", "RouteT", "EditRouteV", "EditRouteT"}) {
    SCOPED_TRACE(command);
    FreshDriver();
    calls_.clear();
    Script("pick cancel\n");
    EXPECT_EQ(Call(command), -1);
    ASSERT_EQ(driver_->MessageBoxes().size(), 1u) << Transcript();
    EXPECT_EQ(driver_->MessageBoxes()[0].caption, "VELMOR/QOR 2D");
    EXPECT_EQ(driver_->MessageBoxes()[0].text, "Nothing usable was selected.");
    EXPECT_EQ(Releases(), 1);
  }
}

TEST_F(RouteCommandsTest, NothingReadClosesTheBracketWithoutChangesAndNeverRunsTheDialog) {
  const Handle circle = Circle();
  Script("pick handles " + qor::host::FormatHandle(circle) + "\n");
  EXPECT_EQ(Call("RouteV"), -1);
  EXPECT_EQ(Transcript().find("dialog 1050"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find("The selection holds no route lines."), std::string::npos) << Transcript();
  ASSERT_EQ(control_->drawing().entities().size(), 1u);
  EXPECT_EQ(control_->drawing().entities()[0].handle(), circle) << "the drawing as it was";
  EXPECT_FALSE(control_->ChangesPending());
  EXPECT_EQ(Releases(), 1);
}

TEST_F(RouteCommandsTest, EditingLinesFallsBackToTheRouteEditor) {
  Script(RouteLines());
  EXPECT_EQ(Call("EditRouteV"), 1) << Transcript();
  EXPECT_EQ(opened_, "VV") << "the editor opens a database of its own";
  EXPECT_EQ(Releases(), 2);
  EXPECT_EQ(control_->drawing().entities().size(), 2u) << "the lines stay";
  EXPECT_FALSE(control_->ChangesPending());
}

TEST_F(RouteCommandsTest, AnOutlineOfTwoPointsIsToldAndTheDialogShownAgain) {
  Script(RouteLines() + "dialog 1050\nclick 1158\npoint 0 0\npoint 5000 0\npoint cancel\n" +
         "dialog 1050\nclick IDCANCEL\n");
  EXPECT_EQ(Call("RouteV"), 2) << Transcript();
  ASSERT_EQ(driver_->MessageBoxes().size(), 1u) << Transcript();
  EXPECT_EQ(driver_->MessageBoxes()[0].caption, "VELMOR/QOR 2D");
  EXPECT_EQ(driver_->MessageBoxes()[0].text, "The room outline needs at least three points.");
  const std::string text = Transcript();
  const std::size_t first = text.find("dialog 1050");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(text.find("dialog 1050", first + 1), std::string::npos) << "shown again: " << text;
  EXPECT_EQ(Releases(), 1);
}

// The source prompt answered with no pick hands nothing over: the selection the route was read from is not read
// again, so what the reading wrote back (a circle, a text) stays in the drawing, for the design and the edit.
TEST_F(RouteCommandsTest, WhatTheReadingHandsBackStaysWhenNoSourcesArePicked) {
  for (const char* command : {"RouteV", "EditRouteV"}) {
    SCOPED_TRACE(command);
    control_->ResetDrawing(qor::host::Drawing());
    FreshDriver();
    const std::string lines = RouteLines();
    const Handle circle = Circle();
    const Handle text = Write(ResbufChain(BuildResbufs(nullptr, 0, "TEXT", 8, "0", 10, At(0, 500), 40, 100.0, 1,
                                                       "label", -9)));
    Script(lines.substr(0, lines.size() - 1) + " " + qor::host::FormatHandle(circle) + " " +
           qor::host::FormatHandle(text) + "\npick none\ndialog 1050\nclick IDCANCEL\n");
    Call(command);
    EXPECT_NE(control_->drawing().FindEntity(circle), nullptr) << Transcript();
    EXPECT_NE(control_->drawing().FindEntity(text), nullptr) << Transcript();
    EXPECT_EQ(control_->drawing().entities().size(), 4u) << Transcript();
    EXPECT_FALSE(control_->ChangesPending());
  }
}

// The room's outline picked from the air page through the command: four corners of a 5 m x 5 m room at 1000 units
// per metre are 25 m2, stored as the last room area and, as the dialog opens again, applied to the selected section,
// whose flow (with the room's height and air changes chosen: 25 x 3.0 x 2 = 150 m3/h) enables OK: the written axis
// holds the area. The room method is chosen by a change of the method box, which opens on it with no method given.
TEST_F(RouteCommandsTest, APickedRoomAreaIsStoredAndAppliedToTheSelectedSections) {
  const std::string settings = profile_.path() + "/DAT/QOR.INI";
  std::filesystem::create_directories(profile_.path() + "/DAT");
  ASSERT_TRUE(WritePrivateProfileStringA("ROUTEV", "HIST_ROOMH1", "3.0", settings.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("ROUTEV", "HIST_NEXCH1", "2", settings.c_str()));
  AnswerPointsFromList({{kHostOk, 0, 0}, {kHostOk, 5000, 0}, {kHostOk, 5000, 5000}, {kHostOk, 0, 5000},
                        {kHostError, 0, 0}});
  Script(RouteLines() + "pick none\ndialog 1050\nselect 1129 #1\nselect 1129 #0\nclick 1158\n" +
         "dialog 1050\nselect 1098 #0\nselect 1099 #0\nclick 1037\nselect 1113 #1\nclick IDOK\n");
  const int result = Call("RouteV");
  EXPECT_TRUE(gPoints.empty()) << "every corner asked for";
  const std::string text = Transcript();
  const std::size_t first = text.find("dialog 1050");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find("dialog 1050", first + 1), std::string::npos) << "shown again: " << text;
  EXPECT_TRUE(driver_->MessageBoxes().empty()) << text;
  char stored[64] = {};
  GetPrivateProfileStringA("ROUTEV", "LAST_ROOMA", "", stored, sizeof stored, settings.c_str());
  EXPECT_STREQ(stored, "25.0");
  EXPECT_EQ(result, 1) << text;
  std::string data;
  for (const qor::host::Entity& entity : control_->drawing().entities()) {
    for (const resbuf_16* node = entity.chain(); entity.type() == "LINE" && node != nullptr; node = node->next) {
      if (node->code == 1000 && node->value.text != nullptr) data += std::string(node->value.text) + " ";
    }
  }
  EXPECT_NE(data.find("_QSEGMENT 150 _QBY 0 _ROOMA 25.0 _ROOMH 3.0 _NEXCH 2 "), std::string::npos) << data;
  EXPECT_EQ(Releases(), 1);
}

// A dialog that ends for a pick with no pick asked for (pick mode 0) is simply shown again.
class PickWithoutModeDialog : public CQorRouteV {
 public:
  PickWithoutModeDialog() : CQorRouteV(nullptr, nullptr, 1000, 1.0, "0") {}
  INT_PTR DoModal() override {
    ++runs;
    PickMode = 0;
    return runs == 1 ? 4 : IDCANCEL;
  }
  int runs = 0;
};

TEST_F(RouteControlsTest, AResultOfFourWithNoPickModeRunsTheDialogAgain) {
  PickWithoutModeDialog dialog;
  EXPECT_EQ(RunRouteDialogLoop(dialog), IDCANCEL);
  EXPECT_EQ(dialog.runs, 2);
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

TEST_F(RouteControlsTest, TheWaitWindowShowsOnceAndGoes) {
  EXPECT_EQ(ShowWaitWindow(1), 1);
  HWND window = FindWindowA(nullptr, "VELMOR/QOR 2D");
  ASSERT_NE(window, nullptr);
  char text[64] = {};
  GetDlgItemTextA(window, CWaitDlg::kText, text, sizeof text);
  EXPECT_STREQ(text, "Please wait...");
  EXPECT_EQ(ShowWaitWindow(1), 1) << "one window";
  EXPECT_EQ(ShowWaitWindow(0), 5100);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(ShowWaitWindow(0), 5100);
}

}  // namespace
}  // namespace qor::route::test
