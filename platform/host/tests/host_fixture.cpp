/*
 * Gives the host tests a fresh drawing of three LINE entities and lets them play the user. SetUp
 * installs the drawing and a scripted driver in the host the process shares, and TearDown ends the
 * command and puts the earlier driver back. Answer queues a script step, and Pick queues one and
 * then makes the two Select calls that consume it and hand the entities over.
 */
#include "host_fixture.h"

#include "host/host_prompts.h"

namespace qor::host {
namespace {

const std::int32_t kListMode = 0;

Handle AddLine(Drawing& drawing, const char* layer, double x) {
  Handle handle = drawing.NewHandle();
  const double a[3] = {x, 0, 0}, b[3] = {x, 1000, 0};
  Chain chain(BuildResbufs(&kListMode, 0, "LINE", 5, FormatHandle(handle).c_str(), 100, "AcDbEntity", 8, layer, 100,
                           "AcDbLine", 10, a, 11, b, -9));
  EXPECT_TRUE(drawing.AddEntity(Entity(std::move(chain))));
  return handle;
}

}  // namespace

void HostTest::SetUp() {
  host = QorHostControl();
  ASSERT_NE(host, nullptr);
  Drawing drawing;
  line1 = AddLine(drawing, "VZT", 0);
  line2 = AddLine(drawing, "VZT", 1000);
  line3 = AddLine(drawing, "UNDERLAY", 2000);
  host->ResetDrawing(std::move(drawing));
  previousDriver = win::SetUiDriver(&driver);
  // Cleared after the reset, so that a test can compare the whole transcript with what its own
  // calls record.
  host->ClearTranscript();
  record = GetExport2D();
  ASSERT_NE(record, nullptr);
}

void HostTest::TearDown() {
  host->EndCommand();
  win::SetUiDriver(previousDriver);
  host->SetItemDatabaseOpener(nullptr);
  host->ResetDrawing(Drawing());
}

std::vector<Handle> HostTest::DrawingHandles() const {
  std::vector<Handle> handles;
  for (const Entity& entity : host->drawing().entities()) handles.push_back(entity.handle());
  return handles;
}

Handle HostTest::HeaderHandle(const resbuf_16* chain) {
  if (chain == nullptr || chain->code != -1) return 0;
  // Both halves go through uint32_t first: a negative low half would otherwise be sign-extended
  // and overwrite the high half. The pair {0x1A, 1} gives 0x10000001A.
  return static_cast<std::uint32_t>(chain->value.name[0]) |
         (static_cast<Handle>(static_cast<std::uint32_t>(chain->value.name[1])) << 32);
}

Chain HostTest::LineChain(const char* layer, double x1, double y1, double x2, double y2) {
  const double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
  return Chain(BuildResbufs(&kListMode, 0, "LINE", 8, layer, 10, a, 11, b, -9));
}

void HostTest::Answer(const std::string& step) {
  win::UiScript script = ParseHostScript(step);
  ASSERT_TRUE(script.ok()) << step << ": " << script.error;
  for (win::ScriptStep& parsed : script.steps) driver.Append(std::move(parsed));
}

void HostTest::Pick(const std::vector<Handle>& handles, int use) {
  std::string step = "pick handles";
  for (Handle handle : handles) step += " " + FormatHandle(handle);
  Answer(step);
  ASSERT_EQ(record->Select("Select:", 2, 0, 0), kHostOk);
  ASSERT_EQ(record->Select(nullptr, 0, use, 0), kHostOk);
}

}  // namespace qor::host
