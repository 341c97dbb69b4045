// Templates that cannot be written, through cadhost: a template saved from the table definition (14017 of dialog
// 14003) into a folder that is a regular file, and the profile's template folder "Template" taken by a regular file
// (the table's template for the next evaluation, written as the table definition closes with OK, and the tables'
// last templates, written as the evaluation closes with OK). Each is told in a warning box naming the file or
// folder; the evaluation goes on and makes the same bill as its twin on a profile that takes the templates, and a
// template not written is not taken as the table's (the next evaluation is not pointed at it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

struct TemplateCase {
  const char* name;
  bool templateFolderTaken;  // a regular file stands where the profile's "Template" folder goes
  bool saveIntoAFile;        // the template is saved as "rooms.ttab" in a folder that is a regular file
  std::vector<std::string> told;  // the warnings' texts as the report quotes them ("$" for the test's folder)
};

class CadHostTemplatesNotWritten : public CadHostBill {
 protected:
  // TABS_QOR_V on a duct F-1 of 1000 mm: the table definition opened, the template saved when asked, the table's
  // "keep as the last template" switch on, OK there and in the evaluation, the export's notice confirmed. Every
  // warning is answered where it comes. The exported bill.
  std::string Evaluate(const TemplateCase& c, bool blocked) {
    std::filesystem::remove_all(temp_ / "profile");
    std::filesystem::create_directories(temp_ / "profile");
    if (blocked && c.templateFolderTaken) temp_.Write("profile/Template", "a file");
    temp_.Write("blocker", "a file");
    std::string steps = "dialog 14000\nclick 14008\ndialog 14003\n";
    if (c.saveIntoAFile) {
      steps += "click 14017\nfile " + (blocked ? temp_ / "blocker/rooms.ttab" : temp_ / "rooms.ttab") + "\n";
      if (blocked) steps += "messagebox OK \"The template could not be written\"\n";
    }
    steps += "check 14069 on\nclick IDOK\n";
    if (blocked && c.templateFolderTaken) steps += "messagebox OK \"template for the next evaluation\"\n";
    steps += "dialog 14000\nclick IDOK\nmessagebox OK \"written to\"\n";
    if (blocked && c.templateFolderTaken) steps += "messagebox OK \"last templates\"\n";
    EXPECT_EQ(Run("TABS_QOR_V", Dxf().Line(0, 0, 1000, 0, ItemData("F-1", "duct")).Text(), kPickAll + steps, true),
              0)
        << out_;
    return Exported();
  }
  std::string Shown(std::string text) const {
    for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at)) {
      text.replace(at, 1, temp_.path());
      at += temp_.path().size();
    }
    return text;
  }
};

TEST_F(CadHostTemplatesNotWritten, EachIsToldAndTheEvaluationGoesOnWithoutTakingIt) {
  const TemplateCase cases[] = {
      {"saved into a folder that is a file", false, true,
       {"messagebox Evaluation \"The template could not be written to\\n$/blocker/rooms.ttab\" [OK] warning"}},
      {"the template folder taken by a file", true, false,
       {"messagebox Evaluation \"The table's template for the next evaluation could not be written to\\n"
        "$/profile/Template\\templateInital.ini\" [OK] warning",
        "messagebox Evaluation \"The tables' last templates could not be kept for the next evaluation:\\n"
        "$/profile/Template\" [OK] warning"}},
  };
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bill = Evaluate(c, false);
    ASSERT_NE(bill, "") << out_;
    EXPECT_EQ(out_.find("could not be"), std::string::npos) << out_;
    const std::string taken = temp_.Read(temp_ / "profile/Template/templateInital.ini");
    EXPECT_EQ(taken.find("rooms.ttab") != std::string::npos, c.saveIntoAFile) << taken;

    EXPECT_EQ(Evaluate(c, true), bill) << out_;
    for (const std::string& told : c.told) EXPECT_NE(out_.find(Shown(told)), std::string::npos) << out_;
    EXPECT_EQ(out_.find("answered by default"), std::string::npos) << out_;
    if (!c.templateFolderTaken) {
      const std::string next = temp_.Read(temp_ / "profile/Template/templateInital.ini");
      EXPECT_EQ(next.find("rooms.ttab"), std::string::npos) << "not taken as the table's template\n" << next;
    }
  }
}

}  // namespace
