// The number boxes of the format and drawing pages, given what a user types, through cadhost (cadhost_bill.h). What
// the boxes hold reaches the settings saved from the dialog ("Save..." with a settings file), so the files of two
// runs say whether the two entries were taken alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

class CadHostNumberBoxes : public CadHostBill {
 protected:
  // The four number boxes typed into, in the order their refusals are told: the drawing-format page's width factor
  // and project-data text height when the height box is left for the factor box, the drawing-options page's scale
  // when Enter confirms it and its row height when that change is applied.
  static constexpr const char* kFields[] = {"Width factor", "Project data height", "Scale", "Row height"};

  // Types `typed` into the four boxes of the drawing target (none for an empty text), answers the refusals when
  // `refused`, saves the settings to the file (a new one) and cancels. The saved settings.
  std::string SavedSettings(const std::string& typed, bool refused) {
    const auto answer = [refused](int field) {
      return refused ? "messagebox OK \"" + std::string(kFields[field]) + ":\"\n" : std::string();
    };
    std::string steps;
    if (!typed.empty()) {
      steps = "select 14005 #1\nset 14053 \"" + typed + "\"\nset 14051 \"" + typed + "\"\n" + answer(0) + answer(1) +
              "select 14005 #2\nset 14077 \"" + typed + "\"\nset 14078 \"" + typed + "\"\nkey 14078 ENTER\n" +
              answer(2) + answer(3);
    }
    std::filesystem::remove(temp_ / "saved.stab");
    const std::string script = kPickAll + std::string("dialog 14000\nselect 14061 \"Drawing\"\n") + steps +
                               "click 14082\nfile " + (temp_ / "saved.stab") + "\nclick IDCANCEL\n";
    EXPECT_EQ(Run("TABS_QOR_V", Dxf().Line(0, 0, 1000, 0, ItemData("V-1", "duct")).Text(), script), 0) << out_;
    return temp_.Read("saved.stab");
  }
};

// A decimal comma is read as the item data are read: "2,5" saves the settings "2.5" saves, and they are not the
// settings of untouched boxes. What is no number ("abc", "x,y") or no number a box can hold ("1e400") is refused
// with a message naming the field and the text, once, when the entry is applied; the boxes keep their values, so the
// settings saved are those of untouched boxes.
TEST_F(CadHostNumberBoxes, ADecimalCommaIsReadAndWhatIsNoNumberRefusedNamingTheField) {
  const std::string untouched = SavedSettings("", false);
  const std::string point = SavedSettings("2.5", false);
  EXPECT_EQ(SavedSettings("2,5", false), point);
  EXPECT_NE(point, untouched);

  for (const char* typed : {"abc", "x,y", "1e400"}) {
    SCOPED_TRACE(typed);
    const std::string why = std::string(typed) == "1e400"
                                ? "\\\" is too large a number. The field keeps its value; type a smaller number."
                                : "\\\" is not a number. The field keeps its value; type a number such as 2.5 or 2,5.";
    EXPECT_EQ(SavedSettings(typed, true), untouched);
    std::size_t at = 0;
    for (const char* field : kFields) {
      const std::string line = "  messagebox Evaluation \"" + std::string(field) + ": \\\"" + typed + why +
                               "\" [OK] warning default=OK -> OK\n";
      at = out_.find(line, at);
      EXPECT_NE(at, std::string::npos) << line << out_;
    }
  }
}

// OK applies the pages first: a box that holds no number is refused there, and nothing is exported; the dialog stays
// open with the box showing its value again, and the next OK exports. (The additional length, a box of the text
// file's own: the drawing's boxes are disabled for it.)
TEST_F(CadHostNumberBoxes, OKExportsNothingWhileABoxHoldsNoNumber) {
  const std::string drawing = Dxf().Line(0, 0, 1000, 0, ItemData("V-1", "duct")).Text();
  ASSERT_EQ(Run("TABS_QOR_V", drawing,
                kPickAll + std::string("dialog 14000\nselect 14061 \"Text file\"\nset 14014 abc\nclick IDOK\n"
                                       "messagebox OK \"Additional length (%):\"\nclick IDOK\n"
                                       "messagebox OK \"written to\"\n")),
            0)
      << out_;
  const std::size_t refused =
      out_.find("messagebox Evaluation \"Additional length (%): \\\"abc\\\" is not a number.");
  const std::size_t written = out_.find("The evaluation was written to:");
  ASSERT_NE(refused, std::string::npos) << out_;
  ASSERT_NE(written, std::string::npos) << out_;
  EXPECT_LT(refused, written);
  EXPECT_EQ(out_.find("The evaluation was written to:", written + 1), std::string::npos) << "one export";
  EXPECT_EQ(Exported(), "Items of the drawing\nID|_TYPE|Count|Length [m]\nV-1|duct|1|1.00\nTotal||1|1.00\n");
}

}  // namespace

namespace {

// A number no export can use is refused as a text that is no number is: OK tells it, naming the field, the text and
// the numbers the field takes, and exports nothing; the box shows its value again, and the next OK exports with
// it, so the export is that of the untouched dialog. Drawn tables are compared entity by entity (ezdxf), the text
// export byte for byte.
TEST_F(CadHostNumberBoxes, ANumberNoExportCanUseIsRefusedNamingTheFieldAndTheRange) {
  if (EzdxfMissing()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  const std::string aboveZero = "The field keeps its value; type a number greater than 0.";
  const std::string zeroOrMore = "The field keeps its value; type a number of 0 or more.";
  const std::string oneOrMore = "The field keeps its value; type a number of 1 or more.";
  const std::string sheet = "The field keeps its size; type them as 420x297.";
  const std::string percent = "The field keeps its value; type a number from 0 to 1000.";
  const std::string separator =
      "begins with a digit, a sign or a blank, which cannot stand between a number's whole part and its decimals. "
      "The field keeps its value; type a separator such as . or ,.";
  struct Case {
    const char* target;
    std::string steps;
    std::string message;
  };
  const std::string format = "select 14005 #1\n";
  const std::string options = "select 14005 #2\n";
  const Case cases[] = {
      // A percentage added to the lengths lies from 0 to 1000: 1e308 % would print a number of 307 digits.
      {"Text file", "set 14014 -5\n", "Additional length (%): \\\"-5\\\" is out of range. " + percent},
      {"Text file", "set 14014 1e308\n", "Additional length (%): \\\"1e308\\\" is out of range. " + percent},
      // The decimal separator is no digit, sign or blank: with a digit, 1.00 m would be written 1000.
      {"Text file", format + "set 14076 0\n", "Decimal separator: \\\"0\\\" " + separator},
      {"Text file", format + "set 14076 -\n", "Decimal separator: \\\"-\\\" " + separator},
      {"Drawing", format + "set 14044 0\n", "Title height: \\\"0\\\" is out of range. " + aboveZero},
      {"Drawing", format + "set 14048 -2\n", "Content height: \\\"-2\\\" is out of range. " + aboveZero},
      {"Drawing", format + "set 14051 0\n", "Width factor: \\\"0\\\" is out of range. " + aboveZero},
      {"Drawing", options + "set 14036 0\n", "First: \\\"0\\\" is out of range. " + oneOrMore},
      {"Drawing", options + "set 14038 -1\n", "Gap: \\\"-1\\\" is out of range. " + zeroOrMore},
      {"Drawing", options + "click 14034\nset 14035 0x297\n",
       "Custom sheet size: \\\"0x297\\\" is not a width and a height. " + sheet},
  };
  const std::string drawing = Dxf().Line(0, 0, 1000, 0, ItemData("V-1", "duct")).Text();
  const auto run = [&](const std::string& target, const std::string& steps, const std::string& refusal) {
    const bool drawn = target == "Drawing";
    std::string script =
        std::string(kPickAll) + "dialog 14000\nselect 14061 \"" + target + "\"\n" + steps + "click IDOK\n";
    if (!refusal.empty()) script += "messagebox OK \"" + refusal + "\"\nclick IDOK\n";
    script += drawn ? "point 0 0\n" : "messagebox OK \"written to\"\n";
    std::filesystem::remove(temp_ / "out.dxf");
    EXPECT_EQ(Run("TABS_QOR_V", drawing, script, false, {"-o", temp_ / "out.dxf"}), 0) << out_;
    return drawn ? ::testing::PrintToString(EzdxfEntities(temp_ / "out.dxf")) : Exported();
  };
  const std::string untouchedText = run("Text file", "", "");
  const std::string untouchedDrawing = run("Drawing", "", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string field = c.message.substr(0, c.message.find(':') + 1);
    EXPECT_EQ(run(c.target, c.steps, field), std::string(c.target) == "Drawing" ? untouchedDrawing : untouchedText);
    EXPECT_TRUE(Shown("  messagebox Evaluation \"" + c.message + "\" [OK] warning default=OK -> OK\n")) << out_;
  }
}

// The title size is a size of office documents: its box is disabled for a text file, so a script cannot type into it
// there (the step fails with why, and the run with it), and enabled for Excel, where 0 is refused at OK and the box
// shows its value (10) again. (No exporter of office documents is here, so the dialog is cancelled after.)
TEST_F(CadHostNumberBoxes, TheTitleSizeIsAnOfficeTargetsAndRefusedOutOfRange) {
  const std::string drawing = Dxf().Line(0, 0, 1000, 0, ItemData("V-1", "duct")).Text();
  const std::string steps = "select 14005 #1\nset 14028 0\n";
  EXPECT_EQ(Run("TABS_QOR_V", drawing,
                kPickAll + std::string("dialog 14000\nselect 14061 \"Text file\"\n") + steps + "click IDCANCEL\n"),
            3)
      << out_;
  EXPECT_TRUE(Shown("failed steps:\n  line 5: set 14028 0: the control is disabled\n")) << out_;

  EXPECT_EQ(Run("TABS_QOR_V", drawing,
                kPickAll + std::string("dialog 14000\nselect 14061 Excel\n") + steps +
                    "click IDOK\nmessagebox OK \"Title size:\"\ncontrols\nclick IDCANCEL\n"),
            0)
      << out_;
  EXPECT_TRUE(Shown("  messagebox Evaluation \"Title size: \\\"0\\\" is out of range. The field keeps its value; type a "
                    "number greater than 0.\" [OK] warning default=OK -> OK\n"))
      << out_;
  EXPECT_TRUE(Shown("  control 14028 COMBOBOX 10 enabled\n")) << out_;
  EXPECT_TRUE(Shown("  ended 14000 2\n")) << out_;
}

// The drawing's scale is read when Enter confirms it: 0 is refused there, and the drawn table keeps the scale 1.
TEST_F(CadHostNumberBoxes, AScaleOfZeroIsRefusedWhenConfirmed) {
  if (EzdxfMissing()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  const std::string drawing = Dxf().Line(0, 0, 1000, 0, ItemData("V-1", "duct")).Text();
  const std::string untouched = ::testing::PrintToString(EzdxfEntities(DrawingExport("TABS_QOR_V", drawing)));
  const std::string scaled = ::testing::PrintToString(
      EzdxfEntities(DrawingExport("TABS_QOR_V", drawing,
                                  "select 14005 #2\nset 14078 0\nkey 14078 ENTER\nmessagebox OK \"Scale:\"\n")));
  EXPECT_TRUE(Shown("  messagebox Evaluation \"Scale: \\\"0\\\" is out of range. The field keeps its value; type a "
                    "number greater than 0.\" [OK] warning default=OK -> OK\n"))
      << out_;
  EXPECT_EQ(scaled, untouched);
}

}  // namespace
