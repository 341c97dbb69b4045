// The progress bar: range, position, step and what each message answers.
#include "ui_fixture.h"

namespace qor::test {
namespace {

// Sends messages to a progress bar in a new parent window and checks both the direct answer and
// the position read back afterwards. The bar keeps its state between messages, so within a test
// each expectation builds on the ones before it.
class ProgressTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    parent_ = MakeTop("parent");
    bar_ = MakeChild(parent_, 1097, WS_CHILD | WS_VISIBLE, PROGRESS_CLASSA, "", {10, 10, 200, 30});
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(bar_, message, wParam, lParam); }
  HWND parent_ = nullptr;
  HWND bar_ = nullptr;
};

TEST_F(ProgressTest, DefaultsAndPositionsKeptInTheRange) {
  PBRANGE range{};
  // TRUE asks for the low limit as the answer, while the structure receives both limits.
  EXPECT_EQ(Send(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(range.iHigh, 100);
  EXPECT_EQ(Send(PBM_GETSTEP), 10);
  struct Case {
    UINT message;
    WPARAM wParam;
    LRESULT answer;
    LRESULT pos;
  };
  // The answer is the previous value: the old position, or the old step for PBM_SETSTEP. Positions
  // are clamped, so 150 becomes 100 and -5 becomes 0, but a step wraps: 100 + 30 passes the end
  // and lands on 30.
  const Case cases[] = {
      {PBM_SETPOS, 40, 0, 40},     {PBM_DELTAPOS, 25, 40, 65},   {PBM_SETPOS, 150, 65, 100},
      {PBM_SETPOS, static_cast<WPARAM>(-5), 100, 0},  {PBM_STEPIT, 0, 0, 10},
      {PBM_SETSTEP, 30, 10, 10},   {PBM_STEPIT, 0, 10, 40},      {PBM_STEPIT, 0, 40, 70},
      {PBM_STEPIT, 0, 70, 100},    {PBM_STEPIT, 0, 100, 30},     // past the end: from the start again
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Send(c.message, c.wParam), c.answer) << std::hex << c.message;
    EXPECT_EQ(Send(PBM_GETPOS), c.pos) << std::hex << c.message;
  }
}

TEST_F(ProgressTest, ANewRangeTakesThePositionAlong) {
  Send(PBM_SETPOS, 80);
  // The old limits come back packed as low and high word. Position 80 is pulled down to the new
  // limit of 50.
  EXPECT_EQ(Send(PBM_SETRANGE, 0, MAKELPARAM(0, 50)), static_cast<LRESULT>(MAKELONG(0, 100)));
  EXPECT_EQ(Send(PBM_GETPOS), 50);
  EXPECT_EQ(Send(PBM_SETRANGE32, 1000, 200000), static_cast<LRESULT>(MAKELONG(0, 50)));
  EXPECT_EQ(Send(PBM_GETPOS), 1000);
  EXPECT_EQ(Send(PBM_GETRANGE, FALSE, 0), 200000);
  // Answers the old 1000 and moves to 151000, which needs more than 16 bits.
  EXPECT_EQ(Send(PBM_DELTAPOS, 150000), 1000);
  EXPECT_EQ(Send(PBM_GETPOS), 151000);
  EXPECT_EQ(Send(PBM_SETSTATE, PBST_ERROR), PBST_NORMAL);
  EXPECT_EQ(Send(PBM_GETSTATE), PBST_ERROR);
}

}  // namespace
}  // namespace qor::test
