// The route module's numeric settings as the host program reads them: a stored value that is no number a drawing can
// hold ("inf" or "1e400" left by an older dialog, "nan", "abc") or longer than its reader takes gives the setting's
// default, so that RouteV on the sample route writes exactly what it writes without those values; each is told as
// the route dialog opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/chain.h"
#include "host/dxf.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

struct WrittenRoute {
  std::string out;                   // cadhost's whole report
  std::string report;                // of it, the drawing's changes
  std::vector<double> textHeights;   // of the TEXT entities, in the order written
  std::vector<double> textWidths;
};

// The heights and width factors of the TEXT entities of the written drawing, in the order written.
void ReadTexts(const std::string& written, WrittenRoute& out) {
  const qor::host::DxfReadResult read = qor::host::ReadDxf(written);
  EXPECT_TRUE(read) << read.error.ToString();
  if (!read) return;
  for (const qor::host::Entity& entity : read.drawing->entities()) {
    if (entity.type() != "TEXT") continue;
    out.textHeights.push_back(qor::host::FindInRecord(entity.chain(), 40)->value.real);
    const resbuf_16* width = qor::host::FindInRecord(entity.chain(), 41);
    out.textWidths.push_back(width != nullptr ? width->value.real : 1.0);
  }
  qor::test::ExpectCleanAudit(written);
}

// RouteV on the route sample, driven by the sample script, on the sample profile with `change` made to its files.
// `answers` go before the dialog's steps: the answers to messages shown as it opens.
WrittenRoute RunRouteV(const qor::test::TempDir& temp, const std::string& name,
               const std::function<void(const qor::test::TempDir&, const std::string& profile)>& change,
               const std::string& answers = "") {
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string profile = temp / name;
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  change(temp, name);
  const std::string written = temp / (name + ".dxf");
  std::string script = temp.Read(samples + "scripts/route-v.txt");
  script.insert(script.find("dialog 1050\n"), answers);
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", profile, "--script", temp.Write(name + ".txt", script), "-o", written,
       samples + "drawings/route-sample.dxf", "QOR_ROUTEV.crx", "RouteV"},
      temp);
  EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
  WrittenRoute out;
  out.out = run.out;
  const std::size_t drawing = run.out.find("drawing: ");
  EXPECT_NE(drawing, std::string::npos) << run.out;
  if (drawing == std::string::npos) return out;
  out.report = run.out.substr(drawing, run.out.find("saved: ", drawing) - drawing);
  ReadTexts(written, out);
  return out;
}

// Replaces the line of the file that starts with `key=` by `line` (appended to the file when there is none).
void SetIniLine(const qor::test::TempDir& temp, const std::string& file, const std::string& key, const std::string& line) {
  std::string text = temp.Read(file);
  const std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) {
    text += line + "\r\n";
  } else {
    text.replace(at + 1, text.find('\n', at + 1) - at - 1, line + "\r");
  }
  temp.Write(file, text);
}

// Sets each `key=value` line of the file (SetIniLine).
void SetIniLines(const qor::test::TempDir& temp, const std::string& file, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) SetIniLine(temp, file, line.substr(0, line.find('=')), line);
}

// The route written with unusable stored values is the route written without them; the plain run tells nothing,
// the other each of the notes as the dialog opens.
void ExpectSameRouteAndNotes(const WrittenRoute& plain, const WrittenRoute& changed,
                             std::initializer_list<const char*> notes) {
  ASSERT_FALSE(plain.report.empty());
  EXPECT_EQ(changed.report, plain.report);
  EXPECT_EQ(plain.out.find("Stored values cannot be used"), std::string::npos) << plain.out;
  for (const char* note : notes) EXPECT_NE(changed.out.find(note), std::string::npos) << note << "\n" << changed.out;
}

TEST(CadHostRouteSettings, StoredNumbersNoDrawingCanHoldGiveTheDefaults) {
  qor::test::TempDir temp;
  // The label's text height is [DESC] HEIGHT, 2 mm by default: without the sample's 2.5.
  const WrittenRoute plain = RunRouteV(temp, "plain", [](const qor::test::TempDir& t, const std::string& profile) {
    SetIniLine(t, profile + "/DAT/QOR.INI", "HEIGHT", "");
  });
  const WrittenRoute old = RunRouteV(temp, "old", [](const qor::test::TempDir& t, const std::string& profile) {
    const std::string ini = profile + "/DAT/QOR.INI";
    SetIniLine(t, ini, "HEIGHT", "HEIGHT=inf");
    // Section ROUTEV is the file's last: its remembered values and histories follow it.
    for (const char* line : {"SCFACTOR=nan", "ZLEVEL_RADIUS=1e400"}) {
      std::string text = t.Read(ini);
      text.insert(text.find("[ROUTEV]"), std::string(line) + "\r\n");
      t.Write(ini, text);
    }
    SetIniLines(t, ini,
                {"LAST_W=inf", "LAST_T=1e400", "LAST_RO=nan", "LAST_ROUGH=abc", "LAST_OWNQ=" + std::string(400, '9'),
                 "LAST_LOSS1=inf", "LAST_LOSS2=-inf", "LAST_DIAM=inf", "LAST_DIVIDE=1e400", "HIST_W1=inf",
                 "HIST_ROUGH1=1e400", "HIST_DIVIDE2=nan"});
    // A standard diameter beyond a double would be the first not below any size: those are told as left out.
    const std::string sizes = profile + "/DAT/ROUTEV.INI";
    SetIniLine(t, sizes, "Kruhove", "Kruhove=1e400,inf,80,100,125,140,150,160,180,200,225,250,");
  }, "messagebox OK \"[ROUTEV] Kruhove: 1e400, inf are no sizes and are left out\"\n"
     "messagebox OK \"QOR.INI [ROUTEV] LAST_LOSS2=-inf is not a number: 0.0 is used\"\n");
  // Each value not taken is told as the dialog opens, with what is used instead: the remembered values of
  // [ROUTEV] (one of 400 digits is longer than the 255 characters read: cut, it would be another number) and the
  // numbers of [DESC] the labels and bends are drawn with.
  ExpectSameRouteAndNotes(
      plain, old,
      {"QOR.INI [ROUTEV] LAST_W=inf is not a velocity above 0: 5 is used",
       "QOR.INI [ROUTEV] LAST_T=1e400 is not a temperature above -273.15: 20 is used",
       "QOR.INI [ROUTEV] LAST_RO=nan is not a density above 0: 1.2 is used",
       "QOR.INI [ROUTEV] LAST_ROUGH=abc is not a roughness of at least 0: 0.15 is used",
       "QOR.INI [ROUTEV] LAST_LOSS1=inf is not a number: 0.0 is used",
       "QOR.INI [ROUTEV] LAST_OWNQ=99999999999999999999... is longer than 255 characters: 300.0 "
       "is used",
       "QOR.INI [DESC] HEIGHT=inf is not a number above 0 that can be drawn at this scale: 2 is used",
       "QOR.INI [DESC] SCFACTOR=nan is not a number above 0 that can be drawn at this scale: 0.8 is used",
       "QOR.INI [DESC] ZLEVEL_RADIUS=1e400 is not a number above 0: 1.0 is used"});
  // 500 m3/h at the default 5 m/s need d = sqrt(4 x 500 / 3600 / pi / 5) = 188 mm: the standard 200; the air
  // section's values are the defaults (20 degrees, 1.2 kg/m3, roughness 0.15).
  EXPECT_NE(old.report.find("_SPEED 5 _TEMPORARY 20 _DENSITY 1.2 _QSEGMENT 500 _QBY 3 _OWNQ 500 _TYPEMATCH VPS* "
                            "_ROUGHNESS 0.15 _TYPEPIPE 38 _SET_VDIAM 0 _DIAM 200"),
            std::string::npos)
      << old.report;
  ASSERT_FALSE(old.textHeights.empty());
  EXPECT_EQ(old.textHeights, plain.textHeights);
  EXPECT_EQ(old.textWidths, plain.textWidths) << "SCFACTOR's default, 0.8";
}

// A text height or width factor of 0 or below draws texts that cannot be read (0 high, or mirrored): each is told
// as the dialog opens and its default taken. The route sample is in millimetres at 1:50: the default height 2 mm is
// drawn 2 x 0.001 x 1000 x 50 = 100 units high, 0.8 wide (the labels written; the sample's own texts keep theirs),
// and the route is written as with those.
TEST(CadHostRouteSettings, TextHeightsAndWidthFactorsOfZeroOrBelowAreToldAndTheDefaultsTaken) {
  qor::test::TempDir temp;
  const WrittenRoute plain = RunRouteV(temp, "plain", [](const qor::test::TempDir& t, const std::string& profile) {
    SetIniLine(t, profile + "/DAT/QOR.INI", "HEIGHT", "HEIGHT=2");
  });
  ASSERT_FALSE(plain.textHeights.empty());
  EXPECT_GT(std::count(plain.textHeights.begin(), plain.textHeights.end(), 100.0), 0);
  EXPECT_GT(std::count(plain.textWidths.begin(), plain.textWidths.end(), 0.8), 0);
  const struct {
    const char* height;
    const char* factor;
  } rows[] = {{"0", "0"}, {"-5", "-0.8"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.height);
    const WrittenRoute odd = RunRouteV(temp, std::string("odd") + row.height,
                                       [&](const qor::test::TempDir& t, const std::string& profile) {
      const std::string ini = profile + "/DAT/QOR.INI";
      SetIniLine(t, ini, "HEIGHT", std::string("HEIGHT=") + row.height);
      std::string text = t.Read(ini);
      text.insert(text.find("[ROUTEV]"), std::string("SCFACTOR=") + row.factor + "\r\n");
      t.Write(ini, text);
    }, std::string("messagebox OK \"HEIGHT=") + row.height + "\"\n");
    const std::string height = std::string("QOR.INI [DESC] HEIGHT=") + row.height +
                               " is not a number above 0 that can be drawn at this scale: 2 is used";
    const std::string factor = std::string("QOR.INI [DESC] SCFACTOR=") + row.factor +
                               " is not a number above 0 that can be drawn at this scale: 0.8 is used";
    ExpectSameRouteAndNotes(plain, odd, {height.c_str(), factor.c_str()});
    EXPECT_EQ(odd.textHeights, plain.textHeights);
    EXPECT_EQ(odd.textWidths, plain.textWidths);
  }
}

// The choices the dialog remembers (the flow method, the side given, its switches and label options) are whole
// numbers from 0 to their last choice: another value is told as it opens and the default taken, so that RouteV
// writes what it writes without those values. A label option of 2 would otherwise have set the next option's bit,
// and a method of 9 would have been given to the sections as a method none of the pages knows.
TEST(CadHostRouteSettings, RememberedChoicesOutsideTheirRangeAreToldAndTheDefaultTaken) {
  qor::test::TempDir temp;
  const WrittenRoute plain = RunRouteV(temp, "plain", [](const qor::test::TempDir&, const std::string&) {});
  const WrittenRoute odd = RunRouteV(temp, "odd", [](const qor::test::TempDir& t, const std::string& profile) {
    SetIniLines(t, profile + "/DAT/QOR.INI",
                {"LAST_QBY=9", "LAST_AORB=abc", "DESC_CHECK1=2", "DESC_CHECK2=1x",
                 "DESC_CHECK3=" + std::string(300, '1'), "DRAW_DIM=-1", "BASE_COLOR=0.5"});
  }, "messagebox OK \"BASE_COLOR=0.5\"\n");
  // The defaults: the first method (by room), the height given (1), every switch and option off.
  ExpectSameRouteAndNotes(
      plain, odd,
      {"QOR.INI [ROUTEV] BASE_COLOR=0.5 is not one of 0 to 1: 0 is used",
       "QOR.INI [ROUTEV] LAST_AORB=abc is not one of 0 to 1: 1 is used",
       "QOR.INI [ROUTEV] DESC_CHECK1=2 is not one of 0 to 1: 0 is used",
       "QOR.INI [ROUTEV] DESC_CHECK2=1x is not one of 0 to 1: 0 is used",
       "QOR.INI [ROUTEV] DESC_CHECK3=11111111111111111111... is longer than 255 characters: 0 is used",
       "QOR.INI [ROUTEV] DRAW_DIM=-1 is not one of 0 to 1: 0 is used",
       "QOR.INI [ROUTEV] LAST_QBY=9 is not one of 0 to 3: 0 is used"});
  EXPECT_EQ(odd.out.find("LAST_AORB=abc is not one of 0 to 1: 1 is used\\nQOR.INI [ROUTEV] LAST_AORB"),
            std::string::npos)
      << "told once, by the dialog that sizes on a velocity\n" << odd.out;
}

// The route editor draws its labels and bends with the same numbers of [DESC]: those that cannot be taken are told
// as it opens, and it writes what it writes without them. So are its two switches (the underlay's colour, the size
// texts), 0 or 1: another value is told and the switch is off, as without one (the script turns the size texts on).
TEST(CadHostRouteSettings, TheRouteEditorTellsTheNumbersAndSwitchesItCannotTake) {
  qor::test::TempDir temp;
  const WrittenRoute route = RunRouteV(temp, "route", [](const qor::test::TempDir&, const std::string&) {});
  ASSERT_FALSE(route.report.empty());
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const auto edit = [&](const std::string& name, const std::vector<std::string>& lines, const std::string& answers) {
    const std::string profile = temp / name;
    std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
    SetIniLines(temp, name + "/DAT/QOR.INI", lines);
    std::string script = temp.Read(samples + "scripts/edit-route-v-editor.txt");
    script.insert(script.find("dialog 1041\n"), answers);
    const qor::test::ProgramRun run = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", profile, "--script", temp.Write(name + ".txt", script), "-o", temp / (name + ".dxf"),
         temp / "route.dxf", "QOR_ROUTEV.crx", "EditRouteV"},
        temp);
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    WrittenRoute out;
    out.out = run.out;
    out.report = run.out.substr(0, run.out.find("saved: ")).substr(run.out.find("drawing: "));
    ReadTexts(temp / (name + ".dxf"), out);
    return out;
  };
  // The sample profile's label height is 2.5 mm; its default, 2.
  const WrittenRoute plain = edit("plain", {"HEIGHT=2"}, "");
  EXPECT_EQ(plain.out.find("Stored values cannot be used"), std::string::npos) << plain.out;
  const WrittenRoute old = edit("old", {"HEIGHT=inf"}, "messagebox OK \"HEIGHT=inf\"\n");
  EXPECT_NE(old.out.find("messagebox Route \"Stored values cannot be used as they stand:\\nQOR.INI [DESC] HEIGHT=inf "
                         "is not a number above 0 that can be drawn at this scale: 2 is used\""),
            std::string::npos)
      << old.out;
  EXPECT_EQ(old.report, plain.report);
  ASSERT_FALSE(old.textHeights.empty());
  EXPECT_EQ(old.textHeights, plain.textHeights);
  const WrittenRoute odd =
      edit("switches", {"HEIGHT=2", "BASIS_COLOR=2", "DRAW_DIM=on"}, "messagebox OK \"BASIS_COLOR=2\"\n");
  // The route's remembered values are read with the route, before the editor's own switches.
  EXPECT_NE(odd.out.find("messagebox Route \"Stored values cannot be used as they stand:\\nQOR.INI [ROUTEV] "
                         "DRAW_DIM=on is not one of 0 to 1: 0 is used\\nQOR.INI [ROUTEV] BASIS_COLOR=2 is not one of "
                         "0 to 1: 0 is used\""),
            std::string::npos)
      << odd.out;
  EXPECT_EQ(odd.report, plain.report);
}

}  // namespace
