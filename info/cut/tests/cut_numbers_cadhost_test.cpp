// The cut window's number boxes and the settings the profile drawing reads, as the host program runs the cut on the
// sewer sample: a number no drawing can hold is refused with a message when a box is left, and the box keeps its
// value; a number the box takes is stored and drawn with; a value an older window left in "QOR.INI" ("inf") gives
// the box and the drawing the setting's default. No entity the cut writes holds a value that is not finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "host/chain.h"
#include "host/dxf.h"
#include "host_api/resbuf.h"
#include "refused_numbers.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "win/profile.h"

namespace {

// The profile of the sewer sample starts at its POINT (0, -5000); a metre is 1000 units and the scale 1:50, so that a
// paper millimetre is 0.001 x 1000 x 50 = 50 units.
constexpr double kY0 = -5000.0;

class CutNumbersCadHostTest : public ::testing::Test {
 protected:
  CutNumbersCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  // Adds these lines to the profile's QOR.INI, which has no section CUT of its own.
  void AddToIni(const std::string& lines) {
    const std::string ini = temp_.Read("profile/DAT/QOR.INI");
    ASSERT_EQ(ini.find("[CUT]"), std::string::npos);
    temp_.Write("profile/DAT/QOR.INI", ini + lines);
  }
  // QOR_CUT on the sewer sample with the window's steps (after the message of the pipe left out).
  qor::test::ProgramRun Cut(const std::string& steps) {
    const std::string script = temp_.Write(
        "cut.txt", "selected handles 32 37 39 3F 45 47 49 4E\nmessagebox OK \"not connected\"\ndialog 5000\n" + steps);
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                                 {"--profile", temp_ / "profile", "--script", script, "-o", temp_ / "out.dxf",
                                  qor::test::SourceDir() + "/samples/drawings/sewer-sample.dxf", "QOR_INFO.crx",
                                  "QOR_CUT", "Z", "1000", "50", "KAN"},
                                 temp_);
  }
  std::string Value(const char* key) const {
    char value[512] = {};
    const std::string path = temp_ / "profile/DAT/QOR.INI";
    GetPrivateProfileStringA("CUT", key, "<none>", value, sizeof value, path.c_str());
    return value;
  }

  // What the cut wrote (the entities the sample does not hold): its texts, the heights of the horizontal lines that
  // run the profile's whole length (the comparison line and the table's lines), and whether every real of every
  // entity of the drawing is finite.
  struct Drawn {
    std::vector<std::string> texts;
    std::vector<double> textHeights;
    std::vector<double> textWidths;
    std::vector<double> longLines;
    bool finite = true;
  };
  Drawn Read() {
    Drawn drawn;
    const qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
    EXPECT_TRUE(read) << read.error.ToString();
    if (!read) return drawn;
    const qor::host::DxfReadResult sample =
        qor::host::ReadDxf(qor::test::SourceDir() + "/samples/drawings/sewer-sample.dxf");
    EXPECT_TRUE(sample) << sample.error.ToString();
    if (!sample) return drawn;
    std::vector<qor::host::Handle> kept;
    for (const qor::host::Entity& entity : sample.drawing->entities()) kept.push_back(entity.handle());
    double longest = 0.0;
    std::vector<std::pair<double, double>> lines;  // length, height
    for (const qor::host::Entity& entity : read.drawing->entities()) {
      for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) {
        const unsigned kind = ResbufKindOf(DxfValueType(node->code));
        if (kind == kResbufPoint) {
          drawn.finite = drawn.finite && std::isfinite(node->value.point[0]) && std::isfinite(node->value.point[1]) &&
                         std::isfinite(node->value.point[2]);
        } else if (kind == kResbufReal) {
          drawn.finite = drawn.finite && std::isfinite(node->value.real);
        }
      }
      if (std::find(kept.begin(), kept.end(), entity.handle()) != kept.end()) continue;
      if (entity.type() == "TEXT") {
        drawn.texts.emplace_back(qor::host::TextOf(qor::host::FindInRecord(entity.chain(), 1)));
        drawn.textHeights.push_back(qor::host::FindInRecord(entity.chain(), 40)->value.real);
        const resbuf_16* width = qor::host::FindInRecord(entity.chain(), 41);
        drawn.textWidths.push_back(width != nullptr ? width->value.real : 1.0);
      } else if (entity.type() == "LINE") {
        const resbuf_16* from = qor::host::FindInRecord(entity.chain(), 10);
        const resbuf_16* to = qor::host::FindInRecord(entity.chain(), 11);
        if (from->value.point[1] != to->value.point[1]) continue;
        const double length = std::fabs(to->value.point[0] - from->value.point[0]);
        longest = std::max(longest, length);
        lines.emplace_back(length, from->value.point[1]);
      }
    }
    for (const auto& [length, y] : lines) {
      if (length > longest - 1e-6) drawn.longLines.push_back(y);
    }
    return drawn;
  }
  static void ExpectLines(const std::vector<double>& drawn, const std::vector<double>& expected) {
    ASSERT_EQ(drawn.size(), expected.size()) << ::testing::PrintToString(drawn);
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], expected[i], 1e-6) << i;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  qor::test::TempDir temp_;
};

// The drawn options: the table (its comparison line and its lines), the pipe inverts written from the absolute level
// (button 1004), the excavation depths and the level mark.
constexpr const char* kOptions = "IS_TAB=1\r\nIS_DNO_POTRUBI=1\r\nIS_HLOUBKA_VYKOPU=1\r\nIS_ALTITUDE=1\r\n";

// A number box, where it is, what it is given after the texts no drawing can use, and what it stores.
struct NumberBox {
  int tab;
  int id;
  const char* key;  // its key of section CUT; null: the reference level, kept in the registry's history alone
  const char* typed;
  const char* stored;
};
const NumberBox kBoxes[] = {
    {0, 3001, nullptr, "12,5", nullptr},
    {2, 1027, "TAB_CUT_SPACE", "6", "6.0"},
    {2, 3009, "HEIGHT1", "250", "250.000"},
    {2, 3010, "HEIGHT2", "3", "3.000"},
    {2, 3013, "HLOUBKA_PODSYPU", "150", "150.000"},
    {2, 1048, "ABSOLUTNI_VYSKA", "-2,5", "-2.500"},
};

// Every box writes its number "%.3f" or "%.1f": 1e300, finite, is refused too.
const std::vector<info_test::RefusedNumber> kRefused = info_test::RefusedFixedNumbers();

// Every box given each refused text and left (its message answered), then its number; OK draws the profile.
TEST_F(CutNumbersCadHostTest, ANumberNoDrawingCanHoldIsRefusedAndTheProfileIsDrawnWithTheNumberGiven) {
  AddToIni(std::string("[CUT]\r\n") + kOptions);
  std::string steps;
  int tab = 0;
  for (const NumberBox& box : kBoxes) {
    if (box.tab != tab) steps += "select 5001 #" + std::to_string(tab = box.tab) + "\n";
    const std::string id = std::to_string(box.id);
    // Page 1's switch of the reference level, page 3's title switch: each page's place for the focus to go.
    const std::string away = box.tab == 0 ? "1008" : "5009";
    for (const info_test::RefusedNumber& refused : kRefused) {
      steps += "set " + id + " " + refused.typed + "\nfocus " + away + "\nmessagebox OK \"" + refused.said + "\"\n";
    }
    steps += "set " + id + " " + box.typed + "\nfocus " + away + "\n";
  }
  steps += "click 1004\nclick IDOK\n";
  const qor::test::ProgramRun run = Cut(steps);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 OK"), std::string::npos) << run.out;
  std::size_t told = 0;
  for (std::size_t at = run.out.find("is too large"); at != std::string::npos; at = run.out.find("is too large", at + 1)) {
    ++told;
  }
  for (std::size_t at = run.out.find("is not a number"); at != std::string::npos;
       at = run.out.find("is not a number", at + 1)) {
    ++told;
  }
  EXPECT_EQ(told, std::size(kBoxes) * kRefused.size()) << run.out;
  for (const NumberBox& box : kBoxes) {
    if (box.key != nullptr) {
      EXPECT_EQ(Value(box.key), box.stored) << box.key;
    }
  }

  const Drawn drawn = Read();
  EXPECT_TRUE(drawn.finite);
  // HEIGHT2 3 m: the comparison line lies at y0 - 1000 x 3 = -8000; TAB_CUT_SPACE 6 mm: the table's top 6 x 50 =
  // 300 below it, at -8300, and the diameter row's line 2 x 0.8 x hT = 2 x 0.8 x 125 = 200 lower (hT = HEIGHT 2.5 mm
  // x 50 = 125), at -8500.
  ExpectLines(drawn.longLines, {kY0 - 3000.0, kY0 - 3300.0, kY0 - 3500.0});
  // HEIGHT1 250: the level mark "+250.000", then (button 1004) "=" and ABSOLUTNI_VYSKA -2.5; the first column's
  // level is 250.000 + 0 (M1 starts at the profile's level 0): its excavation depth 250 - 150 x 0.001 = 249.850 and
  // its pipe invert -(-2.5) - 250 = -247.500.
  EXPECT_TRUE(Has(drawn.texts, "+250.000=-2.500")) << ::testing::PrintToString(drawn.texts);
  EXPECT_TRUE(Has(drawn.texts, "249.850")) << ::testing::PrintToString(drawn.texts);
  EXPECT_TRUE(Has(drawn.texts, "-247.500")) << ::testing::PrintToString(drawn.texts);
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// An older window left what no drawing can hold in each key the cut reads: each gives its default, in the boxes
// (which OK writes back) and in the drawing; the text sizes, which no box shows, are told as the profile is drawn.
TEST_F(CutNumbersCadHostTest, ValuesAnOlderWindowLeftGiveTheDefaults) {
  std::string ini = temp_.Read("profile/DAT/QOR.INI");
  ini.replace(ini.find("HEIGHT=2.5"), 10, "HEIGHT=inf\r\nHEIGHT_BRANCH=1e400\r\nSCFACTOR=nan\r\nSCFACTOR_BRANCH=-inf");
  temp_.Write("profile/DAT/QOR.INI", ini);
  AddToIni(std::string("[CUT]\r\n") + kOptions + "IS_TITLE=1\r\nHEIGHT1=inf\r\nHEIGHT2=-inf\r\nHLOUBKA_PODSYPU=" +
           std::string(400, '9') + "\r\nABSOLUTNI_VYSKA=nan\r\nTAB_CUT_SPACE=1e400\r\n");
  // (the button 1004 lies on the third page, chosen first as a person does)
  const qor::test::ProgramRun run =
      Cut("select 5001 #2\nclick 1004\nclick IDOK\nmessagebox OK\nmessagebox OK\nmessagebox OK\nmessagebox OK\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const char* const told[] = {"HEIGHT=inf", "HEIGHT_BRANCH=1e400", "SCFACTOR=nan", "SCFACTOR_BRANCH=-inf"};
  for (const char* setting : told) {
    EXPECT_NE(run.out.find(std::string("messagebox \"VELMOR/QOR 2D\" \"The setting ") + setting +
                           " [DESC] QOR.INI is no number a drawing can hold: its default is taken.\""),
              std::string::npos)
        << setting << "\n" << run.out;
  }
  std::size_t boxes = 0;
  for (std::size_t at = run.out.find("messagebox \"VELMOR"); at != std::string::npos;
       at = run.out.find("messagebox \"VELMOR", at + 1)) {
    ++boxes;
  }
  EXPECT_EQ(boxes, std::size(told)) << "nothing typed, nothing else refused: " << run.out;

  const Drawn drawn = Read();
  EXPECT_TRUE(drawn.finite);
  // The defaults: HEIGHT2 2.5 m puts the comparison line at -5000 - 2500 = -7500, TAB_CUT_SPACE 5 mm the table's top
  // 250 below it and its diameter row 200 lower still; HEIGHT 2.5 mm and HEIGHT_BRANCH 2.5 mm make every text 125
  // high, SCFACTOR and SCFACTOR_BRANCH 0.8 wide; HEIGHT1 0 and ABSOLUTNI_VYSKA 2.5 the level mark "±0.000=2.500";
  // HLOUBKA_PODSYPU 100 mm the first excavation depth 0 - 0.1 = -0.100, its pipe invert -2.5 - 0 = -2.500.
  ExpectLines(drawn.longLines, {kY0 - 2500.0, kY0 - 2750.0, kY0 - 2950.0});
  ASSERT_FALSE(drawn.texts.empty());
  for (std::size_t i = 0; i < drawn.texts.size(); ++i) {
    EXPECT_DOUBLE_EQ(drawn.textHeights[i], 125.0) << drawn.texts[i];
    EXPECT_DOUBLE_EQ(drawn.textWidths[i], 0.8) << drawn.texts[i];
  }
  EXPECT_TRUE(Has(drawn.texts, "\xB1" "0.000=2.500")) << ::testing::PrintToString(drawn.texts);
  EXPECT_TRUE(Has(drawn.texts, "-0.100")) << ::testing::PrintToString(drawn.texts);
  EXPECT_TRUE(Has(drawn.texts, "-2.500")) << ::testing::PrintToString(drawn.texts);
  EXPECT_EQ(Value("HEIGHT1"), "0.000");
  EXPECT_EQ(Value("HEIGHT2"), "2.500");
  EXPECT_EQ(Value("HLOUBKA_PODSYPU"), "100");
  EXPECT_EQ(Value("ABSOLUTNI_VYSKA"), "2.500");
  EXPECT_EQ(Value("TAB_CUT_SPACE"), "5.0");
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

}  // namespace
