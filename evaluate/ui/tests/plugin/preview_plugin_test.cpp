// A fixture evaluation previewed through the drawing export plug-in: the plug-in describes the table to the preview
// window through the library's preview interface. The test program exports its symbols, so the plug-in's calls
// reach this program's preview object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../engine/tests/engine_fixture.h"
#include "../preview_fixture.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/ui/preview_dlg.h"
#include "win/message_queue.h"

namespace qor::evaluate::ui::test {
namespace {

using T = QvDatTableType;
using qor::evaluate::test::AddColumns;
using qor::evaluate::test::AddItem;

struct Counts {
  int lines = 0;
  int texts = 0;
  std::vector<std::string> words;
};

class PreviewPluginTest : public PreviewDialogFixture {
 protected:
  void SetUp() override {
    PreviewDialogFixture::SetUp();
    auto table = std::make_unique<CQvDatTable>("QOR");
    table->m_title = "Items";
    AddColumns(*table, {{1, "ID"}, {2, "_TYPE"}});
    AddItem(*table, {{1, "VPK0100-0001"}, {2, "12"}});
    evaluation_.AddTable(std::move(table));
  }
  void TearDown() override {
    CQvDatItemsEvaluate::m_pDlgPreview = nullptr;
    PreviewDialogFixture::TearDown();
  }
  Counts Count(CPreviewDlg& dialog) {
    CPreviewStatusHold hold(dialog.Preview().Status());
    Counts counts;
    for (const auto& entity : dialog.List().Entities()) {
      if (entity->m_kind == CPreviewEnt::kLine) ++counts.lines;
      if (entity->m_kind == CPreviewEnt::kText) {
        ++counts.texts;
        counts.words.push_back(entity->m_text);
      }
    }
    return counts;
  }

  CQvDatItemsEvaluate evaluation_{T::evalBuildingServices, "V", kRegistryPath, "", "", "", ""};
};

const std::vector<std::string> kWords = {"Items", "ID", "_TYPE", "VPK0100-0001", "12"};

TEST_F(PreviewPluginTest, ThePreviewRunDrawsTheTableIntoThePreviewList) {
  CPreviewDlg& dialog = MakeDialog();
  CQvDatItemsEvaluate::m_pDlgPreview = &dialog;
  CPreviewEnt* stale = dialog.List().AddEnt(std::make_unique<CPreviewEnt>());
  ASSERT_NE(stale, nullptr);
  EXPECT_EQ(CQvDatItemsEvaluate::reloadPreviewDlg(&evaluation_, nullptr), 1);
  const Counts counts = Count(dialog);
  // Three row borders and three column borders; the title and the four fields.
  EXPECT_EQ(counts.lines, 6);
  EXPECT_EQ(counts.texts, 5);
  EXPECT_EQ(counts.words, kWords);
  EXPECT_EQ(dialog.List().GetCount(), 11) << "the earlier picture was removed";
  EXPECT_TRUE(CQvDatItemsEvaluate::statusPreviewDialog());
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

// The preview shows the table as the drawing export draws it, in the drawing options: the content 3.5 high and red,
// the width factor 0.5, no outer frame (the header line and the column line are left: 2 lines), and the title by
// layer, shown white.
TEST_F(PreviewPluginTest, ThePreviewDrawsTheTableInTheDrawingOptions) {
  CPreviewDlg& dialog = MakeDialog();
  CQvDatItemsEvaluate::m_pDlgPreview = &dialog;
  CQvDatOptionTabDwg& options = evaluation_.m_dwgOptions;
  options.m_parts[4].m_height = 3.5;
  options.m_parts[4].m_color = 1;
  options.m_factor = 0.5;
  options.m_parts[6].m_use = false;
  EXPECT_EQ(CQvDatItemsEvaluate::reloadPreviewDlg(&evaluation_, nullptr), 1);
  CPreviewStatusHold hold(dialog.Preview().Status());
  int lines = 0;
  for (const auto& entity : dialog.List().Entities()) {
    if (entity->m_kind == CPreviewEnt::kLine) {
      ++lines;
      continue;
    }
    SCOPED_TRACE(entity->m_text);
    const bool content = entity->m_text == "VPK0100-0001" || entity->m_text == "12";
    EXPECT_EQ(entity->m_textHeight, content ? 3.5 : 2.5);
    EXPECT_EQ(entity->m_colour, content ? 1 : 7);
    EXPECT_EQ(entity->m_widthFactor, 0.5);
  }
  EXPECT_EQ(lines, 2);
}

TEST_F(PreviewPluginTest, AReloadIsDrawnByTheWorkerAndTheWindowIsToldWhenReady) {
  CPreviewDlg& dialog = MakeDialog(&CQvDatItemsEvaluate::reloadPreviewDlg);
  CQvDatItemsEvaluate::m_pDlgPreview = &dialog;
  CQvDatItemsEvaluate::showPreviewDialog(owner_.GetSafeHwnd(), true);
  ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
  const double scaleBefore = dialog.Preview().Scale();
  ASSERT_EQ(CQvDatItemsEvaluate::reloadPreviewDialog(&evaluation_), 1);
  // The worker posts the ready message when it is done; the first one zooms to the extents.
  bool drawn = false;
  for (int wait = 0; wait < 100 && !drawn; ++wait) {
    qor::win::WaitForOtherThreads(100);
    qor::win::PumpMessages();
    drawn = dialog.Preview().Scale() != scaleBefore;
  }
  ASSERT_TRUE(drawn);
  const Counts counts = Count(dialog);
  EXPECT_EQ(counts.lines, 6);
  EXPECT_EQ(counts.words, kWords);
  CQvDatItemsEvaluate::showPreviewDialog(owner_.GetSafeHwnd(), false);
  EXPECT_FALSE(dialog.Worker().IsRunning());
}

}  // namespace
}  // namespace qor::evaluate::ui::test
