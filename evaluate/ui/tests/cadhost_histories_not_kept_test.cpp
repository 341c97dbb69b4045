// The dialogs' histories (the texts typed before, kept in the registry) that cannot be kept, through cadhost: the
// registry file of the current user ("HKCU.reg" of the profile) damaged, so that no key of it opens. Each dialog
// that keeps histories as it closes with OK tells it in a warning box naming its key: the main evaluation dialog's
// two pages, its project data (14004) and other colour (2011) dialogs, and the room dialog's two pages. The pages
// keep their histories whenever the dialog applies them (before the project data dialog opens, too), and tell it
// once while the dialog is open. The evaluation goes on
// and makes the same bill as its twin on a sound registry, which keeps every history without a word; the damaged
// file is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

constexpr const char* kNotKept = "could not be kept for the next time";
constexpr const char* kDamaged = "; not a registry file\nthis line is no key and no value\n";

struct HistoryCase {
  const char* name;
  const char* command;
  std::string steps;               // in the evaluation dialog, before its OK; "$told" where a warning comes
  std::vector<const char*> keys;   // the keys named, in the order told
  int toldAtOk;                    // how many of them are told as the evaluation dialog closes
};

class CadHostHistoriesNotKept : public CadHostBill {
 protected:
  std::string Drawing() const {
    return Dxf().Line(0, 0, 1000, 0, ItemData("F-1", "duct")).Text();
  }
  // The command on a fresh profile (with a damaged registry file when `damaged`): the steps, OK, each history
  // warning answered where `told` asks, the export's notice confirmed. The exported bill.
  std::string Evaluate(const HistoryCase& c, bool damaged) {
    std::filesystem::remove_all(temp_ / "profile");
    std::filesystem::create_directories(temp_ / "profile");
    if (damaged) temp_.Write("profile/HKCU.reg", kDamaged);
    const std::string dialog = std::string(c.command).rfind("TABS_QOR", 0) == 0 ? "14000" : "14007";
    const std::string told = damaged ? "messagebox OK \"" + std::string(kNotKept) + "\"\n" : "";
    std::string steps = c.steps;
    for (std::size_t at = steps.find("$told"); at != std::string::npos; at = steps.find("$told", at)) {
      steps.replace(at, 5, told);
    }
    std::string script = std::string(kPickAll) + "dialog " + dialog + "\n" + steps + "click IDOK\n";
    for (int i = 0; i < c.toldAtOk; ++i) script += told;
    script += "messagebox OK \"written to\"\n";
    EXPECT_EQ(Run(c.command, Drawing(), script, true), 0) << out_;
    return Exported();
  }
};

TEST_F(CadHostHistoriesNotKept, EachDialogTellsItsKeyAndTheBillStands) {
  const HistoryCase cases[] = {
      {"the main dialog", "TABS_QOR_V", "", {"CEvaluateMainDlg", "CPageTabManagerRoom"}, 2},
      // The pages are applied as the project data dialog closes: they tell then, and not again at OK.
      {"the project data", "TABS_QOR_V",
       "select 14005 #0\nclick 14012\ndialog 14004\nset 14024 Project\nclick IDOK\n$told$told$told" "dialog 14000\n",
       {"CCprojectDataDlg", "CEvaluateMainDlg", "CPageTabManagerRoom"}, 0},
      // The drawing page's first colour box; the export is then the text file again. The pages are applied as the
      // export changes: they tell then, and not again at OK.
      {"the other colour", "TABS_QOR_V",
       "select 14061 \"Drawing\"\n$told$told" "select 14005 #2\nselect 14039 \"Other colour...\"\ndialog 2011\n"
       "set 2004 42\nclick IDOK\n$told" "dialog 14000\nselect 14005 #0\nselect 14061 \"Text file\"\n",
       {"CEvaluateMainDlg", "CPageTabManagerRoom", "COtherColorDlg"}, 0},
      {"the room dialog", "TABS_ROOM_EX", "", {"CEvaluateRoomMainDlg", "CPageTabManagerRoom"}, 2},
  };
  for (const HistoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bill = Evaluate(c, false);
    ASSERT_NE(bill, "") << out_;
    EXPECT_EQ(out_.find(kNotKept), std::string::npos) << out_;
    EXPECT_EQ(out_.find("answered by default"), std::string::npos) << out_;

    EXPECT_EQ(Evaluate(c, true), bill) << out_;
    std::size_t at = 0;
    for (const char* key : c.keys) {
      at = out_.find(std::string("\\") + key + "\"", at);
      EXPECT_NE(at, std::string::npos) << key << " named\n" << out_;
    }
    EXPECT_EQ(out_.find("answered by default"), std::string::npos) << out_;
    EXPECT_EQ(temp_.Read(temp_ / "profile/HKCU.reg"), kDamaged) << "the damaged file is left as it was";
  }
}

}  // namespace
