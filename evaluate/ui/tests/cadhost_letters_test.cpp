// Letters Windows-1250 lacks in the items' texts (cadhost_bill.h): the host holds each as the CAD's escape "\U+XXXX",
// and the evaluation handles it as the one letter it is: in the letter cases of the format tab, in the widths of the
// aligned text export and of the drawn table, and in the order of the rows. The text export writes the escapes as
// the CAD does (the file is Windows-1250); the drawing export hands them to the host, which writes a UTF-8 drawing's
// letters as letters; ezdxf reads both back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

// "Δp 50 € 中文": Δ (U+0394), 中 (U+4E2D) and 文 (U+6587) escaped, € the Windows-1250 byte 0x80; 10 letters.
const std::string kNote = "\\U+0394p 50 \x80 \\U+4E2D\\U+6587";

std::string NoteData(const std::string& note) {
  return ItemData("D-1", "duct") + G(1000, "_NOTE") + G(1000, note);
}

// D-1, a line of 1 m with the note, in a drawing of release 2000 (Windows-1250).
std::string NoteDrawing() { return Dxf(Dxf::kR2000).Line(0, 0, 1000, 0, NoteData(kNote)).Text(); }

// Each letter case of the format tab on every text cell: Δ lowers to δ (U+03B4) and stays Δ in upper case; the
// Chinese letters and € have no case. The escapes keep their form, "\U+" and upper-case digits, whatever the case.
TEST_F(CadHostBill, ALetterOutsideTheCodePageChangesItsCaseAsOneLetter) {
  struct Case {
    const char* choice;
    std::string id, type, note;
  };
  const Case cases[] = {
      {"As entered", "D-1", "duct", kNote},
      {"lower case", "d-1", "duct", "\\U+03B4p 50 \x80 \\U+4E2D\\U+6587"},
      // Lower case, then the first letter upper: Δ again.
      {"Sentence case", "D-1", "Duct", kNote},
      {"UPPER CASE", "D-1", "DUCT", "\\U+0394P 50 \x80 \\U+4E2D\\U+6587"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    EXPECT_EQ(Bill("TABS_QOR_V", NoteDrawing(), "select 14005 #1\nselect 14112 \"" + std::string(c.choice) + "\"\n"),
              "Items of the drawing\nID|_TYPE|_NOTE|Count|Length [m]\n" + c.id + "|" + c.type + "|" + c.note +
                  "|1|1.00\nTotal|||1|1.00\n");
  }
}

// The aligned text export pads each field to its column's widest plus two blanks, in letters: the note is 10 letters
// wide (its 28 bytes would make it 28), the other columns 5 ("Total", "_TYPE", "_NOTE", "Count") and 10
// ("Length [m]", the last, not padded); the sum row's empty fields are blanks: 2 after "Total", 7 and 12.
TEST_F(CadHostBill, TheAlignedTextExportCountsALetterAsOneWhateverItsBytes) {
  const std::string pad = "  ";
  EXPECT_EQ(Bill("TABS_QOR_V", NoteDrawing(), "select 14061 \"Text file (columns)\"\n"),
            "Items of the drawing\n"
            "ID     _TYPE  _NOTE       Count  Length [m]\n"
            "D-1    duct   " + kNote + pad + "1      1.00\n"
            "Total" + std::string(2 + 7 + 12, ' ') + "1      1.00\n");
}

// The drawn table, read back with ezdxf, in release 2000 (Windows-1250: the file holds the escapes, which the CAD
// reads as the letters) and in release 2018 (UTF-8: the host writes the letters). With the default style a letter is
// 2.5 * 0.8 = 2 wide and a cell 2 n + 2.5 for n letters: the columns ID, _TYPE (5 letters at most: "Total",
// "_TYPE") 12.5, _NOTE 2 * 10 + 2.5 = 22.5 (not 2 * 28 + 2.5 = 58.5), Count 12.5 and "Length [m]" 22.5; they begin
// at x = 0, 12.5, 25, 47.5, 60 and end at 82.5. Each text stands 1.25 right of its cell's left edge; D-1's row runs
// from -10 to -15, its texts on -13.75.
TEST_F(CadHostBill, TheDrawnTableCountsALetterAsOneWhateverItsBytes) {
  if (EzdxfMissing()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  const std::string utf8 = "\xce\x94p 50 \xe2\x82\xac \xe4\xb8\xad\xe6\x96\x87";
  std::string release2018 = Dxf(Dxf::kR2000).Line(0, 0, 1000, 0, NoteData(utf8)).Text();
  release2018.replace(release2018.find("AC1015"), 6, "AC1032");
  // As ezdxf reads the note: from release 2000 the escapes as they stand (€ being the code page's), from release
  // 2018 the letters.
  const std::string escaped = "\\U+0394p 50 \xe2\x82\xac \\U+4E2D\\U+6587";
  for (const auto& [drawing, note] : {std::pair{NoteDrawing(), escaped}, std::pair{release2018, utf8}}) {
    SCOPED_TRACE(drawing.find("AC1032") != std::string::npos ? "release 2018" : "release 2000");
    const std::vector<std::string> drawn = EzdxfEntities(DrawingExport("TABS_QOR_V", drawing));
    for (const std::string& entity : {"TEXT 26.25 -13.75 " + note, std::string("TEXT 48.75 -13.75 1"),
                                      std::string("TEXT 61.25 -13.75 1.00"), std::string("LINE 0 -5 82.5 -5"),
                                      std::string("LINE 47.5 -5 47.5 -20"), std::string("LINE 82.5 -5 82.5 -20")}) {
      EXPECT_NE(std::find(drawn.begin(), drawn.end(), entity), drawn.end())
          << entity << ::testing::PrintToString(drawn);
    }
  }
}

// Rows in the order of their IDs: digit runs as numbers before other runs (A9, A10), the code page's letters before
// those it lacks (AZ before AΔ), and those by their characters, whatever digits their escapes hold (Δ, U+0394,
// before Ω, U+03A9; the escapes' digits 0394 and 03A9 are no numbers).
TEST_F(CadHostBill, RowsOrderALetterOutsideTheCodePageAsOneLetter) {
  Dxf drawing(Dxf::kR2000);
  for (const char* id : {"B", "A\\U+03A9", "A10", "A\\U+0394", "AZ", "A9"}) drawing.Insert(0, 0, ItemData(id, "s"));
  EXPECT_EQ(Bill("TABS_QOR_V", drawing.Text()),
            "Items of the drawing\nID|_TYPE|Count\nA9|s|1\nA10|s|1\nAZ|s|1\nA\\U+0394|s|1\nA\\U+03A9|s|1\nB|s|1\n"
            "Total||6\n");
}

}  // namespace
