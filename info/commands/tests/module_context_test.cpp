/*
 * Checks what a ModuleContext works out when it is built: the profile and help paths, the host's
 * functions and the defaults. The constructor reads the state of the FakeHost that exists at that
 * moment, so a test sets up the host, its profile folder and its files first and builds the
 * context last. With no host the slots and paths stay empty, yet the registry roots and the length
 * formatting still work.
 */
#include "info/module_context.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "win/profile.h"

namespace {

using info_test::FakeHost;

TEST(ModuleContextTest, DataFilesLieInTheProfilesDatFolder) {
  struct Row {
    const char* profile;
    const char* ini;
  } rows[] = {
      {"/home/u/qor", "/home/u/qor\\DAT\\QOR.INI"},
      {"/home/u/qor/", "/home/u/qor/DAT\\QOR.INI"},
      {"C:\\Profile\\", "C:\\Profile\\DAT\\QOR.INI"},
  };
  for (const Row& row : rows) {
    FakeHost host("VELMOR2D.ARX");
    FakeHost::profile = row.profile;
    ModuleContext context;
    // A backslash is added only when the profile ends in neither kind of slash, so the second row
    // keeps its forward slash.
    EXPECT_EQ(context.iniPath, row.ini) << row.profile;
    EXPECT_EQ(context.setPath.substr(context.setPath.size() - 15), "DAT\\QOR_SET.DAT");
    EXPECT_EQ(context.linPath.substr(context.linPath.size() - 15), "DAT\\QOR_LIN.DAT");
    EXPECT_EQ(context.hostFolder, host.folderPath());
    EXPECT_EQ(context.productTag, "QOR");
    EXPECT_EQ(context.units, 1);
    EXPECT_EQ(context.scale, 50.0);
  }
}

TEST(ModuleContextTest, HelpFileFallsBackToTheOldKind) {
  {
    FakeHost host("VELMORLT.EXE");
    ModuleContext context;
    EXPECT_EQ(context.helpPath, host.folderPath() + "HELP\\QOR2D.HLP") << "even when that is missing too";
  }
  FakeHost host("VELMOR2D.ARX");
  // The file must exist before the context is built, since the choice between CHM and HLP is made
  // then.
  host.folder().Write("HELP/QOR2D.CHM", "help");
  ModuleContext context;
  EXPECT_EQ(context.helpPath, host.folderPath() + "HELP\\QOR2D.CHM");
}

TEST(ModuleContextTest, AMissingExportLeavesItsSlotEmpty) {
  // The second argument names an export this host lacks; its neighbours are still bound.
  FakeHost host("VELMOR2D.ARX", {"alt_entmake_bin"});
  ModuleContext context;
  EXPECT_NE(context.alt_entnext, nullptr);
  EXPECT_NE(context.alt_entmake_txt, nullptr);
  EXPECT_EQ(context.alt_entmake_bin, nullptr);
  EXPECT_EQ(context.PPGetResbufEx, nullptr) << "no Wizard.dll beside the host";
  EXPECT_EQ(context.PAINT_STRIP_FOUNDATION, nullptr);
  context.Release();
  EXPECT_EQ(context.alt_entnext, nullptr);
  EXPECT_TRUE(context.iniPath.empty());
}

TEST(ModuleContextTest, WithoutAHostNothingIsBound) {
  ModuleContext context;
  EXPECT_EQ(context.alt_entnext, nullptr);
  EXPECT_TRUE(context.iniPath.empty());
  EXPECT_FALSE(context.BindHostFunctions());
}

TEST(ModuleContextTest, RegistryRootsFollowTheHostKind) {
  ModuleContext context;
  context.ChooseRegistryRoots(true);
  EXPECT_EQ(context.registryRoot, "Software\\Norvel\\Velmor lt\\");
  EXPECT_EQ(context.cutRegistryKey, "Software\\Norvel\\Velmor lt\\QOR_Cut");
  // A second call replaces both values, and the cut key is again the root plus QOR_Cut.
  context.ChooseRegistryRoots(false);
  EXPECT_EQ(context.registryRoot, "Software\\Norvel\\Velmor 2d\\");
  EXPECT_EQ(context.cutRegistryKey, "Software\\Norvel\\Velmor 2d\\QOR_Cut");
}

TEST(ModuleContextTest, LengthsInTheDrawingsUnits) {
  ModuleContext context;
  // With 1000 the length is rounded to a whole number, with 1 to three decimals.
  EXPECT_STREQ(context.FormatLength(1234.56, 1000), "1235");
  EXPECT_STREQ(context.FormatLength(1.23456, 1), "1.235");
}

}  // namespace

namespace {

TEST(ModuleContextTest, SampleProfileSettingsAreFound) {
  FakeHost host("VELMORLT.EXE");
  FakeHost::profile = qor::test::SourceDir() + "/samples/profile";
  ModuleContext context;
  char value[64] = {};
  // The empty default makes a missing file or key fail the comparison below.
  GetPrivateProfileStringA("DESC_LAYERS", "0", "", value, sizeof value, context.setPath.c_str());
  EXPECT_STREQ(value, "POP1");
  GetPrivateProfileStringA("DESC", "HEIGHT", "", value, sizeof value, context.iniPath.c_str());
  EXPECT_STREQ(value, "2.5");
  GetPrivateProfileStringA("SETTINGS", "Install", "", value, sizeof value,
                           (qor::test::BinDir() + "/config.ini").c_str());
  EXPECT_STREQ(value, "VTZE");
}

}  // namespace
