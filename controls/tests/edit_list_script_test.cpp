// The editable list in a modal dialog run by a script, as a person uses it: a cell opened by a second click,
// typing filtered by the cell's mode, Enter handing the text to the owner (who may refuse it), a drop-down cell's
// pop-up, and Delete on the last row.
#include <algorithm>
#include <string>

#include "controls/edit_list_messages.h"
#include "edit_list_fixture.h"
#include "win/ui_script.h"

namespace qor::test {
namespace {

using EditListScriptTest = EditListTest;

std::string Click(CPoint p) {
  return "click " + std::to_string(IDC_EDIT_LIST) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

TEST_F(EditListScriptTest, CellsAreEditedChosenAndRowsDeletedThroughTheOwner) {
  // The cells' places, from a dialog made the same way.
  CPoint sizeOfRow1;
  CPoint materialButtonOfRow0;
  CPoint secondMaterial;
  {
    CGridDialog probe;
    ASSERT_TRUE(probe.Make());
    sizeOfRow1 = probe.CellCentre(1, 0);
    materialButtonOfRow0 = probe.CellRightEnd(0, 2);
    CRect row0;
    probe.list.GetSubItemRect(0, 2, LVIR_BOUNDS, row0);
    // Entry 2 of a pop-up that starts at the row's bottom edge: a border, then entries 16 pixels high.
    secondMaterial = CPoint(row0.left + 10, row0.bottom + 1 + 2 * 16 + 8);
  }

  CGridDialog dialog;
  dialog.answers[kCellChanged] = 0;  // the owner refuses every typed text
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript(Click(sizeOfRow1) +  // selects the row
                                  "wait 1000\n" + Click(sizeOfRow1) +  // opens the edit
                                  "type focus 1,5\n"
                                  "type focus .\n"
                                  "key focus ENTER\n" +
                                  Click(materialButtonOfRow0) + Click(secondMaterial) +
                                  "select 1000 #2\n"
                                  "key 1000 DELETE\n"));
  win::ScopedUiDriver scoped(driver);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();

  const std::vector<std::string>& transcript = driver.Transcript();
  EXPECT_EQ(std::count(transcript.begin(), transcript.end(), "beep simple"), 1) << driver.TranscriptText();

  ASSERT_EQ(dialog.Messages(), (std::vector<UINT>{kCellChanged, kCellChanged, kDeleteRequest}))
      << driver.TranscriptText();
  const OwnerCall& typed = dialog.calls[0];
  EXPECT_TRUE(typed.fromList);
  EXPECT_EQ(typed.wParam, 0u) << "column";
  EXPECT_EQ(typed.lParam, 1) << "row";
  EXPECT_EQ(typed.time, kTypedText);
  EXPECT_EQ(typed.cellText, "1.5") << "the comma arrived as a full stop, the second full stop was refused";

  const OwnerCall& chosen = dialog.calls[1];
  EXPECT_EQ(chosen.wParam, 2u);
  EXPECT_EQ(chosen.lParam, 0);
  EXPECT_EQ(chosen.time, 2u) << "the index of the entry chosen";
  EXPECT_EQ(chosen.cellText, "PVC");
  EXPECT_EQ(chosen.popupHeight, 3 * 16 + 2);

  const OwnerCall& deletion = dialog.calls[2];
  EXPECT_TRUE(deletion.fromList);
  EXPECT_EQ(deletion.wParam, 0u);
  EXPECT_EQ(deletion.lParam, 2) << "the last row";

  EXPECT_EQ(dialog.columnAtEnd, (std::vector<std::string>{"10", "20"})) << "the refused text gave way to the old";
  EXPECT_EQ(dialog.selectedAtEnd, std::vector<int>{1}) << "the new last row";
  EXPECT_EQ(dialog.freedRows, 3) << "the deleted row's object at once, the others with the dialog";
}

}  // namespace
}  // namespace qor::test
