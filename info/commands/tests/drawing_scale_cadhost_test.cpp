// The module's drawing commands at the drawing's scale, through the host program on the samples: each command that
// sizes texts or marks by the scale, at a sound scale (its texts as high as worked out by hand) beside the same run
// at a scale of 0 (dimensions scaled to the layout) or below, which is refused with a message naming it before
// anything is written: no text 0 high. A scale typed after the command is refused by cadhost before the command
// runs; one the drawing holds ($DIMSCALE) by the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/chain.h"
#include "host/dxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

struct ScaleCase {
  const char* name;
  const char* drawing;  // a sample drawing
  const char* script;   // the command's sample script (its sound run)
  const char* picks;    // the script's steps up to the refusal (the user's drawing and picking)
  std::vector<std::string> command;  // "SCALE" stands for the scale given in the call
  bool scaleFromDrawing;             // the command reads the drawing's $DIMSCALE instead
  const char* soundScale;
  std::vector<double> heights;  // the heights of the texts written at the sound scale, in the drawing's order
  double everyHeight;           // or, when not 0, the height of every one of the texts written (at least one)
  const char* soundSays;        // what the sound run says instead of writing (the flange mark of the sample)
  const char* refusedResult;    // the result line of the refused run
};

// A text's height is [DESC] HEIGHT (2.5 in the sample profile) paper millimetres times the drawing's units per metre
// (1000) / 1000 times the scale: 2.5 x 50 = 125 at 1:50, 2.5 x 1 = 2.5 at the info sample's own 1:1.
// The sewer cut's texts (its table with lengths and stations, turned on in the profile) are as high as the labels:
// 125 at 1:50, 2.5 at the sewer sample's own 1:1.
const ScaleCase kCases[] = {
    {"QOR_DESC", "info-sample.dxf", "describe-item.txt", "drawn line 1500 1300 2500 1300\nselected handles 102 3A\n",
     {"QOR_DESC", "V", "1000", "SCALE", "VZT_POPIS"}, false, "50", {125.0}, 0.0, nullptr, "result: -1 "},
    {"QOR_DESC_EX", "info-sample.dxf", "describe-item-on-shelf.txt",
     "drawn polyline 1200 1000 1600 1600 2600 1600\nselected handles 102 3A\n", {"QOR_DESC_EX", "1000", "SCALE"}, false,
     "50", {125.0}, 0.0, nullptr, "result: -1 "},
    // The mark's two lines (top and bottom), each a text.
    {"QOR_ZLEVEL1", "info-sample.dxf", "height-mark.txt", "drawn line 1500 1300 1900 1500\nselected handles 102 3A\n",
     {"QOR_ZLEVEL1", "1000", "SCALE"}, false, "50", {125.0, 125.0}, 0.0, nullptr, "result: 0 "},
    {"QOR_FLANGE", "info-sample.dxf", "flange-mark.txt", "drawn line -50 1000 -200 1300\nselected handles 3A 102\n",
     {"QOR_FLANGE", "1000", "SCALE", "VZT_POPIS"}, false, "50", {}, 0.0, "no connection with a size", "result: -1 "},
    {"QOR_DESC_MULTIPLE", "info-sample.dxf", "describe-items-repeatedly.txt", "", {"QOR_DESC_MULTIPLE", "V"}, true,
     "1.0", {2.5, 2.5}, 0.0, nullptr, "result: -1 "},
    {"QOR_CUT", "sewer-sample.dxf", "sewer-cut.txt", "selected handles 32 37 39 3F 45 47 49 4E\n",
     {"QOR_CUT", "Z", "1000", "SCALE", "KAN"}, false, "50", {}, 125.0, nullptr, "result: -1 "},
    {"QOR_CUT_NEWENTRY", "sewer-sample.dxf", "sewer-cut-new-entry.txt", "", {"QOR_CUT_NEWENTRY"}, true, "1.0", {}, 2.5,
     nullptr, "result: 0 "},
};

class DrawingScaleCadHostTest : public ::testing::TestWithParam<ScaleCase> {
 protected:
  DrawingScaleCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
    // The sewer cut's table with its lengths and stations (the sample profile draws the profile alone).
    std::ofstream(temp_ / "profile/DAT/QOR.INI", std::ios::binary | std::ios::app)
        << "[CUT]\r\nIS_TAB=1\r\nIS_TAB_LENGTH=1\r\nIS_STANICENI=1\r\n";
  }
  // The command at the scale: given in the call, or as the drawing's $DIMSCALE (1.0 in the samples).
  qor::test::ProgramRun Run(const ScaleCase& c, const std::string& scale, const std::string& script) {
    std::string drawing = qor::test::SourceDir() + "/samples/drawings/" + c.drawing;
    std::vector<std::string> command = c.command;
    if (c.scaleFromDrawing) {
      std::string bytes = temp_.Read(drawing);
      const std::string eol = bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
      const std::string sampleScale = "$DIMSCALE" + eol + " 40" + eol + "1.0" + eol;
      const std::size_t at = bytes.find(sampleScale);
      EXPECT_NE(at, std::string::npos) << "the sample's scale is 1.0";
      if (at != std::string::npos) bytes.replace(at, sampleScale.size(), "$DIMSCALE" + eol + " 40" + eol + scale + eol);
      drawing = temp_.Write("scaled.dxf", bytes);
    }
    for (std::string& word : command) {
      if (word == "SCALE") word = scale;
    }
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script", script, "-o", temp_ / "out.dxf",
                                     drawing, "QOR_INFO.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  // The heights of the texts the run wrote, in the drawing and in the blocks it added (those whose handles the
  // sample drawing does not hold): the sewer cut draws its profile as blocks.
  std::vector<double> WrittenHeights(const ScaleCase& c) {
    std::vector<double> heights;
    qor::host::DxfReadResult sample = qor::host::ReadDxf(qor::test::SourceDir() + "/samples/drawings/" + c.drawing);
    qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
    if (!read || !sample) return {-1.0};
    auto add = [&](const std::vector<qor::host::Entity>& entities) {
      for (const qor::host::Entity& entity : entities) {
        if (entity.type() != "TEXT" || sample.drawing->FindEntity(entity.handle()) != nullptr) continue;
        for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) {
          if (node->code == 40) heights.push_back(node->value.real);
        }
      }
    };
    add(read.drawing->entities());
    for (const qor::host::Block& block : read.drawing->blocks()) {
      const bool sampleBlock = std::any_of(sample.drawing->blocks().begin(), sample.drawing->blocks().end(),
                                           [&](const qor::host::Block& b) { return b.name() == block.name(); });
      if (!sampleBlock) add(block.entities);
    }
    return heights;
  }
  qor::test::TempDir temp_;
};

TEST_P(DrawingScaleCadHostTest, ASoundScaleSizesTheTexts) {
  const ScaleCase& c = GetParam();
  const qor::test::ProgramRun run =
      Run(c, c.soundScale, qor::test::SourceDir() + "/samples/scripts/" + c.script);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find("The drawing's scale is"), std::string::npos) << run.out;
  if (c.soundSays != nullptr) {
    EXPECT_NE(run.out.find(c.soundSays), std::string::npos) << run.out;
  }
  const std::vector<double> heights = WrittenHeights(c);
  if (c.everyHeight != 0.0) {
    EXPECT_FALSE(heights.empty()) << run.out;
    EXPECT_EQ(heights, std::vector<double>(heights.size(), c.everyHeight));
  } else {
    EXPECT_EQ(heights, c.heights) << run.out;
  }
}

TEST_P(DrawingScaleCadHostTest, AScaleOfZeroOrBelowIsRefusedAndWritesNoText) {
  const ScaleCase& c = GetParam();
  for (const char* scale : {"0", "-50"}) {
    SCOPED_TRACE(scale);
    const std::string told = std::string("The drawing's scale is ") + scale +
                             ": texts and marks are sized by the scale, which must be a number from 0.001 to 1000000.";
    const std::string script =
        temp_.Write("refused.txt", std::string(c.picks) + "messagebox OK \"" + told + "\"\n");
    const qor::test::ProgramRun run = Run(c, scale, script);
    if (!c.scaleFromDrawing) {
      // A scale typed after the command is a word cadhost checks before the command runs: refused, naming it.
      EXPECT_EQ(run.exitCode, 2) << run.out;
      EXPECT_EQ(run.err,
                "cadhost: " + c.command.front() + ": SCALE is a number from 0.001 to 1000000, not " + scale + "\n");
      EXPECT_FALSE(std::filesystem::exists(temp_ / "out.dxf")) << "nothing ran, nothing was saved";
      continue;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("messagebox \"VELMOR/QOR 2D\" \"" + told), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.refusedResult), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("prompt "), std::string::npos) << "nothing is asked for: " << run.out;
    EXPECT_EQ(WrittenHeights(c), std::vector<double>{}) << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, DrawingScaleCadHostTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             if (*c != '_') name += *c;
                           }
                           return name;
                         });

}  // namespace
