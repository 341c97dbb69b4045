// The settings window as the host program runs it on the sample profile, and the settings it stores as the next
// commands use them: a number no command can use is refused, whether typed into the window or left in an older
// "QOR.INI", and no command writes an entity that is not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "host/dxf.h"
#include "refused_numbers.h"
#include "support/ezdxf.h"
#include "support/new_profile.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "win/profile.h"

namespace {

class SettingsCadHostTest : public ::testing::Test {
 protected:
  SettingsCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  // cadhost on a sample drawing with the script's text, the drawing saved to out.dxf.
  qor::test::ProgramRun Run(const std::string& drawing, const std::string& script,
                            const std::vector<std::string>& commands) {
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script", temp_.Write("script.txt", script),
                                     "-o", Out(), qor::test::SourceDir() + "/samples/drawings/" + drawing,
                                     "QOR_INFO.crx"};
    args.insert(args.end(), commands.begin(), commands.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  std::string Out() const { return temp_ / "out.dxf"; }
  std::string Value(const char* file, const char* section, const char* key) const {
    char value[512] = {};
    const std::string path = (temp_ / "profile/DAT/") + file;
    GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, path.c_str());
    return value;
  }
  // The saved drawing's entities of the type from the handle on (those the commands wrote).
  static std::vector<const qor::host::Entity*> Written(const qor::host::Drawing& drawing, std::string_view type,
                                                       qor::host::Handle first) {
    std::vector<const qor::host::Entity*> found;
    for (const qor::host::Entity& entity : drawing.entities()) {
      if (entity.type() == type && entity.handle() >= first) found.push_back(&entity);
    }
    return found;
  }
  static const resbuf_16* Group(const qor::host::Entity& entity, int code) {
    for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) {
      if (node->code == code) return node;
    }
    return nullptr;
  }
  static double Length(const qor::host::Entity& line) {
    const resbuf_16* start = Group(line, 10);
    const resbuf_16* end = Group(line, 11);
    return std::hypot(end->value.point[0] - start->value.point[0], end->value.point[1] - start->value.point[1]);
  }
  // What a rake is drawn with: QOR_DESC E 1000 50 across the line sample's two cable lines along the guide line
  // (1000, 4500) -> (1000, 7000), at 1:50 in millimetres (a paper millimetre is 0.001 x 1000 x 50 = 50 units).
  struct Rake {
    double leader = 0.0;      // the leader's length
    double tick = 0.0;        // the first tick's length
    double textHeight = 0.0;  // the text's height
    double textFromEnd = 0.0;  // how far the text stands from the leader's end
  };
  // `answers` answer the messages the command shows; its report is kept in told_.
  Rake DrawRake(const std::string& answers = "") {
    Rake rake;
    const qor::test::ProgramRun run =
        Run("line-sample.dxf", "drawn line 1000 4500 1000 7000\nselected handles 102 37 38\n" + answers,
            {"QOR_DESC", "E", "1000", "50", "VZT_POPIS"});
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    told_ = run.out;
    const qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
    EXPECT_TRUE(read) << read.error.ToString();
    if (!read) return rake;
    const std::vector<const qor::host::Entity*> lines = Written(*read.drawing, "LINE", 0x102);
    const std::vector<const qor::host::Entity*> texts = Written(*read.drawing, "TEXT", 0x102);
    EXPECT_EQ(lines.size(), 3u) << "the leader and a tick for each cable line";
    EXPECT_EQ(texts.size(), 1u);
    if (lines.size() != 3 || texts.size() != 1) return rake;
    EXPECT_DOUBLE_EQ(Length(*lines[1]), Length(*lines[2])) << "the ticks";
    const resbuf_16* end = Group(*lines[0], 11);
    const resbuf_16* at = Group(*texts[0], 10);
    rake = {Length(*lines[0]), Length(*lines[1]), Group(*texts[0], 40)->value.real,
            std::hypot(at->value.point[0] - end->value.point[0], at->value.point[1] - end->value.point[1])};
    qor::test::ExpectCleanAudit(Out());
    return rake;
  }
  // The heights of the two texts of QOR_ZLEVEL1 1000 50 along a guide line beside the info sample's duct 3A.
  std::vector<double> HeightMarkTextHeights(const std::string& answers = "") {
    const std::string script = "drawn line 1500 1300 1900 1500\nselected handles 102 3A\n" + answers;
    const qor::test::ProgramRun run = Run("info-sample.dxf", script, {"QOR_ZLEVEL1", "1000", "50"});
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    told_ = run.out;
    const qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
    EXPECT_TRUE(read) << read.error.ToString();
    std::vector<double> heights;
    if (!read) return heights;
    for (const qor::host::Entity* mark : Written(*read.drawing, "TEXT", 0x103)) {
      heights.push_back(Group(*mark, 40)->value.real);
    }
    return heights;
  }
  // Whether the last command run told that the setting (KEY=value [SECTION] FILE) is not taken, for `why`.
  bool Told(const std::string& setting, const char* why = "is no number a drawing can hold") const {
    return told_.find("messagebox \"VELMOR/QOR 2D\" \"The setting " + setting + " " + why +
                      ": its default is taken.\"") != std::string::npos;
  }
  qor::test::TempDir temp_;
  std::string told_;
};

TEST_F(SettingsCadHostTest, OkOnTheSampleProfileWritesThePage) {
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", temp_ / "profile", "--script", qor::test::SourceDir() + "/samples/scripts/settings-ok.txt",
       qor::test::SourceDir() + "/samples/drawings/sewer-sample.dxf", "QOR_INFO.crx", "QOR_SET"},
      temp_);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("result: 1 (1 OK"), std::string::npos) << run.out;
  const std::string ini = temp_.Read("profile/DAT/QOR.INI");
  EXPECT_NE(ini.find("MASK_ZDRAVO=#2 #O"), std::string::npos) << "the other keys stay";
  EXPECT_NE(ini.find("COLOR_POS=4"), std::string::npos) << ini;
  EXPECT_NE(ini.find("NUM_TEXT=\"S\""), std::string::npos) << ini;
  EXPECT_NE(ini.find("[POSITION]"), std::string::npos) << ini;
}

// The switches laid out below the colour lists take the clicks made on them, by where the pointer is: on the
// descriptions page "Leader without a rake", "Centred" and "Oval" below 1033; on the view page the three switches
// below the three lists.
TEST_F(SettingsCadHostTest, TheSwitchesBelowTheColourListsTakeTheirClicks) {
  const qor::test::ProgramRun run =
      Run("info-sample.dxf",
          "dialog 2000\nclick 1002\nclick 5010\nclick 5016\nselect 5001 #3\nclick 1036\nclick 1037\nclick IDOK\n",
          {"QOR_SET"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(Value("QOR.INI", "DESC", "RAKE"), "1");
  EXPECT_EQ(Value("QOR.INI", "DESC", "CENTRED"), "1");
  EXPECT_EQ(Value("QOR.INI", "POSITION", "OVAL"), "1");
  EXPECT_EQ(Value("QOR.INI", "PLUVEK", "PLUVEK_CAT"), "1");
  EXPECT_EQ(Value("QOR.INI", "DIM_DLG", "SHOW_DIM_DLG"), "0") << "shown before the click";
}

// Each number box of the window, given what no command can use, then a number.
struct NumberBox {
  int tab;
  int id;
  const char* file;  // where it is stored: "QOR.INI", "QOR_SET.DAT", or null for the host's environment
  const char* section;
  const char* key;
  const char* typed;
  const char* stored;
};
const NumberBox kBoxes[] = {
    {0, 3002, "QOR.INI", "DESC", "HEIGHT", "3,5", "3.5"},
    {0, 3005, "QOR.INI", "DESC", "HEIGHT_TITLE", "4", "4.0"},
    {0, 3008, "QOR.INI", "DESC", "HEIGHT_POS", "1.75", "1.8"},
    {0, 3011, "QOR.INI", "DESC", "HEIGHT_BRANCH", "2", "2.0"},
    {0, 1036, "QOR.INI", "DESC", "TEXT_BOUND", "4", "4.0"},
    {0, 1034, "QOR.INI", "POSITION", "OFFSET", "0,25", "0.2"},
    {0, 1040, "QOR.INI", "DESC", "FLANGE_DIST", "1.5", "1.5"},
    {0, 1026, "QOR.INI", "DESC", "FIXED_LINE", "12", "12.0"},
    {0, 1039, "QOR.INI", "DESC", "NUM_BUBBLE_DIA", "6", "6.0"},
    {0, 1030, "QOR.INI", "DESC", "BUBBLE_DIAMETER", "3", "3.0"},
    {1, 3001, "QOR.INI", "BUDGET", "UnitsRound", "12", "12"},
    {1, 3005, "QOR.INI", "BUDGET", "LengthRound", "2,7", "2"},
    {1, 3007, "QOR.INI", "BUDGET", "OtherRound", "-3", "-3"},
    {1, 3009, "QOR.INI", "BUDGET", "LengthAdd", "15", "1.15"},
    {2, 1026, "QOR_SET.DAT", "DEFAULTS", "OBLIQUE_LENGTH", "3", "3"},
    {2, 3001, nullptr, nullptr, "QOR_OFFSET", "2", "2"},
};

// The texts no command can use, and the message each gets.
const std::vector<info_test::RefusedNumber>& kRefused = info_test::kRefusedNumbers;

// The window's script: every box given each refused text and left (its message answered), then the number; the
// switches of the boxes they enable ticked first; OK.
std::string SettingsScript() {
  std::string script = "dialog 2000\ncheck 1037\ncheck 1041\ncheck 1029\n";
  int tab = 0;
  for (const NumberBox& box : kBoxes) {
    if (box.tab != tab) script += "select 5001 #" + std::to_string(tab = box.tab) + "\n";
    const std::string id = std::to_string(box.id);
    for (const info_test::RefusedNumber& refused : kRefused) {
      script += "set " + id + " " + refused.typed + "\nfocus 1003\nmessagebox OK \"" + refused.said + "\"\n";
    }
    script += "set " + id + " " + box.typed + "\nfocus 1003\n";
  }
  return script + "click IDOK\n";
}

// Each box takes the number given after the refused texts, and the next commands draw with it.
TEST_F(SettingsCadHostTest, ANumberNoCommandCanUseIsRefusedAndTheNextCommandsUseTheNumberGiven) {
  const qor::test::ProgramRun run = Run("line-sample.dxf", SettingsScript(), {"QOR_SET"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 OK"), std::string::npos) << run.out;
  std::size_t told = 0;
  for (std::size_t at = run.out.find("messagebox \"VELMOR/QOR 2D\""); at != std::string::npos;
       at = run.out.find("messagebox \"VELMOR/QOR 2D\"", at + 1)) {
    ++told;
  }
  EXPECT_EQ(told, std::size(kBoxes) * kRefused.size()) << run.out;
  for (const NumberBox& box : kBoxes) {
    SCOPED_TRACE(box.key);
    if (box.file == nullptr) {
      EXPECT_NE(run.out.find("env QOR_OFFSET = " + std::string(box.stored) + "\n"), std::string::npos) << run.out;
      continue;
    }
    EXPECT_EQ(Value(box.file, box.section, box.key), box.stored);
  }
  EXPECT_EQ(Value("QOR.INI", "DESC", "USE_FIXED_LINE"), "1");

  const Rake rake = DrawRake();
  // The leader is fixed: the room of the one line of text, (characters - 2) x text height x 0.68, with the
  // characters "Cu 4x2x0.5" (10) + 2 and "3x" "Cu 3x1.5" (2 + 8) + 2 = 24 and a text height of DESC_TEXT_HEIGHT
  // 2.5 mm = 125 units: 22 x 125 x 0.68 = 1870, then FIXED_LINE 12 mm = 600.
  EXPECT_NEAR(rake.leader, 1870.0 + 600.0, 1e-6);
  EXPECT_NEAR(rake.tick, 150.0, 1e-6) << "OBLIQUE_LENGTH 3 mm";
  EXPECT_NEAR(rake.textFromEnd, 200.0, 1e-6) << "TEXT_BOUND 4 mm";
  EXPECT_EQ(HeightMarkTextHeights(), (std::vector<double>{175.0, 175.0})) << "HEIGHT 3.5 mm";
}

// A text height of 0 or below draws nothing, or upside down: typed into one of the four height boxes it is refused as
// the box is left, naming the setting and the value, and the box shows its text before; OK writes the height as it
// was (the sample's 2.5 for HEIGHT), and the height mark draws with it: 2.5 mm at 1:50 in millimetres, 125 units.
TEST_F(SettingsCadHostTest, ATextHeightOfZeroOrBelowIsRefusedNamingTheSetting) {
  std::string script = "dialog 2000\n";
  for (const char* typed : {"0", "-5"}) {
    script += std::string("set 3002 ") + typed + "\nfocus 1003\nmessagebox OK \"QOR_SET [DESC] HEIGHT=" + typed +
              " is not a number above 0: the setting stays as it was.\"\n";
  }
  script += "click IDOK\n";
  const qor::test::ProgramRun run = Run("line-sample.dxf", script, {"QOR_SET"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 OK"), std::string::npos) << run.out;
  EXPECT_EQ(Value("QOR.INI", "DESC", "HEIGHT"), "2.5");
  EXPECT_EQ(HeightMarkTextHeights(), (std::vector<double>{125.0, 125.0}));
}

// An older window stored what no command can use: the commands take each reader's default, telling each one they
// draw with, and so does the window, which writes the defaults back on OK.
TEST_F(SettingsCadHostTest, NumbersAnOlderWindowStoredThatNoCommandCanUseGiveTheDefaults) {
  temp_.Write("profile/DAT/QOR.INI",
              "[DESC]\r\nHEIGHT=inf\r\nTEXT_BOUND=" + std::string(400, '9') +
                  "\r\nFIXED_LINE=nan\r\nUSE_FIXED_LINE=1\r\nFLANGE_DIST=-inf\r\nDESC_TEXT_HEIGHT=1e400\r\n"
                  "[BUDGET]\r\nLengthAdd=inf\r\nUnitsRound=99999999999\r\n");
  std::string set = temp_.Read("profile/DAT/QOR_SET.DAT");
  set.replace(set.find("OBLIQUE_LENGTH=2.0"), 18, "OBLIQUE_LENGTH=abc");
  temp_.Write("profile/DAT/QOR_SET.DAT", set);

  const Rake rake = DrawRake("messagebox OK\nmessagebox OK\nmessagebox OK\nmessagebox OK\n");
  EXPECT_TRUE(Told("DESC_TEXT_HEIGHT=1e400 [DESC] QOR.INI")) << told_;
  EXPECT_TRUE(Told("TEXT_BOUND=" + std::string(20, '9') + "... [DESC] QOR.INI", "holds more characters than are read"))
      << told_;
  EXPECT_TRUE(Told("FIXED_LINE=nan [DESC] QOR.INI")) << told_;
  EXPECT_TRUE(Told("OBLIQUE_LENGTH=abc [DEFAULTS] QOR_SET.DAT")) << told_;
  // The defaults: FIXED_LINE 10 mm = 500 after the text's room of 1870 (DESC_TEXT_HEIGHT 2.5 mm = 125), ticks of
  // OBLIQUE_LENGTH 2 mm = 100, the text TEXT_BOUND 2.5 mm = 125 beside the leader's end.
  EXPECT_NEAR(rake.leader, 1870.0 + 500.0, 1e-6);
  EXPECT_NEAR(rake.tick, 100.0, 1e-6);
  EXPECT_DOUBLE_EQ(rake.textHeight, 125.0);
  EXPECT_NEAR(rake.textFromEnd, 125.0, 1e-6);
  EXPECT_EQ(HeightMarkTextHeights("messagebox OK\n"), (std::vector<double>{125.0, 125.0})) << "HEIGHT 2.5 mm, not 0";
  EXPECT_TRUE(Told("HEIGHT=inf [DESC] QOR.INI")) << told_;

  // The window shows the defaults and OK writes them.
  const qor::test::ProgramRun run = Run("info-sample.dxf", "dialog 2000\nclick IDOK\n", {"QOR_SET"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(Value("QOR.INI", "DESC", "HEIGHT"), "2.5");
  EXPECT_EQ(Value("QOR.INI", "DESC", "TEXT_BOUND"), "2.5");
  EXPECT_EQ(Value("QOR.INI", "DESC", "FIXED_LINE"), "10.0");
  EXPECT_EQ(Value("QOR.INI", "DESC", "FLANGE_DIST"), "0.0");
  EXPECT_EQ(Value("QOR.INI", "BUDGET", "LengthAdd"), "1.00");
  EXPECT_EQ(Value("QOR.INI", "BUDGET", "UnitsRound"), "0");
  EXPECT_EQ(Value("QOR_SET.DAT", "DEFAULTS", "OBLIQUE_LENGTH"), "");
}

// Switches and colour numbers the window reads as whole numbers: one stored that is none is told as the window
// opens, naming the setting, and the window shows its default, which OK writes. Read by their leading digits they
// were shown and kept as 0 without a word: the colour of the position numbers (default 4, "red") became 0 (ByBlock).
TEST_F(SettingsCadHostTest, SwitchesAndColoursThatAreNoWholeNumberAreToldAndTheirDefaultsShown) {
  std::string ini = temp_.Read("profile/DAT/QOR.INI");
  ini.insert(ini.find('\n', ini.find("[DESC]")) + 1, "CENTRED=yes\r\nCOLOR_POS=red\r\nRAKE=0.5\r\nNUM_VERT= 1 \r\n");
  temp_.Write("profile/DAT/QOR.INI", ini + "[DIM_DLG]\r\nSHOW_DIM_DLG=no\r\n");
  const qor::test::ProgramRun run =
      Run("info-sample.dxf", "messagebox OK\nmessagebox OK\nmessagebox OK\nmessagebox OK\ndialog 2000\nclick IDOK\n",
          {"QOR_SET"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  told_ = run.out;
  for (const char* setting : {"CENTRED=yes", "COLOR_POS=red", "RAKE=0.5"}) {
    EXPECT_TRUE(Told(std::string(setting) + " [DESC] QOR.INI", "is no whole number")) << setting << "\n" << told_;
  }
  EXPECT_EQ(Value("QOR.INI", "DESC", "CENTRED"), "0");
  EXPECT_EQ(Value("QOR.INI", "DESC", "COLOR_POS"), "4");
  EXPECT_EQ(Value("QOR.INI", "DESC", "RAKE"), "0");
  EXPECT_EQ(Value("QOR.INI", "DESC", "NUM_VERT"), "1") << "a whole number with blanks around it is taken";
  EXPECT_TRUE(Told("SHOW_DIM_DLG=no [DIM_DLG] QOR.INI", "is no whole number")) << told_;
  EXPECT_EQ(Value("QOR.INI", "DIM_DLG", "SHOW_DIM_DLG"), "1") << "the dimension dialog shown, as by default";
}

}  // namespace

namespace {

// The settings window on a new user's profile: OK keeps what the pages show in the profile's "DAT\QOR.INI" (the
// folders made), and the next run of the window shows it again.
class SettingsOnANewProfile : public ::testing::TestWithParam<qor::test::NewProfileKind> {};

TEST_P(SettingsOnANewProfile, OkKeepsThePagesValues) {
  qor::test::TempDir temp;
  const qor::test::NewProfile profile(GetParam(), temp);
  const auto run = [&](const std::string& script) {
    std::vector<std::string> args = profile.Arguments();
    for (const std::string& arg : {std::string("--script"), temp.Write("script.txt", script),
                                   qor::test::SourceDir() + "/samples/drawings/sewer-sample.dxf",
                                   std::string("QOR_INFO.crx"), std::string("QOR_SET")}) {
      args.push_back(arg);
    }
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp);
  };
  const qor::test::ProgramRun first = run("dialog 2000\ncheck 5010\ncheck 1002\nclick IDOK\n");
  ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
  EXPECT_NE(first.out.find("result: 1 (1 OK"), std::string::npos) << first.out;
  char value[64] = {};
  const std::string ini = profile.Folder() + "/DAT/QOR.INI";
  GetPrivateProfileStringA("DESC", "CENTRED", "<none>", value, sizeof value, ini.c_str());
  EXPECT_STREQ(value, "1");
  GetPrivateProfileStringA("DESC", "RAKE", "<none>", value, sizeof value, ini.c_str());
  EXPECT_STREQ(value, "1") << "the leader without a rake chosen (1002)";
  // Shown again as kept: the boxes come up ticked, and OK writes the same.
  const qor::test::ProgramRun second = run("dialog 2000\ncheck 5010 off\nclick IDOK\n");
  ASSERT_EQ(second.exitCode, 0) << second.err << second.out;
  GetPrivateProfileStringA("DESC", "CENTRED", "<none>", value, sizeof value, ini.c_str());
  EXPECT_STREQ(value, "0");
  GetPrivateProfileStringA("DESC", "RAKE", "<none>", value, sizeof value, ini.c_str());
  EXPECT_STREQ(value, "1") << "read back from the first run, not the default 0";
}

INSTANTIATE_TEST_SUITE_P(Profiles, SettingsOnANewProfile,
                         ::testing::ValuesIn(qor::test::kNewProfileKinds), qor::test::NewProfileName);

// A settings file that cannot be written (a folder stands where "QOR.INI" is to be): OK tells the user that nothing
// was kept, and the command answers -1.
TEST_F(SettingsCadHostTest, OkThatCannotWriteTheSettingsSaysSo) {
  std::filesystem::remove(temp_ / "profile/DAT/QOR.INI");
  std::filesystem::create_directories(temp_ / "profile/DAT/QOR.INI");
  const qor::test::ProgramRun run =
      Run("sewer-sample.dxf", "dialog 2000\ncheck 5010\nclick IDOK\nmessagebox OK \"cannot be written\"\n",
          {"QOR_SET"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: -1 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("nothing of what the window shows was kept"), std::string::npos) << run.out;
}
}  // namespace
