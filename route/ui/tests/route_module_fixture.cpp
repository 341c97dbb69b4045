/*
 * Registers a fake host module with at most one export, GetProfilePath, and starts and stops the
 * route application against it. The answer travels through static slots: the StandInHost
 * constructor fills its host's slot, the exported function copies it into the caller's buffer, and
 * the destructor empties it. The slots belong to the whole process, so two live hosts with the
 * same index would share one answer. Start registers the host before initialising the application,
 * and TearDown goes the reverse way.
 */
#include "route_module_fixture.h"

#include <cstring>
#include <filesystem>

#include "win/module.h"
#include "win/profile.h"

namespace qor::route::test {
namespace {

// The answers of the two hosts' GetProfilePath (0: the LT host, 1: the full host); GetProfilePath is a plain
// function handed out as an export, so what it answers lives here.
std::optional<std::string>& ProfileAnswer(int host) {
  static std::optional<std::string> answers[2];
  return answers[host];
}

template <int Host>
int AnswerProfilePath(int, char* buffer, int size) {
  const std::string& answer = *ProfileAnswer(Host);
  // The buffer must also hold the terminator: an answer of 6 characters needs a size of 7. The
  // sign is tested first, because a negative size would become huge in the cast.
  if (size <= 0 || answer.size() >= static_cast<std::size_t>(size)) return kHostError;
  std::memcpy(buffer, answer.c_str(), answer.size() + 1);
  return kHostOk;
}

int HostIndex(const char* name) { return std::strcmp(name, kHostModuleFull) == 0 ? 1 : 0; }

}  // namespace

StandInHost::StandInHost(const char* name, const std::string& folder, std::optional<std::string> profile)
    : host_(HostIndex(name)) {
  ProfileAnswer(host_) = std::move(profile);
  std::vector<qor::win::ModuleExport> exports;
  const FARPROC answer = host_ == 1 ? reinterpret_cast<FARPROC>(&AnswerProfilePath<1>)
                                    : reinterpret_cast<FARPROC>(&AnswerProfilePath<0>);
  if (ProfileAnswer(host_)) exports.push_back({"GetProfilePath", answer});
  module_ = qor::win::RegisterModule(name, folder + "/" + name, std::move(exports));
}

StandInHost::~StandInHost() {
  // The module goes first, since its export dereferences the answer that the next line empties.
  qor::win::UnregisterModule(module_);
  ProfileAnswer(host_).reset();
}

void RouteModuleTest::CopyResourceLibrary() {
  const std::string bytes = hostFolder.Read(qor::test::BinDir() + "/QOR_ROUTEV.vmr");
  ASSERT_FALSE(bytes.empty()) << "the resource library is built beside the tests";
  hostFolder.Write("QOR_ROUTEV.vmr", bytes);
  // Every image the library names.
  for (const auto& image : std::filesystem::directory_iterator(qor::test::BinDir() + "/route_images")) {
    const std::string name = "route_images/" + image.path().filename().string();
    hostFolder.Write(name, hostFolder.Read(image.path().string()));
  }
}

void RouteModuleTest::Start(std::optional<std::string> profile) {
  host = std::make_unique<StandInHost>("VELMORLT.EXE", hostFolder.path(), std::move(profile));
  ASSERT_TRUE(app.InitInstance());
  started = true;
}

void RouteModuleTest::WriteSetting(const char* section, const char* key, const char* value) {
  // Written only when missing or empty, so settings made earlier stay.
  if (profileFolder.Read("DAT/QOR.INI").empty()) profileFolder.Write("DAT/QOR.INI", "");
  ASSERT_TRUE(WritePrivateProfileStringA(section, key, value, QorIni().c_str()));
}

void RouteModuleTest::TearDown() {
  // A failed InitInstance leaves started false, because the assertion returns from Start early.
  if (started) app.ExitInstance();
  host.reset();
}

}  // namespace qor::route::test
