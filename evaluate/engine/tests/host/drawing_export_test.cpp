// The drawing export plug-in through the export driver, with the CAD host loaded as the host program loads it:
// the table's texts and lines go into the drawing at the point the user gives; a cancelled point writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine_fixture.h"
#include "../library_resources.h"
#include "evaluate/items_evaluate.h"
#include "host/host_control.h"
#include "host/host_prompts.h"
#include "support/temp_dir.h"
#include "win/module.h"
#include "win/ui_script.h"

namespace qor::evaluate::test {
namespace {

class DrawingExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostModule_ = LoadLibraryA("VELMORLT.EXE");
    ASSERT_NE(hostModule_, nullptr) << qor::win::LastLoadError();
    auto control = reinterpret_cast<QorHostControlFn>(GetProcAddress(hostModule_, "QorHostControl"));
    ASSERT_NE(control, nullptr);
    host_ = control();
    previous_ = qor::win::SetUiDriver(&driver_);
    auto table = std::make_unique<CQvDatTable>("QOR");
    table->m_title = "Items";
    AddColumns(*table, {{1, "ID"}, {2, "_TYPE"}});
    AddItem(*table, {{1, "VPK0100-0001"}, {2, "12"}});
    evaluation_.AddTable(std::move(table));
    evaluation_.m_messageTitle = "Evaluation";
  }
  void TearDown() override {
    if (host_ != nullptr) host_->EndCommand();
    qor::win::SetUiDriver(previous_);
    if (hostModule_ != nullptr) FreeLibrary(hostModule_);
  }
  void Answer(const std::string& steps) {
    qor::win::UiScript script = qor::host::ParseHostScript(steps);
    ASSERT_TRUE(script.ok()) << script.error;
    for (qor::win::ScriptStep& step : script.steps) driver_.Append(std::move(step));
  }
  // The texts (group 1) of the drawing's TEXT entities and the number of its LINE entities.
  std::vector<std::string> Texts(int* lines) const {
    std::vector<std::string> texts;
    *lines = 0;
    for (const auto& entity : host_->drawing().entities()) {
      bool text = false;
      for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) {
        if (node->code == 0 && node->value.text != nullptr) {
          text = std::string(node->value.text) == "TEXT";
          if (std::string(node->value.text) == "LINE") ++*lines;
        }
        if (text && node->code == 1 && node->value.text != nullptr) texts.emplace_back(node->value.text);
      }
    }
    return texts;
  }

  HMODULE hostModule_ = nullptr;
  qor::host::HostControl* host_ = nullptr;
  qor::win::ScriptedDriver driver_;
  qor::win::UiDriver* previous_ = nullptr;
  LibraryResources resources_;
  CQvDatItemsEvaluate evaluation_{T::evalBuildingServices, "V", "Software\\Test\\", "", "C:\\templates\\", "", ""};
};

TEST_F(DrawingExportTest, TableIsDrawnAtTheGivenPoint) {
  const std::size_t before = host_->drawing().entities().size();
  Answer("point 100 200\n");
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportDrawing, qor::test::BinDir() + "/"), 1);
  int lines = 0;
  EXPECT_EQ(Texts(&lines), (std::vector<std::string>{"Items", "ID", "_TYPE", "VPK0100-0001", "12"}));
  // Three row borders and three column borders.
  EXPECT_EQ(lines, 6);
  EXPECT_EQ(host_->drawing().entities().size(), before + 11);
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

TEST_F(DrawingExportTest, CancelledPointWritesNothing) {
  const std::size_t before = host_->drawing().entities().size();
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportDrawingMode4, qor::test::BinDir() + "/"), 0);
  EXPECT_EQ(host_->drawing().entities().size(), before);
}

// An evaluation whose merged copy holds no table asks for no point, draws nothing and says so.
TEST_F(DrawingExportTest, NothingToDrawIsSaidAndNoPointAsked) {
  evaluation_.m_tables.clear();
  const std::size_t before = host_->drawing().entities().size();
  Answer("point 100 200\n");
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportDrawing, qor::test::BinDir() + "/"), -1);
  EXPECT_EQ(host_->drawing().entities().size(), before);
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "Nothing was exported: the evaluation holds no table with items.");
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "Evaluation");
}

// The table's texts are sized by the drawing's scale: the evaluation's text height, 2.5 sheet millimetres unless set,
// times the scale: 2.5 x 20 = 50 at 1:20. A scale of 0 (dimensions scaled to the layout) or below sizes nothing: it
// is told, no point is asked for and nothing is drawn, in the drawing as in the preview.
TEST_F(DrawingExportTest, TextsAreSizedByTheDrawingsScaleAndAScaleOfZeroOrBelowIsRefused) {
  host_->drawing().SetDrawingScale(20.0);
  Answer("point 100 200\n");
  ASSERT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportDrawing, qor::test::BinDir() + "/"), 1);
  std::vector<double> heights;
  for (const auto& entity : host_->drawing().entities()) {
    if (entity.type() != "TEXT") continue;
    for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) {
      if (node->code == 40) heights.push_back(node->value.real);
    }
  }
  EXPECT_EQ(heights, std::vector<double>(5, 50.0));

  for (const double scale : {0.0, -50.0}) {
    SCOPED_TRACE(scale);
    host_->drawing().SetDrawingScale(scale);
    const std::size_t before = host_->drawing().entities().size();
    const std::size_t boxes = driver_.MessageBoxes().size();
    EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportDrawing, qor::test::BinDir() + "/"), -1);
    EXPECT_EQ(CQvDatItemsEvaluate::reloadPreviewDlg(&evaluation_, nullptr), -1);
    EXPECT_EQ(host_->drawing().entities().size(), before);
    ASSERT_EQ(driver_.MessageBoxes().size(), boxes + 2);
    const std::string told = std::string("The drawing's scale is ") + (scale == 0.0 ? "0" : "-50") +
                             ": the tables' texts are sized by the scale, which must be a number from 0.001 to "
                             "1000000. Give the drawing a scale (DIMSCALE) and draw the tables again.";
    EXPECT_EQ(driver_.MessageBoxes()[boxes].text, told);
    EXPECT_EQ(driver_.MessageBoxes()[boxes].caption, "Evaluation");
  }
}

// The picture goes to the preview window (see the preview tests); the drawing is not touched.
TEST_F(DrawingExportTest, PreviewRunWritesNothingIntoTheDrawing) {
  const std::size_t before = host_->drawing().entities().size();
  EXPECT_EQ(CQvDatItemsEvaluate::reloadPreviewDlg(&evaluation_, nullptr), 1);
  EXPECT_EQ(host_->drawing().entities().size(), before);
  EXPECT_EQ(host_->highlightCount(), 0u);
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  EXPECT_EQ(CQvDatItemsEvaluate::reloadPreviewDlg(nullptr, nullptr), -1);
}

}  // namespace
}  // namespace qor::evaluate::test
