// Last-settings files ("stab") that cannot be read, through cadhost: the automatic "SetingAllTabs\LastSetting.stab"
// damaged, a file chosen in the settings list 14083 ("Browse...") that is no settings file or is gone, and the file
// chosen last that is gone. Each is told in a warning box naming the file; nothing of it is taken, the settings list
// does not show it as chosen, and the file is never written over: the automatic one is kept beside as ".bad".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

constexpr const char* kSettingsTold = "The settings file cannot be read";

class CadHostSettingsFiles : public CadHostBill {
 protected:
  // A duct line of 3 m.
  static std::string Drawing() { return Dxf().Line(0, 0, 3000, 0, ItemData("V-1", "duct")).Text(); }
  // The bill of a run in the profile as it stands, with the steps before the dialog and those in it before OK.
  std::string BillAgain(const std::string& before, const std::string& steps) {
    EXPECT_EQ(Run("TABS_QOR_V", Drawing(), kPickAll + before + "dialog 14000\n" + steps + "click IDOK\nmessagebox OK\n",
                  true),
              0)
        << out_;
    return Exported();
  }
  std::string LastSettings() const { return temp_ / "profile/SetingAllTabs/LastSetting.stab"; }
};

// The bills: 3 m as measured, and lengthened by 10 %: 3 m * 1.10 = 3.30 m.
const std::string kThreeMetres = "Items of the drawing\nID|_TYPE|Count|Length [m]\nV-1|duct|1|3.00\nTotal||1|3.00\n";
const std::string kThreeMetresLengthened = "Items of the drawing\nID|_TYPE|Count|Length [m]\nV-1|duct|1|3.30\nTotal||1|3.30\n";

// A damaged "LastSetting.stab" (one letter of its header changed, or cut short) is told at the start, naming it and
// the name it is kept under; the bill is made without its settings, and OK writes the new last settings in its
// place while the damaged bytes stay in "LastSetting.stab.bad" (a second one in "LastSetting.stab.2.bad").
TEST_F(CadHostSettingsFiles, ADamagedLastSettingsFileIsToldAndKeptBeside) {
  ASSERT_EQ(Bill("TABS_QOR_V", Drawing(), "set 14014 10\n"), kThreeMetresLengthened) << out_;
  EXPECT_EQ(BillAgain("", ""), kThreeMetresLengthened) << "the last settings are kept\n" << out_;
  const std::string good = temp_.Read(LastSettings());
  ASSERT_NE(good.find("QvItemsEvaluate: Setting last table\r\n"), std::string::npos) << good;

  struct Damage {
    const char* what;
    std::string bytes;
    const char* keptAs;
  };
  std::string header = good;
  header.replace(header.find("last table"), 10, "last tablE");
  const Damage damages[] = {{"a letter of the header", header, "LastSetting.stab.bad"},
                            {"cut short", good.substr(0, good.size() / 2), "LastSetting.stab.2.bad"}};
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    temp_.Write("profile/SetingAllTabs/LastSetting.stab", damage.bytes);
    EXPECT_EQ(BillAgain("messagebox OK \"" + std::string(kSettingsTold) + "\"\n", ""), kThreeMetres) << out_;
    EXPECT_NE(out_.find(kSettingsTold), std::string::npos) << out_;
    EXPECT_NE(out_.find("LastSetting.stab"), std::string::npos) << "the box names the file\n" << out_;
    EXPECT_NE(out_.find(damage.keptAs), std::string::npos) << "and where it is kept\n" << out_;
    EXPECT_EQ(temp_.Read(temp_ / ("profile/SetingAllTabs/" + std::string(damage.keptAs))), damage.bytes);
    const std::string written = temp_.Read(LastSettings());
    EXPECT_NE(written, damage.bytes) << "the new last settings in its place";
    EXPECT_NE(written.find("QvItemsEvaluate: Setting last table\r\n"), std::string::npos) << written;
  }
}

// A file chosen with "Browse..." in the settings list that is no settings file, or is gone, is told naming it;
// the settings stay as they were (the bill is the one the last settings make), the list shows the file chosen
// before, and the file is not named as the chosen one for the next evaluation, nor written. A settings file that
// reads is taken.
TEST_F(CadHostSettingsFiles, AFileChosenInTheSettingsListThatCannotBeReadIsToldAndNotChosen) {
  ASSERT_EQ(Bill("TABS_QOR_V", Drawing(), "set 14014 10\nclick 14082\nfile " + temp_ / "ten.stab" + "\n"),
            kThreeMetresLengthened)
      << out_;
  ASSERT_NE(temp_.Read(temp_ / "ten.stab"), "") << out_;
  // Back to no additional length, kept as the last settings.
  ASSERT_EQ(BillAgain("", "set 14014 0\n"), kThreeMetres) << out_;

  struct Chosen {
    const char* what;
    const char* file;
    const char* bytes;  // null: no such file
  };
  const Chosen files[] = {{"no settings file", "notes.stab", "just some notes\r\n"}, {"gone", "gone.stab", nullptr}};
  for (const Chosen& chosen : files) {
    SCOPED_TRACE(chosen.what);
    const std::string path = temp_ / chosen.file;
    if (chosen.bytes != nullptr) temp_.Write(chosen.file, chosen.bytes);
    EXPECT_EQ(BillAgain("", "select 14083 \"Browse...\"\nfile " + path + "\nmessagebox OK \"" + kSettingsTold +
                                "\"\ncontrols\n"),
              kThreeMetres)
        << out_;
    EXPECT_NE(out_.find(path), std::string::npos) << "the box names the file\n" << out_;
    // The list shows the file chosen before, by its name without ".stab", as changed since it was read.
    EXPECT_NE(out_.find("control 14083 COMBOBOX \"ten (modified)\" enabled\n"), std::string::npos)
        << "the list shows the file chosen before\n" << out_;
    const std::string ini = temp_.Read(temp_ / "profile/SetingAllTabs/lastSeting.ini");
    EXPECT_EQ(ini.find(chosen.file), std::string::npos) << ini;
    if (chosen.bytes != nullptr) {
      EXPECT_EQ(temp_.Read(path), chosen.bytes);
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }

  // The file that reads, chosen alike: its 10 % lengthen the bill.
  EXPECT_EQ(BillAgain("", "select 14083 \"Browse...\"\nfile " + temp_ / "ten.stab" + "\n"), kThreeMetresLengthened) << out_;
  EXPECT_EQ(out_.find(kSettingsTold), std::string::npos) << out_;
}

// The file chosen last ("lastSeting.ini") that is gone is told at the start; its name stays recorded.
TEST_F(CadHostSettingsFiles, TheFileChosenLastThatIsGoneIsTold) {
  ASSERT_EQ(Bill("TABS_QOR_V", Drawing(), "set 14014 10\nclick 14082\nfile " + temp_ / "ten.stab" + "\n"),
            kThreeMetresLengthened)
      << out_;
  std::filesystem::remove(temp_ / "ten.stab");
  std::filesystem::remove(LastSettings());
  EXPECT_EQ(BillAgain("messagebox OK \"" + std::string(kSettingsTold) + "\"\n", ""), kThreeMetres) << out_;
  EXPECT_NE(out_.find(temp_ / "ten.stab"), std::string::npos) << out_;
  EXPECT_NE(temp_.Read(temp_ / "profile/SetingAllTabs/lastSeting.ini").find("ten.stab"), std::string::npos);
}

}  // namespace
