// The window-message protocol in one process: the tree's answers to the server question and to each request, busy
// and not, and the broadcast that walks the desktop's windows.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "copy_data_request.h"
#include "db_tree_view.h"
#include "manager_window_test.h"
#include "server_broadcast.h"
#include "support/background_program.h"
#include "support/profile_folder.h"
#include "win/message_queue.h"
#include "win/ole.h"
#include "win/thread.h"

namespace qor::test {
namespace {

using namespace qor::manager;

// The records another process may send, read before the tree serves them: each code well formed and malformed (no
// data, a size that does not fit, a path without its NUL, a size the data does not have, an unknown code). The data
// lies in a block of exactly its size, so that a read past it is the sanitizer's finding.
TEST(CopyDataRequest, ReadsWhatFitsItsCodeAndRefusesTheRest) {
  using Kind = CopyDataRequest::Kind;
  constexpr std::int64_t kAsData = -1;
  struct Case {
    const char* what;
    std::uint32_t code;
    std::string data;
    bool nullData;
    std::int64_t size;  // the record's cbData; kAsData: the data's size
    Kind kind;
    bool readable;
    std::string path;
    std::int32_t record;
    std::string bytes;
  };
  const std::string id("\x2a\x01\x00\x80", 4);  // 0x8000012a, little-endian
  const Case cases[] = {
      {"is-open, a path", kRequestIsOpen, std::string("/db/v.mdb\0", 10), false, kAsData, Kind::kIsOpen, true,
       "/db/v.mdb", 0, ""},
      {"is-open, bytes after the NUL", kRequestIsOpen, std::string("a\0b", 3), false, kAsData, Kind::kIsOpen, true, "a",
       0, ""},
      {"is-open, an empty path", kRequestIsOpen, std::string(1, '\0'), false, kAsData, Kind::kIsOpen, true, "", 0, ""},
      {"is-open, no NUL", kRequestIsOpen, "/db/v.mdb", false, kAsData, Kind::kIsOpen, false, "", 0, ""},
      {"is-open, the NUL past the size", kRequestIsOpen, std::string("ab\0", 3), false, 2, Kind::kIsOpen, false, "", 0,
       ""},
      {"open, a path", kRequestOpen, std::string("x.mdb\0", 6), false, kAsData, Kind::kOpen, true, "x.mdb", 0, ""},
      {"open, no data", kRequestOpen, "", true, kAsData, Kind::kOpen, false, "", 0, ""},
      {"open, a size without data", kRequestOpen, "", true, 4096, Kind::kOpen, false, "", 0, ""},
      {"open, size 0", kRequestOpen, std::string(1, '\0'), false, 0, Kind::kOpen, false, "", 0, ""},
      {"select, 4 bytes", kRequestSelect, id, false, kAsData, Kind::kSelect, true, "",
       static_cast<std::int32_t>(0x8000012a), ""},
      {"select, 3 bytes", kRequestSelect, id.substr(0, 3), false, kAsData, Kind::kSelect, false, "", 0, ""},
      {"select, 5 bytes", kRequestSelect, id + 'x', false, kAsData, Kind::kSelect, false, "", 0, ""},
      {"select, a size without data", kRequestSelect, "", true, 4, Kind::kSelect, false, "", 0, ""},
      {"definition copy, bytes", kRequestDefinitionCopy, std::string("d\0e", 3), false, kAsData, Kind::kDefinitionCopy,
       true, "", 0, std::string("d\0e", 3)},
      {"definition copy, a size without data", kRequestDefinitionCopy, "", true, 65536, Kind::kDefinitionCopy, true, "",
       0, ""},
      {"bring forward, data not looked at", kRequestBringForward, "zz", false, kAsData, Kind::kBringForward, true, "",
       0, ""},
      {"an unknown code", 0xF1A7E003, std::string("a\0", 2), false, kAsData, Kind::kNotOurs, false, "", 0, ""},
      {"the server question's code", 0xF1A7E, "", true, kAsData, Kind::kNotOurs, false, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<char[]> block(new char[c.data.size()]);
    std::memcpy(block.get(), c.data.data(), c.data.size());
    COPYDATASTRUCT data{c.code, static_cast<DWORD>(c.size == kAsData ? c.data.size() : c.size),
                        c.nullData ? nullptr : block.get()};
    const CopyDataRequest request = ReadCopyDataRequest(data);
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.readable, c.readable);
    EXPECT_EQ(request.path, c.path);
    EXPECT_EQ(request.record, c.record);
    EXPECT_EQ(request.bytes, c.bytes);
  }
}

class WindowProtocolTest : public ManagerWindowTest {
 protected:
  void Open() {
    OpenIn<CFrameWnd>();
    doc_->SetPathName(std::string(scratch_ / "v.mdb").c_str(), FALSE);  // as the framework's open does
    view_ = static_cast<DbTreeView*>(frame_->GetActiveView());
    ASSERT_NE(view_, nullptr);
  }
  LRESULT Request(std::uint32_t code, const void* data, DWORD size) {
    COPYDATASTRUCT record{code, size, const_cast<void*>(data)};
    return view_->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
  }
  // The clipboard's bytes (empty: no clipboard).
  std::string Clipboard() { return ArrayBytes(view_->m_definitionClipboard); }
  int Selected() {
    CTreeCtrl& tree = view_->GetTreeCtrl();
    HTREEITEM node = tree.GetSelectedItem();
    return node ? static_cast<int>(tree.GetItemData(node) & 0x7FFFFFFF) : -1;
  }

  DbTreeView* view_ = nullptr;
  // A desktop of its own: no other process's windows are walked.
  TempDir runtime_;
  ScopedVariable runtimeFolder_{"QOR_RUNTIME_DIR", runtime_.path().c_str()};
};

TEST_F(WindowProtocolTest, TheTreeAnswersTwoQuestionsWithItsHandle) {
  Open();
  const LRESULT mine = reinterpret_cast<LRESULT>(view_->GetSafeHwnd());
  struct Case {
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;
  } cases[] = {{0, 0, mine}, {0xF1A7E, 1, mine}, {0xF1A7E, 2, 0}, {0, 1, 0}, {1, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(view_->SendMessage(RM_IS_SERVER_WINDOW, c.wParam, c.lParam), c.answer) << c.wParam << "," << c.lParam;
  }
}

// Each request, busy and not: its answer and what it left behind.
TEST_F(WindowProtocolTest, RequestsAnsweredBusyAndNot) {
  Open();
  const std::string path = doc_->GetPathName().GetString();
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string other = path + ".other";
  const int item = ItemId("ID LIKE \"VPH*\"");
  const std::int32_t missing = 0x7FFFFFF0;
  struct Case {
    const char* name;
    std::uint32_t code;
    std::string data;  // bytes as sent (a path's NUL included where it is sent)
    bool nullData;
    bool busy;
    LRESULT answer;
    const char* clipboardAfter;  // null: not looked at
  };
  const std::string itemBytes(reinterpret_cast<const char*>(&item), 4);
  const std::string missingBytes(reinterpret_cast<const char*>(&missing), 4);
  const Case cases[] = {
      {"is-open, same path in other case", kRequestIsOpen, upper + '\0', false, false, 1, nullptr},
      {"is-open, another path", kRequestIsOpen, other + '\0', false, false, 0, nullptr},
      {"is-open, a path without its NUL", kRequestIsOpen, path, false, false, 0, nullptr},
      {"open, already open, busy", kRequestOpen, path + '\0', false, true, 1, nullptr},
      {"open, another, busy", kRequestOpen, other + '\0', false, true, 0, nullptr},
      {"open, no data", kRequestOpen, "", true, false, 0, nullptr},
      {"open, a path without its NUL", kRequestOpen, other, false, false, 0, nullptr},
      {"copy, 3 bytes", kRequestDefinitionCopy, "abc", false, false, 1, "abc"},
      {"copy, busy", kRequestDefinitionCopy, "xyz", false, true, 0, "abc"},
      {"copy, without data empties", kRequestDefinitionCopy, "", true, false, 1, ""},
      {"copy, 3 bytes again", kRequestDefinitionCopy, "def", false, false, 1, "def"},
      {"copy, size 0 empties", kRequestDefinitionCopy, "", false, false, 1, ""},
      {"select, busy", kRequestSelect, missingBytes, false, true, 1, nullptr},
      {"select, 3 bytes", kRequestSelect, itemBytes.substr(0, 3), false, false, 0, nullptr},
      {"select, a record not there", kRequestSelect, missingBytes, false, false, 0, nullptr},
      {"select, the item", kRequestSelect, itemBytes, false, false, 1, nullptr},
      {"bring forward", kRequestBringForward, "", true, false, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->m_busy = c.busy ? 1 : 0;
    EXPECT_EQ(Request(c.code, c.nullData ? nullptr : c.data.data(), static_cast<DWORD>(c.data.size())), c.answer);
    EXPECT_EQ(view_->m_busy, c.busy ? 1 : 0);
    if (c.clipboardAfter != nullptr) {
      EXPECT_EQ(Clipboard(), c.clipboardAfter);
    }
  }
  view_->m_busy = 0;
  EXPECT_EQ(Selected(), item);
  EXPECT_EQ(doc_->GetPathName().GetString(), path);
  EXPECT_EQ(view_->SendMessage(WM_COPYDATA, 0, 0), 0) << "a null record";
}

TEST_F(WindowProtocolTest, OpenRequestOpensAnotherDatabaseThroughTheApplication) {
  Open();
  const std::string other = SampleCopy("QOR_V.MDB", "other.mdb");
  // The application's normal open path: its template, made here as start-up makes it.
  auto* docTemplate = new CSingleDocTemplate(IDR_MANAGER, RUNTIME_CLASS(DbDoc), RUNTIME_CLASS(CFrameWnd),
                                             RUNTIME_CLASS(DbTreeView));
  app_.AddDocTemplate(docTemplate);
  EXPECT_EQ(Request(kRequestOpen, "\0", 1), 0) << "an empty path";
  EXPECT_EQ(Request(kRequestOpen, "missing.mdb", 12), 0) << "an open that fails";
  EXPECT_EQ(Request(kRequestOpen, (other + '\0').c_str(), static_cast<DWORD>(other.size() + 1)), 1);
  ASSERT_NE(docTemplate->GetOnlyDocument(), nullptr);
  EXPECT_EQ(std::string(docTemplate->GetOnlyDocument()->GetPathName().GetString()), other);
}

TEST_F(WindowProtocolTest, BringForwardRestoresTheRememberedWindow) {
  Open();
  frame_->ShowWindow(SW_MINIMIZE);
  ASSERT_TRUE(frame_->IsIconic());
  app_.m_pWindowToBringForward = frame_;
  EXPECT_EQ(Request(kRequestBringForward, nullptr, 0), 1);
  EXPECT_FALSE(frame_->IsIconic());
  EXPECT_EQ(::GetForegroundWindow(), frame_->GetSafeHwnd());
}

// The broadcast over this process's windows: the records reach the tree in order; a server that answers 0 gets
// none of the later records; a question the tree does not answer sends nothing.
TEST_F(WindowProtocolTest, BroadcastReachesTheTreeAndStopsAtARefusal) {
  Open();
  const int item = ItemId("ID LIKE \"VPH*\"");
  CopyDataNode select;
  select.data = {kRequestSelect, 4, const_cast<int*>(&item)};
  CopyDataNode copy;
  copy.data = {kRequestDefinitionCopy, 3, const_cast<char*>("abc")};
  select.next = &copy;
  BroadcastRequest request{&select, frame_->GetSafeHwnd(), kServerQuery, 1};
  int accepted = ServerBroadcast(&request);
  EXPECT_GE(accepted, 1);
  EXPECT_EQ(select.accepted, accepted);
  EXPECT_EQ(Selected(), item);
  EXPECT_EQ(Clipboard(), "abc");

  // (0xF1A7E, 2): no server answers it.
  copy.data.lpData = const_cast<char*>("xyz");
  request.queryLParam = 2;
  EXPECT_EQ(ServerBroadcast(&request), 0);
  EXPECT_EQ(Clipboard(), "abc");

  // The first record refused (3 bytes for a record id): the copy after it is not sent.
  select.data.cbData = 3;
  request.queryLParam = 1;
  EXPECT_EQ(ServerBroadcast(&request), 0);
  EXPECT_EQ(select.accepted, 0);
  EXPECT_EQ(Clipboard(), "abc");

  BroadcastRequest empty{nullptr, nullptr, kServerQuery, 1};
  EXPECT_EQ(ServerBroadcast(&empty), 0);
}

// The desktop's walk reaches the tree inside the frame, and the frame's own walk reaches it again: each answer
// counts.
TEST_F(WindowProtocolTest, NestedServerIsAskedOnceForEveryWalkThatReachesIt) {
  Open();
  std::vector<HWND> path;  // the tree's ancestors below the desktop
  for (HWND w = ::GetParent(view_->GetSafeHwnd()); w != nullptr; w = ::GetParent(w)) path.push_back(w);
  CopyDataNode copy;
  copy.data = {kRequestDefinitionCopy, 3, const_cast<char*>("abc")};
  BroadcastRequest request{&copy, nullptr, 0, 0};
  // The desktop's walk, then one walk for each ancestor.
  EXPECT_EQ(ServerBroadcast(&request), static_cast<int>(path.size()) + 1);
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

using namespace qor::manager;

// A second manager, qorMGR on a copy of the sample, serving for a while (its script's "serve" step): this process
// reaches its tree through the desktop's window transport.
class PeerManagerTest : public ManagerTest {
 protected:
  PeerManagerTest() {
    ::mkdir(runtime_.c_str(), 0700);
  }
  // The peer's windows, once it shows them (empty after the wait).
  std::vector<HWND> PeerWindows(int ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      std::vector<HWND> windows;
      ::EnumChildWindows(
          nullptr,
          [](HWND hwnd, LPARAM p) {
            if (win::ProcessIdOfWindow(hwnd) != ::GetCurrentProcessId()) {
              reinterpret_cast<std::vector<HWND>*>(p)->push_back(hwnd);
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&windows));
      if (!windows.empty() || std::chrono::steady_clock::now() >= deadline) return windows;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  std::string runtime_ = scratch_ / "run";
  ScopedVariable runtimeFolder_{"QOR_RUNTIME_DIR", runtime_.c_str()};
};

TEST_F(PeerManagerTest, BroadcastFillsTheClipboardOfASecondManagerAndSelectsARecordThere) {
  const std::string database = SampleCopy("QOR_V.MDB", "peer.mdb");
  // The record to select: the first duct item of the sample, found in a database of this process.
  BindDatabaseLibrary();
  ItemRecordset* db = app_.qor7rs_new_b(database.c_str(), "", 1, 0);
  ASSERT_NE(db, nullptr);
  int item = 0;
  ASSERT_EQ(db->FindFirst("ID LIKE \"VPH*\""), 0);
  db->GetRecordId(&item);
  app_.qor7rs_delete(db);

  ScopedVariable script("QOR_UI_SCRIPT", scratch_.Write("serve.ui", "serve 30000\n").c_str());
  BackgroundProgram peer(BinDir() + "/qorMGR", {database}, scratch_, "qorMGR");
  HWND own = ::CreateWindowExA(0, "STATIC", "sender", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(own, nullptr);  // this process listens too
  ASSERT_FALSE(PeerWindows(30000).empty()) << peer.Err();

  CopyDataNode isOpen;
  std::string path = database + '\0';
  isOpen.data = {kRequestIsOpen, static_cast<DWORD>(path.size()), path.data()};
  CopyDataNode select;
  select.data = {kRequestSelect, 4, &item};
  CopyDataNode copy;
  copy.data = {kRequestDefinitionCopy, 3, const_cast<char*>("abc")};
  isOpen.next = &select;
  select.next = &copy;
  BroadcastRequest request{&isOpen, own, kServerQuery, 1};
  EXPECT_GE(ServerBroadcast(&request), 1) << "the peer's clipboard took the bytes";
  EXPECT_GE(isOpen.accepted, 1) << "the peer has the database open";
  EXPECT_EQ(select.accepted, isOpen.accepted) << "and found the record";

  // A record it does not have is refused, and the copy after it is not sent.
  const int missing = 0x7FFFFFF0;
  select.data.lpData = const_cast<int*>(&missing);
  EXPECT_EQ(ServerBroadcast(&request), 0);
  EXPECT_GE(isOpen.accepted, 1);
  EXPECT_EQ(select.accepted, 0);

  // (0xF1A7E, 2) is no question the peer answers.
  request.queryLParam = 2;
  EXPECT_EQ(ServerBroadcast(&request), 0);
  EXPECT_EQ(isOpen.accepted, 0);

  // Brought forward: the peer's main window becomes the foreground window.
  CopyDataNode forward;
  forward.data = {kRequestBringForward, 0, nullptr};
  BroadcastRequest bring{&forward, own, 0, 0};
  EXPECT_GE(ServerBroadcast(&bring), 1);
  HWND foreground = ::GetForegroundWindow();
  EXPECT_EQ(win::ProcessIdOfWindow(foreground), win::ProcessIdOfWindow(PeerWindows(0).front()));

  // Closed through the transport (a plain message): the peer ends.
  for (HWND w : PeerWindows(0)) {
    if (::GetAncestor(w, GA_ROOT) == w) ::PostMessageA(w, WM_CLOSE, 0, 0);
  }
  EXPECT_EQ(peer.Wait(30000), 0) << peer.Err();
  ::DestroyWindow(own);
}

}  // namespace
}  // namespace qor::test
