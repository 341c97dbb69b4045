// The deliverable as the host loads it: beside the CAD host stand-in, its resource library found beside the host,
// and everything it loaded gone with it; without a host, inert.
#include <gtest/gtest.h>

#include "support/profile_folder.h"
#include "win/module.h"

namespace {

TEST(RouteModuleLibrary, LoadsBesideTheHostAndUnloadsClean) {
  qor::test::ScopedProfileFolder profile;
  HMODULE host = LoadLibraryA("VELMORLT.EXE");
  ASSERT_NE(host, nullptr) << qor::win::LastLoadError();
  HMODULE module = LoadLibraryA("QOR_ROUTEV.crx");
  ASSERT_NE(module, nullptr) << qor::win::LastLoadError();
  EXPECT_NE(GetModuleHandleA("QOR_ROUTEV.VMR"), nullptr) << "the resource library is loaded beside the host";
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleA("QOR_ROUTEV.crx"), nullptr);
  EXPECT_EQ(GetModuleHandleA("QOR_ROUTEV.VMR"), nullptr);
  EXPECT_TRUE(FreeLibrary(host));
}

// Without a host the module loads but stays inert: it looks for its resource library beside the host only. (The
// module itself, QOR_ROUTEV.so, is no resource library of that name.)
TEST(RouteModuleLibrary, LoadsWithoutAHostAndStaysInertWithoutItsResources) {
  HMODULE module = LoadLibraryA("QOR_ROUTEV.crx");
  ASSERT_NE(module, nullptr) << qor::win::LastLoadError();
  EXPECT_EQ(GetModuleHandleA("QOR_ROUTEV.VMR"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleA("QOR_ROUTEV.crx"), nullptr);
}

}  // namespace
