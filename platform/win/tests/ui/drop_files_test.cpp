// Dropped files: the drop's handle, the window that takes a drop, and the script steps `drop` and `command`
// carried out by the thread's main loop.
#include <string>
#include <vector>

#include "ui_fixture.h"
#include "win/drop_files.h"
#include "win/message_queue.h"
#include "win/ui_script.h"

namespace qor::test {
namespace {

// A drop as copied out of its handle. The handler finishes the HDROP before it stores the record,
// so a test can read the paths later but must not need the handle.
struct Received {
  HWND window;
  std::vector<std::string> paths;
  POINT point;
  BOOL inClient;
};

class DropFilesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Claims WM_DROPFILES alone by returning 0. A WM_COMMAND is noted and then still answered with
    // nullopt, like any other message.
    SetTestHandler([this](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      // The low word of wParam is the command identifier; the high word holds a notification code
      // and is dropped.
      if (message == WM_COMMAND) commands_.push_back(LOWORD(wParam));
      if (message != WM_DROPFILES) return std::nullopt;
      auto drop = reinterpret_cast<HDROP>(wParam);
      Received got{window, {}, {}, FALSE};
      // Index 0xFFFFFFFF asks for the number of files instead of a name.
      UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        // A null buffer asks for the length without the terminator. "C:\A.DXF" gives 8, so the
        // next call passes 9, and the ninth character is the string's own terminator.
        std::string path(DragQueryFileA(drop, i, nullptr, 0), '\0');
        DragQueryFileA(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        got.paths.push_back(path);
      }
      // The point has to be read before DragFinish, which ends the handle.
      got.inClient = DragQueryPoint(drop, &got.point);
      DragFinish(drop);
      received_.push_back(got);
      return 0;
    });
  }
  std::vector<Received> received_;
  std::vector<WORD> commands_;
};

TEST_F(DropFilesTest, DropGoesToTheNearestWindowThatTakesFiles) {
  HWND top = MakeTop();
  // The child stands at (10, 20) in the parent's client area, so a drop at (5, 5) in the child is
  // (15, 25) for the parent.
  HWND child = MakeChild(top, 7, WS_CHILD | WS_VISIBLE, kTestClass, "", {10, 20, 60, 40});
  EXPECT_FALSE(win::input::DropFiles(child, {5, 5}, {"C:\\A.DXF"}));  // nobody takes files yet
  EXPECT_TRUE(received_.empty());

  DragAcceptFiles(top, TRUE);
  ASSERT_TRUE(win::input::DropFiles(child, {5, 5}, {"C:\\A.DXF", "C:\\My files\\B.DXF"}));
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].window, top);
  EXPECT_EQ(received_[0].paths, (std::vector<std::string>{"C:\\A.DXF", "C:\\My files\\B.DXF"}));
  EXPECT_EQ(received_[0].point.x, 15);  // in the parent's client area
  EXPECT_EQ(received_[0].point.y, 25);
  EXPECT_TRUE(received_[0].inClient);

  DragAcceptFiles(top, FALSE);
  EXPECT_FALSE(win::input::DropFiles(top, {1, 1}, {"C:\\C.DXF"}));
  EXPECT_EQ(received_.size(), 1u);
}

TEST_F(DropFilesTest, QueriesOfAFinishedOrShortDrop) {
  HWND top = MakeTop();
  DragAcceptFiles(top, TRUE);
  HDROP kept = nullptr;
  // Replaces the fixture's handler, so this drop is neither recorded nor finished. The handle
  // stays usable until the test finishes it below.
  SetTestHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_DROPFILES) kept = reinterpret_cast<HDROP>(wParam);
    return std::nullopt;
  });
  ASSERT_TRUE(win::input::DropFiles(top, {-3, 2}, {"C:\\LONG.DXF"}));
  ASSERT_NE(kept, nullptr);
  char small[4] = "xyz";
  // The size counts the terminator: a buffer of 4 takes three characters of the path, and the
  // result counts those three.
  EXPECT_EQ(DragQueryFileA(kept, 0, small, sizeof small), 3u);
  EXPECT_STREQ(small, "C:\\");
  // The drop holds one file, so index 1 is past the end and yields 0.
  EXPECT_EQ(DragQueryFileA(kept, 1, small, sizeof small), 0u);
  POINT point{};
  // FALSE only says that the point lies outside the client area; the coordinates are filled in all
  // the same.
  EXPECT_FALSE(DragQueryPoint(kept, &point));  // outside the client area
  EXPECT_EQ(point.x, -3);
  DragFinish(kept);
  EXPECT_EQ(DragQueryFileA(kept, 0xFFFFFFFF, nullptr, 0), 0u);
}

TEST_F(DropFilesTest, ScriptSendsCommandsAndDropsFilesFromTheMainLoop) {
  HWND top = MakeTop("Manager");
  DragAcceptFiles(top, TRUE);
  MakeTop("Other");
  win::ScriptedDriver driver;
  // "command nothing" is accepted here and fails only when its step runs, while a bare "command"
  // is already refused by AppendScript below.
  ASSERT_TRUE(driver.AppendScript(
      "window caption:Manager\ncommand 57601\ndrop self C:\\A.DXF \"C:\\My files\\B.DXF\"\ncommand nothing\n"
      "window caption:Other\ndrop self C:\\C.DXF\n"));
  std::string error;
  EXPECT_FALSE(driver.AppendScript("command\n", &error));
  {
    win::ScopedUiDriver scoped(driver);
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) win::PumpOne(msg);
  }
  EXPECT_EQ(commands_, (std::vector<WORD>{57601}));
  ASSERT_EQ(received_.size(), 1u) << driver.TranscriptText();
  EXPECT_EQ(received_[0].window, top);
  EXPECT_EQ(received_[0].paths, (std::vector<std::string>{"C:\\A.DXF", "C:\\My files\\B.DXF"}));
  // The errors stand in script order: first the word that is no number, then the drop on "Other",
  // which never called DragAcceptFiles. Neither failure stops the steps after it.
  ASSERT_EQ(driver.Errors().size(), 2u) << driver.TranscriptText();
  EXPECT_NE(driver.Errors()[0].find("not a command identifier"), std::string::npos);
  EXPECT_NE(driver.Errors()[1].find("takes no dropped files"), std::string::npos);
}

}  // namespace
}  // namespace qor::test
