// Drawing through the framework: an owner-drawn button drawn by its object through CDC, painting with CPaintDC,
// the device-context members, the drawing objects and their temporary objects, and image lists.
#include <algorithm>
#include <string>
#include <vector>

#include "mfc_ui_fixture.h"
#include "win/dc_record.h"

namespace qor::test {
namespace {

// A button that draws its face, a frame that looks pressed while it is, and its caption.
class CColourButton : public CButton {
 public:
  // The itemAction of each DrawItem call, in call order. The tests clear it once the window is
  // shown, so what remains was caused by the step under test.
  std::vector<UINT> actions;

  // The device context in dis belongs to the caller. FromHandle wraps it in a temporary object
  // that owns nothing, so nothing here deletes it and the pointer must not be kept after the call.
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    actions.push_back(dis->itemAction);
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect rect(dis->rcItem);
    bool pressed = (dis->itemState & ODS_SELECTED) != 0;
    // The fill comes first because it covers the whole item; the frame and the caption would
    // vanish under it if they were drawn earlier.
    dc->FillSolidRect(&rect, RGB(0, 128, 0));
    // Draw3dRect takes the top-left colour, then the bottom-right one. Swapping the two while
    // ODS_SELECTED is set puts the dark edge at the top left, which makes the button look sunken.
    dc->Draw3dRect(&rect, pressed ? RGB(64, 64, 64) : RGB(255, 255, 255),
                   pressed ? RGB(255, 255, 255) : RGB(64, 64, 64));
    CString caption;
    GetWindowText(caption);
    // Transparent mode keeps the text from painting a box of its own behind the caption. The old
    // mode is put back because the caller goes on using this device context.
    int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(caption, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetBkMode(oldMode);
  }
};

class CButtonsDialog : public CDialog {
 public:
  CButtonsDialog() : CDialog(IDD_BUTTONS) {}
  CColourButton colour;
  int colourClicks = 0;

 protected:
  // The first exchange, run from OnInitDialog, binds colour to the control's window. Until Create
  // has returned, colour.m_hWnd is null and there is no button to draw or click.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_NOTE, colour); }
  afx_msg void OnColourClicked() { ++colourClicks; }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CButtonsDialog, CDialog)
  ON_BN_CLICKED(IDC_NOTE, &CButtonsDialog::OnColourClicked)
END_MESSAGE_MAP()

using DrawingTest = MfcUiTest;

TEST_F(DrawingTest, AnOwnerDrawnButtonDrawsItselfThroughItsObject) {
  CButtonsDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_BUTTONS));
  dialog.ShowWindow(SW_SHOW);
  dialog.colour.SetWindowText("Go");
  HWND button = dialog.colour.m_hWnd;
  HDC dc = GetDC(button);
  // This first transcript is dropped, so that drawing caused by showing the window does not mix
  // with the repaint checked below.
  win::TakeTranscript(dc);
  dialog.colour.actions.clear();

  // Invalidate just marks the area; UpdateWindow then sends WM_PAINT at once, so the result can be
  // read without running a message loop.
  dialog.colour.Invalidate();
  dialog.colour.UpdateWindow();
  ASSERT_EQ(dialog.colour.actions, (std::vector<UINT>{ODA_DRAWENTIRE}));
  CRect client;
  dialog.colour.GetClientRect(&client);
  // The expected lines below spell out 100 and 28, so a different control size stops the test here
  // with a clearer message.
  ASSERT_EQ(client, CRect(0, 0, 100, 28));
  std::vector<std::string> lines = win::TakeTranscript(dc);
  // Only the calls of DrawItem: what painting itself adds (saving and clipping) is not the button's.
  std::vector<std::string> drawn;
  // The slice starts at the face colour, RGB(0, 128, 0), and ends with the restored background
  // mode. Testing inside before the break keeps an earlier SetBkMode OPAQUE from ending it, and
  // pushing before the break keeps the closing line.
  bool inside = false;
  for (const std::string& line : lines) {
    if (line.rfind("SetBkColor #008000", 0) == 0) inside = true;
    if (inside) drawn.push_back(line);
    if (line.rfind("SetBkMode OPAQUE", 0) == 0 && inside) break;
  }
  // After the fill come four edges, one pixel thick: top, left, right, bottom. Top and left stop
  // one pixel short (99 and 27), while right and bottom run the full length, so the corners where
  // the colours meet take the bottom-right colour.
  const std::vector<std::string> expected = {
      "SetBkColor #008000",
      "ExtTextOutA 0,0 ETO_OPAQUE 0,0,100,28 \"\"",
      "SetBkColor #FFFFFF",
      "ExtTextOutA 0,0 ETO_OPAQUE 0,0,99,1 \"\"",
      "SetBkColor #FFFFFF",
      "ExtTextOutA 0,0 ETO_OPAQUE 0,0,1,27 \"\"",
      "SetBkColor #404040",
      "ExtTextOutA 0,0 ETO_OPAQUE 99,0,100,28 \"\"",
      "SetBkColor #404040",
      "ExtTextOutA 0,0 ETO_OPAQUE 0,27,100,28 \"\"",
      "SetBkMode TRANSPARENT",
      "DrawTextA 0,0,100,28 DT_CENTER|DT_VCENTER|DT_SINGLELINE \"Go\"",
      "SetBkMode OPAQUE",
  };
  EXPECT_EQ(drawn, expected) << ::testing::PrintToString(lines);
}

TEST_F(DrawingTest, PressingTheOwnerDrawnButtonRedrawsItPressedAndClicksIt) {
  CButtonsDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_BUTTONS));
  dialog.ShowWindow(SW_SHOW);
  HDC dc = GetDC(dialog.colour.m_hWnd);
  win::TakeTranscript(dc);
  dialog.colour.actions.clear();
  win::input::Click(dialog.colour.m_hWnd, {5, 5});
  const std::vector<UINT>& actions = dialog.colour.actions;
  // A selection change arrives as ODA_SELECT, separate from ODA_DRAWENTIRE. Searching for it
  // leaves the test independent of how many draws the click causes.
  EXPECT_NE(std::find(actions.begin(), actions.end(), static_cast<UINT>(ODA_SELECT)), actions.end())
      << "pressed and released";
  std::vector<std::string> lines = win::TakeTranscript(dc);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SetBkColor #404040"), lines.end());
  EXPECT_EQ(dialog.colourClicks, 1) << "the drawing is the object's, the click still the dialog's";
}

// A window that paints through CPaintDC.
class CPaintedWnd : public CWnd {
 public:
  int paints = 0;

 protected:
  // CPaintDC calls BeginPaint when constructed and EndPaint when destroyed, which validates the
  // window; without it WM_PAINT would keep coming. The pen is declared after dc and so destroyed
  // first, hence the old pen must be selected back before the handler ends.
  afx_msg void OnPaint() {
    ++paints;
    CPaintDC dc(this);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(1, 2);
    dc.LineTo(30, 40);
    dc.SelectObject(old);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(DrawingTest, APaintHandlerPaintsThroughCPaintDCAndValidates) {
  CPaintedWnd wnd;
  MakeFrame(wnd);
  HDC dc = GetDC(wnd.m_hWnd);
  // Paints what creating the frame left pending, so that the count and the transcript start from a
  // window with nothing to paint.
  wnd.UpdateWindow();
  win::TakeTranscript(dc);
  wnd.paints = 0;
  wnd.Invalidate(FALSE);
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.paints, 1);
  std::vector<std::string> lines = win::TakeTranscript(dc);
  std::vector<std::string> expected = {"SelectObject pen PS_SOLID 1 #FF0000", "MoveToEx 1,2", "LineTo 30,40"};
  auto first = std::find(lines.begin(), lines.end(), expected[0]);
  ASSERT_NE(first, lines.end()) << ::testing::PrintToString(lines);
  // Painting may record lines of its own before the handler's, so the three expected calls are
  // compared as one unbroken run from the first match.
  EXPECT_EQ(std::vector<std::string>(first, first + 3), expected);
  CRect update;
  EXPECT_FALSE(GetUpdateRect(wnd.m_hWnd, &update, FALSE)) << "EndPaint left nothing to paint";
}

TEST_F(DrawingTest, DeviceContextMembersRecordWhatTheyDo) {
  CDC dc;
  // Attach hands the device context over to dc. Its size of 200 by 100 returns in the clip box
  // below.
  ASSERT_TRUE(dc.Attach(win::CreateRecordingDC(200, 100)));
  CBrush brush(RGB(0, 0, 255));
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(80, "Arial"));
  LOGFONT logFont{};
  font.GetLogFont(&logFont);
  // CreatePointFont counts in tenths of a point, so 80 is 8 points: 8 * 96 / 72 = 10.67, rounded
  // to 11. The minus sign means character height, not cell height.
  EXPECT_EQ(logFont.lfHeight, -11) << "8 points at 96 dots per inch";

  CBrush* oldBrush = dc.SelectObject(&brush);
  ASSERT_NE(oldBrush, nullptr);
  CFont* oldFont = dc.SelectObject(&font);
  ASSERT_NE(oldFont, nullptr);
  dc.SetTextColor(RGB(1, 2, 3));
  dc.Rectangle(CRect(0, 0, 10, 10));
  dc.TextOut(5, 6, CString("Pipe"));
  CSize extent = dc.GetTextExtent("Pipe", 4);
  EXPECT_GT(extent.cx, 0);
  EXPECT_EQ(dc.GetTextExtent(CString("Pipe")), extent);
  // Brush and font are declared after dc and so are destroyed before it; both must be out of the
  // device context by then.
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBrush);
  CPoint previous = dc.SetViewportOrg(3, 4);
  EXPECT_EQ(previous, CPoint(0, 0));
  EXPECT_EQ(dc.GetViewportOrg(), CPoint(3, 4));
  CRect box;
  dc.GetClipBox(&box);
  // With the viewport origin at (3, 4), device point (0, 0) is logical (-3, -4), and the far
  // corner (200, 100) becomes (197, 96).
  EXPECT_EQ(box, CRect(-3, -4, 197, 96));

  std::vector<std::string> lines = win::Transcript(dc.m_hDC);
  const std::vector<std::string> expected = {
      "SelectObject brush BS_SOLID #0000FF",
      "SelectObject font \"Arial\" -11 0",
      "SetTextColor #010203",
      "Rectangle 0,0,10,10",
      "TextOutA 5,6 \"Pipe\"",
  };
  ASSERT_GE(lines.size(), expected.size());
  // The first five calls are compared exactly; what selecting the old objects back and moving the
  // origin record comes after them and is left open.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), expected);
  // The objects were selected out before they go; the CDC deletes its recording device context.
}

TEST_F(DrawingTest, DrawingObjectsOwnTheirHandlesAndTemporaryObjectsOwnNothing) {
  HGDIOBJ handle = nullptr;
  {
    CPen pen(PS_DASH, 1, RGB(9, 9, 9));
    // A plain copy of the handle, kept so that it can still be queried after the pen's destructor
    // has run at the end of this block.
    handle = pen.m_hObject;
    LOGPEN logPen{};
    ASSERT_EQ(pen.GetLogPen(&logPen), static_cast<int>(sizeof logPen));
    EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(pen.GetObjectType(), OBJ_PEN);
  }
  EXPECT_EQ(GetObjectType(handle), 0u) << "the pen went with its object";

  HGDIOBJ stock = GetStockObject(BLACK_PEN);
  CGdiObject* temporary = CGdiObject::FromHandle(stock);
  EXPECT_NE(dynamic_cast<CPen*>(temporary), nullptr) << "a temporary object of the handle's kind";
  // Asking again for the same handle gives the same temporary object, whichever class's FromHandle
  // is used.
  EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(stock)), temporary);
  EXPECT_EQ(CBrush::FromHandle(static_cast<HBRUSH>(stock)), nullptr) << "a pen is no brush";
  HBRUSH solid = CreateSolidBrush(RGB(1, 1, 1));
  CBrush::FromHandle(solid);
  // From here on temporary dangles and must not be used. The brush handle is still the test's own,
  // so it is deleted by hand below.
  AfxDeleteTempMaps();
  EXPECT_EQ(GetObjectType(solid), OBJ_BRUSH) << "freeing a temporary object leaves its handle alone";
  DeleteObject(solid);

  CBrush detached(RGB(5, 5, 5));
  // Detach passes the handle to the caller; detached then has nothing to delete, and kept would
  // leak if adopted did not take it over.
  HGDIOBJ kept = detached.Detach();
  EXPECT_EQ(detached.m_hObject, nullptr);
  EXPECT_EQ(GetObjectType(kept), OBJ_BRUSH);
  CBrush adopted;
  ASSERT_TRUE(adopted.Attach(kept));
  EXPECT_FALSE(adopted.Attach(kept)) << "an object holds one handle";
  EXPECT_TRUE(adopted.DeleteObject());
  EXPECT_EQ(GetObjectType(kept), 0u);

  CRgn region;
  ASSERT_TRUE(region.CreateRectRgn(1, 2, 3, 4));
  CRect box;
  region.GetRgnBox(&box);
  EXPECT_EQ(box, CRect(1, 2, 3, 4));
}

TEST_F(DrawingTest, AnImageListTakesIconsAndDrawsThem) {
  CImageList list;
  ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4));
  EXPECT_FALSE(list.Create(16, 16, ILC_COLOR32, 0, 4)) << "one list per object";
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  // Add returns the new image's index. The list was created empty, so the indexes start at 0, and
  // adding the same icon again makes a second entry.
  EXPECT_EQ(list.Add(icon), 0);
  EXPECT_EQ(list.Add(icon), 1);
  EXPECT_EQ(list.GetImageCount(), 2);
  CSize size;
  ASSERT_TRUE(list.GetImageSize(&size));
  EXPECT_EQ(size, CSize(16, 16));

  CDC dc;
  ASSERT_TRUE(dc.Attach(win::CreateRecordingDC(50, 50)));
  EXPECT_TRUE(list.Draw(&dc, 1, CPoint(2, 3), ILD_TRANSPARENT));
  EXPECT_EQ(win::Transcript(dc.m_hDC), (std::vector<std::string>{"ImageList_Draw 1 2,3 ILD_TRANSPARENT"}));

  // Copied while the list exists, so that the handle can still be queried after DeleteImageList.
  HIMAGELIST handle = list.m_hImageList;
  EXPECT_EQ(CImageList::FromHandle(handle)->m_hImageList, handle);
  EXPECT_TRUE(list.DeleteImageList());
  EXPECT_EQ(ImageList_GetImageCount(handle), 0) << "the list is gone";
  // The object holds no list any more, so this failure comes from the bitmap and not from the
  // one-list rule checked above.
  EXPECT_FALSE(list.Create(998u, 16, 1, CLR_NONE)) << "no such bitmap";
}

}  // namespace
}  // namespace qor::test
