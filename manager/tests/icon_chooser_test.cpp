// The icon chooser on a copy of a sample database: the icons of a discipline in columns, a double click choosing
// an entry, the caption fallback (through a small icon library the recording wrapper hands out), the thread's
// priority put back after a fill.
#include <gtest/gtest.h>

#include <string>

#include "icon_chooser_dlg.h"
#include "manager_fixture.h"
#include "support/temp_dir.h"
#include "win/metrics.h"
#include "win/module.h"
#include "win/thread.h"

namespace qor::test {
namespace {

// The chooser with what the test reads while it is shown.
class WatchedChooser : public IconChooserDlg {
 public:
  int rows = 0;
  std::vector<int> listed;
  std::string caption;
  std::string idText;
  int priorityAfterFill = 0;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = IconChooserDlg::OnInitDialog();
    // The base call above has already filled the list on this same thread, so a priority changed
    // for the fill and not put back would show here.
    priorityAfterFill = ::GetThreadPriority(::GetCurrentThread());
    CRect client;
    Icons().GetClientRect(&client);
    // Entries per column. The max keeps the divisor at 1 or more if the list box reports a height
    // of zero or an error.
    rows = client.Height() / std::max(1, Icons().GetItemHeight(0));
    for (int i = 0; i < Icons().GetCount(); ++i) listed.push_back(static_cast<int>(Icons().GetItemData(i)));
    return result;
  }
  // The texts are read before the base call, because that call ends the dialog and its controls do
  // not outlive it.
  void OnOK() override {
    CString text;
    GetDlgItemText(1004, text);
    caption = static_cast<LPCTSTR>(text);
    GetDlgItemText(1072, text);
    idText = static_cast<LPCTSTR>(text);
    IconChooserDlg::OnOK();
  }
};

class IconChooserTest : public ManagerTest {
 protected:
  void SetUp() override {
    LoadResources();
    BindDatabaseLibrary();
    // The document is a member of the fixture, so MFC must not delete it when it closes.
    doc_.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc_.OnOpenDocument(SampleCopy("QOR_V.MDB", "v.mdb").c_str()));
    doc_.m_databaseCode[0] = 'E';
  }
  RecordingRecordset& Database() { return RecordingOf(doc_.m_pDatabase); }
  DbDoc doc_;
};

// The click lands 5 pixels into the second column, on its top entry. That entry's index equals the
// number of rows: with 4 rows it is entry 4, icon 8004. The icon set beforehand, 32767, is not in
// the list, so the final value can only come from the click.
TEST_F(IconChooserTest, ListsTheElectricalIconsInColumnsAndADoubleClickChooses) {
  WatchedChooser dialog;
  dialog.m_pDocument = &doc_;
  dialog.m_icon = 32767;
  const int column = ::GetSystemMetrics(SM_CXICON);
  ASSERT_TRUE(driver_.AppendScript("dialog 144\ndblclick 1054 " + std::to_string(column + 5) + " 5\n"));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.listed, (std::vector<int>{8000, 8001, 8002, 8003, 8004, 8005, 8006}));
  ASSERT_GT(dialog.rows, 0);
  // With 7 rows or more all seven icons would fit in one column, and the click would have no
  // second column to hit.
  ASSERT_LT(dialog.rows, 7) << "the icons need two columns at least";
  EXPECT_EQ(dialog.m_icon, 8000 + dialog.rows) << "the first entry of the second column";
  EXPECT_EQ(dialog.idText, std::to_string(8000 + dialog.rows));
  EXPECT_EQ(dialog.priorityAfterFill, THREAD_PRIORITY_NORMAL);
}

TEST_F(IconChooserTest, ACaptionFallsBackToTheThousandsString) {
  HMODULE icons = ::LoadLibraryA((SourceDir() + "/manager/tests/data/icons.vmr").c_str());
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(IconChooserDlg::IconCaption(icons, 8003), "Bend");
  EXPECT_EQ(IconChooserDlg::IconCaption(icons, 8005), "Electrical");
  EXPECT_EQ(IconChooserDlg::IconCaption(icons, 9005), "");

  // The wrapper must let go of this module before FreeLibrary, hence the reset to null after the
  // loop.
  Database().UseResourceModule(icons);
  struct Case {
    const char* entry;
    const char* caption;
    // The entry numbers count from zero: in the list 8000, 8003, 8005, 9005 the entry #2 is 8005.
    // The last case has an id but an empty caption.
    const char* id;
  } const cases[] = {{"#2", "Electrical", "8005"}, {"#1", "Bend", "8003"}, {"#3", "", "9005"}};
  for (const Case& c : cases) {
    WatchedChooser dialog;
    dialog.m_pDocument = &doc_;
    ASSERT_TRUE(driver_.AppendScript(std::string("dialog 144\nselect 1054 ") + c.entry + "\nclick IDOK\n"));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.listed, (std::vector<int>{8000, 8003, 8005, 9005}));
    EXPECT_EQ(dialog.caption, c.caption) << c.entry;
    EXPECT_EQ(dialog.idText, c.id);
  }
  Database().UseResourceModule(nullptr);
  ::FreeLibrary(icons);
}

TEST(IconChooserRules, DisciplinesAndTheirIds) {
  EXPECT_EQ(IconChooserDlg::DisciplineOf('Z'), 0);
  EXPECT_EQ(IconChooserDlg::DisciplineOf('E'), 3);
  EXPECT_EQ(IconChooserDlg::DisciplineOf('Q'), 4);
  EXPECT_EQ(IconChooserDlg::IdRanges(3), (std::vector<std::pair<int, int>>{{8000, 9999}}));
  // A discipline may own several separate id ranges, so callers have to go through the whole
  // vector.
  EXPECT_EQ(IconChooserDlg::IdRanges(4), (std::vector<std::pair<int, int>>{{0, 499}, {5000, 9999}, {32500, 32767}}));
}

}  // namespace
}  // namespace qor::test
