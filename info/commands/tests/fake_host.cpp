/*
 * Puts a set of fake host functions into the process as a registered module, so code that looks
 * the host up by name reaches the test's own data. The functions are free functions without an
 * object, so they share the static members: they answer from profile, pick and isLT and record
 * calls in written, writtenBinary and sent. The constructor publishes the export table; the
 * destructor withdraws it and resets those statics for the next test.
 */
#include "fake_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host_api/host_interface.h"

namespace info_test {

std::string FakeHost::profile;
std::vector<ResbufChain> FakeHost::pick;
std::vector<ResbufChain> FakeHost::written;
std::vector<bool> FakeHost::writtenBinary;
unsigned char FakeHost::isLT = 1;
std::vector<std::string> FakeHost::sent;

namespace {

// Clearing pick does not rewind this position; only alt_entnext with a nonzero argument does, so a
// reader has to start with such a call.
std::size_t nextPicked = 0;

Export2D record{};

Export2D* GetExport2D() {
  record.IsLT = FakeHost::isLT;
  return &record;
}

int GetProfilePath(int, char* buffer, int size) {
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", FakeHost::profile.c_str());
  return 5100;
}

resbuf_16* AltEntNext(int first) {
  if (first != 0) nextPicked = 0;
  if (nextPicked >= FakeHost::pick.size()) return nullptr;
  // The chain stays owned by pick. With two picks, the arguments 1, 0, 0 give the first, the
  // second and null.
  return FakeHost::pick[nextPicked++].get();
}

int AltEntMakeTxt(const resbuf_16* chain, int) {
  // A copy is kept, so the record does not depend on the caller's chain.
  FakeHost::written.push_back(CopyChain(chain));
  FakeHost::writtenBinary.push_back(false);
  return 5100;
}

int AltEntMakeBin(const resbuf_16* chain, int) {
  FakeHost::written.push_back(CopyChain(chain));
  FakeHost::writtenBinary.push_back(true);
  return 5100;
}

int ExtSend(const char* text) {
  FakeHost::sent.push_back(std::strcmp(text, "_erase\n_L\n\n") == 0 ? "erase" : std::string("send ") + text);
  return 5100;
}

int WriteAcadEnvStr(const char* name, const char* value) {
  FakeHost::sent.push_back(std::string(name) + " " + value);
  return 5100;
}

int VMCommand(int code) {
  FakeHost::sent.push_back("VMCommand " + std::to_string(code));
  return 5100;
}

int DxfHeaderBin() {
  FakeHost::sent.push_back("batch");
  return 5100;
}

int DxfEofBin(int code) {
  FakeHost::sent.push_back("batch end " + std::to_string(code));
  return 5100;
}

}  // namespace

FakeHost::FakeHost(const char* name, std::vector<std::string> leaveOut) {
  std::vector<qor::win::ModuleExport> exports = {
      {"GetProfilePath", reinterpret_cast<FARPROC>(&GetProfilePath)},
      {"GetExport2D", reinterpret_cast<FARPROC>(&GetExport2D)},
      {"alt_entnext", reinterpret_cast<FARPROC>(&AltEntNext)},
      {"alt_entmake_txt", reinterpret_cast<FARPROC>(&AltEntMakeTxt)},
      {"alt_entmake_bin", reinterpret_cast<FARPROC>(&AltEntMakeBin)},
      {"ext_send", reinterpret_cast<FARPROC>(&ExtSend)},
      {"WriteAcadEnvStr", reinterpret_cast<FARPROC>(&WriteAcadEnvStr)},
      {"VMCommand", reinterpret_cast<FARPROC>(&VMCommand)},
      {"DXF_HEADER_BIN", reinterpret_cast<FARPROC>(&DxfHeaderBin)},
      {"DXF_EOF_BIN", reinterpret_cast<FARPROC>(&DxfEofBin)},
  };
  // Names are taken out before registration, so the module never offers them.
  std::erase_if(exports, [&](const qor::win::ModuleExport& e) {
    return std::find(leaveOut.begin(), leaveOut.end(), e.name) != leaveOut.end();
  });
  module_ = qor::win::RegisterModule(name, folder_ / name, std::move(exports));
}

FakeHost::~FakeHost() {
  qor::win::UnregisterModule(module_);
  pick.clear();
  written.clear();
  writtenBinary.clear();
  sent.clear();
  profile.clear();
  isLT = 1;
}

}  // namespace info_test
