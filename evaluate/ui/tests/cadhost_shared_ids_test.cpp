// Controls that share an identifier in the evaluation dialog, named by a script through cadhost (cadhost_bill.h):
// the first page's "Merge directly entered items apart" and the dialog's own Preview are both 14067; on the options
// page "Column lines" and the dialog's "Save as an evaluation file too" are both 14043. The "controls" step names
// each of them as "ID#N" (the N-th control of the identifier in the listing), and a step takes that name.
#include <gtest/gtest.h>

#include <string>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

// The settings list (14083) as the "controls" step lists it: empty in a fresh profile, marked as changed once a
// setting of a page changes (the Preview is no setting).
constexpr const char* kSettingsUnchanged = "control 14083 COMBOBOX \"\" enabled\n";
constexpr const char* kSettingsChanged = "control 14083 COMBOBOX \" (modified)\" enabled\n";

TEST_F(CadHostBill, EachOfTwoControlsOfOneIdentifierIsNamedByItsPlace) {
  const std::string drawing = Dxf().Line(0, 0, 3000, 0, ItemData("V-1", "duct")).Text();
  const std::string script = std::string(kPickAll) +
                             "dialog 14000\n"
                             "click 14067#2\ncontrols\n"         // the Preview: no setting changes
                             "click 14067#1\ncontrols\n"         // the page's switch: the settings changed
                             "select 14061 Drawing\n"             // the target whose options page takes lines
                             "select 14005 #2\ncontrols\n"       // the options page: its 14043 beside the dialog's
                             "check 14043#2 off\n"
                             "click 14067#3\n"                   // there is no third 14067
                             "click IDCANCEL\n";
  EXPECT_EQ(Run("TABS_QOR_V", drawing, script), 3) << out_;
  const std::string shared14067 =
      "shared 14067: 14067#1 BUTTON \"Merge directly entered items apart\", 14067#2 BUTTON Preview\n";
  std::size_t at = out_.find("step click 14067#2\n");
  for (const std::string& line :
       {std::string(kSettingsUnchanged), shared14067, std::string("step click 14067#1\n"),
        std::string(kSettingsChanged), shared14067, std::string("step select 14005 #2\n"),
        std::string("shared 14043: 14043#2 BUTTON \"Column lines\", 14043#3 BUTTON \"Save as an evaluation file too\"\n"),
        std::string("step check 14043#2 off\n"),
        std::string("failed steps:\n  line 11: click 14067#3: no control 14067#3 (2 with the identifier 14067)\n")}) {
    ASSERT_NE(at, std::string::npos) << out_;
    at = out_.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << out_;
  }
  EXPECT_EQ(out_.find("error check 14043#2"), std::string::npos) << "the column lines' switch was there\n" << out_;
}

}  // namespace
