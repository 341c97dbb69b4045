// The description settings dialog: its options and prefix, stored in [ROUTEV] of the settings file.
#include "route/desc_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "route_controls_fixture.h"

namespace qor::route::test {
namespace {

using qor::test::Entries;
using Texts = std::vector<std::string>;

// Fixture for the settings dialog. A test queues user steps, runs the dialog, then compares its
// Flags, the stored keys and the prefix string it was given.
class DescDialogTest : public RouteControlsTest {
 protected:
  // Must be called before DoModal, which returns only once the dialog has closed; the queued steps
  // are what closes it.
  void Script(const char* steps) {
    std::string error;
    ASSERT_TRUE(driver_.AppendScript(steps, &error)) << error;
  }
  // Handed to the dialog, which writes a newly entered prefix back into it. The start value makes
  // an untouched string recognisable.
  std::string lastPrefix_ = "unchanged";
};

TEST_F(DescDialogTest, OkStoresTheOptionsAndGivesThemBack) {
  CDescDlg dialog(nullptr, lastPrefix_);
  // Option n is bit n-1 of Flags. Starting from 0x02, checking the first option gives 0x03, stored
  // as 1, 1, 0, 0, 0, 0.
  dialog.Flags = 0x02;
  Script("dialog 105\ncheck 1171\ncheck 1175 off\nclick IDOK\n");
  EXPECT_EQ(dialog.DoModal(), 1) << driver_.TranscriptText();
  EXPECT_EQ(dialog.Flags, 0x03u);
  const Texts expected = {"1", "1", "0", "0", "0", "0"};
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Stored("DESC_CHECK" + std::to_string(n)), expected[n - 1]) << n;
  EXPECT_EQ(Stored("LAST_PREFIX"), "") << "the prefix box never had the focus";
  EXPECT_EQ(lastPrefix_, "unchanged");
}

// The prefix is saved when its box loses the focus, not on OK, so Cancel drops the changed option
// but cannot take back the prefix.
TEST_F(DescDialogTest, CancelKeepsTheOptionsButAPrefixTypedAndLeft) {
  CDescDlg dialog(nullptr, lastPrefix_);
  dialog.Flags = 0x20;
  Script("dialog 105\ntype 1177 S-\ncheck 1171\nclick IDCANCEL\n");
  EXPECT_EQ(dialog.DoModal(), 2) << driver_.TranscriptText();
  EXPECT_EQ(dialog.Flags, 0x20u);
  EXPECT_EQ(Stored("DESC_CHECK1"), "");
  EXPECT_EQ(Stored("LAST_PREFIX"), "S-") << driver_.TranscriptText();
  EXPECT_EQ(lastPrefix_, "S-");
  EXPECT_EQ(Stored("HIST_PREFIX1"), "") << "the empty first entry";
  EXPECT_EQ(Stored("HIST_PREFIX2"), "S-");
}

TEST_F(DescDialogTest, AHeatingRouteKeepsItsOwnKeys) {
  // This switch makes the dialog use keys with a T: DESC_CHECK1T, LAST_PREFIXT and HIST_PREFIXT1.
  routeApp.KindIsV = false;
  Store("LAST_PREFIXT", "T-");
  Store("HIST_PREFIXT1", "A-");
  CDescDlg dialog(nullptr, lastPrefix_);
  // 0x3F sets all six option bits, so each of the six keys must read 1.
  dialog.Flags = 0x3F;
  Script("dialog 105\nclick IDOK\n");
  EXPECT_EQ(dialog.DoModal(), 1) << driver_.TranscriptText();
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Stored("DESC_CHECK" + std::to_string(n) + "T"), "1") << n;
  // The key without the T stays empty, so the two kinds of route do not overwrite each other's
  // options.
  EXPECT_EQ(Stored("DESC_CHECK1"), "");
  EXPECT_EQ(Stored("HIST_PREFIXT1"), "T-") << "the stored prefix, inserted at the top after the empty entry";
  EXPECT_EQ(Stored("HIST_PREFIXT2"), "");
  EXPECT_EQ(Stored("HIST_PREFIXT3"), "A-");
  EXPECT_EQ(Stored("HIST_PREFIXT10"), "");
}

TEST_F(DescDialogTest, ThePrefixBoxFollowsTheSixthOption) {
  CDescDlg dialog(nullptr, lastPrefix_);
  // 0x20 is the bit of the sixth option, so the box starts out enabled.
  dialog.Flags = 0x20;
  // Created modeless, so the test can look at the box between clicks without a script.
  ASSERT_TRUE(dialog.Create(CDescDlg::kTemplateId, nullptr));
  EXPECT_TRUE(dialog.PrefixBox.IsWindowEnabled());
  EXPECT_EQ(Entries(dialog.PrefixBox), (Texts{""}));
  EXPECT_EQ(dialog.PrefixBox.GetCurSel(), 0) << "no stored prefix selects the empty entry";
  dialog.GetDlgItem(CDescDlg::kPrefixCheck)->SendMessage(BM_CLICK, 0, 0);
  EXPECT_FALSE(dialog.PrefixBox.IsWindowEnabled()) << "at once";
  dialog.GetDlgItem(CDescDlg::kPrefixCheck)->SendMessage(BM_CLICK, 0, 0);
  EXPECT_TRUE(dialog.PrefixBox.IsWindowEnabled());
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace qor::route::test
