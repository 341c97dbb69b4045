// DDE, the client side, over the desktop's sockets (win/desktop_socket.h): one socket per service name,
// "dde-" + the service's name in lower case (DDE names compare without case; characters other than letters,
// digits, '.', '-' and '_' become '_'). A conversation is one connection: DdeConnect sends the topic and waits
// for the server's acceptance; an execute transaction sends its bytes and returns once the server holds them
// (TIMEOUT_ASYNC included: the transaction then answers a nonzero handle without a result).
//
// Not done: advise and request transactions, poke, the server side's API (DdeNameService, callbacks of a server;
// cadhost's --dde-serve serves through DdeServeConversation below), DdeGetLastError's full list, and data
// handles (DdeCreateDataHandle, DdeGetData).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "win/types.h"

struct HCONV__;
using HCONV = HCONV__*;
struct HSZ__;
using HSZ = HSZ__*;
struct HDDEDATA__;
using HDDEDATA = HDDEDATA__*;
using PFNCALLBACK = HDDEDATA (*)(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                 ULONG_PTR data1, ULONG_PTR data2);
struct CONVCONTEXT;

constexpr DWORD APPCMD_CLIENTONLY = 0x00000010;
constexpr int CP_WINANSI = 1004;
constexpr UINT XTYP_EXECUTE = 0x4050;
constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFF;
constexpr UINT DMLERR_NO_ERROR = 0;
constexpr UINT DMLERR_DLL_USAGE = 0x4004;
constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
constexpr UINT DMLERR_NO_CONV_ESTABLISHED = 0x400a;
constexpr UINT DMLERR_EXECACKTIMEOUT = 0x4005;
constexpr UINT DMLERR_SYS_ERROR = 0x400f;

// Only APPCMD_CLIENTONLY instances; *instance must be 0 (a new instance).
UINT DdeInitializeA(DWORD* instance, PFNCALLBACK callback, DWORD command, DWORD reserved);
BOOL DdeUninitialize(DWORD instance);
HSZ DdeCreateStringHandleA(DWORD instance, LPCSTR text, int codePage);
BOOL DdeFreeStringHandle(DWORD instance, HSZ hsz);
// Null (DMLERR_NO_CONV_ESTABLISHED) when no server of the service accepts the topic.
HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, CONVCONTEXT* context);
BOOL DdeDisconnect(HCONV conv);
// XTYP_EXECUTE only; null when the server did not take the data within the timeout (TIMEOUT_ASYNC: the peer
// timeout of win/desktop_socket.h).
HDDEDATA DdeClientTransaction(LPBYTE data, DWORD length, HCONV conv, HSZ item, UINT format, UINT type,
                              DWORD timeout, DWORD* result);
UINT DdeGetLastError(DWORD instance);

namespace qor::win {

// The socket name of a DDE service.
std::string DdeSocketName(const std::string& service);

// A DDE server of one service for one conversation at a time (for the host stand-in): listens on the service's
// socket; Serve takes one conversation, calls `topic` for its topic (false refuses it) and `execute` for each
// execute transaction's bytes, and returns when the client disconnects, or when an answer cannot be sent to it
// (an execute transaction whose acceptance cannot be sent is not carried out). Ends at the timeout (ms, negative:
// none) when no client comes.
class DdeServer {
 public:
  bool Open(const std::string& service, std::string* error);
  // False when no conversation came before the timeout.
  bool Serve(const std::function<bool(const std::string& topic)>& topic,
             const std::function<void(const std::string& bytes)>& execute, int timeoutMs = -1);
  DdeServer();
  ~DdeServer();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qor::win
