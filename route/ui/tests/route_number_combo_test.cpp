// The route module's value box: its ascending history, the key filters by value kind, Enter and Delete, and the
// hand-over of its value on focus loss.
#include "route/route_number_combo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "route/route_value_targets.h"
#include "route_controls_fixture.h"
#include "win/input.h"

namespace qor::route::test {
namespace {

using qor::test::DialogRecord;
using qor::test::Entries;
using qor::test::RecordControl;
using qor::test::TestDialog;
using qor::test::TypeInto;
using qor::test::WindowText;
using Texts = std::vector<std::string>;

constexpr int kBox = 3001;
// The edit that takes the focus when a test leaves the box.
constexpr int kNext = 3002;

// A dialog that takes the values its boxes hand on, as the route dialog does.
class ValueDialog : public TestDialog, public RouteValueTarget {
 public:
  using TestDialog::TestDialog;
  // Records code and text as one string, such as "7:VZT-1", so a test can check the order and
  // number of calls as well as the values.
  int OnValueChanged(int code, const char* text) override {
    received.push_back(std::to_string(code) + ":" + text);
    return 1;
  }
  Texts received;
};

class RouteNumberComboTest : public RouteControlsTest {
 protected:
  // A modeless dialog with the box bound; `attach` runs in the initialisation.
  void Open(RouteNumberCombo& box, std::function<void(RouteNumberCombo&)> attach = {}) {
    // A second Open in the same test replaces the dialog and so destroys the one before it.
    dialog_ = std::make_unique<ValueDialog>(DialogRecord({
        RecordControl(kBox, "COMBOBOX", CBS_DROPDOWN | WS_VSCROLL, 5, 5, 100, 80),
        RecordControl(kNext, "EDIT", WS_BORDER, 5, 30, 100, 14),
        RecordControl(IDOK, "BUTTON", BS_DEFPUSHBUTTON, 110, 5, 40, 14),
        RecordControl(IDCANCEL, "BUTTON", BS_PUSHBUTTON, 110, 25, 40, 14),
    }));
    // The box is captured by reference and has to be alive while Make runs the initialisation. It
    // is bound before attach runs, as loading a history fills the control's list.
    dialog_->onInit = [&box, attach](TestDialog& d) {
      ASSERT_TRUE(box.SubclassDlgItem(kBox, &d));
      if (attach) attach(box);
    };
    ASSERT_TRUE(dialog_->Make());
  }
  // Losing the focus is what makes the box take its typed text: it is formatted, joins the history
  // and is handed on.
  void Leave() {
    dialog_->GetDlgItem(kNext)->SetFocus();
    Pump();
  }
  void Type(RouteNumberCombo& box, const char* text) {
    TypeInto(box, text);
    Pump();
  }
  std::unique_ptr<ValueDialog> dialog_;
};

// The history starts with three stored values and room for five, then takes three more, so the
// last insertion passes the count given to AttachHistory.
TEST_F(RouteNumberComboTest, TypedValuesJoinTheHistoryInAscendingOrderAndAreWrittenFromTheTop) {
  Store("HIST_D1", "100");
  Store("HIST_D2", "200");
  Store("HIST_D3", "315");
  {
    RouteNumberCombo box(0, 0);
    Open(box, [this](RouteNumberCombo& b) { b.AttachHistory(IniPath().c_str(), "HIST_D", 5); });
    EXPECT_EQ(Entries(box), (Texts{"100", "200", "315"}));
    Type(box, "250");
    Leave();
    EXPECT_EQ(Entries(box), (Texts{"100", "200", "250", "315"}));
    // 50 tells numeric order from text order: compared as text it would come after "400".
    Type(box, "50");
    Leave();
    Type(box, "400");
    Leave();
    EXPECT_EQ(Entries(box), (Texts{"50", "100", "200", "250", "315", "400"}));
    EXPECT_EQ(box.HistoryCount, 6) << "the count grows, so nothing typed is lost";
    box.SetFocus();
    // Index 1 is "100", already in the list; leaving the box must not add it a second time.
    box.SetCurSel(1);
    Leave();
    EXPECT_EQ(box.GetCount(), 6) << "a choice from the list sets nothing to insert";
    EXPECT_EQ(box.Changed, 0);
    // Destroying the window writes the history back, so the stored keys are read only after this.
    dialog_->DestroyWindow();
  }
  EXPECT_EQ(Stored("HIST_D1"), "50");
  // Key 6 lies beyond the five keys first attached, so saving follows the grown count.
  EXPECT_EQ(Stored("HIST_D6"), "400");
}

TEST_F(RouteNumberComboTest, LoadingKeepsEqualValuesAndDeletedEntriesLeaveEmptyKeys) {
  Store("HIST_W1", "2");
  Store("HIST_W2", "2");
  Store("HIST_W3", "5");
  RouteNumberCombo box(14, 1);
  Open(box, [this](RouteNumberCombo& b) { b.AttachHistory(IniPath().c_str(), "HIST_W", 4); });
  EXPECT_EQ(Entries(box), (Texts{"2.0", "2.0", "5.0"})) << "formatted, not merged";
  // Removes the first of the two equal entries; the rest move up one key when saved, so "5.0" goes
  // from key 3 to key 2.
  box.DeleteString(0);
  dialog_->DestroyWindow();
  EXPECT_EQ(Stored("HIST_W1"), "2.0");
  EXPECT_EQ(Stored("HIST_W2"), "5.0");
  // The old "5" under key 3 has to be overwritten, or the next load would list the value twice.
  EXPECT_EQ(Stored("HIST_W3"), "");
  EXPECT_EQ(Stored("HIST_W4"), "");
}

// 1e300 in whole units is 301 digits: saved so, it would be read back cut to the box's 255 characters, as 1e254.
TEST_F(RouteNumberComboTest, ARememberedNumberTooLongForTheBoxOnceFormattedIsNotOffered) {
  Store("HIST_W1", "1e300");
  Store("HIST_W2", "5");
  Store("HIST_W3", "1e20");
  RouteNumberCombo box(14, 0);
  Open(box, [this](RouteNumberCombo& b) { b.AttachHistory(IniPath().c_str(), "HIST_W", 3); });
  EXPECT_EQ(Entries(box), (Texts{"5", "100000000000000000000"})) << "21 characters fit";
  dialog_->DestroyWindow();
  // The entry left out leaves no gap: the two that remain are saved from key 1 on, and key 3 is
  // emptied.
  EXPECT_EQ(Stored("HIST_W1"), "5");
  EXPECT_EQ(Stored("HIST_W2"), "100000000000000000000");
  EXPECT_EQ(Stored("HIST_W3"), "");

  Store("HIST_D1", "123");
  Store("HIST_D2", "12");
  RouteNumberCombo narrow(14, 1);
  // Set before Open, because the limit is applied while the history loads there. With one decimal,
  // 12 becomes "12.0", exactly four characters.
  narrow.MaxLength = 4;
  Open(narrow, [this](RouteNumberCombo& b) { b.AttachHistory(IniPath().c_str(), "HIST_D", 2); });
  EXPECT_EQ(Entries(narrow), (Texts{"12.0"})) << "123.0 is five characters";
  dialog_->DestroyWindow();
}

TEST_F(RouteNumberComboTest, AHeatingRoutePrefixCarriesItsTBeforeTheNumber) {
  // Set before Open, since MakeRouteIniKey builds the key from this flag during the
  // initialisation: "HIST_T" becomes "HIST_TT", and the first entry is saved under "HIST_TT1".
  routeApp.KindIsV = false;
  {
    RouteNumberCombo box(15, 1);
    Open(box, [this](RouteNumberCombo& b) {
      b.AttachHistory(IniPath().c_str(), MakeRouteIniKey("HIST_T").c_str(), 2);
    });
    Type(box, "20");
    Leave();
    dialog_->DestroyWindow();
  }
  EXPECT_EQ(Stored("HIST_TT1"), "20.0");
  // The key without the extra T stays untouched, so the two kinds of route keep separate
  // histories.
  EXPECT_EQ(Stored("HIST_T1"), "");
}

TEST_F(RouteNumberComboTest, DecimalBoxesTurnACommaIntoAPointAndRefuseASecondPointAndTheMinus) {
  RouteNumberCombo box(15, 1);
  Open(box, [this](RouteNumberCombo& b) { b.AttachHistory(IniPath().c_str(), "HIST_T", 5); });
  Type(box, "3,5");
  EXPECT_EQ(WindowText(box.m_hWnd), "3.5");
  // Counted after the first typing, so only beeps from the keys that follow are compared.
  const int before = Beeps();
  qor::win::input::TypeText(".");
  Pump();
  EXPECT_EQ(Beeps(), before + 1) << "a second point beeps once";
  qor::win::input::TypeText("-");
  Pump();
  // Still one above the start: the point's beep is included and the minus adds none.
  EXPECT_EQ(Beeps(), before + 1) << "the minus is swallowed silently";
  EXPECT_EQ(WindowText(box.m_hWnd), "3.5");
  Leave();
  EXPECT_EQ(Entries(box), (Texts{"3.5"}));
  EXPECT_EQ(dialog_->received, (Texts{}))
      << "page values go to the dialog of the page (the parent's parent), which this box has not";
}

TEST_F(RouteNumberComboTest, TheNameKindRefusesTheCharactersALayerNameCannotHold) {
  RouteNumberCombo box(7, -1);
  Open(box, [this](RouteNumberCombo& b) { b.AttachHistory(IniPath().c_str(), "HIST_APP_LAYER", 6); });
  // Twelve characters once the C++ escapes are resolved, the backslash and the double quote among
  // them. The comma is refused here, whereas a decimal box turns it into a point.
  const std::string refused = "<>/\\\":?*|,`=";
  for (char c : refused) {
    SCOPED_TRACE(c);
    // Emptied each round, so that the text check below sees only the character under test.
    TypeInto(box, "");
    const int before = Beeps();
    qor::win::input::TypeText(std::string(1, c));
    Pump();
    EXPECT_EQ(Beeps(), before + 1);
    EXPECT_EQ(WindowText(box.m_hWnd), "");
  }
  // The minus is accepted here, unlike in the decimal boxes.
  Type(box, "VZT-1");
  EXPECT_EQ(WindowText(box.m_hWnd), "VZT-1");
  Leave();
  EXPECT_EQ(dialog_->received, (Texts{"7:VZT-1"})) << "the layer goes to the parent, not formatted";
}

// Loaded, saved and loaded again, the box lists what it listed: a text is taken without the blanks around it, which
// a saved value loses. A quoted value keeps its blanks; one cut to the box's three characters ends in one.
TEST_F(RouteNumberComboTest, LoadedTextsReadTheSameOnceSaved) {
  // The inner quotes are part of the stored value; reading the profile strips them and leaves a
  // blank followed by VZ.
  Store("HIST_APP_LAYER1", "\" VZ\"");
  Store("HIST_APP_LAYER2", "AB CD");
  // The first round reads the stored texts, the second what the first one saved; each uses a new
  // box, so nothing carries over except the profile.
  for (const char* round : {"loaded", "saved and loaded again"}) {
    SCOPED_TRACE(round);
    RouteNumberCombo box(7, -1);
    // Three characters keep the blank and VZ whole, and cut "AB CD" to AB and a blank. Trimming
    // then gives "VZ" and "AB".
    box.MaxLength = 3;
    Open(box, [this](RouteNumberCombo& b) { b.AttachHistory(IniPath().c_str(), "HIST_APP_LAYER", 2); });
    EXPECT_EQ(Entries(box), (Texts{"VZ", "AB"}));
    dialog_->DestroyWindow();
  }
  EXPECT_EQ(Stored("HIST_APP_LAYER1"), "VZ");
  EXPECT_EQ(Stored("HIST_APP_LAYER2"), "AB");
}

// The dialog has a default OK button, which Enter would normally press; the box must take the key
// itself and act as if it had been left.
TEST_F(RouteNumberComboTest, EnterMovesTheFocusOnAndNeverClosesTheDialog) {
  RouteNumberCombo box(6, 2);
  Open(box, [this](RouteNumberCombo& b) { b.AttachHistory(IniPath().c_str(), "HIST_DIVIDE", 6); });
  Type(box, "2");
  qor::win::input::PressKey(VK_RETURN);
  Pump();
  EXPECT_TRUE(IsWindow(dialog_->m_hWnd));
  EXPECT_EQ(GetFocus(), dialog_->GetDlgItem(kNext)->m_hWnd);
  EXPECT_EQ(WindowText(box.m_hWnd), "2.00");
  // One entry only: Enter and the focus loss it causes must not hand the value on twice.
  EXPECT_EQ(dialog_->received, (Texts{"6:2.00"}));
}

TEST_F(RouteNumberComboTest, DeleteInTheDroppedListRemovesTheSelectedEntry) {
  // Skipping the six characters of "HIST_R" leaves the digit, so each key stores its own number.
  for (const char* key : {"HIST_R1", "HIST_R2", "HIST_R3"}) Store(key, key + 6);
  RouteNumberCombo box(17, -1);
  Open(box, [this](RouteNumberCombo& b) { b.AttachHistory(IniPath().c_str(), "HIST_R", 3); });
  ASSERT_EQ(Entries(box), (Texts{"1", "2", "3"}));
  box.SetFocus();
  box.ShowDropDown(TRUE);
  ASSERT_TRUE(box.GetDroppedState());
  // Selects "2"; once it is deleted, "3" moves to index 1 and the selection stays there.
  box.SetCurSel(1);
  qor::win::input::PressKey(VK_DELETE);
  Pump();
  EXPECT_EQ(Entries(box), (Texts{"1", "3"}));
  EXPECT_EQ(box.GetCurSel(), 1) << "the next entry takes the place";
  // Now the selected "3" is also the last entry, so index 1 no longer exists and the selection
  // falls back to 0.
  qor::win::input::PressKey(VK_DELETE);
  Pump();
  EXPECT_EQ(Entries(box), (Texts{"1"}));
  EXPECT_EQ(box.GetCurSel(), 0) << "the new last entry when the last went";
  box.ShowDropDown(FALSE);
  qor::win::input::PressKey(VK_DELETE);
  Pump();
  EXPECT_EQ(Entries(box), (Texts{"1"})) << "without a dropped list Delete edits the text";
}

// FormatValue is called directly, without a dialog or a bound control.
TEST_F(RouteNumberComboTest, TheNoChoiceTextIsNeverReformatted) {
  RouteNumberCombo box(0, 0);
  EXPECT_STREQ(box.NoChoiceText, "(none)");
  CString text = box.NoChoiceText;
  // The number passed is 0.0, which would replace the text with a formatted zero if the text were
  // not checked first.
  box.FormatValue(text, 0.0);
  EXPECT_STREQ(text, "(none)");
  text = "12.6";
  // Precision 0 rounds to the nearest whole number, not down: 12.6 gives "13".
  box.FormatValue(text, 12.6);
  EXPECT_STREQ(text, "13");
  RouteNumberCombo loose(0, 5);
  text = "12.6";
  loose.FormatValue(text, 12.6);
  EXPECT_STREQ(text, "12.6") << "other precisions leave the text";
}

}  // namespace
}  // namespace qor::route::test
