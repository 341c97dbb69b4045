// The DDE link to the CAD (see cad_link.h).
#include "cad_link.h"

#include <cstdio>

HDDEDATA CadLink::DdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

HCONV CadLink::TryService(const std::string& service, HSZ topic) {
  HSZ name = ::DdeCreateStringHandleA(instance_, service.c_str(), CP_WINANSI);
  if (name == nullptr) return nullptr;
  HCONV conversation = ::DdeConnect(instance_, name, topic, nullptr);
  ::DdeFreeStringHandle(instance_, name);
  return conversation;
}

int CadLink::Connect(int flags) {
  // DdeInitializeA treats a nonzero instance as one to reinitialise, so only an unused or
  // disconnected link gets past here.
  if (instance_ != 0) return 0;
  if (::DdeInitializeA(&instance_, &CadLink::DdeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
    instance_ = 0;
    return 0;
  }
  HSZ topic = ::DdeCreateStringHandleA(instance_, "System", CP_WINANSI);
  if (topic == nullptr) return 0;
  if ((flags & kFullCad) != 0) {
    // Releases are tried from the highest down, and the first service that accepts the
    // conversation ends the loop.
    for (unsigned release = 17; release >= 1 && conversation_ == nullptr; --release) {
      char service[32];
      std::snprintf(service, sizeof service, "AutoCAD.r%u.DDE", release);
      conversation_ = TryService(service, topic);
    }
  }
  if ((flags & kCadLt) != 0 && conversation_ == nullptr) conversation_ = TryService("AutoCAD.LT.DDE", topic);
  ::DdeFreeStringHandle(instance_, topic);
  // A failed connection leaves the DDE instance in place, so Disconnect has to run before Connect
  // can be tried again.
  return conversation_ != nullptr ? 1 : 0;
}

int CadLink::Execute(const std::string& text) {
  if (conversation_ == nullptr) return 0;
  std::string bytes = text;
  // The NUL counts in the size sent: "AB" goes out as 3 bytes.
  bytes.push_back('\0');
  // With TIMEOUT_ASYNC the call does not wait for the CAD, so success here does not say that the
  // command was carried out.
  HDDEDATA sent = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(bytes.data()), static_cast<DWORD>(bytes.size()),
                                         conversation_, nullptr, 0, XTYP_EXECUTE, TIMEOUT_ASYNC, nullptr);
  return sent != nullptr ? 1 : 0;
}

void CadLink::Disconnect() {
  // The conversation ends before the instance it belongs to. Both are then zeroed, so a second
  // call, such as the destructor's, does nothing.
  if (conversation_ != nullptr) ::DdeDisconnect(conversation_);
  conversation_ = nullptr;
  if (instance_ != 0) ::DdeUninitialize(instance_);
  instance_ = 0;
}
