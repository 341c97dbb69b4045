// The typed edit combo box: conversion and formatting by kind, the character filter, length limits, checks on
// typing, leaving and Enter, the history orders, the state kept in an INI section, and self-destruction.
#include "controls/combo_edit_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/control_dialog.h"
#include "win/input.h"
#include "win/metrics.h"
#include "win/profile.h"

namespace qor::test {
namespace {

// The INI tests spell this ID out in their key names ("#2001"), so a change here must be made
// there too.
constexpr int kBox = 2001;
constexpr int kNext = 2002;
constexpr int kButton = 2003;

// ---- values without a window ----

struct RealCase {
  const char* name;
  int precision;
  bool keepZeros;
  // With round set, the value moves to the nearest base + n * step. For step 0.5 and base 0.25,
  // 1.0 lies 1.5 steps above the base, which rounds to 2 steps and gives 1.25.
  double step;
  double base;
  bool round;
  const char* typed;
  // What ValueToText gives, which may differ from the text as typed.
  const char* shown;
};

// Runs without a window: the text goes in through TextToValue and comes back through ValueToText.
// The two results are checked apart because formatting must not rewrite the accepted text:
// "1,23456" stays as typed while the value is shown as "1,235".
TEST(ComboEditBoxValue, RealNumbersAreShownWithThePrecisionAndADecimalComma) {
  const RealCase cases[] = {
      {"precision 3 rounds the fraction", 3, false, 1.0, 0.0, false, "1,23456", "1,235"},
      {"a full stop is read as the comma", 3, false, 1.0, 0.0, false, "1.5", "1,5"},
      {"a whole number loses its separator", 3, false, 1.0, 0.0, false, "3.0", "3"},
      {"negative", 3, false, 1.0, 0.0, false, "-2,5", "-2,5"},
      {"kept zeros", 3, true, 1.0, 0.0, false, "1,5", "1,500"},
      {"precision 0", 0, false, 1.0, 0.0, false, "2,7", "3"},
      {"step 0.5 rounds up", 3, false, 0.5, 0.0, true, "1.3", "1,5"},
      {"step 0.5 rounds down", 3, false, 0.5, 0.0, true, "1.2", "1"},
      {"step 0.5 below zero", 3, false, 0.5, 0.0, true, "-1.3", "-1,5"},
      {"step from a base", 3, false, 0.5, 0.25, true, "1.0", "1,25"},
      {"a step of 0 leaves the value", 3, false, 0.0, 0.0, true, "1.3", "1,3"},
      {"a negative step leaves the value", 3, false, -0.5, 0.0, true, "1.3", "1,3"},
      {"rounding off", 3, false, 0.5, 0.0, false, "1.3", "1,3"},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.name);
    comboEditBox box(5);
    ASSERT_TRUE(box.SetValueType(comboEditBox::kindReal));
    ASSERT_TRUE(box.SetPrecision(c.precision));
    box.SetKeepZeros(c.keepZeros);
    // A step of 0 or below is also accepted here; those cases expect the value to come out
    // unrounded.
    ASSERT_TRUE(box.SetStep(c.step, c.base, c.round));
    ASSERT_TRUE(box.TextToValue(c.typed, true));
    EXPECT_EQ(std::string(box.ValueToText()), c.shown);
    EXPECT_EQ(std::string(box.CurrentText()), c.typed) << "the text as typed is the accepted one";
  }
}

// One text offered to a box of the given kind, and whether it must be taken.
struct ConversionCase {
  const char* name;
  int kind;
  const char* text;
  bool accepted;
};

// Covers the edges of the kinds: 2147483648 is one above the largest 32-bit integer while
// -2147483648 is just the smallest, and "inf" and "nan" are refused although C's number parsing
// knows them.
TEST(ComboEditBoxValue, ConversionRefusesWhatIsNoValueOfTheKind) {
  const ConversionCase cases[] = {
      {"integer", comboEditBox::kindInteger, "-12", true},
      {"integer with a letter", comboEditBox::kindInteger, "12a", false},
      {"empty integer", comboEditBox::kindInteger, "", false},
      {"lone minus", comboEditBox::kindInteger, "-", false},
      {"integer beyond 32 bits", comboEditBox::kindInteger, "2147483648", false},
      {"smallest integer", comboEditBox::kindInteger, "-2147483648", true},
      {"real with comma", comboEditBox::kindReal, "0,25", true},
      {"empty real", comboEditBox::kindReal, "", false},
      {"real overflowing", comboEditBox::kindReal, "1e999", false},
      {"infinity", comboEditBox::kindReal, "inf", false},
      {"not a number", comboEditBox::kindReal, "nan", false},
      {"two separators", comboEditBox::kindReal, "1,2,3", false},
      {"text of the minimum length", comboEditBox::kindText, "a", true},
      {"empty text below the minimum", comboEditBox::kindText, "", false},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    comboEditBox box(5);
    ASSERT_TRUE(box.SetValueType(c.kind));
    // Taken after the kind is set, since that choice may change the text. A refused text must
    // leave exactly this one in place.
    const std::string before(box.CurrentText());
    EXPECT_EQ(box.TextToValue(c.text, true), c.accepted);
    EXPECT_EQ(std::string(box.CurrentText()), c.accepted ? std::string(c.text) : before);
  }
}

// One box goes through all the kinds, so the order of the steps matters: each block relies on the
// limits, radix or value left by the one before.
TEST(ComboEditBoxValue, LimitsRadixAndUnknownKinds) {
  comboEditBox box(5);
  ASSERT_TRUE(box.SetValueType(comboEditBox::kindInteger));
  // Limits given in the wrong order are put right: the range becomes 0 to 100 with both ends
  // included, so 100 passes while 150 and -1 do not.
  ASSERT_TRUE(box.SetRange(100, 0)) << "swapped";
  EXPECT_FALSE(box.TextToValue("150", true));
  EXPECT_TRUE(box.TextToValue("100", true));
  EXPECT_EQ(box.IntegerValue(), 100);
  EXPECT_FALSE(box.TextToValue("-1", true));
  // The limits of an integer must enclose a whole number: the first one from 0.2 upward is 1,
  // which is already above 0.8.
  EXPECT_FALSE(box.SetRange(0.2, 0.8)) << "no whole number between";

  // Widened first, because the 255 used below would not pass the limits of 0 to 100.
  ASSERT_TRUE(box.SetRange(-1000, 1000));
  ASSERT_TRUE(box.SetRadix(16));
  // The refused radix must leave 16 in force, as the next line reads "ff" as 15 * 16 + 15 = 255.
  EXPECT_FALSE(box.SetRadix(1));
  EXPECT_TRUE(box.TextToValue("ff", true));
  EXPECT_EQ(box.IntegerValue(), 255);
  EXPECT_EQ(std::string(box.ValueToText()), "ff");

  EXPECT_FALSE(box.SetValueType(3));
  EXPECT_EQ(box.ValueType(), comboEditBox::kindInteger) << "an unknown kind changes nothing";
  EXPECT_EQ(box.IntegerValue(), 255);

  ASSERT_TRUE(box.SetValueType(comboEditBox::kindReal));
  // A change of kind starts from a fresh value: the 255 of the integer kind is not carried over.
  EXPECT_EQ(std::string(box.CurrentText()), "0");
  ASSERT_TRUE(box.SetRange(-1.5, 1.5));
  EXPECT_FALSE(box.TextToValue("1,6", true));
  EXPECT_TRUE(box.TextToValue("-1,5", true));
  // NaN compares false with everything, so a range holding it could not be checked against.
  EXPECT_FALSE(box.SetRange(0.0, std::nan("")));

  ASSERT_TRUE(box.SetValueType(comboEditBox::kindText));
  EXPECT_FALSE(box.SetRange(0, 10)) << "texts have length limits";
  // Both length limits are included: 2 characters are too few, 5 pass and 6 are too many.
  ASSERT_TRUE(box.SetLengthLimits(3, 5));
  EXPECT_FALSE(box.TextToValue("ab", true));
  EXPECT_TRUE(box.TextToValue("abcde", true));
  EXPECT_FALSE(box.TextToValue("abcdef", true));
}

// The second argument of SetCharFilter turns the list round: false allows only the listed
// characters, true forbids just those. Validate records a text only when it passes, so the refused
// "4x2" leaves "42" as the last good text.
TEST(ComboEditBoxValue, TheFilterAllowsOrForbidsAndRemembersTheLastGoodText) {
  comboEditBox box(5);
  EXPECT_TRUE(box.Validate("any text")) << "the text kind forbids nothing";
  ASSERT_TRUE(box.SetCharFilter("0123456789", false));
  EXPECT_TRUE(box.Validate("42"));
  EXPECT_FALSE(box.Validate("4x2"));
  EXPECT_EQ(std::string(box.LastGoodText()), "42");
  ASSERT_TRUE(box.SetCharFilter("<>", true));
  EXPECT_TRUE(box.Validate("pipe 1"));
  EXPECT_FALSE(box.Validate("a<b"));
  EXPECT_EQ(std::string(box.LastGoodText()), "pipe 1");
}

// A start text, then a filter and length limits put on it. The last field is the text expected
// afterwards, also when the limits are refused.
struct PaddingCase {
  const char* name;
  const char* filter;
  bool forbidden;
  const char* start;
  int minimum;
  int maximum;
  bool accepted;
  const char* text;
};

// The cases fix the order in which a filler is sought: the blank, capitals, small letters, digits,
// then the other characters upward from the blank. That is why the filter "-0123456789" pads with
// "0", although '-' has the lower code. If nothing passes, the limits are refused and the text
// stays.
TEST(ComboEditBoxValue, LengthLimitsCutOrPadWithTheFirstCharacterThatPasses) {
  const PaddingCase cases[] = {
      {"a blank when allowed", "", true, "ab", 4, 10, true, "ab  "},
      {"a capital when blanks are forbidden", " ", true, "", 2, 10, true, "AA"},
      {"a small letter", "xyz", false, "", 3, 10, true, "xxx"},
      {"a digit", "-0123456789", false, "", 1, 10, true, "0"},
      {"another character upward from the blank", "#", false, "", 2, 10, true, "##"},
      {"cut to the maximum", "", true, "abcdef", 1, 4, true, "abcd"},
      {"limits swapped", "", true, "abcdef", 4, 1, true, "abcd"},
      {"a lone blank emptied with minimum 0", "", true, " ", 0, 10, true, ""},
      {"no character passes: refused", "\x01\x02", false, "", 2, 10, false, ""},
  };
  for (const PaddingCase& c : cases) {
    SCOPED_TRACE(c.name);
    comboEditBox box(5);
    // The limits are opened first so that the start text, empty or six characters long, is in
    // place before the filter and the limits under test are set.
    ASSERT_TRUE(box.SetLengthLimits(0, -1));
    box.SetText(c.start, false, false);
    ASSERT_TRUE(box.SetCharFilter(c.filter, c.forbidden));
    EXPECT_EQ(box.SetLengthLimits(c.minimum, c.maximum), c.accepted);
    EXPECT_EQ(std::string(box.CurrentText()), c.text);
  }
  comboEditBox numbers(5);
  numbers.SetValueType(comboEditBox::kindInteger);
  EXPECT_FALSE(numbers.SetLengthLimits(1, 3)) << "the number kinds have value limits";
  // Five digits pass, so the refused limit of 3 characters has left no trace.
  EXPECT_TRUE(numbers.TextToValue("12345", true));
}

// Tests in this file that begin with a new text box rely on this start text; it is a blank, not an
// empty string.
TEST(ComboEditBoxValue, ANewTextBoxShowsOneBlank) {
  comboEditBox box(5);
  EXPECT_EQ(std::string(box.CurrentText()), " ");
  EXPECT_EQ(std::string(box.ValueToText()), " ");
}

// The result is -1, 0 or 1, as for a sort. As texts "9" comes after "10" because '9' has a higher
// code than '1'; as integers it comes before.
TEST(ComboEditBoxValue, NumbersCompareAsNumbersWithoutTouchingTheValue) {
  comboEditBox box(5);
  EXPECT_EQ(box.Compare("9", "10"), 1) << "texts by bytes";
  box.SetValueType(comboEditBox::kindInteger);
  ASSERT_TRUE(box.TextToValue("7", true));
  EXPECT_EQ(box.Compare("9", "10"), -1);
  EXPECT_EQ(box.Compare("10", "10"), 0);
  EXPECT_EQ(box.Compare("x", "10"), -1) << "a text that is no number sorts first";
  // Compare has to convert both texts, so this checks that the conversion does not overwrite the
  // box's own value or text.
  EXPECT_EQ(box.IntegerValue(), 7);
  EXPECT_EQ(std::string(box.CurrentText()), "7");
  box.SetValueType(comboEditBox::kindReal);
  // Both separators are read: 2,5 is more than 2.25.
  EXPECT_EQ(box.Compare("2,5", "2.25"), 1);
}

// ---- in a dialog ----

class ComboEditBoxTest : public ControlDialogTest {
 protected:
  // A dialog of the box (a drop-down combo), a push button and an edit, in that tab order.
  void Open(comboEditBox& box, DWORD comboStyle = CBS_DROPDOWN) {
    dialog_ = std::make_unique<TestDialog>(DialogRecord({
        RecordControl(kBox, "COMBOBOX", comboStyle | WS_VSCROLL, 5, 5, 100, 80),
        RecordControl(kButton, "BUTTON", BS_PUSHBUTTON, 110, 5, 40, 14),
        RecordControl(kNext, "EDIT", WS_BORDER, 5, 30, 100, 14),
    }));
    // The box takes over a combo window that the dialog has already created, so the kind chosen
    // before Open decides what the set-up shows.
    dialog_->onInit = [&box](TestDialog& d) { ASSERT_TRUE(box.SubclassDlgItem(kBox, &d)); };
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(dialog_->Make());
  }
  // Moving the focus to the edit makes the combo lose it, which sets off the check on leaving.
  void Leave() { dialog_->GetDlgItem(kNext)->SetFocus(); }
  // For a drop-down combo this is normally the edit inside it, not the combo window itself.
  HWND Focus() const { return ::GetFocus(); }

  std::unique_ptr<TestDialog> dialog_;
};

// Follows a real number through typing and leaving. The text stays as typed until the focus goes,
// then it is replaced by the formatted value.
TEST_F(ComboEditBoxTest, ARealIsFormattedWhenTheFieldIsLeft) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case& c : {Case{"1,23456", "1,235"}, Case{"1.5", "1,5"}, Case{"-0,5", "-0,5"}}) {
    SCOPED_TRACE(c.typed);
    comboEditBox box(5);
    box.SetValueType(comboEditBox::kindReal);
    Open(box);
    EXPECT_EQ(WindowText(box), "0") << "the set-up shows the value";
    TypeInto(box, c.typed);
    EXPECT_EQ(WindowText(box), c.typed) << "nothing changes while typing";
    Leave();
    EXPECT_EQ(WindowText(box), c.shown);
    EXPECT_EQ(Beeps(), 0);
    // The box ends with this round of the loop while dialog_ lives on in the fixture, so the
    // window must go first.
    dialog_->DestroyWindow();
  }
}

TEST_F(ComboEditBoxTest, TheParentHearsTheNotificationsTheBoxChecks) {
  comboEditBox box(5);
  box.SetValueType(comboEditBox::kindInteger);
  Open(box);
  // Drops what was recorded while the dialog opened, so that the counts below come from one typed
  // character and one loss of focus.
  dialog_->heard.clear();
  TypeInto(box, "4");
  Leave();
  auto heard = [&](int code) {
    return std::count(dialog_->heard.begin(), dialog_->heard.end(), std::pair{kBox, code});
  };
  EXPECT_EQ(heard(CBN_EDITUPDATE), 1);
  EXPECT_EQ(heard(CBN_EDITCHANGE), 1);
  EXPECT_EQ(heard(CBN_KILLFOCUS), 1);
  dialog_->heard.clear();
  win::input::TypeText("x");
  EXPECT_EQ(heard(CBN_EDITUPDATE), 0) << "the box's own undoing notifies nothing";
}

TEST_F(ComboEditBoxTest, StepRoundingShowsTheRoundedValue) {
  comboEditBox box(5);
  box.SetValueType(comboEditBox::kindReal);
  box.SetStep(0.5, 0.0, true);
  Open(box);
  TypeInto(box, "1.3");
  Leave();
  EXPECT_EQ(WindowText(box), "1,5");
  // The stored value is rounded too, not only the text shown.
  EXPECT_DOUBLE_EQ(box.RealValue(), 1.5);
  TypeInto(box, "1.2");
  Leave();
  EXPECT_EQ(WindowText(box), "1");
}

// The filter works on every change of the text: "12a" fails at once and "12" is put back, without
// waiting for the focus to leave.
TEST_F(ComboEditBoxTest, ALetterInAnIntegerIsUndoneAtOnceWithABeep) {
  comboEditBox box(5);
  box.SetValueType(comboEditBox::kindInteger);
  Open(box);
  TypeInto(box, "12");
  EXPECT_EQ(Beeps(), 0);
  win::input::TypeText("a");
  EXPECT_EQ(WindowText(box), "12");
  EXPECT_EQ(Beeps(), 1);
  // GetEditSel holds the start in the low word and the end in the high word, so this is the whole
  // of "12".
  EXPECT_EQ(box.GetEditSel(), MAKELONG(0, 2)) << "the text is selected for retyping";
  EXPECT_NE(driver_.TranscriptText().find("beep"), std::string::npos);
}

// Limits are checked later than characters: 150 is all digits and may be typed, but fails on
// leaving. The text put back is 42, accepted by the first Leave.
TEST_F(ComboEditBoxTest, AValueOutsideTheLimitsGivesTheLastAcceptedTextBack) {
  comboEditBox box(5);
  box.SetValueType(comboEditBox::kindInteger);
  box.SetRange(0, 100);
  Open(box);
  TypeInto(box, "42");
  Leave();
  EXPECT_EQ(Beeps(), 0);
  TypeInto(box, "150");
  EXPECT_EQ(Beeps(), 0) << "150 passes the filter";
  Leave();
  EXPECT_EQ(WindowText(box), "42");
  EXPECT_EQ(box.IntegerValue(), 42);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(box.GetEditSel(), MAKELONG(0, 2));
}

// Nothing has been accepted since the set-up, so the text that comes back is its "0".
TEST_F(ComboEditBoxTest, AFailedEnterIsSwallowedAndKeepsTheFocus) {
  comboEditBox box(5);
  box.SetValueType(comboEditBox::kindInteger);
  box.SetRange(0, 100);
  Open(box);
  TypeInto(box, "150");
  win::input::PressKey(VK_RETURN);
  EXPECT_EQ(WindowText(box), "0");
  EXPECT_EQ(Beeps(), 1);
  // The focus may be on the combo or on the edit inside it, so both are allowed.
  EXPECT_TRUE(::IsChild(box, Focus()) || Focus() == box.m_hWnd) << "the focus stays";
  EXPECT_TRUE(dialog_->IsWindowVisible()) << "the dialog did not get IDOK";
}

// The button comes before the edit in tab order. With 0x301 the focus must therefore pass over the
// button, while the other two values stop at it.
TEST_F(ComboEditBoxTest, EnterMovesTheFocusToTheNextControlOfTheEnabledClasses) {
  struct Case {
    DWORD flags;
    int target;
  };
  for (const Case& c : {Case{0x301, kNext}, Case{0x401, kButton}, Case{0x801, kButton}}) {
    SCOPED_TRACE(c.flags);
    comboEditBox box(5);
    box.focusFlags = c.flags;
    Open(box);
    TypeInto(box, "pipe");
    win::input::PressKey(VK_RETURN);
    EXPECT_EQ(Focus(), dialog_->GetDlgItem(c.target)->m_hWnd);
    EXPECT_TRUE(dialog_->IsWindowVisible());
    dialog_->DestroyWindow();
  }
}

// The box holds three entries, so adding d pushes out a, the oldest. Choosing an entry that is
// already there changes neither its place nor its age.
TEST_F(ComboEditBoxTest, HistoryNewestFirstKeepsTheMostRecentlyAdded) {
  comboEditBox box(3);
  // Only the order bits are replaced; the other history flags keep their defaults.
  box.historyFlags = (box.historyFlags & ~comboEditBox::kOrderMask) | comboEditBox::kOrderNewestFirst;
  Open(box);
  for (const char* text : {"a", "b", "c", "d"}) {
    TypeInto(box, text);
    win::input::PressKey(VK_RETURN);
  }
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"d", "c", "b"}));

  box.SetFocus();
  // Index 2 is b, the last in the list. SetCurSel puts it into the edit, and Enter then accepts it
  // as if typed.
  box.SetCurSel(2);
  win::input::PressKey(VK_RETURN);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"d", "c", "b"})) << "choosing b again moves nothing";

  CStringArray history;
  // GetHistory goes by age, the reverse of a list with the newest on top.
  box.GetHistory(history);
  ASSERT_EQ(history.GetSize(), 3);
  EXPECT_EQ(std::string(history[0]), "b") << "oldest use first";
  EXPECT_EQ(std::string(history[2]), "d");
}

// The same three numbers are entered as 10, 9, 100 under each order. The sorted orders must go by
// value: sorted as texts they would be 10, 100, 9.
TEST_F(ComboEditBoxTest, HistoryOrders) {
  struct Case {
    const char* name;
    DWORD order;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"ascending by number", comboEditBox::kOrderAscending, {"9", "10", "100"}},
      {"descending by number", comboEditBox::kOrderDescending, {"100", "10", "9"}},
      {"newest last", comboEditBox::kOrderNewestLast, {"10", "9", "100"}},
      {"newest first", comboEditBox::kOrderNewestFirst, {"100", "9", "10"}},
      {"another value sorts ascending", 0x20000, {"9", "10", "100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    comboEditBox box(5);
    box.SetValueType(comboEditBox::kindInteger);
    box.historyFlags = (box.historyFlags & ~comboEditBox::kOrderMask) | c.order;
    Open(box);
    for (const char* text : {"10", "9", "100"}) {
      TypeInto(box, text);
      win::input::PressKey(VK_RETURN);
    }
    EXPECT_EQ(Entries(box), c.entries);
    // Closes this round's window before its box goes out of scope and the next Open replaces
    // dialog_.
    dialog_->DestroyWindow();
  }
}

// The order flags are left alone, so this also shows that the default order is ascending. The
// place in the list and the age are separate things: which entry is dropped depends on age.
TEST_F(ComboEditBoxTest, AFullSortedHistoryDropsTheLeastRecentlyUsed) {
  comboEditBox box(3);
  box.SetValueType(comboEditBox::kindInteger);
  Open(box);
  CStringArray texts;
  // SetHistory takes the texts oldest first, which makes 30 the first to go once a fourth entry
  // arrives.
  for (const char* text : {"30", "10", "20"}) texts.Add(text);
  box.SetHistory(texts, true);
  ASSERT_EQ(Entries(box), (std::vector<std::string>{"10", "20", "30"}));
  TypeInto(box, "5");
  win::input::PressKey(VK_RETURN);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"5", "10", "20"})) << "30 was the oldest";
}

// Texts that the box's kind cannot convert are left out one by one without stopping the rest: "x"
// is no number and 99999999999 does not fit in 32 bits.
TEST_F(ComboEditBoxTest, SetHistoryKeepsOnlyConvertibleTexts) {
  comboEditBox box(5);
  box.SetValueType(comboEditBox::kindInteger);
  // With the order bits cleared the newest comes first, so 1, 2, 3 are listed as 3, 2, 1.
  box.historyFlags &= ~comboEditBox::kOrderMask;
  Open(box);
  CStringArray texts;
  for (const char* text : {"1", "x", "2", "99999999999", "3"}) texts.Add(text);
  box.SetHistory(texts, true);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(WindowText(box), "0") << "the current value is shown again";
}

// Delete acts on the entry only while the list is open, so the list is dropped before the key is
// pressed.
TEST_F(ComboEditBoxTest, DeleteInTheDroppedListRemovesTheSelectedEntry) {
  comboEditBox box(5);
  box.historyFlags &= ~comboEditBox::kOrderMask;
  Open(box);
  CStringArray texts;
  for (const char* text : {"a", "b", "c"}) texts.Add(text);
  box.SetHistory(texts, true);
  box.SetFocus();
  box.ShowDropDown(TRUE);
  // The list reads c, b, a, newest first, so index 1 is b.
  box.SetCurSel(1);
  win::input::PressKey(VK_DELETE);
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"c", "a"}));
}

TEST_F(ComboEditBoxTest, TheDroppedListIsAsWideAsItsWidestEntryWithRoomForTheScrollBar) {
  comboEditBox box(5);
  Open(box);
  CStringArray texts;
  texts.Add("DN 15");
  box.SetHistory(texts, true);
  // Measures a text in the box's own font. A new device context holds the system font, which would
  // give another width, and the old font is selected back before the context is released.
  auto extent = [&](const char* text) {
    CDC* dc = box.GetDC();
    CFont* old = dc->SelectObject(box.GetFont());
    int cx = dc->GetTextExtent(text).cx;
    dc->SelectObject(old);
    box.ReleaseDC(dc);
    return cx;
  };
  const char* wide = "Steel pipe DN 150 with a long description of its lining and insulation";
  texts.RemoveAll();
  // Follows a short entry, so the width must be worked out again for the new history and not kept
  // from the first one.
  texts.Add(wide);
  box.SetHistory(texts, false);
  box.ShowDropDown(TRUE);
  EXPECT_EQ(box.GetDroppedWidth(), extent(wide) + 5 * GetSystemMetrics(SM_CXBORDER) +
                                       GetSystemMetrics(SM_CXVSCROLL));
}

// Stepping through the open list checks each entry as it is chosen. The refused one leaves the
// text and the value of the last good choice, and no selection.
TEST_F(ComboEditBoxTest, AChosenEntryThatNoLongerPassesIsRefused) {
  comboEditBox box(5);
  box.SetValueType(comboEditBox::kindInteger);
  box.historyFlags &= ~comboEditBox::kOrderMask;
  Open(box);
  CStringArray texts;
  for (const char* text : {"500", "50"}) texts.Add(text);
  box.SetHistory(texts, true);
  // Set after the history, since 500 would otherwise not have been taken into the list.
  box.SetRange(0, 100);
  box.SetFocus();
  box.ShowDropDown(TRUE);
  win::input::PressKey(VK_DOWN);  // the first entry: 50
  EXPECT_EQ(WindowText(box), "50");
  EXPECT_EQ(box.IntegerValue(), 50);
  EXPECT_EQ(Beeps(), 0);
  win::input::PressKey(VK_DOWN);  // 500, beyond the limits set since it was kept
  EXPECT_EQ(WindowText(box), "50") << "the last accepted text comes back";
  EXPECT_EQ(box.IntegerValue(), 50);
  EXPECT_EQ(box.GetCurSel(), -1);
  EXPECT_EQ(Beeps(), 1);
}

// A text that passes is added and also becomes the text shown; one that fails the filter changes
// neither the list nor the edit.
TEST_F(ComboEditBoxTest, AddToHistoryTakesCheckedTextsOfTheTextKindOnly) {
  comboEditBox box(5);
  box.historyFlags &= ~comboEditBox::kOrderMask;
  Open(box);
  ASSERT_TRUE(box.SetCharFilter("<>", true));
  EXPECT_TRUE(box.AddToHistory("DN 50", true));
  EXPECT_FALSE(box.AddToHistory("a<b", true));
  EXPECT_EQ(Entries(box), (std::vector<std::string>{"DN 50"}));
  EXPECT_EQ(WindowText(box), "DN 50");
  // Never bound to a window: the number kind alone is the reason for the refusal.
  comboEditBox number(5);
  number.SetValueType(comboEditBox::kindInteger);
  EXPECT_FALSE(number.AddToHistory("5", true));
}

// The first box writes its state as its window is destroyed and the second reads it back during
// its set-up. Between the two, the INI file is read directly to fix the stored format.
TEST_F(ComboEditBoxTest, StateRoundTripsThroughTheIniSection) {
  const std::string ini = IniPath();
  // Both boxes must be set up alike and before Open, because the set-up is what loads the state.
  auto configure = [&](comboEditBox& box) {
    box.SetValueType(comboEditBox::kindReal);
    box.historyFlags &= ~comboEditBox::kOrderMask;
    box.iniFile = ini.c_str();
    box.iniSection = "LINES";
    box.loadValue = true;
  };
  {
    comboEditBox box(5);
    configure(box);
    Open(box);
    for (const char* text : {"2.5", "7"}) {
      TypeInto(box, text);
      win::input::PressKey(VK_RETURN);
    }
    // Destroying the window is what saves; the box itself is still alive here.
    dialog_->DestroyWindow();
  }
  char value[64] = {};
  GetPrivateProfileStringA("LINES", "#2001", "", value, sizeof value, ini.c_str());
  EXPECT_STREQ(value, "7");
  // The history key is the value's key with "_HST" added. A ';' stands before each entry, which
  // leaves the comma free for decimals: 2.5 is stored as "2,5".
  GetPrivateProfileStringA("LINES", "#2001_HST", "", value, sizeof value, ini.c_str());
  EXPECT_STREQ(value, ";2,5;7") << "oldest first";

  comboEditBox again(5);
  configure(again);
  Open(again);
  EXPECT_EQ(WindowText(again), "7");
  EXPECT_DOUBLE_EQ(again.RealValue(), 7.0);
  // Stored oldest first but listed newest first, so the order turns round on loading.
  EXPECT_EQ(Entries(again), (std::vector<std::string>{"7", "2,5"}));
}

// The value is put into the file before Open, as the box reads it during set-up. "12x" is no
// integer, so the box starts from 0 and does not take the leading 12.
TEST_F(ComboEditBoxTest, ABadStoredValueIsDropped) {
  const std::string ini = IniPath();
  ASSERT_TRUE(WritePrivateProfileStringA("LINES", "#2001", "12x", ini.c_str()));
  comboEditBox box(5);
  box.SetValueType(comboEditBox::kindInteger);
  box.iniFile = ini.c_str();
  box.iniSection = "LINES";
  box.loadValue = true;
  Open(box);
  EXPECT_EQ(WindowText(box), "0");
  EXPECT_EQ(box.IntegerValue(), 0);
}

// The box has no INI file of its own here; the file, section and key name all come from the call.
// The given name takes the place of "#2001" in both keys.
TEST_F(ComboEditBoxTest, SaveStateWritesUnderTheGivenName) {
  comboEditBox box(5);
  box.SetValueType(comboEditBox::kindInteger);
  Open(box);
  TypeInto(box, "15");
  win::input::PressKey(VK_RETURN);
  profileSection section;
  section.file = IniPath().c_str();
  section.section = "S";
  EXPECT_TRUE(box.SaveState(section, "width", true));
  char value[64] = {};
  GetPrivateProfileStringA("S", "width", "", value, sizeof value, IniPath().c_str());
  EXPECT_STREQ(value, "15");
  GetPrivateProfileStringA("S", "width_HST", "", value, sizeof value, IniPath().c_str());
  EXPECT_STREQ(value, ";15");
  // A section with neither file nor name set.
  profileSection nowhere;
  EXPECT_FALSE(box.SaveState(nowhere, "width", true)) << "no file: a failure, not a success";
}

// The command has to work both ways: posted, it is handled when Pump runs the queue; sent, it is
// handled inside the call and must still return 1 although the box is destroyed during it.
TEST_F(ComboEditBoxTest, CodeTwoDestroysASelfOwnedBoxWhileTheDialogLives) {
  struct Case {
    const char* name;
    bool posted;
  };
  for (const Case& c : {Case{"posted", true}, Case{"sent", false}}) {
    SCOPED_TRACE(c.name);
    // The box deletes itself, so the test must not delete it.
    comboEditBox* box = comboEditBox::NewSelfOwned(5);
    Open(*box);
    // Kept apart because the box may not be touched after the command; only the handle can still
    // be asked about.
    HWND hwnd = box->m_hWnd;
    ASSERT_NE(hwnd, nullptr);
    if (c.posted) {
      ASSERT_TRUE(::PostMessageA(hwnd, WM_COMBOEDIT_COMMAND, comboEditDestroy, 0));
      Pump();
    } else {
      EXPECT_EQ(::SendMessageA(hwnd, WM_COMBOEDIT_COMMAND, comboEditDestroy, 0), 1);
    }
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(::IsWindow(dialog_->m_hWnd));
    EXPECT_EQ(dialog_->GetDlgItem(kBox), nullptr);
    dialog_->DestroyWindow();  // the sanitizer finds a box deleted twice or never
  }
}

// Here the box is a local object, so the command may destroy only its window. Deleting the object
// as well would free memory on the stack, and reading m_hWnd afterwards relies on it being alive.
TEST_F(ComboEditBoxTest, CodeTwoLeavesAMemberBoxToItsOwner) {
  comboEditBox box(5);
  Open(box);
  HWND hwnd = box.m_hWnd;
  ::SendMessageA(hwnd, WM_COMBOEDIT_COMMAND, comboEditDestroy, 0);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(box.m_hWnd, nullptr);
}

// A self-owned box that counts its deletion.
class CountedBox : public comboEditBox {
 public:
  // The second argument makes the box self-owned, so it has to be created with new.
  explicit CountedBox(int& deleted) : comboEditBox(5, true), deleted_(deleted) {}
  ~CountedBox() override { ++deleted_; }

 private:
  // Written from the destructor, so the counter must outlive the box.
  int& deleted_;
};

// Checks the object as well as the window: the counter shows that the box was deleted exactly once
// when its dialog went.
TEST_F(ComboEditBoxTest, ASelfOwnedBoxGoesWithItsDialog) {
  int deleted = 0;
  auto* counted = new CountedBox(deleted);
  Open(*counted);
  HWND window = counted->m_hWnd;
  ASSERT_NE(window, nullptr);
  dialog_->DestroyWindow();
  EXPECT_FALSE(::IsWindow(window)) << "the box's window went with the dialog";
  // FromHandlePermanent only looks in the map and makes no temporary object, so null means that
  // the box's entry is gone.
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  EXPECT_EQ(deleted, 1) << "and so did the object, once";
}

// The same path for a box from the factory, which takes no counter, so only the window and the
// handle map can be checked here.
TEST_F(ComboEditBoxTest, ABoxMadeByNewSelfOwnedGoesWithItsDialog) {
  comboEditBox* box = comboEditBox::NewSelfOwned(5);
  Open(*box);
  HWND window = box->m_hWnd;
  ASSERT_NE(window, nullptr);
  dialog_->DestroyWindow();  // the leak checker also finds a box left behind
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

// The combo sits in a plain window, so there is no dialog initialisation to set it up. The box
// posts itself a message instead, and nothing is shown until the queue is pumped.
TEST_F(ComboEditBoxTest, OutsideADialogTheSetUpIsPosted) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                             nullptr));
  HWND combo = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_SIMPLE, 5, 5, 100, 40, frame,
                                 reinterpret_cast<HMENU>(kBox), nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  comboEditBox box(5);
  box.SetValueType(comboEditBox::kindReal);
  ASSERT_TRUE(box.SubclassWindow(combo));
  EXPECT_EQ(WindowText(combo), "") << "nothing shown before the posted set-up";
  Pump();
  EXPECT_EQ(WindowText(combo), "0");

  box.SetValueType(comboEditBox::kindInteger);
  // Changes the value only; the window still shows "0" until the show command below copies the new
  // value into it.
  ASSERT_TRUE(box.TextToValue("12", true));
  EXPECT_EQ(::SendMessageA(combo, WM_COMBOEDIT_COMMAND, comboEditShow, 0), 1);
  EXPECT_EQ(WindowText(combo), "12");
  CRect rect;
  box.GetWindowRect(&rect);
  // The combo was created 40 pixels high and 100 wide; the set-up raises the height and leaves the
  // width as it was.
  EXPECT_EQ(rect.Height(), 100) << "a lower box is made 100 pixels high";
  EXPECT_EQ(rect.Width(), 100);
  EXPECT_EQ(::SendMessageA(combo, WM_COMBOEDIT_COMMAND, 7, 0), 0) << "an unknown code";
}

}  // namespace
}  // namespace qor::test
