// A host module registered in the test process under the host's name: its profile folder, its pick and the
// entities written to it are the test's. Only one lives at a time.
#pragma once

#include <string>
#include <vector>

#include "host_api/resbuf_chain.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace info_test {

class FakeHost {
 public:
  // `name` is "VELMOR2D.ARX" or "VELMORLT.EXE"; the host's file lies in a folder of its own. Exports named in
  // `leaveOut` are not offered.
  explicit FakeHost(const char* name, std::vector<std::string> leaveOut = {});
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  const qor::test::TempDir& folder() const { return folder_; }
  std::string folderPath() const { return folder_.path() + "/"; }

  // What GetProfilePath answers.
  static std::string profile;
  // The pick read through alt_entnext, and the entities written with alt_entmake_txt / alt_entmake_bin.
  static std::vector<ResbufChain> pick;
  static std::vector<ResbufChain> written;
  static std::vector<bool> writtenBinary;
  // The host record's flag: the LT host (nonzero) or the full one.
  static unsigned char isLT;
  // What the module sent the host, in order: "erase" for the erase text, "IDCMD <value>", "VMCommand <code>",
  // "batch" and "batch end <code>".
  static std::vector<std::string> sent;

 private:
  qor::test::TempDir folder_;
  HMODULE module_ = nullptr;
};

}  // namespace info_test
