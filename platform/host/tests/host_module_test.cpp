// The host loaded by name as the system's modules expect it, and a module that finds it through the host binding.
#include <gtest/gtest.h>

#include "host/host_control.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace qor::host {
namespace {

using ProbeWriteLineFn = int (*)(double);
using ProbeLoadBesideHostFn = HMODULE (*)(const char*);

TEST(HostModule, ModuleCommandWorksThroughTheHostRecord) {
  HMODULE host = LoadLibraryA("VELMORLT.EXE");
  ASSERT_NE(host, nullptr) << win::LastLoadError();
  EXPECT_EQ(GetModuleHandleA("velmorlt.exe"), host);
  auto control = reinterpret_cast<QorHostControlFn>(GetProcAddress(host, "QorHostControl"));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control(), QorHostControl()) << "one host in the process";

  HostControl& session = *control();
  session.ResetDrawing(Drawing());
  session.drawing().SetCurrentLayer("VZT_POTRUBI");

  HMODULE probe = LoadLibraryA((test::BinDir() + "/tests/HOSTPROBE.dll").c_str());
  ASSERT_NE(probe, nullptr) << win::LastLoadError();
  auto writeLine = reinterpret_cast<ProbeWriteLineFn>(GetProcAddress(probe, "ProbeWriteLine"));
  auto loadBeside = reinterpret_cast<ProbeLoadBesideHostFn>(GetProcAddress(probe, "ProbeLoadBesideHost"));
  ASSERT_NE(writeLine, nullptr);
  ASSERT_NE(loadBeside, nullptr);

  EXPECT_EQ(writeLine(250.0), kHostOk);
  ASSERT_EQ(session.drawing().entities().size(), 1u);
  const Entity& line = session.drawing().entities()[0];
  EXPECT_EQ(line.type(), "LINE");
  EXPECT_EQ(line.layer(), "VZT_POTRUBI");
  EXPECT_EQ(FindInRecord(line.chain(), 10)->value.point[0], 250.0);
  EXPECT_FALSE(session.ChangesPending());

  // From the module, a plain name is loaded from the host's folder: the host's own file.
  HMODULE beside = loadBeside("VELMORLT.EXE");
  EXPECT_EQ(beside, host);
  FreeLibrary(beside);

  FreeLibrary(probe);
  session.EndCommand();
  session.ResetDrawing(Drawing());
  EXPECT_TRUE(FreeLibrary(host));
  EXPECT_EQ(GetModuleHandleA("VELMORLT.EXE"), nullptr);
}

}  // namespace
}  // namespace qor::host
