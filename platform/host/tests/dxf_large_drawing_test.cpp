// Large drawings: the writer passes a file through one buffer, and a drawing read from a file shares its records
// with its copies. What a save writes and what a copy holds must not depend on either.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <optional>
#include <string>

#include "host/chain.h"
#include "host/drawing.h"
#include "host/dxf.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

const std::int32_t kListMode = 0;

// A drawing of `count` lines with texts beside them, each text with item data. 20,000 lines make a file of about
// 6 MB: several of the writer's 1 MB buffers.
Drawing LinesAndTexts(int count) {
  Drawing drawing;
  for (int i = 0; i < count; ++i) {
    const double a[3] = {i * 10.0, 0.5, 0.0}, b[3] = {i * 10.0 + 7.25, 3.0, 0.0};
    const std::string line = FormatHandle(drawing.NewHandle()), text = FormatHandle(drawing.NewHandle());
    const std::string label = "D" + std::to_string(i);
    Chain lineChain(BuildResbufs(&kListMode, 0, "LINE", 5, line.c_str(), 8, "VZT", 10, a, 11, b, -9));
    Chain textChain(BuildResbufs(&kListMode, 0, "TEXT", 5, text.c_str(), 8, "POPIS", 10, a, 40, 2.5, 1,
                                 label.c_str(), 50, 0.5, 1001, "QOR_DATA", 1000, "VPH0000-0006", -9));
    if (!drawing.AddEntity(Entity(std::move(lineChain))) || !drawing.AddEntity(Entity(std::move(textChain)))) {
      ADD_FAILURE() << "entity " << i << " was refused";
      break;
    }
  }
  return drawing;
}

std::string Formatted(const Drawing& drawing) {
  std::string text;
  if (std::optional<DxfError> error = FormatDxf(drawing, text)) ADD_FAILURE() << error->ToString();
  return text;
}

TEST(DxfLargeDrawing, ASaveThroughTheBufferIsTheFormattedTextAndReadsBackAlike) {
  test::TempDir temp;
  const Drawing drawing = LinesAndTexts(20000);
  const std::string text = Formatted(drawing);
  ASSERT_GT(text.size(), std::size_t{3} << 20);
  const std::string path = temp / "large.dxf";
  ASSERT_FALSE(WriteDxf(drawing, path));
  EXPECT_TRUE(temp.Read(path) == text) << "the saved file differs from the formatted text";

  // Read back and saved again: the same text (the file's parts kept, every entity as it was read).
  DxfReadResult read = ReadDxf(path);
  ASSERT_TRUE(read) << read.error.ToString();
  EXPECT_EQ(read.drawing->entities().size(), 40000u);
  const std::string again = temp / "again.dxf";
  ASSERT_FALSE(WriteDxf(*read.drawing, again));
  EXPECT_TRUE(temp.Read(again) == text) << "a drawing read and saved again differs";
}

// A save that fails when part of the file is out (here the file size limit, past the first 64 KB) reports the
// error, leaves the file it would replace as it was and no temporary file beside it.
TEST(DxfLargeDrawing, ASaveFailingMidwayKeepsTheOldFile) {
  test::TempDir temp;
  const std::string path = temp.Write("kept.dxf", "the old file\n");
  const Drawing drawing = LinesAndTexts(2000);

  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
  rlimit limit{}, saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  limit = saved;
  limit.rlim_cur = 64 << 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const std::optional<DxfError> error = WriteDxf(drawing, path);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->message.find("cannot write \"" + path + "\""), std::string::npos) << error->message;
  EXPECT_EQ(temp.Read(path), "the old file\n");
  EXPECT_EQ(temp.Read(path + ".qor-tmp"), "");
}

// The ownership rule of records read from a file (host/compact_chain.h): a copy of the drawing shares them, and
// either drawing may go first. Under the address sanitizer a record freed with the first drawing would be a read
// after free in the second.
TEST(DxfLargeDrawing, ACopySharesTheRecordsReadAndOutlivesEitherDrawing) {
  const std::string text = Formatted(LinesAndTexts(3000));
  for (const bool originalFirst : {true, false}) {
    SCOPED_TRACE(originalFirst ? "the drawing read goes first" : "the copy goes first");
    std::optional<Drawing> read;
    {
      DxfReadResult result = ParseDxf(text);
      ASSERT_TRUE(result) << result.error.ToString();
      read = std::move(result.drawing);
    }
    std::optional<Drawing> copy(*read);
    for (std::size_t i = 0; i < read->entities().size(); i += 997) {
      EXPECT_TRUE(copy->entities()[i].records().SameBytes(read->entities()[i].records()));
    }
    // A chain built from the records and kept with one entity before its drawing goes.
    const resbuf_16* built = (originalFirst ? copy : read)->entities().back().chain();
    ASSERT_NE(built, nullptr);
    (originalFirst ? read : copy).reset();
    const Drawing& left = originalFirst ? *copy : *read;
    EXPECT_EQ(TextOf(FindInRecord(built, 1)), "D2999");
    EXPECT_EQ(left.entities().size(), 6000u);
    EXPECT_TRUE(Formatted(left) == text) << "the drawing left does not write what was read";
  }
}

}  // namespace
}  // namespace qor::host
