// The manager's small controls: the number box's check as a table and on typed keys, the image list box and the
// drop button drawn on a recording device context, and the drop-list pop-up's notices.
#include <gtest/gtest.h>

#include <string>

#include "control_host.h"
#include "grid_drop_button.h"
#include "img_list_box.h"
#include "numeric_edit.h"
#include "popup_list_wnd.h"
#include "win/input.h"
#include "win/metrics.h"

namespace qor::test {
namespace {

using manager::kNumericPrice;
using manager::kNumericSignedInteger;
using manager::NumericTextAccepted;
using win::input::PressKey;
using win::input::TypeText;

struct NumberCase {
  const char* text;
  unsigned options;
  bool accepted;
};

// The price rows show how the check reads a text. "-0" passes where "-12.34" and a lone "-" do
// not, so a minus sign alone does not decide. The limit of two decimals stops "12.345" and
// "12,567" but not ".123", which begins with the point. The integer rows take the prefixes of C:
// 0x for hexadecimal, a leading 0 for octal.
TEST(NumericTextTest, PriceAndIntegerOptions) {
  const NumberCase cases[] = {
      {"12.34", kNumericPrice, true},     {"12.345", kNumericPrice, false},  {"-12.34", kNumericPrice, false},
      {"", kNumericPrice, true},          {" 12", kNumericPrice, false},     {".123", kNumericPrice, true},
      {"12,5", kNumericPrice, true},      {"12,567", kNumericPrice, false},  {"1.2.3", kNumericPrice, false},
      {"-", kNumericPrice, false},        {"12a", kNumericPrice, false},     {"-0", kNumericPrice, true},
      {"0x1F", kNumericSignedInteger, true}, {"017", kNumericSignedInteger, true},
      {"1.5", kNumericSignedInteger, false}, {"-25", kNumericSignedInteger, true},
      {"-", kNumericSignedInteger, false},   {"-25", manager::kNumericInteger, false},
      {"019", kNumericSignedInteger, false},  // 9 is no octal digit
      {"1e3", manager::kNumericZeroEmpty, true},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(NumericTextAccepted(c.text, c.options), c.accepted) << '"' << c.text << "\" options " << std::hex
                                                                  << c.options;
  }
  EXPECT_DOUBLE_EQ(manager::NumericTextValue("12,5"), 12.5);
}

class NumericEditTest : public ControlTest {
 protected:
  // The options are set before the window is made, and the tests read the text right afterwards:
  // "0" for a price box, empty for a signed integer. The focus is needed because TypeText and
  // PressKey name no window.
  void Make(unsigned options) {
    edit_.m_options = options;
    ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 150, 30), &host_, 100));
    edit_.SetFocus();
  }
  std::string Text() {
    CString text;
    edit_.GetWindowText(text);
    return static_cast<LPCTSTR>(text);
  }
  // Sets the text without a key (passes unexamined) and puts the caret at `caret` (-1: the end).
  void Start(const char* text, int caret = -1) {
    edit_.SetWindowText(text);
    const int at = caret < 0 ? static_cast<int>(std::string(text).size()) : caret;
    edit_.SetSel(at, at);
  }
  NumericEdit edit_;
};

TEST_F(NumericEditTest, PriceBoxKeepsTwoDecimalsAndPutsRefusedTextsBack) {
  Make(kNumericPrice);
  EXPECT_EQ(Text(), "0");
  Start("12.3");
  ASSERT_TRUE(TypeText("4"));
  EXPECT_EQ(Text(), "12.34");
  // The key would make "12.345", a third decimal, so the box goes back to the text it had before
  // the key.
  ASSERT_TRUE(TypeText("5"));
  EXPECT_EQ(Text(), "12.34");
  int start = 0;
  int end = 0;
  edit_.GetSel(start, end);
  EXPECT_EQ(start, 5);  // the selection from before the key
  // With the caret in front, the minus would make "-12.34" and the space " 12.34"; the table above
  // refuses both forms.
  Start("12.34", 0);
  ASSERT_TRUE(TypeText("-"));
  EXPECT_EQ(Text(), "12.34");
  ASSERT_TRUE(TypeText(" "));
  EXPECT_EQ(Text(), "12.34");
  // Selecting everything and deleting it leaves an empty text. The check accepts that, but the box
  // shows "0" in its place.
  edit_.SetSel(0, -1);
  ASSERT_TRUE(PressKey(VK_DELETE));
  EXPECT_EQ(Text(), "0");
  Start(".12");
  ASSERT_TRUE(TypeText("3"));
  EXPECT_EQ(Text(), ".123");
  Start("12");
  // The comma is a key of its own, so "12," has to pass before the 5 arrives; had it been refused,
  // the text would end as "125".
  ASSERT_TRUE(TypeText(",5"));
  EXPECT_EQ(Text(), "12,5");
}

TEST_F(NumericEditTest, IntegerBoxRefusesAPointAndLetsAChangeWithoutAKeyPass) {
  Make(kNumericSignedInteger);
  EXPECT_EQ(Text(), "");
  ASSERT_TRUE(TypeText("-"));
  EXPECT_EQ(Text(), "");  // a lone minus is refused
  ASSERT_TRUE(TypeText("17"));
  edit_.SetSel(0, 0);
  ASSERT_TRUE(TypeText("-"));
  EXPECT_EQ(Text(), "-17");
  // The caret stands behind "-17". The point makes "-17.", which is refused, and the caret must
  // come back to 3 as well: only then does the 5 land at the end and give "-175".
  edit_.SetSel(3, 3);
  ASSERT_TRUE(TypeText(".5"));
  EXPECT_EQ(Text(), "-175");  // the point was refused, the digit taken
  edit_.SetWindowText("not a number");  // no key: unexamined
  EXPECT_EQ(Text(), "not a number");
}

TEST_F(ControlTest, ImageListBoxDrawsImageThenTextOrTextAlone) {
  CImageList images;
  // 11 is the width of one image; the bitmap is cut into images of that width, which gives the
  // three counted below.
  ASSERT_TRUE(images.Create(AFX_IDB_CHECKLISTBOX_95, 11, 1, RGB(255, 255, 255)));
  ASSERT_EQ(images.GetImageCount(), 3);
  CImgListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 60), &host_, 101));
  list.AddString("Ticked");
  list.SetItemData(0, 1);
  // DrawItem is called directly with a structure filled by hand, so the list need not be visible
  // and the row's rectangle is known: 100 wide, 16 high. The item data 1 is the number of the
  // image to draw.
  auto draw = [&](HDC dc, UINT state) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.itemID = 0;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = list.m_hWnd;
    item.hDC = dc;
    item.rcItem = {0, 0, 100, 16};
    item.itemData = 1;
    list.DrawItem(&item);
  };

  const auto plain = Recorded([&](HDC dc) { draw(dc, 0); });
  ASSERT_EQ(Starting(plain, "DrawTextA").size(), 1u);
  // Searching backwards from position 0 asks only whether the line starts with this text; what the
  // recorder writes after the rectangle is left open. Without images the text starts at 3.
  EXPECT_EQ(Starting(plain, "DrawTextA")[0].rfind("DrawTextA 3,0,100,16 ", 0), 0u) << Starting(plain, "DrawTextA")[0];
  EXPECT_TRUE(Starting(plain, "ImageList_DrawEx").empty());

  EXPECT_EQ(list.SetImageList(&images), nullptr);
  EXPECT_EQ(list.ImageWidth(), 11);
  EXPECT_EQ(list.ImageHeight(), 11);
  // The image is 11 high in a row of 16, so its top is (16 - 11) / 2 = 2. The text moves right by
  // the image's width and another 3: 3 + 11 + 3 = 17.
  const auto withImage = Recorded([&](HDC dc) { draw(dc, ODS_SELECTED); });
  const auto image = Starting(withImage, "ImageList_DrawEx");
  ASSERT_EQ(image.size(), 1u);
  EXPECT_EQ(image[0].rfind("ImageList_DrawEx 1 3,2,11,11 ", 0), 0u) << image[0];  // centred in 16 pixels
  ASSERT_EQ(Starting(withImage, "DrawTextA").size(), 1u);
  EXPECT_EQ(Starting(withImage, "DrawTextA")[0].rfind("DrawTextA 17,0,100,16 ", 0), 0u);
  // SetImageList hands back the list set before, and without a list the width is 0 again.
  EXPECT_EQ(list.SetImageList(nullptr), &images);
  EXPECT_EQ(list.ImageWidth(), 0);
}

// Create returns the width the button took, the smaller of the thumb's and the cell's. The button
// keeps to the cell's right edge and full height, so a cell narrower than the thumb is covered
// whole.
TEST_F(ControlTest, DropButtonIsTheThumbWideButNoWiderThanItsCell) {
  const int thumb = ::GetSystemMetrics(SM_CXHTHUMB);
  struct Case {
    int cellWidth;
    int width;
  } const cases[] = {{100, thumb}, {thumb - 6, thumb - 6}, {thumb, thumb}};
  for (const Case& c : cases) {
    GridDropButton button;
    const CRect cell(50, 20, 50 + c.cellWidth, 36);
    ASSERT_EQ(button.Create(&host_, OBM_COMBO, cell, 1), c.width) << c.cellWidth;
    CRect rect;
    button.GetWindowRect(&rect);
    host_.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(cell.right - c.width, cell.top, cell.right, cell.bottom));
    button.DestroyWindow();
  }
  // When the button cannot be made for the bitmap number given, Create answers 0 and no window is
  // left behind.
  GridDropButton missing;
  EXPECT_EQ(missing.Create(&host_, 12345, CRect(0, 0, 40, 16), 1), 0);
  EXPECT_EQ(missing.m_hWnd, nullptr);
}

TEST_F(ControlTest, PopupReportsEachDeactivationOnceAndNothingWithoutAList) {
  PopupListWnd popup;
  ASSERT_TRUE(popup.Create(&host_, nullptr));
  EXPECT_EQ(popup.GetStyle() & (WS_POPUP | WS_CHILD), static_cast<DWORD>(WS_POPUP | WS_CHILD));
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_BORDER, CRect(20, 30, 120, 90), &host_, 102));

  // While the pop-up holds no list, neither message may reach the host as a notice.
  popup.SendMessage(WM_ACTIVATEAPP, FALSE, 0);
  popup.SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(host_.popupCodes.empty());

  // SetList makes the pop-up both parent and owner of the list, shows it, and gives it the list's
  // size: 120 - 20 = 100 wide and 90 - 30 = 60 high.
  popup.SetList(&list);
  EXPECT_EQ(list.GetParent(), &popup);
  EXPECT_EQ(list.GetOwner(), &popup);
  EXPECT_TRUE(popup.IsWindowVisible());
  CRect placed;
  popup.GetWindowRect(&placed);
  EXPECT_EQ(placed.Width(), 100);
  EXPECT_EQ(placed.Height(), 60);

  // Three notices come from four messages: one for each FALSE and one for WM_CLOSE. The TRUE, an
  // activation, gives none.
  popup.SendMessage(WM_ACTIVATEAPP, FALSE, 0);
  popup.SendMessage(WM_ACTIVATEAPP, TRUE, 0);
  popup.SendMessage(WM_ACTIVATEAPP, FALSE, 0);
  popup.SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(popup.IsWindowVisible());  // WM_CLOSE goes no further than the notice
  EXPECT_EQ(host_.popupCodes, (std::vector<int>{kPopupDeactivated, kPopupDeactivated, kPopupDeactivated}));

  // Taking the list away returns it to the host, hidden and with no width, and hides the pop-up.
  // It has to happen before DestroyWindow, since a window's children are destroyed with it.
  popup.SetList(nullptr);
  EXPECT_EQ(list.GetParent(), &host_);
  EXPECT_FALSE(list.IsWindowVisible());
  CRect handedBack;
  list.GetWindowRect(&handedBack);
  EXPECT_EQ(handedBack.Width(), 0);
  EXPECT_FALSE(popup.IsWindowVisible());
  popup.DestroyWindow();
}

}  // namespace
}  // namespace qor::test
