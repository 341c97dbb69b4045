// The host's selection and point prompts, answered through the UI driver by the "pick" and "point" steps.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_prompts.h"
#include "host_fixture.h"

namespace qor::host {
namespace {

const std::int32_t kListMode = 0;

// The three lines of the host fixture (x = 0, 1000, 2000; y 0..1000) and a circle of radius 100 around (5000, 0).
class HostPromptTest : public HostTest {
 protected:
  void SetUp() override {
    // The base goes first: its ResetDrawing replaces the whole drawing, so a circle added earlier
    // would be lost, and the handle must come from the drawing the circle joins.
    HostTest::SetUp();
    circle = host->drawing().NewHandle();
    const double centre[3] = {5000, 0, 0};
    Chain chain(BuildResbufs(&kListMode, 0, "CIRCLE", 5, FormatHandle(circle).c_str(), 8, "ROUND", 10, centre, 40,
                             100.0, -9));
    ASSERT_TRUE(host->drawing().AddEntity(Entity(std::move(chain))));
  }

  // The handles a reference pick hands over, in reading order.
  std::vector<Handle> ReadPick() {
    std::vector<Handle> read;
    // EntNext(1) starts at the first picked entity and EntNext(0) moves on; the null after the
    // last one ends the loop. Each chain's header node gives the handle.
    for (const resbuf_16* chain = record->EntNext(1); chain != nullptr; chain = record->EntNext(0)) {
      read.push_back(HeaderHandle(chain));
    }
    return read;
  }

  // "{1}".."{3}" stand for the lines, "{c}" for the circle.
  std::string WithHandles(std::string text) const {
    const std::pair<const char*, Handle> names[] = {{"{1}", line1}, {"{2}", line2}, {"{3}", line3}, {"{c}", circle}};
    for (const auto& [name, handle] : names) {
      // Each search starts again at the beginning of the text. It ends because the hexadecimal
      // digits put in contain no brace; the 3 is the length of a placeholder such as {1}.
      for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name)) {
        text.replace(at, 3, FormatHandle(handle));
      }
    }
    return text;
  }

  // The handles of a text of placeholders separated by blanks.
  std::vector<Handle> Handles(const std::string& placeholders) const {
    std::vector<Handle> handles;
    std::istringstream words(WithHandles(placeholders));
    for (std::string word; words >> word;) handles.push_back(ParseHandle(word).value());
    return handles;
  }

  Handle circle = 0;
};

struct PickRow {
  const char* name;
  // Null appends no step, so the prompt finds the script empty.
  const char* step;
  int status;                // of Select(prompt, 2, 3, 0): the pick and its hand-over in one call
  const char* picked;        // the handles read, as "{1} {2}"
  const char* failure = "";  // why the step failed: a person could not have picked so
};

// Each row appends at most one step and makes one Select call that both prompts and hands over.
// The window rows rest on extents: the lines reach y = 1000, so a window up to 1000 holds {1} and
// {2} while 999 holds neither, and {3} at x = 2000 is outside both. The circle spans 4900 to 5100
// by -100 to 100, so a window from 4950 to 5050 contains its centre but not the circle, and one
// from 4899 to 5101 holds it.
TEST_F(HostPromptTest, PickStepsAnswerSelections) {
  const PickRow rows[] = {
      {"handles in the order given", "pick handles {3} {1}", kHostOk, "{3} {1}"},
      {"a circle by its handle", "pick handles {c}", kHostOk, "{c}"},
      {"a layer, in drawing order, without regard to case", "pick layer vzt", kHostOk, "{1} {2}"},
      {"a window holds what lies wholly inside it", "pick window -1 -1 1500 1000", kHostOk, "{1} {2}"},
      {"a window's corners in either order", "pick window 1500 1000 -1 -1", kHostOk, "{1} {2}"},
      {"a window that cuts a line leaves it out", "pick window -1 -1 1500 999", kHostError, ""},
      {"a circle by its extent, not its centre", "pick window 4950 -50 5050 50", kHostError, ""},
      {"a circle wholly inside", "pick window 4899 -101 5101 101", kHostOk, "{c}"},
      {"handles the drawing lacks are dropped and fail the step", "pick handles FFFFF {2} FFFFE", kHostOk, "{2}",
       "line 1: pick handles FFFFF {2} FFFFE: the drawing has no entity FFFFF FFFFE"},
      {"only handles the drawing lacks: nothing picked, the step failed", "pick handles FFFFF", kHostError, "",
       "line 1: pick handles FFFFF: the drawing has no entity FFFFF"},
      {"a layer nobody uses: nothing picked", "pick layer NONE_SUCH", kHostError, ""},
      {"nothing picked", "pick none", kHostError, ""},
      {"cancelled", "pick cancel", kHostCancel, ""},
      {"no step: cancelled", nullptr, kHostCancel, ""},
  };
  for (const PickRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The driver's errors pile up over the rows, so only those past this mark belong to the row at
    // hand.
    const std::size_t errorsBefore = driver.Errors().size();
    if (row.step != nullptr) Answer(WithHandles(row.step));
    EXPECT_EQ(record->Select("Select:", 2, 3, 0), row.status);
    if (row.status == kHostOk) {
      EXPECT_EQ(ReadPick(), Handles(row.picked));
    }
    // A step left in the queue could answer the next row's prompt, so each row must use up its
    // own, even one that fails.
    EXPECT_TRUE(driver.RemainingSteps().empty());
    const std::vector<std::string> failed(driver.Errors().begin() + static_cast<std::ptrdiff_t>(errorsBefore),
                                          driver.Errors().end());
    // An empty failure text expects no error at all: nothing picked and cancelled are ordinary
    // answers, while handles missing from the drawing are reported even when another handle was
    // found.
    EXPECT_EQ(failed, *row.failure != '\0' ? std::vector<std::string>{WithHandles(row.failure)}
                                          : std::vector<std::string>{});
    // Ends the command between rows, so that one row's pick does not carry over to the next.
    host->EndCommand();
  }
}

// The steps are answered in the order appended, one to each prompt, and the fourth prompt finds
// none. The second answer leaves z out, which writes 0 over the 3 of the first; -2.5e3 arrives as
// -2500.
TEST_F(HostPromptTest, PointStepsAnswerPointPrompts) {
  Answer("point 1 2 3");
  Answer("point -2.5e3 4");
  Answer("point cancel");
  // Filled with 9s, which no answer contains, so that a coordinate the prompt failed to write
  // would show.
  double point[3] = {9, 9, 9};
  const double base[3] = {5, 5, 0};
  EXPECT_EQ(record->GetPoint(base, "Point:", point), kHostOk);
  EXPECT_EQ(point[0], 1.0);
  EXPECT_EQ(point[1], 2.0);
  EXPECT_EQ(point[2], 3.0);
  EXPECT_EQ(record->GetPoint(nullptr, "Next:", point), kHostOk);
  EXPECT_EQ(point[0], -2500.0);
  EXPECT_EQ(point[1], 4.0);
  EXPECT_EQ(point[2], 0.0) << "z left out is 0";
  EXPECT_EQ(record->GetPoint(nullptr, "Next:", point), kHostCancel);
  EXPECT_EQ(record->GetPoint(nullptr, "More:", point), kHostCancel) << "no step left";
  EXPECT_EQ(point[0], -2500.0) << "a cancelled prompt leaves the point alone";

  const std::vector<std::string> expected = {
      "prompt point Point: -> 1 2 3",
      "prompt point Next: -> -2.5e3 4",
      "prompt point Next: -> cancel",
      "prompt point More: -> cancel (no step)",
  };
  EXPECT_EQ(driver.Transcript(), expected);
  EXPECT_EQ(host->transcript(),
            (std::vector<std::string>{"point: Point:", "point: Next:", "point: Next:", "point: More:"}));
}

// A prompt looks only at the step in front. The point step there does not fit the pick prompt,
// which is cancelled with both steps kept; once GetPoint has taken the point, the pick step comes
// to the front and answers the second Select.
TEST_F(HostPromptTest, AStepOfAnotherKindIsNoAnswerAndWaitsForItsOwnPrompt) {
  Answer("point 10 20");
  Answer(WithHandles("pick handles {2}"));
  EXPECT_EQ(record->Select("Select:", 2, 0, 0), kHostCancel);
  EXPECT_EQ(driver.RemainingSteps().size(), 2u) << "the point step stays for a point prompt";
  double point[3] = {};
  EXPECT_EQ(record->GetPoint(nullptr, "Point:", point), kHostOk);
  EXPECT_EQ(point[1], 20.0);
  EXPECT_EQ(record->Select("Select:", 2, 3, 0), kHostOk);
  EXPECT_EQ(ReadPick(), std::vector<Handle>{line2});
  EXPECT_EQ(driver.Transcript().front(), "prompt pick Select: -> cancel (no step)");
}

TEST_F(HostPromptTest, WithoutAScriptEveryPromptIsCancelled) {
  win::SetUiDriver(nullptr);  // the default driver; TearDown puts the previous one back
  double point[3] = {};
  EXPECT_EQ(record->Select("Select:", 1, 0, 0), kHostCancel);
  EXPECT_EQ(record->GetPoint(nullptr, "Point:", point), kHostCancel);
  // The cancelled Select above left no pick, so the hand-over is an error and not a cancel.
  EXPECT_EQ(record->Select(nullptr, 0, 3, 0), kHostError) << "nothing to hand over";
}

TEST_F(HostPromptTest, AnAnswerMadeInCodeThatIsNoPickCancelsAndIsReported) {
  // Appended directly, these steps skip ParseHostScript, which would have refused them, so the
  // faults come to light only when a prompt reads them.
  driver.Append(win::ScriptStep{"pick", {"window", "1", "2"}, 0});
  driver.Append(win::ScriptStep{"point", {"x", "y"}, 0});
  double point[3] = {};
  EXPECT_EQ(record->Select("Select:", 2, 0, 0), kHostCancel);
  EXPECT_EQ(record->GetPoint(nullptr, "Point:", point), kHostCancel);
  const std::vector<std::string>& lines = driver.Transcript();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "error pick window 1 2: pick window takes four numbers: x1 y1 x2 y2");
  EXPECT_EQ(lines[3], "error point x y: point takes x y [z] or cancel");
  EXPECT_EQ(driver.Errors(), (std::vector<std::string>{"pick window 1 2: pick window takes four numbers: x1 y1 x2 y2",
                                                       "point x y: point takes x y [z] or cancel"}))
      << "both steps failed, as a program that checks its script reports them";
}

// What the driver is asked: the kind, the host window as owner, the prompt, and the details.
class RecordingDriver : public win::UiDriver {
 public:
  // Keeps a copy of the request and returns an empty answer; the test reads the requests and not
  // the statuses.
  win::PromptAnswer Prompt(const win::PromptRequest& request) override {
    requests.push_back(request);
    return {};
  }
  std::vector<win::PromptRequest> requests;
};

TEST_F(HostPromptTest, PromptsAreOwnedByTheHostWindowAndCarryTheirDetails) {
  RecordingDriver recording;
  win::ScopedUiDriver scope(recording);
  // The number only has to come back unchanged as the owner; the test never uses it as a real
  // window.
  HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
  host->SetHostWindow(window);
  double point[3] = {};
  const double base[3] = {1.5, -2, 0};
  record->Select("Pick one:", 1, 0, 0);
  record->GetPoint(base, "To:", point);
  record->GetPoint(nullptr, "To:", point);
  // Reset before the assertion below, which would leave the test at once on failure, because the
  // host is shared with later tests.
  host->SetHostWindow(nullptr);
  ASSERT_EQ(recording.requests.size(), 3u);
  EXPECT_EQ(recording.requests[0].kind, "pick");
  EXPECT_EQ(recording.requests[0].owner, window);
  EXPECT_EQ(recording.requests[0].title, "Pick one:");
  EXPECT_EQ(recording.requests[0].details, std::vector<std::string>{"single"});
  EXPECT_EQ(recording.requests[1].kind, "point");
  EXPECT_EQ(recording.requests[1].details, (std::vector<std::string>{"base", "1.5", "-2", "0"}));
  EXPECT_TRUE(recording.requests[2].details.empty());
}

struct ScriptRow {
  const char* name;
  const char* text;
  int errorLine;  // 0: the script parses
  const char* error;
};

TEST(HostScript, HostStepsAreCheckedWhenTheScriptIsRead) {
  const ScriptRow rows[] = {
      {"every form of both steps", "pick handles 1A 2b\nPICK Layer \"M-DUCT 1\"\npick window 0 0 1e3 -5.5\n"
                                   "pick none\npick cancel\npoint 1 2\npoint 1 2 3\npoint cancel\n",
       0, ""},
      {"the line of the first wrong step", "# comment\n\npick none\npick window 1 2 3\npoint x y\n", 4,
       "pick window takes four numbers: x1 y1 x2 y2"},
      {"handles needed", "pick handles\n", 1, "pick handles takes at least one handle"},
      {"a handle is hexadecimal", "pick handles 1A 2G\n", 1, "not a handle: 2G"},
      {"handle 0 names nothing", "pick handles 0\n", 1, "not a handle: 0"},
      {"one layer", "pick layer A B\n", 1, "pick layer takes one layer name"},
      {"an unknown pick", "pick fence 1 2\n", 1, "pick takes handles, layer, window, none or cancel"},
      {"none takes nothing", "pick none 1\n", 1, "pick takes handles, layer, window, none or cancel"},
      {"a point needs two numbers", "point 1\n", 1, "point takes x y [z] or cancel"},
      {"numbers in the C locale", "point 1,5 2\n", 1, "point takes x y [z] or cancel"},
      {"not a number", "point inf 2\n", 1, "point takes x y [z] or cancel"},
      {"too many coordinates", "point 1 2 3 4\n", 1, "point takes 1 to 3 arguments"},
      {"a pick needs an answer", "pick\n", 1, "pick takes 1 or more arguments"},
  };
  for (const ScriptRow& row : rows) {
    SCOPED_TRACE(row.name);
    win::UiScript script = ParseHostScript(row.text);
    EXPECT_EQ(script.errorLine, row.errorLine);
    EXPECT_EQ(script.error, row.error);
    if (row.errorLine != 0) {
      EXPECT_TRUE(script.steps.empty()) << "a broken script gives no steps";
    }
  }
  EXPECT_EQ(CheckHostStep(win::ScriptStep{"click", {"IDOK"}, 0}), "") << "other steps are not the host's";
}

}  // namespace
}  // namespace qor::host
