// What the desktop's other processes send this one: the requests on its window transport and the answers of a DDE
// server to its DDE client. The input is the bytes on the connection as they stand (frames of the wire: a 32-bit
// little-endian length and that many bytes, or anything else). The first byte picks the reader:
// - the window transport: the request goes to this process's listener, which answers with one frame when the
//   bytes begin with a whole frame that is not empty, else with none; a question on a window answers 1 (the window
//   is one of this process's own, its thread answering within the peer timeout) or 0; a list of windows names only
//   windows of this process that exist; any other answer is one number. The handles "<process> << 32 | i" of the
//   seeds (process kSeedProcess, i 0 to 2) stand for this run's windows, so that the seeds reach them;
// - the DDE client: a server that answers the bytes: the conversation is taken exactly when the first frame is
//   "A", and each execute transaction exactly when its frame, the next, is "A".
// reads: platform/win/src/desktop_transport.cpp
// reads: platform/win/src/desktop_socket.cpp
// reads: platform/win/src/dde_client.cpp
// reader functions: Reader::|Listen|Answer|Deliver|DesktopConnection::Read|Acknowledged|DdeConnect|DdeClientTransaction
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_desktop.h"
#include "fuzz_profile.h"
#include "win/dde.h"
#include "win/message_queue.h"
#include "win/messages.h"
#include "win/window.h"
#include "win/window_styles.h"

namespace {

HWND windows[3] = {};  // a top-level window, its child and the child's child

std::uint64_t NumberAt(std::string_view bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

void PutNumber(std::string& bytes, std::size_t at, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The seeds' handles made this run's.
std::string OwnHandles(std::string_view input) {
  std::string bytes(input);
  for (std::size_t at = 0; at + 8 <= bytes.size(); ++at) {
    const std::uint64_t value = NumberAt(bytes, at);
    if ((value >> 32) != qor::fuzz::kSeedProcess || (value & 0xFFFFFFFF) > 2) continue;
    PutNumber(bytes, at, reinterpret_cast<std::uintptr_t>(windows[value & 0xFFFFFFFF]));
    at += 7;
  }
  return bytes;
}

// The first frame of the bytes; nullopt when they do not begin with a whole one.
std::optional<std::string> FirstFrame(std::string_view bytes, std::size_t* next = nullptr) {
  if (bytes.size() < 4) return std::nullopt;
  std::size_t length = 0;
  for (int i = 0; i < 4; ++i) length |= static_cast<std::size_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  if (length > qor::win::kMaxFrameBytes || bytes.size() - 4 < length) return std::nullopt;
  if (next != nullptr) *next = 4 + length;
  return std::string(bytes.substr(4, length));
}

bool Own(std::uint64_t handle) {
  const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
  return (handle >> 32) == static_cast<std::uint64_t>(::getpid()) && IsWindow(hwnd);
}

void ServeMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void Transport(std::string_view input) {
  const std::string bytes = OwnHandles(input);
  qor::win::DesktopConnection peer = qor::win::ConnectDesktopSocket("win-" + std::to_string(::getpid()));
  FUZZ_CHECK(peer.IsOpen());
  qor::fuzz::SendAndClose(peer, bytes);
  const std::vector<std::string> answers = qor::fuzz::Answers(peer, std::chrono::seconds(20), ServeMessages);
  ServeMessages();  // what was posted
  const std::optional<std::string> request = FirstFrame(bytes);
  if (!request || request->empty()) {
    FUZZ_CHECK(answers.empty());
    return;
  }
  FUZZ_CHECK(answers.size() == 1);
  const std::string& answer = answers[0];
  const char op = (*request)[0];
  if (op == 'E' || op == 'D') {
    FUZZ_CHECK(answer.size() >= 8 && (answer.size() - 8) % 8 == 0 && NumberAt(answer, 0) == (answer.size() - 8) / 8);
    for (std::size_t at = 8; at < answer.size(); at += 8) FUZZ_CHECK(Own(NumberAt(answer, at)));
  } else {
    FUZZ_CHECK(answer.size() == 8);
  }
  if (op == 'W') {
    const bool own = request->size() >= 9 && Own(NumberAt(*request, 1));
    FUZZ_CHECK(NumberAt(answer, 0) == (own ? 1u : 0u));
  }
  // What the requests changed is put back for the next input.
  for (HWND hwnd : windows) ShowWindow(hwnd, SW_SHOWNORMAL);
}

qor::win::DesktopListener* ddeServer = nullptr;  // the DDE service the client reaches, offered once
constexpr char kService[] = "Fuzz.Server";

void DdeClient(std::string_view bytes) {
  std::thread server([bytes] {
    qor::win::DesktopConnection client = ddeServer->Accept(-1, 20000);
    if (!client.IsOpen()) return;
    qor::fuzz::SendAndClose(client, bytes);
    qor::fuzz::Answers(client, std::chrono::seconds(20));  // what the client sends, up to its end
  });
  DWORD instance = 0;
  FUZZ_CHECK(DdeInitializeA(&instance, nullptr, APPCMD_CLIENTONLY, 0) == DMLERR_NO_ERROR);
  HSZ service = DdeCreateStringHandleA(instance, kService, CP_WINANSI);
  HSZ topic = DdeCreateStringHandleA(instance, "System", CP_WINANSI);
  HCONV conversation = DdeConnect(instance, service, topic, nullptr);
  std::size_t at = 0;
  std::size_t next = 0;
  std::optional<std::string> frame = FirstFrame(bytes, &next);
  FUZZ_CHECK((conversation != nullptr) == (frame && *frame == "A"));
  if (conversation != nullptr) {
    for (int i = 0; i < 2; ++i) {
      at += next;
      frame = FirstFrame(bytes.substr(at), &next);
      char command[] = "\x1bME_Z\n";
      const HDDEDATA taken = DdeClientTransaction(reinterpret_cast<LPBYTE>(command), sizeof command, conversation,
                                                  nullptr, 0, XTYP_EXECUTE, 1000, nullptr);
      FUZZ_CHECK((taken != nullptr) == (frame && *frame == "A"));
      if (!taken) break;
    }
    DdeDisconnect(conversation);
  }
  DdeFreeStringHandle(instance, service);
  DdeFreeStringHandle(instance, topic);
  DdeUninitialize(instance);
  server.join();
}

LRESULT PeerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
    case WM_SYSCOMMAND:
    case WM_COMMAND:
      return 0;  // the windows stay for the next input
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (data == nullptr) return 0;
      FUZZ_CHECK((data->cbData == 0) == (data->lpData == nullptr));
      unsigned sum = 0;
      for (DWORD i = 0; i < data->cbData; ++i) sum += static_cast<const unsigned char*>(data->lpData)[i];
      return static_cast<LRESULT>(sum + 1);
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  qor::fuzz::UseScratchRuntimeFolder();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PeerWindowProc;
  windowClass.lpszClassName = "FuzzPeer";
  FUZZ_CHECK(RegisterClassA(&windowClass) != 0);
  windows[0] = CreateWindowExA(0, "FuzzPeer", "Peer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
  windows[1] = CreateWindowExA(0, "FuzzPeer", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, windows[0], nullptr,
                               nullptr, nullptr);
  windows[2] = CreateWindowExA(0, "FuzzPeer", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, windows[1], nullptr, nullptr,
                               nullptr);
  for (HWND hwnd : windows) FUZZ_CHECK(hwnd != nullptr);
  ddeServer = new qor::win::DesktopListener;  // lives as long as the process
  std::string error;
  FUZZ_CHECK(ddeServer->Open(qor::win::DdeSocketName(kService), &error));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    Transport(rest);
  } else {
    DdeClient(rest);
  }
  return 0;
}
