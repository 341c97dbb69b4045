// Evaluation files added to a bill through cadhost (cadhost_bill.h): the building-services dialog's "Add file..."
// (14015 of the dialog, one file) and the table manager page's Add (14015 of the fourth tab, several files) of the
// other dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

struct Command {
  const char* name;
  const char* dialog;
  const char* add;  // the steps that add the file named after them
};

const Command kCommands[] = {
    {"TABS_QOR_V", "14000", "click 14015\nfile "},
    {"TABS_ROOM_EX", "14007", "select 14005 #3\nclick 14015\nfiles "},
};

class CadHostEvaluationFiles : public CadHostBill {
 protected:
  // The evaluation file of the command's table of F-1, a line of 1000 mm: saved through the export target
  // "Evaluation file only", the file and its name.
  std::string GoodFile(const Command& command) {
    const std::string path = temp_ / (std::string(command.name) + ".itab");
    const std::string script = kPickAll + std::string("dialog ") + command.dialog +
                               "\nselect 14061 \"Evaluation file only\"\nclick IDOK\nfile " + path +
                               "\ndialog 14012\nset 14053 \"Floor 2\"\nclick IDOK\n";
    EXPECT_EQ(Run(command.name, Dxf().Line(0, 0, 1000, 0, ItemData("F-1", "duct")).Text(), script), 0) << out_;
    return temp_.Read(path);
  }
  // The bill of D-1, a line of 2000 mm, with the file added before OK.
  std::string BillWithFile(const Command& command, const std::string& path, const std::string& answer) {
    const std::string steps = command.add + path + "\n" + answer + "click IDOK\nmessagebox OK \"written to\"\n";
    EXPECT_EQ(Run(command.name, Dxf().Line(0, 0, 2000, 0, ItemData("D-1", "duct")).Text(),
                  kPickAll + ("dialog " + std::string(command.dialog) + "\n" + steps)),
              0)
        << out_;
    return Exported();
  }
};

// A file that cannot be read (cut short, bytes flipped, a text file, an empty file) is named with the reason in a
// warning box before the bill is made, which says that the evaluation goes on without it; the bill then holds the
// drawing's items only (D-1: 2 m), and the file is left as it is. A good file joins the bill (F-1: 1 m more).
TEST_F(CadHostEvaluationFiles, AFileThatCannotBeReadIsNamedWithTheReasonAndTheBillMadeWithoutIt) {
  const std::string damaged =
      "The file is damaged: its evaluation breaks off (the file was cut short) or holds values no evaluation has.";
  const std::string drawingOnly = "Items of the drawing\nID|_TYPE|Count|Length [m]\nD-1|duct|1|2.00\nTotal||1|2.00\n";
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    const std::string good = GoodFile(command);
    ASSERT_GT(good.size(), 16u);
    // The bytes 12 to 15 count the tables; every bit flipped, they count -2.
    std::string flipped = good;
    for (std::size_t i = 12; i < 16; ++i) flipped[i] = static_cast<char>(~flipped[i]);
    struct Case {
      const char* name;
      std::string bytes;
      std::string reason;
    };
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2), damaged},
        {"bytes flipped", flipped, damaged},
        {"a text file", "ID\tCount\r\nF-1\t1\r\n", "The file holds no evaluation."},
        {"empty", "", "The file is empty."},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string path = temp_.Write("added.itab", c.bytes);
      EXPECT_EQ(BillWithFile(command, path, "messagebox OK \"cannot be read\"\n"), drawingOnly);
      EXPECT_NE(out_.find("  messagebox Evaluation \"The evaluation file cannot be read:\\n" + path + "\\n" + c.reason +
                          "\\nIt is not added: the evaluation goes on without it.\" [OK] warning default=OK -> OK\n"),
                std::string::npos)
          << out_;
      EXPECT_LT(out_.find("cannot be read"), out_.find("written to")) << "said before the bill is made";
      EXPECT_EQ(temp_.Read("added.itab"), c.bytes) << "the file is left as it is";
    }
    const std::string path = temp_.Write("added.itab", good);
    EXPECT_EQ(BillWithFile(command, path, ""),
              "Items of the drawing\nID|_TYPE|Count|Length [m]\nD-1|duct|1|2.00\nF-1|duct|1|1.00\nTotal||2|3.00\n");
  }
}

}  // namespace

namespace {

using namespace qor::evaluate::ui::test;

// An evaluation file that cannot be written (its folder lies under a file) is named in a warning box, as the settings
// file is; with "Save as an evaluation file too" (14043) the text export is written after it all the same (D-1: 2 m),
// with "Evaluation file only" nothing else is written.
TEST_F(CadHostBill, AnEvaluationFileThatCannotBeWrittenIsToldAndTheTextExportStillWritten) {
  const std::string drawing = Dxf().Line(0, 0, 2000, 0, ItemData("D-1", "duct")).Text();
  const std::string blocked = temp_.Write("blocked", "a file, no folder") + "/sub/bill.itab";
  const std::string told = "messagebox OK \"could not be written\"\n";
  ASSERT_EQ(Run("TABS_QOR_V", drawing,
                kPickAll + ("dialog 14000\ncheck 14043\nclick IDOK\nfile " + blocked + "\ndialog 14012\nclick IDOK\n" +
                            told + "messagebox OK \"written to\"\n")),
            0)
      << out_;
  EXPECT_TRUE(Shown("\"The evaluation file could not be written to\\n" + blocked + "\" [OK] warning")) << out_;
  EXPECT_EQ(Exported(), "Items of the drawing\nID|_TYPE|Count|Length [m]\nD-1|duct|1|2.00\nTotal||1|2.00\n");

  ASSERT_EQ(Run("TABS_QOR_V", drawing,
                kPickAll + ("dialog 14000\nselect 14061 \"Evaluation file only\"\nclick IDOK\nfile " + blocked +
                            "\ndialog 14012\nclick IDOK\n" + told)),
            0)
      << out_;
  EXPECT_TRUE(Shown("could not be written")) << out_;
  EXPECT_FALSE(std::filesystem::exists(temp_ / "profile/DAT/Evaluation.txt"));
}

}  // namespace
