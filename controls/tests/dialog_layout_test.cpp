// The resizable dialog layout: anchored controls over size changes, the smallest size, and the window size kept in
// an INI section (other resolutions refused, rectangles brought back on the screen, the maximised state).
#include "controls/dialog_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mfc/message_map.h"
#include "settings/settings_store_ini.h"
#include "support/control_dialog.h"
#include "support/ini_value.h"
#include "win/profile.h"
#include "win/screen.h"

namespace qor::test {
namespace {

constexpr int kList = 4001;
constexpr int kButton = 4002;
constexpr int kEdit = 4003;

// The screen of one test; the previous one comes back at the end.
class ScopedScreen {
 public:
  // Copies the whole current setting and changes only the dots per inch, so the screen's other
  // values stay as they were.
  explicit ScopedScreen(int dotsPerInch) : previous_(win::GetScreenSettings()) {
    win::ScreenSettings settings = previous_;
    settings.dotsPerInch = dotsPerInch;
    EXPECT_TRUE(win::SetScreenSettings(settings));
  }
  ~ScopedScreen() { win::SetScreenSettings(previous_); }
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;

 private:
  win::ScreenSettings previous_;
};

// A sizable dialog with a list (anchors 15), a button (12) and an edit (6), laid out as the dialogs do.
class LayoutDialog : public CDialog {
 public:
  // The three control records fix the order used later: list, button, edit. The frame and box
  // styles let the window be sized, maximised and minimised, which the tests below do.
  explicit LayoutDialog(DWORD anchorsOfEdit = anchorTop | anchorLeft | anchorBottom | anchorRight)
      : record_(DialogRecord(
            {
                RecordControl(kList, "LISTBOX", WS_BORDER, 5, 5, 120, 70),
                RecordControl(kButton, "BUTTON", BS_PUSHBUTTON, 140, 90, 40, 14),
                RecordControl(kEdit, "EDIT", WS_BORDER, 5, 90, 60, 12),
            },
            WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX)),
        editAnchors_(anchorsOfEdit) {}

  // WM_INITDIALOG arrives inside this call, so afterCapture must be set before it; a function
  // assigned later would not run.
  BOOL Make() { return CreateIndirect(&record_); }

  dialogLayout layout;
  std::function<void(LayoutDialog&)> afterCapture;  // the restoring of a test

  // A control's rectangle in the dialog's client coordinates.
  CRect Place(int id) const {
    CRect rect;
    GetDlgItem(id)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
  }
  CRect Window() const {
    CRect rect;
    GetWindowRect(&rect);
    return rect;
  }
  // The client size is what WM_SIZE carries and what Resize takes. The window size is larger by
  // the frame and caption and belongs to the minimum and the stored rectangle.
  CSize Client() const {
    CRect rect;
    GetClientRect(&rect);
    return {rect.Width(), rect.Height()};
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The captured size is the base for later moves, so it is taken before an item is added and
    // before afterCapture may change the window. The order of the AddItem calls gives the indices
    // the tests use: Items()[0] is the list, [1] the button, [2] the edit.
    layout.CaptureInitialSize(this);
    layout.AddItem(GetDlgItem(kList), anchorTop | anchorLeft | anchorBottom | anchorRight, false);
    layout.AddItem(GetDlgItem(kButton), anchorBottom | anchorRight, false);
    layout.AddItem(GetDlgItem(kEdit), editAnchors_, false);
    if (afterCapture) afterCapture(*this);
    return TRUE;
  }
  // WM_SIZE can also arrive while the window is being created, before the capture; Resize then has
  // no base size and moves nothing. The null handle means the controls are moved at once, not
  // deferred.
  afx_msg void OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    layout.Resize(this, cx, cy, true, nullptr);
  }
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info) { layout.OnGetMinMaxInfo(info); }

  DECLARE_MESSAGE_MAP()

 private:
  res::DialogTemplate record_;
  DWORD editAnchors_;
};

BEGIN_MESSAGE_MAP(LayoutDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

class DialogLayoutTest : public ControlDialogTest {
 protected:
  std::unique_ptr<LayoutDialog> Make(DWORD editAnchors = anchorLeft | anchorBottom,
                                     std::function<void(LayoutDialog&)> afterCapture = {}) {
    auto dialog = std::make_unique<LayoutDialog>(editAnchors);
    dialog->afterCapture = std::move(afterCapture);
    EXPECT_TRUE(dialog->Make());
    return dialog;
  }
  // Grows or shrinks the window by dx, dy.
  static void SizeBy(LayoutDialog& dialog, int dx, int dy) {
    CRect window = dialog.Window();
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + dx, window.Height() + dy,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  settingsStoreIni& Store() {
    store_.Close();
    EXPECT_TRUE(store_.Open(IniPath().c_str(), "ROUTEV"));
    return store_;
  }
  std::string Stored(const char* key) { return IniValue(IniPath(), "ROUTEV", key); }
  // A failed ASSERT leaves only this helper, not the calling test.
  void Store(const char* key, const char* text) {
    ASSERT_TRUE(WritePrivateProfileStringA("ROUTEV", key, text, IniPath().c_str()));
  }
  // The restoring happens inside OnInitDialog, so *restored is filled in when this function
  // returns. Callers start the flag with the opposite of the answer they expect, so a restoring
  // that did not run would be noticed.
  std::unique_ptr<LayoutDialog> Restored(bool* restored, const char* name = "windowPosition") {
    return Make(anchorLeft | anchorBottom, [this, restored, name](LayoutDialog& d) {
      *restored = d.layout.RestoreWindowSize(&d, Store(), name);
    });
  }

  settingsStoreIni store_;
};

// Each edge factor is 0 or 1 and is multiplied by the size change. With dx = 60, a control whose
// left is 0 and right is 1 grows by 60; with both 1 it moves by 60 and keeps its width.
struct AnchorCase {
  int id;
  DWORD anchors;
  // How far each edge follows dx or dy: left, top, right, bottom.
  int left, top, right, bottom;
};

TEST_F(DialogLayoutTest, AnchoredControlsFollowTheSizeAndComeBackWithIt) {
  const AnchorCase cases[] = {
      {kList, 15, 0, 0, 1, 1},   // stretched both ways
      {kButton, 12, 1, 1, 1, 1},  // moved with the bottom right corner
      {kEdit, 6, 0, 1, 0, 1},     // moved down, kept in place across
  };
  auto dialog = Make(6);
  std::vector<CRect> first;
  for (const AnchorCase& c : cases) first.push_back(dialog->Place(c.id));
  const CSize initial = dialog->Client();

  SizeBy(*dialog, 60, 40);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const AnchorCase& c = cases[i];
    SCOPED_TRACE(c.anchors);
    const CRect expected(first[i].left + 60 * c.left, first[i].top + 40 * c.top, first[i].right + 60 * c.right,
                         first[i].bottom + 40 * c.bottom);
    EXPECT_EQ(dialog->Place(c.id), expected);
    EXPECT_EQ(CRect(dialog->layout.Items()[i].rect), expected);
  }

  // Smaller than designed (as a caller may ask, past the smallest tracking size) and back again.
  dialog->layout.Resize(dialog.get(), initial.cx - 30, initial.cy - 20, true, nullptr);
  // Positions are reckoned from the captured ones, not from the current ones: the button stood 60
  // to the right of its start, yet a client width 30 below the initial one puts it 30 to the left
  // of that start.
  EXPECT_EQ(dialog->Place(kButton), CRect(first[1].left - 30, first[1].top - 20, first[1].right - 30,
                                          first[1].bottom - 20));
  SizeBy(*dialog, -60, -40);
  ASSERT_EQ(dialog->Client(), initial);
  dialog->layout.Resize(dialog.get(), initial.cx, initial.cy, true, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].anchors);
    EXPECT_EQ(dialog->Place(cases[i].id), first[i]);
  }
}

TEST_F(DialogLayoutTest, ControlsKeepFollowingAfterTheIdleTimeDropsTheTemporaryWindowObjects) {
  // The items come from GetDlgItem: temporary window objects of controls nobody subclassed, which the application
  // deletes when it is idle, as it is between two size changes of a modeless dialog.
  auto dialog = Make(6);
  const CRect button = dialog->Place(kButton);
  // Deletes the CWnd objects GetDlgItem handed out, so an item remembered by its CWnd pointer
  // would now be dangling. The next size change can be relied on only if the layout goes by window
  // handle.
  AfxDeleteTempMaps();
  SizeBy(*dialog, 20, 10);
  EXPECT_EQ(dialog->Place(kButton), CRect(button.left + 20, button.top + 10, button.right + 20, button.bottom + 10));
  AfxDeleteTempMaps();
  dialog->layout.AddItem(dialog->GetDlgItem(kButton), anchorTop | anchorLeft, true);
  EXPECT_EQ(dialog->layout.Items().size(), 3u) << "the replaced entry is found by its window";

  // A control destroyed meanwhile is passed over; the others still follow.
  const CRect list = dialog->Place(kList);
  ::DestroyWindow(dialog->GetDlgItem(kEdit)->GetSafeHwnd());
  SizeBy(*dialog, 10, 0);
  EXPECT_EQ(dialog->Place(kList), CRect(list.left, list.top, list.right + 10, list.bottom));
}

TEST_F(DialogLayoutTest, TheDialogCannotBecomeSmallerThanDesigned) {
  auto dialog = Make();
  const CRect designed = dialog->Window();
  // The request is 50 smaller each way. Windows asks for the smallest size with WM_GETMINMAXINFO
  // before applying it, and the layout answers with the designed window size.
  SizeBy(*dialog, -50, -50);
  EXPECT_EQ(dialog->Window().Size(), designed.Size());
  MINMAXINFO info{};
  dialog->layout.OnGetMinMaxInfo(&info);
  EXPECT_EQ(info.ptMinTrackSize.x, designed.Width());
  EXPECT_EQ(info.ptMinTrackSize.y, designed.Height());
  dialogLayout uncaptured;
  info.ptMinTrackSize = {1, 2};
  uncaptured.OnGetMinMaxInfo(&info);
  EXPECT_EQ(info.ptMinTrackSize.x, 1) << "nothing known yet";
}

TEST_F(DialogLayoutTest, ARectangleTheAnchorsWouldTurnInsideOutIsShownEmptyAndComesBack) {
  auto dialog = Make(anchorLeft);  // neither top nor bottom anchor: the top edge moves, the bottom stays
  const CRect first = dialog->Place(kEdit);
  // The top edge follows the height while the bottom stays. It would land at first.top + Height()
  // + 30, which is 30 below the bottom edge, so it is held at the bottom and the height becomes 0.
  SizeBy(*dialog, 0, first.Height() + 30);
  const CRect grown = dialog->Place(kEdit);
  EXPECT_EQ(grown.Height(), 0) << "not inside out";
  EXPECT_EQ(grown.top, first.bottom);
  SizeBy(*dialog, 0, -(first.Height() + 30));
  EXPECT_EQ(dialog->Place(kEdit), first);

  // A stretched list made narrower than itself keeps its left edge.
  const CRect list = dialog->Place(kList);
  const CSize size = dialog->Client();
  // The right edge would move left by the list's width plus 20, to 20 left of the left edge; it
  // stops at the left edge instead.
  dialog->layout.Resize(dialog.get(), size.cx - list.Width() - 20, size.cy, true, nullptr);
  EXPECT_EQ(dialog->Place(kList), CRect(list.left, list.top, list.left, list.bottom));
  dialog->layout.Resize(dialog.get(), size.cx, size.cy, true, nullptr);
  EXPECT_EQ(dialog->Place(kList), list);
}

TEST_F(DialogLayoutTest, DeferredAndRecordOnlyMoves) {
  auto dialog = Make(6);
  const CSize size = dialog->Client();
  const CRect button = dialog->Place(kButton);

  dialog->layout.Resize(dialog.get(), size.cx + 10, size.cy + 10, false, nullptr);
  EXPECT_EQ(dialog->Place(kButton), button) << "without the move flag only the record changes";
  EXPECT_EQ(CRect(dialog->layout.Items()[1].rect), CRect(button.left + 10, button.top + 10, button.right + 10,
                                                        button.bottom + 10));

  HDWP handle = BeginDeferWindowPos(3);
  // The earlier record-only call does not add up with this one: 30 more than the captured size
  // gives a move of 30, not 40.
  dialog->layout.Resize(dialog.get(), size.cx + 30, size.cy + 30, true, handle);
  EXPECT_EQ(dialog->Place(kButton), button) << "nothing moves before the positions are applied";
  ASSERT_TRUE(EndDeferWindowPos(handle));
  EXPECT_EQ(dialog->Place(kButton), CRect(button.left + 30, button.top + 30, button.right + 30, button.bottom + 30));
}

TEST_F(DialogLayoutTest, NothingMovesBeforeTheCaptureOrWhileMinimised) {
  auto dialog = Make();
  const CRect button = dialog->Place(kButton);
  dialogLayout uncaptured;
  uncaptured.AddItem(dialog->GetDlgItem(kButton), anchorBottom | anchorRight, false);
  uncaptured.Resize(dialog.get(), 900, 900, true, nullptr);
  EXPECT_EQ(dialog->Place(kButton), button);

  // Minimising sends a WM_SIZE of zero width and height, and OnSize passes it on without the type.
  // The layout itself has to leave the controls alone, or the button would be pulled far to the
  // upper left.
  dialog->ShowWindow(SW_MINIMIZE);
  ASSERT_TRUE(dialog->IsIconic());
  dialog->ShowWindow(SW_RESTORE);
  EXPECT_EQ(dialog->Place(kButton), button) << "minimising and restoring leaves the controls where they were";
}

TEST_F(DialogLayoutTest, AResetLayoutMovesNothingUntilANewCapture) {
  auto dialog = Make();
  const CRect button = dialog->Place(kButton);
  dialog->layout.Reset();
  EXPECT_TRUE(dialog->layout.Items().empty());
  SizeBy(*dialog, 60, 40);
  EXPECT_EQ(dialog->Place(kButton), button) << "no item and no captured size: nothing follows";

  // A new capture at the new size takes its own items, and the minimum is the new size.
  dialog->layout.CaptureInitialSize(dialog.get());
  // The new base is the enlarged window and the button's place in it, so growing by 10 and 20
  // moves the button by just that, not by 70 and 60.
  dialog->layout.AddItem(dialog->GetDlgItem(kButton), anchorBottom | anchorRight, false);
  ASSERT_EQ(dialog->layout.Items().size(), 1u);
  SizeBy(*dialog, 10, 20);
  EXPECT_EQ(dialog->Place(kButton), CRect(button.left + 10, button.top + 20, button.right + 10, button.bottom + 20));
  MINMAXINFO info{};
  dialog->layout.OnGetMinMaxInfo(&info);
  EXPECT_EQ(info.ptMinTrackSize.x, dialog->Window().Width() - 10);
  EXPECT_EQ(info.ptMinTrackSize.y, dialog->Window().Height() - 20);
}

TEST_F(DialogLayoutTest, AddItemIgnoresNullAndReplacesOnRequest) {
  auto dialog = Make();
  ASSERT_EQ(dialog->layout.Items().size(), 3u);
  dialog->layout.AddItem(nullptr, 15, false);
  EXPECT_EQ(dialog->layout.Items().size(), 3u);
  // Replacing removes the window's old entry and appends the new one, hence the check of back().
  dialog->layout.AddItem(dialog->GetDlgItem(kButton), anchorBottom, true);
  ASSERT_EQ(dialog->layout.Items().size(), 3u);
  EXPECT_EQ(dialog->layout.Items().back().anchors, DWORD{anchorBottom});
  dialog->layout.AddItem(dialog->GetDlgItem(kButton), anchorRight, false);
  EXPECT_EQ(dialog->layout.Items().size(), 4u);
}

// ---- the stored window size ----

TEST_F(DialogLayoutTest, TheSizeIsSavedAsAListAndRestored) {
  {
    auto dialog = Make();
    dialog->MoveWindow(120, 80, 640, 480);
    EXPECT_TRUE(dialog->layout.SaveWindowSize(dialog.get(), Store(), "windowPosition"));
    // A numeric resource name is no text that could serve as a key; it is turned into one, here
    // "#130_WINDOW_SIZE".
    EXPECT_TRUE(dialog->layout.SaveWindowSize(dialog.get(), Store(), MAKEINTRESOURCE(130)));
    dialog->DestroyWindow();
  }
  // The fields are left, top, width, height, dots per inch and show state. On restoring, 120 + 640
  // gives the right edge 760 and 80 + 480 the bottom edge 560.
  EXPECT_EQ(Stored("windowPosition"), "120;80;640;480;96;8");
  EXPECT_EQ(Stored("#130_WINDOW_SIZE"), "120;80;640;480;96;8");
  bool restored = false;
  auto dialog = Restored(&restored);
  EXPECT_TRUE(restored);
  EXPECT_EQ(dialog->Window(), CRect(120, 80, 760, 560));
  EXPECT_FALSE(dialog->IsZoomed());
}

TEST_F(DialogLayoutTest, ASizeStoredAtAnotherResolutionIsIgnored) {
  Store("windowPosition", "120;80;640;480;96;8");
  ScopedScreen screen(120);
  auto designed = Make();
  const CRect rect = designed->Window();
  designed->DestroyWindow();
  bool restored = true;
  auto dialog = Restored(&restored);
  EXPECT_FALSE(restored);
  EXPECT_EQ(dialog->Window(), rect) << "the designed size and position";
}

TEST_F(DialogLayoutTest, StoredRectanglesAreBroughtOntoTheScreenAndToTheDesignedSize) {
  auto designed = Make();
  const CSize size = designed->Window().Size();
  designed->DestroyWindow();
  struct Case {
    const char* name;
    std::string stored;
    CRect expected;
  };
  // The screen is 1920 by 1080. In the first case 1800 + 640 passes its right edge, so left
  // becomes 1920 - 640 = 1280, and 900 + 480 passes the bottom, so top becomes 1080 - 480 = 600.
  // In the third, one dimension below the designed size is enough to drop both stored ones: the
  // extra height of 100 is lost as well.
  const Case cases[] = {
      {"over the right and bottom edges", "1800;900;640;480;96;8", CRect(1280, 600, 1920, 1080)},
      {"above and left of the screen", "-50;-20;640;480;96;8", CRect(0, 0, 640, 480)},
      {"narrower than designed but taller",
       "100;100;" + std::to_string(size.cx - 10) + ";" + std::to_string(size.cy + 100) + ";96;8",
       CRect(100, 100, 100 + size.cx, 100 + size.cy)},
      {"values after the show state are ignored", "10;20;640;480;96;8;77;3", CRect(10, 20, 650, 500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store("windowPosition", c.stored.c_str());
    bool restored = false;
    auto dialog = Restored(&restored);
    EXPECT_TRUE(restored);
    EXPECT_EQ(dialog->Window(), c.expected);
    dialog->DestroyWindow();
  }
}

TEST_F(DialogLayoutTest, BadStoredListsAreRefusedAndChangeNothing) {
  auto designed = Make();
  const CRect rect = designed->Window();
  designed->DestroyWindow();
  // In turn: the show state is missing, the width is zero, the height is negative, there is no
  // number at all. Each list is refused as a whole, so not even a valid position is taken over.
  for (const char* stored : {"120;80;640;480;96", "120;80;0;480;96;8", "120;80;640;-5;96;8", "abc"}) {
    SCOPED_TRACE(stored);
    Store("windowPosition", stored);
    bool restored = true;
    auto dialog = Restored(&restored);
    EXPECT_FALSE(restored);
    EXPECT_EQ(dialog->Window(), rect);
    dialog->DestroyWindow();
  }
  bool restored = true;
  auto dialog = Restored(&restored, "nothingStored");
  EXPECT_FALSE(restored);
}

TEST_F(DialogLayoutTest, AMaximisedDialogComesBackMaximisedOverItsNormalRectangle) {
  {
    auto dialog = Make();
    dialog->MoveWindow(100, 100, 600, 400);
    dialog->ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(dialog->IsZoomed());
    EXPECT_TRUE(dialog->layout.SaveWindowSize(dialog.get(), Store(), "windowPosition"));
    dialog->DestroyWindow();
  }
  // The normal rectangle is stored, not the one filling the screen; the maximised state is told
  // only by the last field, 3 in place of 8.
  EXPECT_EQ(Stored("windowPosition"), "100;100;600;400;96;3");
  bool restored = false;
  auto dialog = Restored(&restored);
  EXPECT_TRUE(restored);
  EXPECT_TRUE(dialog->IsZoomed());
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(GetWindowPlacement(dialog->m_hWnd, &placement));
  EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(100, 100, 700, 500));
  dialog->ShowWindow(SW_RESTORE);
  EXPECT_EQ(dialog->Window(), CRect(100, 100, 700, 500));
}

TEST_F(DialogLayoutTest, ARectangleBeyondTheScreenIsNotSavedButTheLastKnownOne) {
  auto dialog = Make();
  dialog->MoveWindow(200, 150, 640, 480);  // a size change: remembered by the layout
  // SWP_NOSIZE makes this a pure move, so no WM_SIZE tells the layout. The right edge is now 1700
  // + 640 = 2340, beyond the screen's 1920, so saving falls back on the rectangle remembered from
  // the last size change.
  dialog->SetWindowPos(nullptr, 1700, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(dialog->layout.SaveWindowSize(dialog.get(), Store(), "windowPosition"));
  EXPECT_EQ(Stored("windowPosition"), "200;150;640;480;96;8");
}

}  // namespace
}  // namespace qor::test
