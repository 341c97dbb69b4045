// Window objects bound to windows: temporary and permanent objects, attaching and subclassing, creation in the
// order the object sees it, the end of a window and of its object, and the module state its messages run in.
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "mfc_ui_fixture.h"
#include "support/message_log.h"

namespace qor::test {
namespace {

using WindowObjectTest = MfcUiTest;

// Checks how window objects are tied to native windows, by comparing the lookup by handle, the
// object's m_hWnd and the state of the window itself. Small CWnd classes record what reaches them
// through their message maps, and the tests compare the records afterwards. An object that ends
// while bound destroys its window, so a window that must live on is detached first. Objects that
// delete themselves are made with new and not touched once their window has ended. Handles are
// copied out beforehand, because the end of a window clears m_hWnd.
HWND MakeStatic(HWND parent, const char* text, int id = 0) {
  return CreateWindowExA(0, "STATIC", text, (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE, 0, 0, 80, 20, parent,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

TEST_F(WindowObjectTest, AWindowWithoutAnObjectGetsOneTemporaryObjectUntilTheTemporariesAreFreed) {
  HWND hwnd = MakeStatic(nullptr, "Plain");
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  CWnd* temporary = CWnd::FromHandle(hwnd);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(temporary->m_hWnd, hwnd);
  EXPECT_EQ(CWnd::FromHandle(hwnd), temporary) << "the same object while the temporaries live";
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr) << "a temporary object is not bound";
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

  // The temporary object for this window still exists here, so the lookups below show that the
  // bound object wins over it and not merely that it is found.
  CWnd permanent;
  ASSERT_TRUE(permanent.Attach(hwnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &permanent);
  EXPECT_EQ(CWnd::FromHandle(hwnd), &permanent) << "a bound object comes first";
  // Detach hands the window back alive. Without it the destructor of permanent would destroy the
  // window, and the lookups further down would have nothing to work on.
  EXPECT_EQ(permanent.Detach(), hwnd);
  EXPECT_EQ(permanent.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);

  // From here on the pointer in temporary is dead. The new object is therefore not compared with
  // it: the allocator may well hand out the same address again.
  AfxDeleteTempMaps();
  CWnd* fresh = CWnd::FromHandle(hwnd);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->m_hWnd, hwnd);
  EXPECT_TRUE(::IsWindow(hwnd)) << "freeing a temporary object leaves its window alone";
}

// Each thread keeps the last window record it looked up: an object bound, unbound or bound anew on one thread is
// what another thread that looked the window up just before finds next.
TEST_F(WindowObjectTest, AnotherThreadFindsTheObjectBoundToAWindowNow) {
  HWND hwnd = MakeStatic(nullptr, "Shared");
  ASSERT_NE(hwnd, nullptr);
  CWnd first, second;
  ASSERT_TRUE(first.Attach(hwnd));
  // Only the asking thread writes to this vector, and it is read after join, so it needs no lock.
  std::vector<CWnd*> seen;
  // Four one-shot latches make the threads take turns: lookup, Detach, lookup, Attach, lookup.
  // Each change of the binding thus falls between two lookups of a thread that has already seen
  // this window, which is when a remembered record would be out of date.
  std::latch asked(1), changed(1), askedAgain(1), changedAgain(1);
  std::thread asker([&] {
    seen.push_back(CWnd::FromHandlePermanent(hwnd));
    asked.count_down();
    changed.wait();
    seen.push_back(CWnd::FromHandlePermanent(hwnd));
    askedAgain.count_down();
    changedAgain.wait();
    seen.push_back(CWnd::FromHandlePermanent(hwnd));
  });
  asked.wait();
  EXPECT_EQ(first.Detach(), hwnd);
  changed.count_down();
  askedAgain.wait();
  ASSERT_TRUE(second.Attach(hwnd));
  changedAgain.count_down();
  asker.join();
  EXPECT_EQ(seen, (std::vector<CWnd*>{&first, nullptr, &second}));
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &second);
  // Unbinds the window first, so that the plain DestroyWindow that follows ends a window without
  // an object and the destructor of second has nothing left to end.
  second.Detach();
  ::DestroyWindow(hwnd);
}

TEST_F(WindowObjectTest, AttachRefusesWhatCannotBeBound) {
  HWND hwnd = MakeStatic(nullptr, "Plain");
  HWND other = MakeStatic(nullptr, "Other");
  CWnd first;
  CWnd second;
  EXPECT_FALSE(first.Attach(nullptr));
  // A value that is not null but names no window must be refused as well, so Attach has to check
  // the handle and not just compare it with null.
  EXPECT_FALSE(first.Attach(reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7777))));
  ASSERT_TRUE(first.Attach(hwnd));
  EXPECT_FALSE(second.Attach(hwnd)) << "a window is bound to one object";
  EXPECT_FALSE(first.Attach(other)) << "an object is bound to one window";
  // Neither refused call may disturb the binding that was there before.
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &first);
  first.Detach();
}

// An edit that takes digits away from what is typed, and counts what it saw.
class CLettersEdit : public CEdit {
 public:
  std::string seen;
  int presubclassed = 0;

 protected:
  // Counts the calls, so that the test can tell that subclassing an existing window runs this hook
  // exactly once.
  void PreSubclassWindow() override { ++presubclassed; }
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Noted before the filter below, so seen holds digits too: typing "a1b2" leaves "a1b2" here
    // and "ab" in the control.
    seen += static_cast<char>(nChar);
    if (nChar >= '0' && nChar <= '9') return;  // eaten: the edit never gets it
    // The base handler passes the key on to the edit's own window procedure; a key that does not
    // get this far never becomes text.
    CEdit::OnChar(nChar, nRepCnt, nFlags);
  }

  DECLARE_MESSAGE_MAP()
};

// The entry is what leads WM_CHAR to OnChar. The handler is not virtual, so without the entry it
// would not be called and the digits would reach the edit.
BEGIN_MESSAGE_MAP(CLettersEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(WindowObjectTest, ASubclassedDialogItemGetsItsMessagesThroughTheObject) {
  HWND dialog = CreateDialogParamA(resources_, MAKEINTRESOURCE(IDD_PIPE), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  HWND edit = GetDlgItem(dialog, IDC_NAME);
  // Kept from before the subclassing, to prove later that UnsubclassWindow puts back this very
  // procedure.
  auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));

  CLettersEdit letters;
  ASSERT_TRUE(letters.SubclassDlgItem(IDC_NAME, CWnd::FromHandle(dialog)));
  EXPECT_EQ(letters.presubclassed, 1);
  EXPECT_EQ(letters.m_hWnd, edit);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC)), &AfxWndProc);

  // Typed keys go to the window with the focus, so the edit must have it before TypeText.
  SetFocus(edit);
  win::input::TypeText("a1b2");
  EXPECT_EQ(letters.seen, "a1b2");
  CString text;
  letters.GetWindowText(text);
  EXPECT_EQ(text, "ab") << "the digits were eaten, the letters went on to the edit";

  // Besides restoring the procedure this frees the object from the window, so the destructor of
  // letters will not destroy an edit that belongs to the dialog.
  EXPECT_EQ(letters.UnsubclassWindow(), edit);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC)), own);
  win::input::TypeText("3");
  letters.seen.clear();
  // The object has no window any more, so the text is read by handle. GetBuffer lends 16
  // characters of room, and ReleaseBuffer sets the string's length from the terminating null.
  GetWindowTextA(edit, text.GetBuffer(16), 16);
  text.ReleaseBuffer();
  EXPECT_EQ(text, "ab3") << "after unsubclassing the edit gets every key itself";
  EXPECT_TRUE(letters.seen.empty());

  // The object is free again at this point, so the refusal comes from the unknown ID and not from
  // an earlier binding.
  EXPECT_FALSE(letters.SubclassDlgItem(4321, CWnd::FromHandle(dialog))) << "no such item";
}

// A window that tells what happens to it, in order.
class CTracingWnd : public CWnd {
 public:
  // The list lives outside the object, because it is read after the object may have deleted
  // itself. It must be set before CreateEx: the hooks write through it without a check.
  std::vector<std::string>* events = nullptr;
  bool deleteOnEnd = false;

 protected:
  void PreSubclassWindow() override { events->push_back("PreSubclassWindow"); }
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info) {
    events->push_back("WM_GETMINMAXINFO");
    CWnd::OnGetMinMaxInfo(info);
  }
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT cs) {
    events->push_back("WM_NCCREATE");
    return CWnd::OnNcCreate(cs);
  }
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    // The title comes from the creation data, which gives "WM_CREATE Traced" for a window titled
    // "Traced".
    events->push_back(std::string("WM_CREATE ") + cs->lpszName);
    return CWnd::OnCreate(cs);
  }
  afx_msg void OnDestroy() {
    events->push_back("WM_DESTROY");
    CWnd::OnDestroy();
  }
  afx_msg void OnNcDestroy() {
    events->push_back("WM_NCDESTROY");
    CWnd::OnNcDestroy();
  }
  // Notes whether the binding is already gone when this last hook runs. The delete has to stay the
  // final statement, since no member may be used after it.
  void PostNcDestroy() override {
    events->push_back(m_hWnd == nullptr ? "PostNcDestroy unbound" : "PostNcDestroy bound");
    if (deleteOnEnd) delete this;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTracingWnd, CWnd)
  ON_WM_GETMINMAXINFO()
  ON_WM_NCCREATE()
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

TEST_F(WindowObjectTest, CreateBindsTheWindowBeforeItsFirstMessageAndTheEndUnbindsIt) {
  std::vector<std::string> events;
  CTracingWnd wnd;
  wnd.events = &events;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Traced", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr));
  // The handle is needed for the lookup after the end, when m_hWnd is null.
  HWND hwnd = wnd.m_hWnd;
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &wnd);
  EXPECT_TRUE(wnd.DestroyWindow());
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  // Windows sends WM_GETMINMAXINFO to an overlapped window even before WM_NCCREATE. Seeing it in
  // the object's log proves that the binding is made before the first message and not during
  // WM_NCCREATE or WM_CREATE.
  const std::vector<std::string> expected = {"PreSubclassWindow", "WM_GETMINMAXINFO", "WM_NCCREATE",
                                             "WM_CREATE Traced",  "WM_DESTROY",       "WM_NCDESTROY",
                                             "PostNcDestroy unbound"};
  EXPECT_EQ(events, expected);
}

TEST_F(WindowObjectTest, AnObjectOnTheHeapMayDeleteItselfWhenItsWindowEnds) {
  std::vector<std::string> events;
  auto* wnd = new CTracingWnd;
  wnd->events = &events;
  wnd->deleteOnEnd = true;
  ASSERT_TRUE(wnd->CreateEx(0, nullptr, "Heap", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  // Copied while the object exists: once the window is destroyed, wnd points to freed memory, and
  // only hwnd and events may be used.
  HWND hwnd = wnd->m_hWnd;
  ::DestroyWindow(hwnd);  // the window ends without the object being asked: it still hears of it
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  EXPECT_EQ(events.back(), "PostNcDestroy unbound");  // and the leak checker sees it deleted
}

TEST_F(WindowObjectTest, AWindowThatCannotBeMadeEndsItsObjectAsWell) {
  std::vector<std::string> events;
  CTracingWnd wnd;
  wnd.events = &events;
  // No window ever exists, so no message and no PreSubclassWindow is logged, yet PostNcDestroy
  // still runs. With deleteOnEnd set, an object on the heap would thus be gone after a failed
  // CreateEx, and its pointer must not be used then.
  EXPECT_FALSE(wnd.CreateEx(0, "NoSuchClass", "Never", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"PostNcDestroy unbound"}));
}

// A class that ends WM_NCDESTROY without the framework's handler is unbound all the same.
class CForgetfulWnd : public CWnd {
 public:
  int postNcDestroy = 0;

 protected:
  // Default hands the message to the window's default handling and leaves CWnd::OnNcDestroy out,
  // so the unbinding cannot depend on that handler.
  afx_msg void OnNcDestroy() { Default(); }
  void PostNcDestroy() override { ++postNcDestroy; }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CForgetfulWnd, CWnd)
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

TEST_F(WindowObjectTest, AWindowIsUnboundAtItsEndEvenWhenItsClassSkipsTheFrameworksHandler) {
  CForgetfulWnd wnd;
  MakeFrame(wnd);
  HWND hwnd = wnd.m_hWnd;
  ::DestroyWindow(hwnd);
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  // Exactly one call: a second would delete an object twice if its PostNcDestroy deletes it.
  EXPECT_EQ(wnd.postNcDestroy, 1);
}

TEST_F(WindowObjectTest, AnObjectThatGoesTakesItsWindowWithIt) {
  HWND hwnd = nullptr;
  {
    // The inner block ends the object while its window is still open; the handle outlives it in
    // hwnd for the checks.
    CWnd wnd;
    MakeFrame(wnd);
    hwnd = wnd.m_hWnd;
  }
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);

  HWND attached = MakeStatic(nullptr, "Attached");
  {
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(attached));
  }
  EXPECT_FALSE(::IsWindow(attached)) << "an attached window goes too";
  EXPECT_EQ(CWnd::FromHandlePermanent(attached), nullptr);
}

// A window that notes which module state its messages run in.
class CStateWnd : public CWnd {
 public:
  AFX_MODULE_STATE* seen = nullptr;

 protected:
  afx_msg LRESULT OnAsk(WPARAM, LPARAM) {
    // Reads the state from inside the handler, the one place where the switch made for the message
    // can be seen.
    seen = AfxGetModuleState();
    return 0;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStateWnd, CWnd)
  ON_MESSAGE(WM_APP + 1, &CStateWnd::OnAsk)
END_MESSAGE_MAP()

TEST_F(WindowObjectTest, AWindowsMessagesRunInTheModuleStateItWasMadeIn) {
  // Declared before the window object, so it is destroyed after it: the window keeps to this state
  // until its end.
  AFX_MODULE_STATE pluginState;
  CStateWnd wnd;
  {
    // Holds only to the end of the block. The window is made in the plug-in's state, and the
    // message is sent later from the caller's.
    AFX_MANAGE_STATE(&pluginState);
    MakeFrame(wnd);
  }
  ASSERT_NE(AfxGetModuleState(), &pluginState);
  wnd.SendMessage(WM_APP + 1);
  EXPECT_EQ(wnd.seen, &pluginState);
  EXPECT_NE(AfxGetModuleState(), &pluginState) << "and the caller's state is back afterwards";
}

// A window whose handlers throw the framework's exceptions.
class CThrowingWnd : public CWnd {
 public:
  bool failCreate = false;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    // Thrown from inside WM_CREATE, so the exception has to be stopped at the window procedure and
    // turned into an answer that makes CreateEx fail.
    if (failCreate) AfxThrowNotSupportedException();
    return CWnd::OnCreate(cs);
  }
  // Needs no return statement, because the throwing function does not come back.
  afx_msg LRESULT OnUserFailure(WPARAM, LPARAM) { AfxThrowUserException(); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_APP + 2, &CThrowingWnd::OnUserFailure)
END_MESSAGE_MAP()

TEST_F(WindowObjectTest, AFrameworkExceptionLeavingAHandlerIsReportedAndStopsTheMessage) {
  win::ScriptedDriver driver;
  // With the scripted driver in place a message box is recorded, and the test can count the boxes
  // and read their text.
  win::ScopedUiDriver scoped(driver);
  CThrowingWnd wnd;
  wnd.failCreate = true;
  EXPECT_FALSE(wnd.CreateEx(0, nullptr, "Failing", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr))
      << "WM_CREATE answered -1";
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "An unsupported operation was attempted.");

  wnd.failCreate = false;
  // The same object is used again, which shows that the failed creation left it unbound and ready
  // for a new window.
  MakeFrame(wnd);
  EXPECT_EQ(wnd.SendMessage(WM_APP + 2), 0);
  EXPECT_EQ(driver.MessageBoxes().size(), 1u) << "a user exception was reported already: no second box";
}

TEST_F(WindowObjectTest, SetOwnerNamesTheOwnerGetOwnerAnswersWithoutChangingTheWindow) {
  CWnd frame;
  MakeFrame(frame, "Frame");
  CWnd other;
  MakeFrame(other, "Other");
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, "Child", WS_CHILD, CRect(0, 0, 10, 10), &frame, 7));
  EXPECT_EQ(child.GetOwner(), &frame) << "a child without an owner: its parent";
  child.SetOwner(&other);
  EXPECT_EQ(child.GetOwner(), &other);
  EXPECT_EQ(child.GetParent(), &frame);
  // Tells the owner kept in the object from the one Windows knows: SetOwner changes where GetOwner
  // points and leaves the native relation alone.
  EXPECT_EQ(::GetWindow(child.m_hWnd, GW_OWNER), nullptr) << "the window itself is unchanged";
  child.SetOwner(nullptr);
  EXPECT_EQ(child.GetOwner(), &frame);
}

TEST_F(WindowObjectTest, ThinMembersActOnTheWindow) {
  CWnd frame;
  MakeFrame(frame, "Frame");
  // WS_GROUP on the first button starts the radio group; the second button, without it, belongs to
  // the same group.
  HWND first = CreateWindowExA(0, "BUTTON", "A", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, 0, 0, 40, 20,
                               frame.m_hWnd, reinterpret_cast<HMENU>(201), nullptr, nullptr);
  CreateWindowExA(0, "BUTTON", "B", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 20, 40, 20, frame.m_hWnd,
                  reinterpret_cast<HMENU>(202), nullptr, nullptr);
  HWND label = MakeStatic(frame.m_hWnd, "Label", 203);
  ASSERT_NE(first, nullptr);

  // The first two numbers give the range and the third the button to check. Button 202 is set and
  // 201 cleared, as the two reads below confirm.
  frame.CheckRadioButton(201, 202, 202);
  EXPECT_EQ(frame.GetCheckedRadioButton(201, 202), 202);
  EXPECT_EQ(frame.IsDlgButtonChecked(201), 0u);
  frame.SetDlgItemText(203, "Changed");
  CString text;
  // The result is the number of characters copied, 7 for "Changed".
  EXPECT_EQ(frame.GetDlgItemText(203, text), 7);
  EXPECT_EQ(text, "Changed");
  EXPECT_EQ(frame.GetDlgItem(203)->m_hWnd, label);
  EXPECT_EQ(frame.GetDlgItem(203)->GetParent(), &frame);
  EXPECT_EQ(frame.GetDescendantWindow(202)->GetDlgCtrlID(), 202);
  // TRUE asks for bound objects only. The button was made by handle and has just a temporary
  // object, so the same ID that was found above now gives null.
  EXPECT_EQ(frame.GetDescendantWindow(202, TRUE), nullptr) << "not bound to an object";

  // ModifyStyle tells whether the style changed: the first call adds the bit, the second finds it
  // set.
  EXPECT_TRUE(frame.ModifyStyle(0, WS_CLIPCHILDREN));
  EXPECT_FALSE(frame.ModifyStyle(0, WS_CLIPCHILDREN)) << "nothing changed";
  EXPECT_TRUE(frame.GetStyle() & WS_CLIPCHILDREN);
  frame.DragAcceptFiles();
  EXPECT_TRUE(frame.GetExStyle() & WS_EX_ACCEPTFILES);

  CRect rect(10, 10, 20, 30);
  CRect screen = rect;
  frame.ClientToScreen(&screen);
  CPoint origin(0, 0);
  frame.ClientToScreen(&origin);
  // Going from client to screen coordinates is a plain shift, so both corners of the rectangle
  // move by the screen position of the client point (0, 0).
  EXPECT_EQ(screen, rect + origin);
  frame.ScreenToClient(&screen);
  EXPECT_EQ(screen, rect);

  CWnd* label2 = frame.GetDlgItem(203);
  label2->MoveWindow(0, 0, 40, 20);
  label2->CenterWindow();
  CRect client;
  frame.GetClientRect(&client);
  CRect placed;
  label2->GetWindowRect(&placed);
  frame.ScreenToClient(&placed);
  EXPECT_EQ(placed.CenterPoint(), CPoint(client.Width() / 2, client.Height() / 2)) << "a child centres in its parent";
}


// The frame's modal state disables the frame and the windows it owns (also through a child's pop-up), nests, and
// enables again only what it disabled; a window made meanwhile and a window of no one stay as they are.
TEST_F(WindowObjectTest, TheModalStateDisablesTheFrameAndTheWindowsItOwns) {
  auto* frame = new CFrameWnd;  // deletes itself when its window ends
  ASSERT_TRUE(frame->Create(nullptr, "Frame"));
  HWND child = MakeStatic(frame->m_hWnd, "view");
  // The child is passed as owner, but Windows makes the top-level window above it the owner, so
  // the frame has to find this pop-up among its own.
  HWND owned = CreateWindowExA(0, "STATIC", "properties", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 80, 20, child,
                               nullptr, nullptr, nullptr);  // owned by the frame through its child
  // Disabled before the state begins; it tells apart an end that enables everything from one that
  // enables what the state disabled.
  HWND ownedDisabled = CreateWindowExA(0, "STATIC", "find", WS_POPUP | WS_DISABLED, 0, 0, 80, 20, frame->m_hWnd,
                                       nullptr, nullptr, nullptr);
  HWND stranger = MakeStatic(nullptr, "another program's");
  ASSERT_TRUE(owned && ownedDisabled && stranger);

  frame->BeginModalState();
  EXPECT_TRUE(frame->InModalState());
  EXPECT_FALSE(::IsWindowEnabled(frame->m_hWnd));
  EXPECT_FALSE(::IsWindowEnabled(owned));
  EXPECT_TRUE(::IsWindowEnabled(child)) << "a child goes with its frame";
  EXPECT_TRUE(::IsWindowEnabled(stranger));
  HWND dialog = CreateWindowExA(0, "STATIC", "progress", WS_POPUP, 0, 0, 80, 20, frame->m_hWnd, nullptr, nullptr,
                                nullptr);
  // The depth goes from 1 to 2 and back to 1 with the first end. Only the end that brings it to 0
  // enables the windows again.
  frame->BeginModalState();  // nested: nothing more
  frame->EndModalState();
  EXPECT_FALSE(::IsWindowEnabled(owned)) << "the inner end leaves the state";
  frame->EndModalState();
  EXPECT_FALSE(frame->InModalState());
  EXPECT_TRUE(::IsWindowEnabled(frame->m_hWnd));
  EXPECT_TRUE(::IsWindowEnabled(owned));
  EXPECT_FALSE(::IsWindowEnabled(ownedDisabled)) << "disabled before, disabled after";
  EXPECT_TRUE(::IsWindowEnabled(dialog));
  frame->EndModalState();  // one end too many changes nothing
  EXPECT_TRUE(::IsWindowEnabled(frame->m_hWnd));

  // The system menu through the window object: a temporary menu object of the window's own copy.
  CMenu* menu = CWnd::FromHandle(owned)->GetSystemMenu(FALSE);
  // The owned window has WS_SYSMENU and so a system menu; the child below lacks the style and
  // gives null.
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->m_hMenu, ::GetSystemMenu(owned, FALSE));
  EXPECT_EQ(CWnd::FromHandle(child)->GetSystemMenu(FALSE), nullptr) << "no WS_SYSMENU";

  // A modal window that ends during the state leaves no window active (its owner is disabled): the frame takes
  // the activation back.
  for (HWND other : {stranger, owned, ownedDisabled}) ::DestroyWindow(other);
  // The other windows were destroyed first, so that none of them can take the activation in place
  // of the frame.
  frame->ShowWindow(SW_SHOW);
  frame->BeginModalState();
  ::ShowWindow(dialog, SW_SHOW);
  ::SetActiveWindow(dialog);
  ::DestroyWindow(dialog);
  // The frame must be enabled before it can be made active again, and both happen in this call:
  // the dialog ended while its owner was still disabled.
  frame->EndModalState();
  EXPECT_EQ(::GetActiveWindow(), frame->m_hWnd);
  frame->DestroyWindow();
}

// A mini frame is a tool window with the caption asked for, its parent the window given, and no menu; its
// window rectangle follows from a client rectangle by CalcWindowRect.
TEST_F(WindowObjectTest, AMiniFrameFloatsBesideItsParentAndSizesFromItsClientArea) {
  CWnd owner;
  MakeFrame(owner);
  auto* mini = new CMiniFrameWnd;  // a frame deletes itself when its window ends
  ASSERT_TRUE(mini->Create(nullptr, "Properties", WS_POPUP | WS_CAPTION | WS_SYSMENU, CFrameWnd::rectDefault,
                           &owner));
  EXPECT_TRUE(mini->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
  EXPECT_TRUE(mini->GetExStyle() & WS_EX_TOOLWINDOW);
  EXPECT_EQ(::GetMenu(mini->m_hWnd), nullptr);
  EXPECT_EQ(mini->GetParent(), &owner);
  CString title;
  mini->GetWindowText(title);
  EXPECT_EQ(std::string(title), "Properties");

  // A client area 200 wide and 100 high (210 - 10 and 120 - 20), the sizes expected again at the
  // end.
  CRect rect(10, 20, 210, 120);
  mini->CalcWindowRect(&rect);
  // The expected rectangle comes from Windows itself, with the window's real styles and FALSE for
  // the menu, as a mini frame has none.
  CRect expected(10, 20, 210, 120);
  ::AdjustWindowRectEx(&expected, mini->GetStyle(), FALSE, mini->GetExStyle());
  EXPECT_EQ(rect, expected);
  EXPECT_LT(rect.top, 20);  // room for the caption
  // Closes the circle: a window given the computed outer size must have the client area the
  // computation started from.
  mini->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  CRect client;
  mini->GetClientRect(&client);
  EXPECT_EQ(client.Width(), 200);
  EXPECT_EQ(client.Height(), 100);
  mini->DestroyWindow();
}

TEST_F(WindowObjectTest, CalcWindowRectLeavesTheClientEdgeOutOnlyForTheBorderAdjustment) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(WS_EX_CLIENTEDGE, "STATIC", "Edged", WS_POPUP | WS_BORDER, 0, 0, 50, 50, nullptr,
                           nullptr));
  CRect border(0, 0, 100, 100);
  wnd.CalcWindowRect(&border, CWnd::adjustBorder);
  // The reference for adjustBorder leaves the extended style at 0, so the client edge adds
  // nothing. The reference for adjustOutside passes WS_EX_CLIENTEDGE and comes out wider.
  CRect plain(0, 0, 100, 100);
  ::AdjustWindowRectEx(&plain, WS_POPUP | WS_BORDER, FALSE, 0);
  EXPECT_EQ(border, plain);
  CRect outside(0, 0, 100, 100);
  wnd.CalcWindowRect(&outside, CWnd::adjustOutside);
  CRect edged(0, 0, 100, 100);
  ::AdjustWindowRectEx(&edged, WS_POPUP | WS_BORDER, FALSE, WS_EX_CLIENTEDGE);
  EXPECT_EQ(outside, edged);
  EXPECT_GT(outside.Width(), border.Width());
  wnd.DestroyWindow();
}

}  // namespace
}  // namespace qor::test
