// The window transport between the desktop's processes (see desktop_transport.h).
#include "desktop_transport.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "user_atoms.h"
#include "user_internal.h"
#include "win/desktop_socket.h"

namespace qor::win::user {
namespace {

// The socket's name is this prefix and the process id, as in win-1234; Peers reads the id back out
// of it.
constexpr char kSocketPrefix[] = "win-";

// ---- the wire: an operation letter, then 64-bit little-endian numbers and byte strings ----
class Writer {
 public:
  explicit Writer(char op) { bytes_.push_back(op); }
  // Eight bytes whatever the value, lowest first: 258 becomes 02 01 and six zeros. Reader::Number
  // undoes this.
  Writer& Number(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return *this;
  }
  Writer& Handle(HWND hwnd) { return Number(reinterpret_cast<std::uintptr_t>(hwnd)); }
  // The length goes first, so the bytes may contain anything, zeros included.
  Writer& Bytes(const std::string& text) {
    Number(text.size());
    bytes_ += text;
    return *this;
  }
  const std::string& Frame() const { return bytes_; }

 private:
  std::string bytes_;
};

// Reads in the order the Writer wrote. It keeps a reference, so the frame must outlive it.
// Requests are read from offset 1, past the operation letter; answers have no letter and are read
// from 0.
class Reader {
 public:
  explicit Reader(const std::string& frame, std::size_t from = 1) : frame_(frame), at_(from) {}
  bool Number(std::uint64_t* value) {
    // The position does not pass the end of the frame, so this subtraction does not wrap; a short
    // frame fails without moving the position.
    if (frame_.size() - at_ < 8) return ok_ = false;
    *value = 0;
    for (int i = 0; i < 8; ++i) *value |= static_cast<std::uint64_t>(static_cast<unsigned char>(frame_[at_ + i])) << (8 * i);
    at_ += 8;
    return true;
  }
  bool Handle(HWND* hwnd) {
    std::uint64_t value = 0;
    if (!Number(&value)) return false;
    *hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
    return true;
  }
  bool Bytes(std::string* text) {
    std::uint64_t size = 0;
    // The size comes from the peer. Comparing it with what is left avoids adding it to the
    // position, a sum that a size near the 64-bit limit would wrap.
    if (!Number(&size) || frame_.size() - at_ < size) return ok_ = false;
    text->assign(frame_, at_, size);
    at_ += size;
    return true;
  }
  bool Ok() const { return ok_; }

 private:
  const std::string& frame_;
  std::size_t at_;
  bool ok_ = true;
};

// Carries no operation letter, so the asker must read it from offset 0.
std::string NumberAnswer(std::uint64_t value) {
  std::string frame;
  for (int i = 0; i < 8; ++i) frame.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return frame;
}

// The count and then the handles, 8 bytes each: two windows make 24 bytes.
std::string HandlesAnswer(const std::vector<HWND>& handles) {
  std::string frame = NumberAnswer(handles.size());
  for (HWND hwnd : handles) frame += NumberAnswer(reinterpret_cast<std::uintptr_t>(hwnd));
  return frame;
}

// Messages whose parameters mean the same in every process.
bool IsPlainMessage(UINT message) {
  switch (message) {
    case WM_NULL:
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
      return true;
    default:
      // Private and application messages up to 0xBFFF travel as they are. From 0xC000 the numbers
      // are registered names, which EncodeMessage handles separately.
      return message >= WM_USER && message < 0xC000;
  }
}

// A message as a frame; nullopt for one that cannot travel.
std::optional<std::string> EncodeMessage(char op, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Writer writer(op);
  writer.Handle(hwnd).Number(message).Number(wParam);
  // The number of a registered message is an atom of this process and may stand for something else
  // in the peer. The name travels with it, and Deliver turns it into the peer's own number.
  if (message >= 0xC000) {
    std::string name = UserAtomName(static_cast<ATOM>(message));
    if (name.empty()) return std::nullopt;
    writer.Number(static_cast<std::uint64_t>(lParam)).Bytes(name);
  } else if (message == WM_COPYDATA && op == 'S') {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // A flag tells a null structure from an empty one, so the window receives the same lParam case
    // the sender gave.
    writer.Number(data != nullptr ? 1 : 0);
    if (data != nullptr) {
      // A length without a pointer offers nothing to copy, so the message is refused.
      if (data->cbData > 0 && data->lpData == nullptr) return std::nullopt;
      writer.Number(data->dwData).Bytes(std::string(static_cast<const char*>(data->lpData), data->cbData));
    }
  } else if (IsPlainMessage(message)) {
    writer.Number(static_cast<std::uint64_t>(lParam));
  } else {
    // Other messages may hold pointers or handles that mean nothing in the peer. Send then answers
    // 0 and Post false, with nothing sent.
    return std::nullopt;
  }
  return writer.Frame();
}

// Depth first, each window ahead of its own descendants. A child that has gone since the list was
// taken is skipped together with its branch.
std::vector<HWND> TreeBelow(HWND parent) {
  std::vector<HWND> all;
  for (HWND child : ChildrenOf(parent)) {
    if (!Find(child)) continue;
    all.push_back(child);
    std::vector<HWND> below = TreeBelow(child);
    all.insert(all.end(), below.begin(), below.end());
  }
  return all;
}

std::vector<HWND> OwnDesktop() {
  std::vector<HWND> all;
  for (HWND top : TopLevelWindows()) {
    WindowPtr w = Find(top);
    // Message-only windows are left out, and so are their children.
    if (!w || w->messageOnly) continue;
    all.push_back(top);
    std::vector<HWND> below = TreeBelow(top);
    all.insert(all.end(), below.begin(), below.end());
  }
  return all;
}

// Runs a call on the window's own thread (as a send from another thread); nullopt when the window is gone or its
// thread did not answer within the timeout.
std::optional<LRESULT> OnWindowThread(HWND hwnd, std::function<LRESULT()> call, std::chrono::milliseconds timeout) {
  WindowPtr w = Find(hwnd);
  if (!w) return std::nullopt;
  bool timedOut = false;
  LRESULT result = RunOnThreadOf(w, std::move(call), static_cast<DWORD>(timeout.count()), &timedOut);
  // After a timeout the result holds no answer from the window, so it is dropped and the caller
  // supplies its own default.
  if (timedOut) return std::nullopt;
  return result;
}

class DesktopTransport final : public ForeignWindowTransport {
 public:
  // Withdraws itself before stopping, so that new calls do not find a transport being torn down;
  // one installed by somebody else is left in place.
  ~DesktopTransport() override {
    if (Transport() == this) SetForeignWindowTransport(nullptr);
    Stop();
  }

  // Listens in the current runtime folder (again when it changed); false when it may not.
  bool Follow() {
    std::lock_guard lock(mutex_);
    // The listener's bound is read here, on the thread that makes a window, and never by the listener: a peer's
    // request comes at any moment, and reading the environment then would race with a thread that changes it
    // (setenv frees the table getenv walks).
    listenTimeoutMs_ = PeerTimeout().count();
    std::string error;
    std::optional<std::string> folder = DesktopRuntimeFolder(&error);
    if (!folder) return false;
    bool mine = owner_ == ::getpid();  // a forked child listens for itself
    // The file is checked as well as the descriptor: if the folder was emptied, the listener still
    // looks open here, but no peer can reach it any more.
    if (mine && listener_.IsOpen() && *folder == folder_ && ::access(listener_.Path().c_str(), F_OK) == 0) {
      return true;
    }
    // A change of folder, a lost file or a fork all restart from nothing; without this, assigning
    // a new thread over a running one would end the process.
    StopLocked();
    if (!listener_.Open(kSocketPrefix + std::to_string(CurrentProcessId()), &error)) return false;
    folder_ = *folder;
    // Writing to this pipe is what wakes the listener thread out of its poll.
    if (::pipe2(stop_, O_CLOEXEC) != 0) {
      listener_.Close();
      return false;
    }
    owner_ = ::getpid();
    // The read end is passed by value, so the thread does not read stop_, which StopLocked
    // changes.
    thread_ = std::thread([this, stop = stop_[0]] { Listen(stop); });
    return true;
  }

  // A peer that is gone or silent counts as having no such window.
  bool IsWindow(HWND hwnd) override { return AskNumber(Writer('W').Handle(hwnd), hwnd).value_or(0) != 0; }

  // Waits for the window procedure's result. A result of 0 is also what a timeout, a missing
  // window or a message that cannot travel gives, so the caller cannot tell them apart.
  LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    std::optional<std::string> frame = EncodeMessage('S', hwnd, message, wParam, lParam);
    if (!frame) return 0;
    return static_cast<LRESULT>(AskFrame(*frame, hwnd).value_or(0));
  }

  // Waits for the peer to queue the message, not for the window to handle it. True means that the
  // peer's PostMessageA accepted it.
  bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    std::optional<std::string> frame = EncodeMessage('P', hwnd, message, wParam, lParam);
    return frame && AskFrame(*frame, hwnd).value_or(0) != 0;
  }

  std::vector<HWND> PeerWindows() override {
    // Makes folder_ current, since Peers searches the folder recorded there. Peers are then asked
    // one after another, so each silent one can add a whole timeout.
    Follow();
    std::vector<HWND> all;
    for (DWORD peer : Peers()) {
      std::vector<HWND> windows = AskHandles(Writer('E').Frame(), peer);
      all.insert(all.end(), windows.begin(), windows.end());
    }
    return all;
  }

  // The id of the process owning the window selects the peer to ask; the peer answers with an
  // empty list for a window it does not have.
  std::vector<HWND> Descendants(HWND hwnd) override {
    return AskHandles(Writer('D').Handle(hwnd).Frame(), ProcessIdOfWindow(hwnd));
  }
  HWND Ancestor(HWND hwnd, UINT flags) override {
    auto value = AskNumber(Writer('A').Handle(hwnd).Number(flags), hwnd).value_or(0);
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
  }
  bool IsIconic(HWND hwnd) override { return AskNumber(Writer('I').Handle(hwnd), hwnd).value_or(0) != 0; }
  bool Show(HWND hwnd, int cmd) override {
    return AskNumber(Writer('H').Handle(hwnd).Number(static_cast<std::uint64_t>(cmd)), hwnd).value_or(0) != 0;
  }
  HWND SetFocus(HWND hwnd) override {
    auto value = AskNumber(Writer('F').Handle(hwnd), hwnd).value_or(0);
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
  }
  bool SetForeground(HWND hwnd) override { return AskNumber(Writer('G').Handle(hwnd), hwnd).value_or(0) != 0; }

 private:
  // The process ids of the other listeners in the folder.
  std::vector<DWORD> Peers() {
    std::vector<DWORD> peers;
    std::string folder;
    {
      // Held just long enough to copy the name, so reading the directory does not hold up Follow.
      std::lock_guard lock(mutex_);
      folder = folder_;
    }
    if (folder.empty()) return peers;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return peers;
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name.rfind(kSocketPrefix, 0) != 0) continue;
      char* end = nullptr;
      unsigned long pid = std::strtoul(name.c_str() + std::strlen(kSocketPrefix), &end, 10);
      // The whole rest of the name must be a number: win-1234 gives 1234, while win-12x and a bare
      // win- are skipped. A dead process may still be listed; Ask fails for it, and the refused
      // connection clears its socket file away.
      if (*end != '\0' || pid == 0 || pid == CurrentProcessId()) continue;
      peers.push_back(static_cast<DWORD>(pid));
    }
    ::closedir(dir);
    return peers;
  }

  // One request to a peer; the answer, or nullopt when the peer is gone, refused or silent past the timeout.
  // While it waits, this thread serves what was sent to its own windows.
  std::optional<std::string> Ask(const std::string& frame, DWORD peer) {
    if (peer == 0 || peer == CurrentProcessId()) return std::nullopt;
    // Each request has a connection of its own, which closes on return and so carries exactly one
    // question and one answer.
    DesktopConnection connection = ConnectDesktopSocket(kSocketPrefix + std::to_string(peer));
    if (!connection.IsOpen() || !connection.Write(frame)) return std::nullopt;
    std::string answer;
    ThreadState& me = Current();
    // Without the callback, two processes sending to each other would both sit here until the
    // timeout, because each peer's listener needs the blocked thread to run its window's
    // procedure.
    if (!connection.Read(&answer, std::chrono::steady_clock::now() + PeerTimeout(),
                         [&me] { ReceiveSentMessages(me); })) {
      return std::nullopt;
    }
    return answer;
  }
  // Keeps no answer (nullopt) apart from an answered 0; the public methods then merge the two with
  // value_or.
  std::optional<std::uint64_t> AskFrame(const std::string& frame, HWND hwnd) {
    std::optional<std::string> answer = Ask(frame, ProcessIdOfWindow(hwnd));
    std::uint64_t value = 0;
    if (!answer || !Reader(*answer, 0).Number(&value)) return std::nullopt;
    return value;
  }
  std::optional<std::uint64_t> AskNumber(const Writer& writer, HWND hwnd) { return AskFrame(writer.Frame(), hwnd); }
  std::vector<HWND> AskHandles(const std::string& frame, DWORD peer) {
    std::vector<HWND> handles;
    std::optional<std::string> answer = Ask(frame, peer);
    if (!answer) return handles;
    Reader reader(*answer, 0);
    std::uint64_t count = 0;
    if (!reader.Number(&count)) return handles;
    // The count is the peer's claim, so nothing is reserved for it. The loop stops at the first
    // handle the frame does not hold, and a list cut short is discarded whole.
    for (std::uint64_t i = 0; i < count; ++i) {
      HWND hwnd = nullptr;
      if (!reader.Handle(&hwnd)) return {};
      // Only the peer's own windows.
      if (ProcessIdOfWindow(hwnd) == peer) handles.push_back(hwnd);
    }
    return handles;
  }

  // ---- the listener ----
  void Listen(int stopFd) {
    for (;;) {
      DesktopConnection connection = listener_.Accept(stopFd);
      // A stop byte makes Accept return an empty connection; this is how the thread ends.
      if (!connection.IsOpen()) return;
      const std::chrono::milliseconds timeout(listenTimeoutMs_.load());
      std::string frame;
      if (!connection.Read(&frame, std::chrono::steady_clock::now() + timeout) || frame.empty()) continue;
      // A peer that cannot take the answer has stopped waiting for it (and takes its request for failed): the
      // listener goes on with the next.
      static_cast<void>(connection.Write(Answer(frame, timeout)));
    }
  }

  // A window of this process named in a request; null for another's or a missing one.
  static WindowPtr Own(HWND hwnd) { return ProcessIdOfWindow(hwnd) == CurrentProcessId() ? Find(hwnd) : nullptr; }

  // `timeout` bounds the wait for a window's own thread.
  static std::string Answer(const std::string& frame, std::chrono::milliseconds timeout) {
    Reader reader(frame);
    HWND hwnd = nullptr;
    std::uint64_t a = 0;
    // Listen has already dropped empty frames, so the letter is there. Each case answers even when
    // the request is malformed, so the peer need not wait out its timeout.
    switch (frame[0]) {
      case 'E':
        return HandlesAnswer(OwnDesktop());
      case 'W':
        return NumberAnswer(reader.Handle(&hwnd) && Own(hwnd) ? 1 : 0);
      case 'D':
        return HandlesAnswer(reader.Handle(&hwnd) && Own(hwnd) ? TreeBelow(hwnd) : std::vector<HWND>{});
      case 'A':
        if (!reader.Handle(&hwnd) || !reader.Number(&a) || !Own(hwnd)) return NumberAnswer(0);
        return NumberAnswer(reinterpret_cast<std::uintptr_t>(GetAncestor(hwnd, static_cast<UINT>(a))));
      case 'I':
        // Queries such as this one are answered on the listener thread, while showing, focusing
        // and activating go through OnWindowThread.
        return NumberAnswer(reader.Handle(&hwnd) && Own(hwnd) && ::IsIconic(hwnd) ? 1 : 0);
      case 'H':
        if (!reader.Handle(&hwnd) || !reader.Number(&a) || !Own(hwnd)) return NumberAnswer(0);
        return NumberAnswer(static_cast<std::uint64_t>(
            OnWindowThread(
                hwnd, [hwnd, a] { return static_cast<LRESULT>(::ShowWindow(hwnd, static_cast<int>(a))); }, timeout)
                .value_or(0)));
      case 'F':
        if (!reader.Handle(&hwnd) || !Own(hwnd)) return NumberAnswer(0);
        return NumberAnswer(static_cast<std::uint64_t>(
            OnWindowThread(hwnd, [hwnd] { return reinterpret_cast<LRESULT>(::SetFocus(hwnd)); }, timeout)
                .value_or(0)));
      case 'G':
        if (!reader.Handle(&hwnd) || !Own(hwnd)) return NumberAnswer(0);
        return NumberAnswer(static_cast<std::uint64_t>(
            OnWindowThread(hwnd, [hwnd] { return static_cast<LRESULT>(::SetForegroundWindow(hwnd)); }, timeout)
                .value_or(0)));
      case 'S':
      case 'P':
        return NumberAnswer(static_cast<std::uint64_t>(Deliver(frame, timeout)));
      default:
        return NumberAnswer(0);
    }
  }

  // A message from a peer, to a window of this process.
  static LRESULT Deliver(const std::string& frame, std::chrono::milliseconds timeout) {
    Reader reader(frame);
    HWND hwnd = nullptr;
    std::uint64_t message = 0;
    std::uint64_t wParam = 0;
    // The fields must be read in the order EncodeMessage wrote them. A window that belongs to
    // another process, or has gone, gets 0.
    if (!reader.Handle(&hwnd) || !reader.Number(&message) || !reader.Number(&wParam) || !Own(hwnd)) return 0;
    UINT local = static_cast<UINT>(message);
    std::uint64_t lParam = 0;
    COPYDATASTRUCT data{};
    std::string bytes;
    if (message >= 0xC000) {
      std::string name;
      if (!reader.Number(&lParam) || !reader.Bytes(&name)) return 0;
      // Maps the name to this process's own atom: what is 0xC012 in the sender may be 0xC034 here.
      local = UserAtom(name);
      if (local == 0) return 0;
    } else if (message == WM_COPYDATA && frame[0] == 'S') {
      std::uint64_t present = 0;
      if (!reader.Number(&present)) return 0;
      if (present != 0) {
        std::uint64_t code = 0;
        if (!reader.Number(&code) || !reader.Bytes(&bytes)) return 0;
        data.dwData = static_cast<ULONG_PTR>(code);
        data.cbData = static_cast<DWORD>(bytes.size());
        // Points into the local copy of the bytes, and lParam below points at the local structure;
        // both end with this call.
        data.lpData = bytes.empty() ? nullptr : bytes.data();
        lParam = reinterpret_cast<std::uintptr_t>(&data);
      }
    } else if (IsPlainMessage(local)) {
      if (!reader.Number(&lParam)) return 0;
    } else {
      // Repeats the sender's rule, so a frame that EncodeMessage would not have made is not
      // delivered.
      return 0;
    }
    if (frame[0] == 'P') {
      return ::PostMessageA(hwnd, local, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
    }
    DWORD_PTR result = 0;
    // The wait is bounded because the listener thread is blocked meanwhile; a window that does not
    // answer in time gives 0.
    if (!::SendMessageTimeoutA(hwnd, local, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam), SMTO_NORMAL,
                               static_cast<UINT>(timeout.count()), &result)) {
      return 0;
    }
    return static_cast<LRESULT>(result);
  }

  void Stop() {
    std::lock_guard lock(mutex_);
    StopLocked();
  }
  // The caller holds the mutex. The thread is joined before the pipe and the listener are closed,
  // because it polls both. Calling this when nothing runs does no harm.
  void StopLocked() {
    if (thread_.joinable()) {
      if (owner_ == ::getpid()) {
        char stop = 1;
        // One byte makes the read end readable, which Accept takes as a stop.
        [[maybe_unused]] ssize_t n = ::write(stop_[1], &stop, 1);
        thread_.join();
      } else {
        thread_.detach();  // a forked child: the thread is its parent's
      }
    }
    if (stop_[0] >= 0) {
      ::close(stop_[0]);
      ::close(stop_[1]);
      stop_[0] = stop_[1] = -1;
    }
    // Only the process that opened the listener may delete the socket file. A forked child closes
    // its copy of the descriptor, and Release then makes the listener forget it.
    if (owner_ == ::getpid()) {
      listener_.Close();
    } else if (listener_.IsOpen()) {
      ::close(listener_.Fd());  // the parent's socket stays
      listener_.Release();
    }
    // Empty again, so Peers finds nothing until Follow has set up a new listener.
    folder_.clear();
  }

  // Guards the starting and stopping of the listener and the folder's name.
  std::mutex mutex_;
  std::atomic<std::int64_t> listenTimeoutMs_{0};  // the peer timeout as last read by Follow
  DesktopListener listener_;
  std::string folder_;
  // The read end, polled by the listener thread, and the write end used to stop it; -1 when there
  // is no pipe.
  int stop_[2] = {-1, -1};
  // The process that started the listener. It differs from getpid() in a forked child, whose
  // copied thread object has no thread behind it.
  pid_t owner_ = 0;
  std::thread thread_;
};

}  // namespace

// Can be called again and again: each call lets Follow catch up with a changed folder or a fork.
// The transport is installed once, after the first successful listen, and does not replace one
// that is already there.
void EnsureDesktopTransport() {
  static DesktopTransport transport;
  if (!transport.Follow()) return;
  static std::once_flag installed;
  std::call_once(installed, [] {
    if (Transport() == nullptr) SetForeignWindowTransport(&transport);
  });
}

}  // namespace qor::win::user
