// CadLink: one DDE conversation with the CAD's DDE service, to hand the macro editor an item. Made on the stack for
// one hand-over: connected, one execute, disconnected (the destructor disconnects too).
#pragma once

#include <string>

#include "win/dde.h"

class CadLink {
 public:
  static constexpr int kFullCad = 2;  // "AutoCAD.r17.DDE" down to "AutoCAD.r1.DDE"
  static constexpr int kCadLt = 1;    // "AutoCAD.LT.DDE"

  CadLink() = default;
  CadLink(const CadLink&) = delete;
  CadLink& operator=(const CadLink&) = delete;
  ~CadLink() { Disconnect(); }

  // Connects on the topic "System" to the services the flags name, in that order; nonzero when connected. Fails
  // when the link was already initialised.
  int Connect(int flags);
  // Sends the text with its NUL as an execute transaction (asynchronous); nonzero when sent.
  int Execute(const std::string& text);
  // Ends the conversation and the DDE instance.
  void Disconnect();
  // The DDE callback: answers 0 to everything.
  static HDDEDATA DdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR);

 private:
  HCONV TryService(const std::string& service, HSZ topic);

  DWORD instance_ = 0;
  HCONV conversation_ = nullptr;
};
