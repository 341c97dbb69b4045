// The frame's control bars and static splitter, in a frame like the item manager's main window: a rebar holding
// toolbar 128 and a hidden dialog bar, a status bar of four indicators and a 1 x 2 splitter of a tree view and a
// list view. The layout, the toolbar's updates and clicks, the key indicators, the menu prompts and the active pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/afxwin.h"
#include "mfc/app.h"
#include "mfc/cmd_ui.h"
#include "mfc/ctrl_view.h"
#include "mfc/dialog_bar.h"
#include "mfc/frame_wnd.h"
#include "mfc/message_map.h"
#include "mfc/rebar.h"
#include "mfc/splitter_wnd.h"
#include "mfc/status_bar.h"
#include "mfc/tool_bar.h"
#include "support/temp_dir.h"
#include "support/window_cleanup.h"
#include "win/control_rebar.h"
#include "win/control_statusbar.h"
#include "win/control_toolbar.h"
#include "win/input.h"
#include "win/menu.h"
#include "win/message_queue.h"
#include "win/module.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"

namespace qor::test {
namespace {

constexpr UINT ID_ITEM_OPEN = 0x8001;
constexpr UINT ID_ITEM_DELETE = 0x8002;
constexpr UINT ID_ITEM_SEND = 0x8003;
// The toolbar's id in the resource module that SetUp loads; the ids above must agree with the
// buttons and prompts stored there.
constexpr UINT IDR_ITEMS = 128;
constexpr UINT IDD_FILTER_BAR = 300;

// Shared log of the command handlers, in the order they ran. The frame and the list pane both
// write to it, and SetUp empties it, so the tests can tell which of them got a command.
std::vector<std::string>& Handled() {
  static std::vector<std::string> handled;
  return handled;
}

// The list pane: it opens items itself.
class ItemList : public CListView {
  // The splitter is given only the runtime class and creates the pane itself, which needs dynamic
  // creation.
  DECLARE_DYNCREATE(ItemList)

 protected:
  // The frame handles the same command, so the log shows whether the active pane was asked first.
  afx_msg void OnOpen() { Handled().push_back("list: open"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(ItemList, CListView)
BEGIN_MESSAGE_MAP(ItemList, CListView)
  ON_COMMAND(ID_ITEM_OPEN, &ItemList::OnOpen)
END_MESSAGE_MAP()

class BarsFrame : public CFrameWnd {
 public:
  // The bars and the splitter are members of the frame, which deletes itself with its window, so
  // none of them may be used once that window is destroyed.
  CReBar m_rebar;
  CToolBar m_toolBar;
  CDialogBar m_filterBar;
  CStatusBar m_statusBar;
  CSplitterWnd m_splitter;

 protected:
  // Called from within CFrameWnd::OnCreate. A failure at any step yields FALSE and stops the
  // frame's creation. The tree gets a width of 200; the list's width of 0 doesn't matter, since
  // the last column takes what is left.
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override {
    return m_splitter.CreateStatic(this, 1, 2) &&
           m_splitter.CreateView(0, 0, RUNTIME_CLASS(CTreeView), CSize(200, 0), pContext) &&
           m_splitter.CreateView(0, 1, RUNTIME_CLASS(ItemList), CSize(0, 0), pContext);
  }
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The base class creates the splitter and its panes first; returning -1 makes the window
    // creation fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    // The order matters: a bar needs its window before its buttons or indicators can be loaded,
    // and the toolbar, the dialog bar and the rebar must all exist before AddBar puts the two into
    // the rebar. The 4 is the length of kIndicators.
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
        !m_toolBar.LoadToolBar(IDR_ITEMS) || !m_filterBar.Create(this, IDD_FILTER_BAR, CBRS_TOP, AFX_IDW_DIALOGBAR) ||
        !m_rebar.Create(this) || !m_rebar.AddBar(&m_toolBar) || !m_rebar.AddBar(&m_filterBar) ||
        !m_statusBar.Create(this) || !m_statusBar.SetIndicators(kIndicators, 4)) {
      return -1;
    }
    // The bars were made after the client area, so the layout is computed again to give them their
    // room.
    RecalcLayout();
    return 0;
  }
  afx_msg void OnOpen() { Handled().push_back("frame: open"); }
  afx_msg void OnSend() { Handled().push_back("frame: send"); }
  // Runs when the toolbar asks for updates at idle, and greys the button there. The command has no
  // ON_COMMAND handler in this frame.
  afx_msg void OnUpdateDelete(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BarsFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_ITEM_OPEN, &BarsFrame::OnOpen)
  ON_COMMAND(ID_ITEM_SEND, &BarsFrame::OnSend)
  ON_UPDATE_COMMAND_UI(ID_ITEM_DELETE, &BarsFrame::OnUpdateDelete)
END_MESSAGE_MAP()

class BarsTest : public ::testing::Test {
 protected:
  // The driver is replaced before any window exists, and the resource handle is set before the
  // frame is created, because the frame's OnCreate loads the toolbar and the dialog bar from it.
  void SetUp() override {
    Handled().clear();
    previousDriver_ = qor::win::SetUiDriver(&driver_);
    resources_ = LoadLibraryA((qor::test::SourceDir() + "/platform/mfc/tests/bars/bars.vmr").c_str());
    ASSERT_NE(resources_, nullptr) << qor::win::LastLoadError();
    previousResources_ = AfxGetResourceHandle();
    AfxSetResourceHandle(resources_);
    frame_ = new BarsFrame;  // deletes itself with its window
    // Lives only for the duration of Create, which hands it to OnCreateClient and on to the panes.
    CCreateContext context;
    ASSERT_TRUE(frame_->Create(nullptr, "Items", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr,
                               nullptr, 0, &context));
  }
  // The windows go first, while the driver and the resource module they were made with are still
  // in place. The old resource handle is restored before the module is freed, so that the current
  // handle doesn't refer to an unloaded module.
  void TearDown() override {
    qor::win::input::ReleaseAllKeys();
    DestroyAllWindows();
    AfxSetResourceHandle(previousResources_);
    if (resources_ != nullptr) FreeLibrary(resources_);
    qor::win::SetUiDriver(previousDriver_);
  }
  // The window's rectangle in the frame's client coordinates.
  CRect InFrame(CWnd& wnd) const {
    CRect rect;
    wnd.GetWindowRect(&rect);
    frame_->ScreenToClient(&rect);
    return rect;
  }
  // Stands in for the idle step of a message loop. The first TRUE lets controls without a handler
  // be disabled; the last two reach nested windows, such as the toolbar inside the rebar, and
  // limit the message to permanent window objects.
  void Idle() { frame_->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE); }

  qor::win::ScriptedDriver driver_;
  qor::win::UiDriver* previousDriver_ = nullptr;
  HMODULE resources_ = nullptr;
  HINSTANCE previousResources_ = nullptr;
  BarsFrame* frame_ = nullptr;
};

TEST_F(BarsTest, BarsLieAlongTheEdgesAndThePanesFillTheRest) {
  CRect client;
  frame_->GetClientRect(&client);
  // TB_GETBUTTONSIZE packs the width into the low word and the height into the high word.
  const int toolbarHeight = HIWORD(frame_->m_toolBar.SendMessage(TB_GETBUTTONSIZE, 0, 0));
  const int statusHeight = qor::win::StatusBarHeight(frame_->m_statusBar.GetSafeHwnd());
  EXPECT_EQ(toolbarHeight, 22) << "15 pixels high images and their margin";
  struct Row {
    const char* name;
    CWnd* wnd;
    CRect rect;
  };
  // The three rectangles must meet without gap or overlap: the rebar takes the top 22 pixels, the
  // status bar its own height at the bottom, and the splitter everything between.
  const Row rows[] = {
      {"rebar", &frame_->m_rebar, CRect(0, 0, client.right, toolbarHeight)},
      {"status bar", &frame_->m_statusBar, CRect(0, client.bottom - statusHeight, client.right, client.bottom)},
      {"splitter", &frame_->m_splitter, CRect(0, toolbarHeight, client.right, client.bottom - statusHeight)},
  };
  for (const Row& row : rows) EXPECT_EQ(InFrame(*row.wnd), row.rect) << row.name;
  EXPECT_FALSE(frame_->m_filterBar.IsWindowVisible()) << "the dialog bar starts hidden";

  CWnd* tree = frame_->m_splitter.GetPane(0, 0);
  CWnd* list = frame_->m_splitter.GetPane(0, 1);
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(list, nullptr);
  const int splitterHeight = client.bottom - statusHeight - toolbarHeight;
  EXPECT_EQ(InFrame(*tree), CRect(0, toolbarHeight, 200, toolbarHeight + splitterHeight));
  EXPECT_EQ(InFrame(*list), CRect(200 + CSplitterWnd::kSplitterGap, toolbarHeight, client.right,
                                  toolbarHeight + splitterHeight));

  // The list's left edge must follow the new width after the layout: from 200 plus the gap to 120
  // plus the gap.
  frame_->m_splitter.SetColumnInfo(0, 120, 10);
  frame_->m_splitter.RecalcLayout();
  int current = 0, minimum = 0;
  frame_->m_splitter.GetColumnInfo(0, current, minimum);
  EXPECT_EQ(current, 120);
  EXPECT_EQ(minimum, 10);
  EXPECT_EQ(InFrame(*list).left, 120 + CSplitterWnd::kSplitterGap);
}

TEST_F(BarsTest, ShowingTheDialogBarMovesThePanesDown) {
  const CRect before = InFrame(frame_->m_splitter);
  // The last argument turns off the delay, so the new layout can be measured right away.
  frame_->ShowControlBar(&frame_->m_filterBar, TRUE, FALSE);
  EXPECT_TRUE(frame_->m_filterBar.IsWindowVisible());
  const int barHeight = static_cast<int>(frame_->m_rebar.SendMessage(RB_GETBARHEIGHT, 0, 0));
  // Both bars share one row, which is as high as the taller of them. The rebar starts at 0, so the
  // splitter's old top equals the height with the toolbar alone.
  EXPECT_EQ(barHeight, std::max<int>(before.top, frame_->m_filterBar.m_sizeDefault.cy));
  EXPECT_GT(barHeight, before.top);
  EXPECT_EQ(InFrame(frame_->m_rebar).Height(), barHeight);
  // Only the top edge moves; the status bar still fixes the bottom.
  EXPECT_EQ(InFrame(frame_->m_splitter), CRect(before.left, barHeight, before.right, before.bottom));
  frame_->ShowControlBar(&frame_->m_filterBar, FALSE, FALSE);
  EXPECT_EQ(InFrame(frame_->m_splitter), before);
}

TEST_F(BarsTest, ToolbarButtonsAreUpdatedAtIdleAndClicksRunTheirCommands) {
  CToolBar& bar = frame_->m_toolBar;
  ASSERT_EQ(bar.GetCount(), 4);
  EXPECT_EQ(bar.GetItemID(2), ID_SEPARATOR);
  // A loaded button starts enabled. This check before Idle proves that it is the update which
  // greys it.
  EXPECT_NE(bar.SendMessage(TB_ISBUTTONENABLED, ID_ITEM_DELETE, 0), 0);
  Idle();
  EXPECT_EQ(bar.SendMessage(TB_ISBUTTONENABLED, ID_ITEM_DELETE, 0), 0) << "greyed by its update handler";
  EXPECT_NE(bar.SendMessage(TB_ISBUTTONENABLED, ID_ITEM_SEND, 0), 0) << "the frame handles it";
  EXPECT_NE(bar.SendMessage(TB_ISBUTTONENABLED, ID_ITEM_OPEN, 0), 0);

  RECT send{};
  // TB_GETITEMRECT takes a button's index, whereas TB_ISBUTTONENABLED above takes its command id,
  // hence CommandToIndex.
  ASSERT_TRUE(bar.SendMessage(TB_GETITEMRECT, bar.CommandToIndex(ID_ITEM_SEND), reinterpret_cast<LPARAM>(&send)));
  const POINT middle{(send.left + send.right) / 2, (send.top + send.bottom) / 2};
  EXPECT_TRUE(qor::win::input::Click(bar.GetSafeHwnd(), middle));
  // The click's messages are handled here; without the pump the command might not have run yet.
  qor::win::PumpMessages();
  EXPECT_EQ(Handled(), std::vector<std::string>{"frame: send"});

  RECT disabled{};
  bar.SendMessage(TB_GETITEMRECT, bar.CommandToIndex(ID_ITEM_DELETE), reinterpret_cast<LPARAM>(&disabled));
  qor::win::input::Click(bar.GetSafeHwnd(), POINT{disabled.left + 2, disabled.top + 2});
  qor::win::PumpMessages();
  // The log isn't cleared after the first click, so a size of 1 means that nothing was added.
  EXPECT_EQ(Handled().size(), 1u) << "a greyed button sends nothing";
}

TEST_F(BarsTest, AButtonsTipIsTheTextAfterTheLineBreakAndItsPromptFliesBy) {
  CToolBar& bar = frame_->m_toolBar;
  RECT open{};
  bar.SendMessage(TB_GETITEMRECT, bar.CommandToIndex(ID_ITEM_OPEN), reinterpret_cast<LPARAM>(&open));
  // Three pixels inside the button's corner is enough to hover; no button is pressed.
  qor::win::input::MoveMouse(bar.GetSafeHwnd(), POINT{open.left + 3, open.top + 3});
  qor::win::PumpMessages();
  EXPECT_EQ(qor::win::ToolbarTipText(bar.GetSafeHwnd()), "Open item");
  // The part before the line break goes to the first status pane, because the toolbar was created
  // with CBRS_FLYBY.
  EXPECT_EQ(std::string(frame_->m_statusBar.GetPaneText(0)), "Opens the chosen item");
}

TEST_F(BarsTest, TheCapsIndicatorShowsWhileCapsLockIsOn) {
  CStatusBar& status = frame_->m_statusBar;
  ASSERT_EQ(status.GetCount(), 4);
  const int caps = status.CommandToIndex(ID_INDICATOR_CAPS);
  // Index 0 is the separator pane that shows prompts, so the caps indicator comes second, as in
  // kIndicators.
  ASSERT_EQ(caps, 1);
  Idle();
  // The low bit of GetKeyState is the toggle state. It may be on or off when the test starts, so
  // the expectations are relative to it: one press inverts the text, a second brings it back.
  const bool on = (GetKeyState(VK_CAPITAL) & 1) != 0;
  EXPECT_EQ(std::string(status.GetPaneText(caps)), on ? "CAP" : "");
  qor::win::input::PressKey(VK_CAPITAL);
  Idle();
  EXPECT_EQ(std::string(status.GetPaneText(caps)), on ? "" : "CAP");
  qor::win::input::PressKey(VK_CAPITAL);
  Idle();
  EXPECT_EQ(std::string(status.GetPaneText(caps)), on ? "CAP" : "");
  EXPECT_EQ(std::string(status.GetPaneText(status.CommandToIndex(ID_INDICATOR_NUM))),
            (GetKeyState(VK_NUMLOCK) & 1) ? "NUM" : "");
}

TEST_F(BarsTest, AMenuItemsPromptShowsAndTheIdleTextReturnsWhenTheMenuCloses) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, ID_ITEM_DELETE, "&Delete");
  // The low word carries the item's id, the high word its flags, and lParam the menu.
  frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_ITEM_DELETE, MF_STRING), reinterpret_cast<LPARAM>(menu));
  EXPECT_EQ(std::string(frame_->m_statusBar.GetPaneText(0)), "Deletes the chosen item");
  // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed.
  frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(std::string(frame_->m_statusBar.GetPaneText(0)), "Ready");
  DestroyMenu(menu);
}

TEST_F(BarsTest, TheSplittersFirstPaneIsTheFramesFirstView) {
  CWnd* tree = frame_->m_splitter.GetPane(0, 0);
  EXPECT_EQ(frame_->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE), tree) << "the pane, not the splitter of its id";
  // Cleared first, so that the view found afterwards must have been chosen by InitialUpdateFrame.
  frame_->SetActiveView(nullptr, FALSE);
  frame_->InitialUpdateFrame(nullptr, FALSE);
  EXPECT_EQ(frame_->GetActiveView(), tree);
}

TEST_F(BarsTest, TheFocusedPaneBecomesTheActiveViewAndGetsCommandsFirst) {
  CWnd* tree = frame_->m_splitter.GetPane(0, 0);
  CWnd* list = frame_->m_splitter.GetPane(0, 1);
  tree->SetFocus();
  EXPECT_EQ(frame_->GetActiveView(), tree);
  // The tree view has no handler for this command, so it falls through to the frame. With the list
  // active, the same command stops at the list and the frame's handler doesn't run.
  frame_->SendMessage(WM_COMMAND, ID_ITEM_OPEN, 0);
  list->SetFocus();
  EXPECT_EQ(frame_->GetActiveView(), list);
  // Starting at -1 shows that GetActivePane really wrote the column.
  int row = -1, col = -1;
  EXPECT_EQ(frame_->m_splitter.GetActivePane(&row, &col), list);
  EXPECT_EQ(col, 1);
  frame_->SendMessage(WM_COMMAND, ID_ITEM_OPEN, 0);
  EXPECT_EQ(Handled(), (std::vector<std::string>{"frame: open", "list: open"}));
  // Must move the keyboard focus as well as the active view, so both are checked.
  frame_->m_splitter.SetActivePane(0, 0);
  EXPECT_EQ(frame_->GetActiveView(), tree);
  EXPECT_EQ(::GetFocus(), tree->GetSafeHwnd());
}

}  // namespace
}  // namespace qor::test
