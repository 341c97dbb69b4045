#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "mfc/combo_box.h"
#include "route/part_list.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/route_number_combo.h"
#include "route/route_settings.h"
#include "route_module_fixture.h"
#include "win/module.h"
#include "win/ui_script.h"

namespace qor::route::test {
namespace {

TEST_F(RouteModuleTest, AProfileWithOrWithoutItsClosingSeparatorGivesTheSamePaths) {
  for (const std::string profile : {"C:\\Users\\u\\Profile", "C:\\Users\\u\\Profile\\"}) {
    // Without the library in the host's folder the module would not become ready, and the check
    // after Start would fail.
    CopyResourceLibrary();
    Start(profile);
    EXPECT_TRUE(app.Ready());
    EXPECT_EQ(app.SettingsPath, "C:\\Users\\u\\Profile\\DAT\\QOR.INI") << profile;
    EXPECT_EQ(app.SetDataPath, "C:\\Users\\u\\Profile\\DAT\\QOR_SET.DAT");
    EXPECT_EQ(app.RouteIniPath, "C:\\Users\\u\\Profile\\DAT\\ROUTEV.INI");
    EXPECT_EQ(app.Context.SettingsPath, app.SettingsPath);
    EXPECT_EQ(PartList(nullptr, app.Context).LastUsedPath("VPH0000-0006"),
              "C:\\Users\\u\\Profile\\DAT\\PP_LastV.dat")
        << "the last-used part values lie beside the settings";
    EXPECT_EQ(GetSetDataPath(), app.SetDataPath);
    EXPECT_EQ(app.HostFolder, hostFolder.path() + "/");
    // Shutting down by hand lets the second spelling of the profile go through a complete start of
    // its own.
    TearDown();
    started = false;
  }
  // The path is only joined, not opened: the slash already there is kept, no backslash is added
  // after it, and the module's own part still uses backslashes.
  Start(std::string("/home/u/profile/"));
  EXPECT_EQ(app.SettingsPath, "/home/u/profile/DAT\\QOR.INI") << "a closing slash counts as the separator";
}

TEST_F(RouteModuleTest, TheHtmlHelpIsPreferredAndTheOldHelpTakenWithoutIt) {
  CopyResourceLibrary();
  // The file has to be there before Start, as the help is looked for while the module initialises.
  hostFolder.Write("HELP/QOR2D.HLP", "help");
  Start(profileFolder.path());
  EXPECT_EQ(app.HelpPath, hostFolder.path() + "/HELP\\QOR2D.HLP");
  EXPECT_FALSE(app.HtmlHelp);
  // A new help file is not noticed by a running module, so the instance is ended and initialised
  // again.
  app.ExitInstance();
  // Both help files exist now, so the result shows which is preferred. The file is found although
  // its name is in lower case, and HelpPath carries the module's own spelling in capitals.
  hostFolder.Write("HELP/qor2d.chm", "help");
  app.InitInstance();
  EXPECT_EQ(app.HelpPath, hostFolder.path() + "/HELP\\QOR2D.CHM");
  EXPECT_TRUE(app.HtmlHelp);
}

TEST_F(RouteModuleTest, TheFullHostIsLookedForBeforeTheLtHost) {
  qor::test::TempDir fullFolder;
  // Both hosts are present at once, with different folders and profiles, so that the paths tell
  // which one was taken.
  StandInHost full("VELMOR2D.ARX", fullFolder.path(), std::string("C:\\Full"));
  host = std::make_unique<StandInHost>("VELMORLT.EXE", hostFolder.path(), std::string("C:\\Lt"));
  ASSERT_TRUE(app.InitInstance());
  // Start was not used here, so the flag is set by hand.
  started = true;
  EXPECT_EQ(app.HostFolder, fullFolder.path() + "/");
  EXPECT_EQ(app.SettingsPath, "C:\\Full\\DAT\\QOR.INI");
}

TEST_F(RouteModuleTest, WithoutHostProfileOrResourcesTheModuleStaysInert) {
  // No host at all.
  const std::string cannot = "The route module QOR_ROUTEV cannot run its commands: ";
  // InitInstance succeeds even with nothing to work with; whether commands can run is told by
  // Ready and NotReadyText.
  ASSERT_TRUE(app.InitInstance());
  EXPECT_FALSE(app.Ready());
  EXPECT_EQ(app.SettingsPath, "");
  EXPECT_EQ(app.Context.DataFolder(), "");
  EXPECT_EQ(app.NotReadyText(), cannot + "no CAD host is loaded.");
  // With true, the question is whether the item picker can run. It gets the same answer here,
  // because the library it needs is searched for in the host's folder and there is no host.
  EXPECT_EQ(app.NotReadyText(true), app.NotReadyText());
  app.ExitInstance();
  // A host without GetProfilePath: the item picker, which needs the resource library only, can run.
  CopyResourceLibrary();
  Start(std::nullopt);
  EXPECT_FALSE(app.Ready());
  EXPECT_EQ(app.NotReadyText(), cannot + "the CAD host gives no profile folder.");
  EXPECT_EQ(app.NotReadyText(true), "");
  TearDown();
  started = false;
  // No resource library beside the host; then a file of its name that holds none of its texts.
  std::remove((hostFolder.path() + "/QOR_ROUTEV.vmr").c_str());
  // The profile is there this time, so the library taken away is the one thing missing.
  Start(profileFolder.path());
  EXPECT_FALSE(app.Ready());
  EXPECT_EQ(app.ResourceModule, nullptr);
  // A text that cannot be loaded comes back as an empty string, not as a null pointer.
  EXPECT_STREQ(LoadResString(37), "");
  const std::string notFound =
      cannot + "its resource library QOR_ROUTEV.VMR with its texts is not found in " + hostFolder.path() + "/.";
  EXPECT_EQ(app.NotReadyText(), notFound);
  EXPECT_EQ(app.NotReadyText(true), notFound);
  TearDown();
  started = false;
  // A file that exists but cannot be loaded must end like an absent one: no module handle and the
  // same message.
  hostFolder.Write("QOR_ROUTEV.vmr", "not a library");
  Start(profileFolder.path());
  EXPECT_FALSE(app.Ready());
  EXPECT_EQ(app.ResourceModule, nullptr);
  EXPECT_EQ(app.NotReadyText(), notFound);
}

TEST_F(RouteModuleTest, TheResourceLibraryIsTheResourceSourceUntilShutDown) {
  // Kept for the end of the test, where shutting down has to put back the resource handle that was
  // current before the start.
  const HINSTANCE before = AfxGetResourceHandle();
  CopyResourceLibrary();
  Start(profileFolder.path());
  ASSERT_NE(app.ResourceModule, nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), app.ResourceModule);
  EXPECT_STREQ(LoadResString(37), "Route");
  EXPECT_STREQ(LoadResString(9999), "") << "a missing string";
  app.ExitInstance();
  started = false;
  EXPECT_EQ(AfxGetResourceHandle(), before);
  // The lookup gives null once the library is no longer loaded, which shows that the module
  // released it as well as restoring the handle.
  EXPECT_EQ(GetModuleHandleA("QOR_ROUTEV.VMR"), nullptr);
}

TEST_F(RouteModuleTest, KeysOfTheHeatingRouteCarryATrailingT) {
  EXPECT_EQ(MakeRouteIniKey("LAST_W"), "LAST_W");
  app.KindIsV = false;
  EXPECT_EQ(MakeRouteIniKey("LAST_W"), "LAST_WT");
  app.SettingsPath = QorIni();
  // WriteSetting takes the key as it stands, so this fills LAST_W itself. The route write below
  // goes to LAST_WT, and the two values live side by side in one section.
  WriteSetting("ROUTEV", "LAST_W", "4");
  EXPECT_TRUE(WriteRouteSetting("LAST_W", "7"));
  EXPECT_EQ(ReadRouteSetting("LAST_W", ""), "7");
  app.KindIsV = true;
  EXPECT_EQ(ReadRouteSetting("LAST_W", ""), "4") << "the value of kind V is untouched";
}

TEST_F(RouteModuleTest, TheRouteIniListsCarryNoSuffix) {
  app.RouteIniPath = profileFolder.path() + "/DAT/ROUTEV.INI";
  profileFolder.Write("DAT/ROUTEV.INI", "[ROUTEV]\r\nKruhove=100,125,\r\n");
  // With this kind a suffix would be added to a setting's key. If it were added here too, the list
  // would not be found and the default would come back.
  app.KindIsV = false;
  EXPECT_EQ(ReadRouteIni("ROUTEV", "Kruhove", "XR482615"), "100,125,");
  EXPECT_EQ(ReadRouteIni("ROUTEV", "Hranate", "XR482615"), "XR482615");
  // The key was missing one line earlier, so the value read next can only come from this write.
  EXPECT_TRUE(WriteRouteIni("ROUTEV", "Hranate", "100,"));
  EXPECT_EQ(ReadRouteIni("ROUTEV", "Hranate", ""), "100,");
}

// The height is millimetres on the sheet: 2.5 mm at 1:50 in a millimetre drawing is 2.5 x 0.001 x 1000 x 50 = 125
// units; the default 2 mm is 100. A height or width factor of 0 or below draws nothing: its default stands in.
TEST_F(RouteModuleTest, LabelTextHeightScalesTheMillimetres) {
  app.SettingsPath = QorIni();
  WriteSetting("DESC", "HEIGHT", "2.5");
  EXPECT_DOUBLE_EQ(ReadDescTextHeight(50, 1000), 125.0);
  // Four kinds of unusable height fall back to 2: an empty text, zero, a negative number and one
  // far too large. The result is 2 x 0.001 x 1000 x 50 = 100.
  for (const char* unusable : {"", "0", "-5", "1e300"}) {
    WriteSetting("DESC", "HEIGHT", unusable);
    EXPECT_DOUBLE_EQ(ReadDescTextHeight(50, 1000), 100.0) << "HEIGHT=" << unusable << " is taken as 2";
  }
  // No SCFACTOR has been stored yet, so the default shows. The drawing scale of 50 passed in does
  // not change the factor: 0.8 and 0.75 come back as they are.
  EXPECT_DOUBLE_EQ(ReadDescScaleFactor(50), 0.8);
  WriteSetting("DESC", "SCFACTOR", "0.75");
  EXPECT_DOUBLE_EQ(ReadDescScaleFactor(50), 0.75);
  for (const char* unusable : {"0", "-0.8"}) {
    WriteSetting("DESC", "SCFACTOR", unusable);
    EXPECT_DOUBLE_EQ(ReadDescScaleFactor(50), 0.8) << "SCFACTOR=" << unusable << " is taken as 0.8";
  }
}

// BGCOLOR is read as a whole number: one beyond an int is none, never the scheme its lower bits would name
// (4294967297 = 2^32 + 1).
TEST_F(RouteModuleTest, ThePreviewSchemeIsALeadingWholeNumberFrom0To2) {
  app.SettingsPath = QorIni();
  EXPECT_EQ(ReadPreviewScheme(), 0) << "no file";
  // Leading blanks and text after the number are ignored, so " 2" and "2 (dark)" both give 2. A
  // value with no number counts as 0, while a number outside 0 to 2 gives no scheme. 4294967296 is
  // 2^32, whose lower 32 bits are 0, so cutting it to an int would wrongly give scheme 0.
  const struct {
    const char* stored;
    std::optional<int> scheme;
  } cases[] = {
      {"0", 0},          {"1", 1},  {" 2", 2},       {"2 (dark)", 2}, {"", 0},   {"black", 0},
      {"3", std::nullopt}, {"-1", std::nullopt}, {"4294967297", std::nullopt}, {"4294967296", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteSetting("VIEW", "BGCOLOR", c.stored);
    EXPECT_EQ(ReadPreviewScheme(), c.scheme);
  }
  // The file still holds the last case, which gives no scheme; the 0 below therefore shows that it
  // is not read any more.
  app.SettingsPath.clear();
  EXPECT_EQ(ReadPreviewScheme(), 0) << "without the settings file";
}

TEST_F(RouteModuleTest, WithoutAnApplicationTheServicesGiveTheirDefaults) {
  app.SettingsPath = QorIni();
  WriteSetting("DESC", "HEIGHT", "2.5");
  // The height 2.5 stays in the file while the path is dropped. At scale 1 the default gives 2 x
  // 0.001 x 1000 = 2 units, and 2.5 would mean the file was still read.
  app.SettingsPath.clear();
  EXPECT_DOUBLE_EQ(ReadDescTextHeight(1, 1000), 2.0);
  EXPECT_EQ(ReadRouteSetting("LAST_W", "5"), "5");
  // A write with nowhere to go reports failure instead of passing silently.
  EXPECT_FALSE(WriteRouteSetting("LAST_W", "5"));
}

TEST_F(RouteModuleTest, TheLastValueIsSelectedOrInsertedFirst) {
  app.SettingsPath = QorIni();
  WriteSetting("ROUTEV", "LAST_TYPE", "Flexible duct");
  WriteSetting("ROUTEV", "LAST_W", "4");
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 100, 100), CWnd::FromHandle(parent), 1113));
  combo.AddString("Rectangular duct");
  combo.AddString("Round duct");
  // The stored text is not in the list, so it is inserted at index 0 and selected; the return
  // value is the index of the selection.
  EXPECT_EQ(SelectIniValueInCombo("LAST_TYPE", combo), 0);
  EXPECT_EQ(combo.GetCount(), 3);
  EXPECT_EQ(combo.GetCurSel(), 0);
  CString text;
  combo.GetLBText(0, text);
  EXPECT_STREQ(text, "Flexible duct");
  EXPECT_EQ(SelectIniValueInCombo("LAST_TYPE", combo), 0) << "listed now: selected, not inserted again";
  EXPECT_EQ(combo.GetCount(), 3);
  // The selection is moved away from 0 first, so that the next call has to change it for the check
  // to pass.
  combo.SetCurSel(2);
  EXPECT_EQ(SelectIniValueInCombo("LAST_PREFIX", combo), 0) << "an empty prefix selects the first entry";
  EXPECT_EQ(combo.GetCurSel(), 0);
  combo.SetCurSel(2);
  EXPECT_EQ(SelectIniValueInCombo("LAST_DIVIDE", combo), -1) << "another empty value selects nothing";
  // The -1 also means the selection is left alone: entry 2, set before the call, is still current.
  EXPECT_EQ(combo.GetCurSel(), 2);
  WriteSetting("ROUTEV", "LAST_TYPE", "round duct");
  EXPECT_EQ(SelectIniValueInCombo("LAST_TYPE", combo), 0) << "texts compare as bytes: another case is inserted";
  EXPECT_EQ(combo.GetCount(), 4);
  // The combo goes before its parent, since destroying the parent window would destroy its
  // children with it.
  combo.DestroyWindow();
  DestroyWindow(parent);
}

// A number box's last value is read whole up to the 255 characters of a remembered text: cut to the 20 characters
// of a text box's, 1234567890123456789012 would have been 12345678901234567890, a hundredth of it. A longer one, or
// one that is no number, selects nothing.
TEST_F(RouteModuleTest, ANumberBoxsLastValueIsReadWholeOrNotAtAll) {
  app.SettingsPath = QorIni();
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  RouteNumberCombo divide(6, 0);
  ASSERT_TRUE(divide.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 100, 100), CWnd::FromHandle(parent), 1112));
  // 255 and 256 sevens are both finite as a double, at about 7.8e254 and 7.8e255, so it is the
  // length that decides between them in the cases below. 1e400 is short enough but overflows a
  // double.
  const std::string longest(255, '7');
  const struct {
    std::string stored;
    int selected;
  } cases[] = {{"1234567890123456789012", 0}, {longest, 0}, {longest + "7", -1}, {"1e400", -1}, {"abc", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.size());
    // A value inserted in an earlier round would otherwise still be listed and spoil the count of
    // 0 expected for the refused ones.
    divide.ResetContent();
    WriteSetting("ROUTEV", "LAST_DIVIDE", c.stored.c_str());
    EXPECT_EQ(SelectIniValueInCombo("LAST_DIVIDE", divide), c.selected);
    if (c.selected < 0) {
      EXPECT_EQ(divide.GetCount(), 0);
      continue;
    }
    CString text;
    divide.GetLBText(0, text);
    // The entry is the stored text digit for digit; a trip through a double would keep about 17 of
    // them.
    EXPECT_EQ(std::string(static_cast<LPCSTR>(text)), c.stored);
  }
  divide.DestroyWindow();
  DestroyWindow(parent);
}

TEST_F(RouteModuleTest, MessagesTakeTheirTextsFromTheResourceLibrary) {
  CopyResourceLibrary();
  Start(profileFolder.path());
  qor::win::ScriptedDriver driver;
  // The driver answers the message boxes in place of a user and records them. It is a local
  // object, so the previous driver is put back before the ASSERT below, which can leave the test
  // early.
  qor::win::UiDriver* previous = qor::win::SetUiDriver(&driver);
  EXPECT_EQ(ShowResMessage(nullptr, 1, MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(ShowMessageBox(nullptr, 86, MB_OKCANCEL | MB_ICONWARNING), IDOK);
  qor::win::SetUiDriver(previous);
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  // The two functions differ in their caption: ShowResMessage uses the library's "Route",
  // ShowMessageBox the product caption checked further down. Both take the text by its number.
  EXPECT_EQ(driver.MessageBoxes()[0].caption, "Route");
  EXPECT_EQ(driver.MessageBoxes()[0].text, "The selection holds no route lines.");
  EXPECT_EQ(driver.MessageBoxes()[1].caption, "VELMOR/QOR 2D");
  EXPECT_EQ(driver.MessageBoxes()[1].text, "The following item cannot be placed.");
  EXPECT_NE(driver.TranscriptText().find("messagebox Route \"The selection holds no route lines.\""),
            std::string::npos)
      << driver.TranscriptText();
}

struct FormatCase {
  const char* format;
  const char* argument;
  const char* text;
};

TEST(ResourceTextFormat, TheArgumentTakesTheFirstTextConversionOnly) {
  // Only the first %s, with its width, alignment or precision, takes the argument: "[%5s]" pads ab
  // to five characters and the later "[%-4s]" stays as written. In "100%% of %d %s" the doubled
  // sign becomes one, %d is passed over untouched and %s receives x. A null argument leaves the %s
  // standing, and a lone % at the end is kept.
  const FormatCase cases[] = {
      {"Item %s is missing.", "VPH0000-0006", "Item VPH0000-0006 is missing."},
      {"[%5s] [%-4s]", "ab", "[   ab] [%-4s]"},
      {"[%-4s]", "ab", "[ab  ]"},
      {"%.2s", "abc", "ab"},
      {"100%% of %d %s", "x", "100% of %d x"},
      {"no conversion", "x", "no conversion"},
      {"%s", nullptr, "%s"},
      {"ends in %", "x", "ends in %"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatResourceText(c.format, c.argument), c.text) << c.format;
}

}  // namespace
}  // namespace qor::route::test
