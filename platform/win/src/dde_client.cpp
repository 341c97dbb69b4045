// DDE over the desktop's sockets (see win/dde.h). Frames: 'C' + topic (connect; answered "A" or "N"),
// 'X' + bytes (execute; answered "A" once the server holds them).
#include "win/dde.h"

#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "win/desktop_socket.h"

namespace {

using qor::win::DesktopConnection;

// Owns its conversations: erasing one, or the whole instance, destroys the connection and so
// closes its socket.
struct Instance {
  UINT lastError = DMLERR_NO_ERROR;
  std::map<HSZ, std::string> strings;
  std::map<HCONV, std::unique_ptr<DesktopConnection>> conversations;
};

// The mutex guards everything here, including the contents of each instance. Ids start at 1
// because DdeInitializeA takes 0 as not yet initialised, and handles start at 1 so that the first
// is not null.
struct Instances {
  std::mutex mutex;
  DWORD next = 1;
  std::uintptr_t nextHandle = 1;
  std::map<DWORD, Instance> live;
};

Instances& All() {
  static Instances all;
  return all;
}

// The caller must hold the mutex, and must not keep the pointer past it: another thread may then
// erase the instance.
Instance* Find(DWORD id) {
  auto it = All().live.find(id);
  return it == All().live.end() ? nullptr : &it->second;
}

// Strings and conversations draw on one counter, so a string handle and a conversation handle do
// not share a value. The caller holds the mutex.
template <class H>
H NewHandle() {
  return reinterpret_cast<H>(All().nextHandle++);
}

// The instance holding a conversation.
Instance* OwnerOf(HCONV conv, DWORD* id) {
  for (auto& [key, instance] : All().live) {
    if (instance.conversations.count(conv)) {
      if (id) *id = key;
      return &instance;
    }
  }
  return nullptr;
}

// Anything but the exact frame "A" counts as a refusal, as do a closed socket and a passed
// deadline.
bool Acknowledged(DesktopConnection& connection, std::chrono::milliseconds timeout) {
  std::string answer;
  return connection.Read(&answer, std::chrono::steady_clock::now() + timeout) && answer == "A";
}

}  // namespace

UINT DdeInitializeA(DWORD* instance, PFNCALLBACK, DWORD command, DWORD) {
  // The caller's id must be 0 on entry; a live id passed in again is refused, not reused.
  if (instance == nullptr || *instance != 0) return DMLERR_INVALIDPARAMETER;
  if ((command & APPCMD_CLIENTONLY) == 0) return DMLERR_DLL_USAGE;
  std::lock_guard lock(All().mutex);
  DWORD id = All().next++;
  All().live[id];
  *instance = id;
  return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD instance) {
  std::lock_guard lock(All().mutex);
  return All().live.erase(instance) ? TRUE : FALSE;
}

// Each call makes a new handle, even for equal text, so each one is freed on its own.
HSZ DdeCreateStringHandleA(DWORD instance, LPCSTR text, int) {
  std::lock_guard lock(All().mutex);
  Instance* owner = Find(instance);
  if (owner == nullptr || text == nullptr) return nullptr;
  HSZ handle = NewHandle<HSZ>();
  owner->strings[handle] = text;
  return handle;
}

BOOL DdeFreeStringHandle(DWORD instance, HSZ hsz) {
  std::lock_guard lock(All().mutex);
  Instance* owner = Find(instance);
  return owner != nullptr && owner->strings.erase(hsz) ? TRUE : FALSE;
}

// Works in three steps: copy the names under the lock, talk to the server without it, then store
// the conversation under it again. The exchange can last the whole peer timeout, and other DDE
// calls must not wait for that.
HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, CONVCONTEXT*) {
  std::string serviceName;
  std::string topicName;
  {
    std::lock_guard lock(All().mutex);
    Instance* owner = Find(instance);
    if (owner == nullptr) return nullptr;
    auto s = owner->strings.find(service);
    auto t = owner->strings.find(topic);
    if (s == owner->strings.end() || t == owner->strings.end()) {
      owner->lastError = DMLERR_INVALIDPARAMETER;
      return nullptr;
    }
    // Copies, so the caller's string handles may be freed while the connection is being made.
    serviceName = s->second;
    topicName = t->second;
  }
  auto connection = std::make_unique<DesktopConnection>(
      qor::win::ConnectDesktopSocket(qor::win::DdeSocketName(serviceName)));
  bool accepted = connection->IsOpen() && connection->Write("C" + topicName) &&
                  Acknowledged(*connection, qor::win::PeerTimeout());
  std::lock_guard lock(All().mutex);
  // The instance is looked up again because it may have been uninitialised during the exchange;
  // the local connection then closes on return.
  Instance* owner = Find(instance);
  if (owner == nullptr) return nullptr;
  if (!accepted) {
    owner->lastError = DMLERR_NO_CONV_ESTABLISHED;
    return nullptr;
  }
  HCONV conv = NewHandle<HCONV>();
  owner->conversations[conv] = std::move(connection);
  return conv;
}

// Erasing the conversation closes its socket, which makes the server's Read fail and ends its
// Serve loop.
BOOL DdeDisconnect(HCONV conv) {
  std::lock_guard lock(All().mutex);
  Instance* owner = OwnerOf(conv, nullptr);
  return owner != nullptr && owner->conversations.erase(conv) ? TRUE : FALSE;
}

HDDEDATA DdeClientTransaction(LPBYTE data, DWORD length, HCONV conv, HSZ, UINT, UINT type, DWORD timeout,
                              DWORD* result) {
  DesktopConnection* connection = nullptr;
  Instance* owner = nullptr;
  {
    std::lock_guard lock(All().mutex);
    owner = OwnerOf(conv, nullptr);
    if (owner == nullptr) return nullptr;
    // Execute is the one transaction supported. Null data passes when the length is 0, giving a
    // frame of just "X".
    if (type != XTYP_EXECUTE || (data == nullptr && length != 0)) {
      owner->lastError = DMLERR_INVALIDPARAMETER;
      return nullptr;
    }
    connection = owner->conversations[conv].get();
  }
  // The conversation's connection is used by its caller's thread alone.
  std::string frame = "X" + std::string(reinterpret_cast<const char*>(data), length);
  // An asynchronous request still waits for the acknowledgement here, for the peer timeout.
  auto wait = timeout == TIMEOUT_ASYNC ? qor::win::PeerTimeout() : std::chrono::milliseconds(timeout);
  bool taken = connection->Write(frame) && Acknowledged(*connection, wait);
  if (result) *result = 0;
  if (!taken) {
    std::lock_guard lock(All().mutex);
    // Looked up afresh, since the conversation may have been disconnected during the wait.
    if (Instance* still = OwnerOf(conv, nullptr)) still->lastError = DMLERR_EXECACKTIMEOUT;
    return nullptr;
  }
  // Not a data handle, just a nonnull value that reports success.
  return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(1));
}

// Reading clears the error, so a second call returns DMLERR_NO_ERROR.
UINT DdeGetLastError(DWORD instance) {
  std::lock_guard lock(All().mutex);
  Instance* owner = Find(instance);
  if (owner == nullptr) return DMLERR_INVALIDPARAMETER;
  UINT error = owner->lastError;
  owner->lastError = DMLERR_NO_ERROR;
  return error;
}

namespace qor::win {

// Client and server both derive the socket's name here, so they must agree on the service: "My
// App" becomes "dde-my_app". A slash turns into an underscore, which keeps the name a single path
// component.
std::string DdeSocketName(const std::string& service) {
  std::string name = "dde-";
  for (char c : service) {
    // isalnum and tolower are undefined for negative values, which a plain char above 127 may
    // have.
    auto u = static_cast<unsigned char>(c);
    bool plain = std::isalnum(u) || c == '.' || c == '-' || c == '_';
    name += plain ? static_cast<char>(std::tolower(u)) : '_';
  }
  return name;
}

struct DdeServer::State {
  DesktopListener listener;
};

DdeServer::DdeServer() = default;

bool DdeServer::Open(const std::string& service, std::string* error) {
  // A fresh state replaces the old one, whose listener closes and removes its socket before the
  // new one opens.
  state_ = std::make_unique<State>();
  return state_->listener.Open(DdeSocketName(service), error);
}

// Defaulted below State's definition, because destroying what state_ owns needs the complete type.
DdeServer::~DdeServer() = default;

// Serves one client until its conversation ends, so the owner calls it again for the next. False
// means that no client came in time or that the listener is not open; a client whose topic was
// refused still gives true.
bool DdeServer::Serve(const std::function<bool(const std::string&)>& topic,
                      const std::function<void(const std::string&)>& execute, int timeoutMs) {
  if (state_ == nullptr || !state_->listener.IsOpen()) return false;
  DesktopConnection connection = state_->listener.Accept(-1, timeoutMs);
  if (!connection.IsOpen()) return false;
  auto forever = std::chrono::steady_clock::time_point::max();
  std::string frame;
  bool connected = false;
  // An answer the client cannot be sent ends the conversation: the client is gone, or takes its transaction for
  // failed, so a command whose acceptance was not sent is not carried out.
  while (connection.Read(&frame, forever)) {
    if (frame.empty()) break;
    if (frame[0] == 'C' && !connected) {
      connected = topic(frame.substr(1));
      if (!connection.Write(connected ? "A" : "N") || !connected) break;
    } else if (frame[0] == 'X' && connected) {
      // The answer goes out before the command runs, so a slow command does not use up the
      // client's timeout.
      if (!connection.Write("A")) break;
      execute(frame.substr(1));
    } else if (!connection.Write("N")) {
      break;
    }
  }
  return true;
}

}  // namespace qor::win
