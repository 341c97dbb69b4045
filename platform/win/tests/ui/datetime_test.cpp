// The date picker: the date set and read by the program, changed by the user's keys and by a script, and the
// notifications of the user's changes.
#include <string>
#include <vector>

#include "commctrl_fixture.h"
#include "win/time.h"

namespace qor::test {
namespace {

// The scripted test writes this number out in its text ("set 1059 ..."), so the two must change
// together.
constexpr int kDateId = 1059;

// The callback installed in SetUp writes the date of each change notification into the recorded
// notice, and Changes() later reads those dates back in order. Set and Text work on picker_, so
// MakePicker has to run first; the scripted test builds its picker from a dialog template instead.
class DateTimeTest : public CommonControlTest {
 protected:
  // The notices are cleared last, so that nothing sent while the control was being made counts as
  // a change in the test.
  void MakePicker(DWORD style = 0) {
    picker_ = MakeControl(DATETIMEPICK_CLASSA, kDateId, style | WS_TABSTOP, {10, 10, 130, 32});
    ASSERT_NE(picker_, nullptr);
    ClearNotices();
  }
  // The fields are not checked here, so a test can pass an impossible date; the result says
  // whether the control took it.
  bool Set(int year, int month, int day) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    return SendMessageA(picker_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)) != 0;
  }
  std::string Text() const {
    char buffer[32] = {};
    GetWindowTextA(picker_, buffer, sizeof buffer);
    return buffer;
  }
  std::vector<std::string> Changes() const {
    std::vector<std::string> out;
    for (const Notice& n : Only(DTN_DATETIMECHANGE)) out.push_back(n.text.value_or(""));
    return out;
  }
  void SetUp() override {
    CommonControlTest::SetUp();
    // The notice must already be recorded when this runs, because the date goes into
    // notices_.back(). It is written year-month-day without leading zeros, "2023-12-1", while the
    // control's own text reads "1.12.2023".
    Answer([this](const Notice& n, NMHDR* header) -> std::optional<LRESULT> {
      if (n.code != DTN_DATETIMECHANGE) return std::nullopt;
      // The cast holds just for this code, whose header is the first member of the larger
      // structure; that is why the code is tested first.
      auto* change = reinterpret_cast<NMDATETIMECHANGE*>(header);
      notices_.back().text = std::to_string(change->st.wYear) + "-" + std::to_string(change->st.wMonth) + "-" +
                             std::to_string(change->st.wDay);
      return 0;
    });
  }

  HWND picker_ = nullptr;
};

TEST_F(DateTimeTest, TheProgramSetsAndReadsTheDateSilently) {
  MakePicker();
  SYSTEMTIME now{};
  GetLocalTime(&now);
  SYSTEMTIME t{};
  ASSERT_EQ(SendMessageA(picker_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_VALID);
  EXPECT_EQ(t.wYear, now.wYear);  // made with today's date
  ASSERT_TRUE(Set(2024, 2, 29));
  SendMessageA(picker_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(t.wDay, 29);
  // Days of the week count from Sunday as 0. Set passed 0 in this field, so the 4 was worked out
  // from the date.
  EXPECT_EQ(t.wDayOfWeek, 4);  // a Thursday
  EXPECT_EQ(Text(), "29.2.2024");
  struct Bad {
    // One reason for refusal each: no leap year, month 13, a year before SYSTEMTIME's first, 1601,
    // a 31st of April, and month 0.
    int year, month, day;
  } bad[] = {{2023, 2, 29}, {2024, 13, 1}, {1500, 1, 1}, {2024, 4, 31}, {2024, 0, 5}};
  for (const Bad& b : bad) EXPECT_FALSE(Set(b.year, b.month, b.day)) << b.year << "-" << b.month << "-" << b.day;
  // A refused date leaves the last accepted one in place.
  EXPECT_EQ(Text(), "29.2.2024");
  // No date is only for DTS_SHOWNONE.
  EXPECT_FALSE(SendMessageA(picker_, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  EXPECT_TRUE(notices_.empty());
}

TEST_F(DateTimeTest, NoDateWithShowNone) {
  MakePicker(DTS_SHOWNONE);
  ASSERT_TRUE(SendMessageA(picker_, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  SYSTEMTIME t{};
  EXPECT_EQ(SendMessageA(picker_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_NONE);
  EXPECT_EQ(Text(), "");
}

TEST_F(DateTimeTest, KeysStepAndTypeTheFieldsAndTellTheParent) {
  MakePicker();
  Set(2023, 12, 31);
  SetFocus(picker_);
  // The keys start on the day, the first field of "31.12.2023".
  win::input::PressKey(VK_UP);                           // day 31 wraps to 1 within December
  win::input::PressKey(VK_RIGHT);
  win::input::PressKey(VK_DOWN);                         // month 11
  win::input::PressKey(VK_RIGHT);
  // Four digits give one change, 2024-11-1: the year is told when it is complete, not digit by
  // digit.
  win::input::TypeText("2024");                          // year typed
  win::input::PressKey(VK_LEFT);
  win::input::PressKey(VK_LEFT);
  // The 3 is taken at once as day 3; the 1 then makes 31, which is cut to 30. Hence two changes,
  // 2024-11-3 and 2024-11-30.
  win::input::TypeText("31");                            // November has 30 days
  EXPECT_EQ(Changes(), (std::vector<std::string>{"2023-12-1", "2023-11-1", "2024-11-1", "2024-11-3",
                                                 "2024-11-30"}));
  EXPECT_EQ(Text(), "30.11.2024");
  EXPECT_EQ(Only(NM_SETFOCUS).size(), 1u);
}

TEST_F(DateTimeTest, ARangeBoundsTheUsersChanges) {
  MakePicker();
  SYSTEMTIME range[2]{};
  range[0].wYear = 2020;
  range[0].wMonth = 1;
  range[0].wDay = 1;
  range[1].wYear = 2020;
  range[1].wMonth = 12;
  range[1].wDay = 31;
  SendMessageA(picker_, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
  Set(2020, 12, 15);
  SetFocus(picker_);
  // Two steps lead from the day over the month to the year, so Up tries 2021-12-15.
  win::input::PressKey(VK_RIGHT);
  win::input::PressKey(VK_RIGHT);
  win::input::PressKey(VK_UP);  // 2021 is out of range: the last day allowed
  EXPECT_EQ(Text(), "31.12.2020");
  SYSTEMTIME got[2]{};
  EXPECT_EQ(SendMessageA(picker_, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(got)), GDTR_MIN | GDTR_MAX);
}

TEST_F(DateTimeTest, TheScriptEntersADate) {
  TemplateBuilder t("Product", 200, 100);
  t.Control(DATETIMEPICK_CLASSA, "", kDateId, {5, 5, 80, 14}, WS_TABSTOP);
  std::vector<std::string> told;
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == DTN_DATETIMECHANGE) {
      char text[32] = {};
      GetWindowTextA(GetDlgItem(dialog, kDateId), text, sizeof text);
      told.emplace_back(text);
      return TRUE;
    }
    // The script has no step that closes the dialog, so this answer to IDCANCEL is what lets the
    // modal call return.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    }
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  // Dates are entered in both orders: 2019-06-05 is the 5th of June and 7.8.2020 the 7th of
  // August.
  ASSERT_TRUE(driver.AppendScript("dialog 2001\nset 1059 2019-06-05\nset 1059 7.8.2020\nset 1059 2019-02-30\n"));
  win::ScopedUiDriver scoped(driver);
  win::DialogBoxFromTemplate(nullptr, t, "2001", parent_, TestDialogProc, 0);
  EXPECT_EQ(told, (std::vector<std::string>{"5.6.2019", "7.8.2020"}));
  EXPECT_EQ(driver.Errors().size(), 1u) << driver.TranscriptText();  // the 30th of February is refused
}

}  // namespace
}  // namespace qor::test
