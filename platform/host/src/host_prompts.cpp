/*
 * Answers the host's selection and point prompts with values from the UI driver, and checks
 * scripted answers when a script is loaded. AskSelection and AskPoint send a prompt, parse the
 * text values that come back and return handles or a point, or nothing on cancel or a bad answer.
 * ReadPick and ReadPoint serve both the prompts and CheckHostStep, so a scripted step is judged by
 * the same rules in both places. A pick is matched with the drawing only at the prompt, so a
 * script that loads can still name handles the drawing lacks.
 */
#include "host/host_prompts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "host/chain.h"
#include "host_api/text_letters.h"
#include "win/codepage.h"
#include "win/ui_driver.h"

namespace qor::host {
namespace {

enum class PickKind { Handles, Layer, Window, Nothing };

// Only the fields that belong to the kind are filled. The default kind is Nothing, so an untouched
// answer already means "none".
struct PickAnswer {
  PickKind kind = PickKind::Nothing;
  std::vector<Handle> handles;
  std::string layer;
  Point3 corner1;
  Point3 corner2;
};

// The whole text must be one finite number. "12mm" fails because parsing stops before the end, an
// empty text fails outright, and "inf" or "nan", which from_chars accepts, fail the last test. The
// decimal sign is a point in any locale.
bool ReadNumber(const std::string& text, double* value) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, *value);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(*value);
}

// Cancel counts only when it stands alone; "cancel 1" goes on to the parser and is refused there.
bool IsCancel(const std::vector<std::string>& values) {
  return values.size() == 1 && win::EqualNoCase(values[0], "cancel");
}

// The pick the values of a "pick" step describe; an error text when they describe none.
std::optional<PickAnswer> ReadPick(const std::vector<std::string>& values, std::string* error) {
  if (values.empty()) {
    *error = "pick takes handles, layer, window, none or cancel";
    return std::nullopt;
  }
  PickAnswer answer;
  // Only the keyword is lowered; the layer name and handles are used as given.
  const std::string how = win::ToLower(values[0]);
  // Leaves out the keyword: "window 0 0 10 5" is five values and a count of 4.
  const std::size_t count = values.size() - 1;
  if (how == "handles") {
    if (count == 0) {
      *error = "pick handles takes at least one handle";
      return std::nullopt;
    }
    answer.kind = PickKind::Handles;
    for (std::size_t i = 1; i < values.size(); ++i) {
      std::optional<Handle> handle = ParseHandle(values[i]);
      // One bad or zero handle refuses the whole pick, not just that handle.
      if (!handle || *handle == 0) {
        *error = "not a handle: " + values[i];
        return std::nullopt;
      }
      answer.handles.push_back(*handle);
    }
    return answer;
  }
  if (how == "layer") {
    if (count != 1) {
      *error = "pick layer takes one layer name";
      return std::nullopt;
    }
    answer.kind = PickKind::Layer;
    answer.layer = values[1];
    return answer;
  }
  if (how == "window") {
    double n[4];
    // The count is tested first, so values[1] to values[4] exist by the time they are read.
    if (count != 4 || !ReadNumber(values[1], &n[0]) || !ReadNumber(values[2], &n[1]) ||
        !ReadNumber(values[3], &n[2]) || !ReadNumber(values[4], &n[3])) {
      *error = "pick window takes four numbers: x1 y1 x2 y2";
      return std::nullopt;
    }
    answer.kind = PickKind::Window;
    // The corners may come in any order; Resolve sorts them.
    answer.corner1 = {n[0], n[1], 0.0};
    answer.corner2 = {n[2], n[3], 0.0};
    return answer;
  }
  // "none" followed by more values falls through to the error.
  if (how == "none" && count == 0) return answer;
  *error = "pick takes handles, layer, window, none or cancel";
  return std::nullopt;
}

// With two values z keeps the default of Point3. The size is tested before any value is read.
std::optional<Point3> ReadPoint(const std::vector<std::string>& values, std::string* error) {
  Point3 point;
  if ((values.size() != 2 && values.size() != 3) || !ReadNumber(values[0], &point.x) ||
      !ReadNumber(values[1], &point.y) || (values.size() == 3 && !ReadNumber(values[2], &point.z))) {
    *error = "point takes x y [z] or cancel";
    return std::nullopt;
  }
  return point;
}

// The flag tells an extent with no points from one that is just the origin; without it the first
// point would be merged with 0, 0.
struct Extent {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  void Add(double x, double y) {
    if (!any) {
      minX = maxX = x;
      minY = maxY = y;
      any = true;
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

// The plan extent of an entity: its location points (groups 10-18), grown by the radius of circles and arcs. Its
// records are read through `scratch`, so that a window over a whole drawing leaves no chain with each entity.
Extent ExtentOf(const Entity& entity, std::vector<resbuf_16>& scratch) {
  Extent extent;
  for (const resbuf_16* record : Records(entity.chainFor(scratch))) {
    std::string_view type = RecordType(record);
    const resbuf_16* radius = FindInRecord(record, 40);
    // Group 40 counts as a radius for these two types only, since in others it means something
    // else, such as the height of a text. An arc is measured as its full circle.
    bool round = (type == "CIRCLE" || type == "ARC") && radius != nullptr;
    // Stops at the next group 0, where another record starts, or at the end of the chain.
    for (const resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) {
      if (node->code < 10 || node->code > 18) continue;
      double x = node->value.point[0], y = node->value.point[1];
      // Only the centre is grown: a circle at 10, 5 with radius 2 covers x 8 to 12 and y 3 to 7.
      if (round && node->code == 10) {
        double r = std::fabs(radius->value.real);
        extent.Add(x - r, y - r);
        extent.Add(x + r, y + r);
      } else {
        extent.Add(x, y);
      }
    }
  }
  return extent;
}

// The entities the pick names. Handles the drawing lacks a person could not have picked: they are left out and
// named in *missing.
std::vector<Handle> Resolve(const PickAnswer& answer, const Drawing& drawing, std::string* missing) {
  std::vector<Handle> picked;
  switch (answer.kind) {
    case PickKind::Handles:
      for (Handle handle : answer.handles) {
        // The order given is kept, and a handle named twice is picked twice.
        if (drawing.FindEntity(handle) != nullptr) {
          picked.push_back(handle);
        } else {
          *missing += (missing->empty() ? "" : " ") + FormatHandle(handle);
        }
      }
      return picked;
    case PickKind::Nothing:
      return picked;
    case PickKind::Layer:
      for (const Entity& entity : drawing.entities()) {
        if (host_api::SameNameInAnyCase(entity.layer(), answer.layer)) picked.push_back(entity.handle());
      }
      return picked;
    case PickKind::Window: {
      double minX = std::min(answer.corner1.x, answer.corner2.x), maxX = std::max(answer.corner1.x, answer.corner2.x);
      double minY = std::min(answer.corner1.y, answer.corner2.y), maxY = std::max(answer.corner1.y, answer.corner2.y);
      std::vector<resbuf_16> scratch;
      for (const Entity& entity : drawing.entities()) {
        Extent e = ExtentOf(entity, scratch);
        // The whole extent must lie inside, edges included, and an entity without location points
        // is never picked. Corners 10 5 and 0 0 sort to x 0 to 10, y 0 to 5; a circle at 9, 2 with
        // radius 2 reaches x 11 and is left out.
        if (e.any && e.minX >= minX && e.maxX <= maxX && e.minY >= minY && e.maxY <= maxY) {
          picked.push_back(entity.handle());
        }
      }
      return picked;
    }
  }
  return picked;
}

// Writes the shortest text that reads back as the same double, such as 2.5 or 10, which takes at
// most 24 characters. to_chars adds no terminating null, so the string is built from the range.
std::string FormatNumber(double value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The script, or the error of its first host step that cannot answer its prompt (and no steps).
win::UiScript Checked(win::UiScript script) {
  if (!script.ok()) return script;
  for (const win::ScriptStep& step : script.steps) {
    if (std::string why = CheckHostStep(step); !why.empty()) {
      script.error = why;
      // The line must be copied before the steps are cleared, as `step` refers into them; for the
      // same reason the loop has to end right after.
      script.errorLine = step.line;
      script.steps.clear();
      break;
    }
  }
  return script;
}

}  // namespace

// No value means cancelled or refused, while an empty list is a valid pick of nothing; callers
// must keep the two apart.
std::optional<std::vector<Handle>> AskSelection(const SelectionRequest& request, const Drawing& drawing,
                                                HWND owner) {
  win::PromptRequest prompt{kPickPrompt, owner, request.prompt, {request.mode == 1 ? "single" : "multiple"}};
  win::PromptAnswer answer = win::AskDriver(prompt);
  if (!answer.accepted || IsCancel(answer.values)) return std::nullopt;
  std::string error;
  std::optional<PickAnswer> pick = ReadPick(answer.values, &error);
  if (!pick) {
    win::RefuseAnswer(prompt, error);
    return std::nullopt;
  }
  std::string missing;
  std::vector<Handle> picked = Resolve(*pick, drawing, &missing);
  // Missing handles are reported, but the pick stands with those found: if only the first of two
  // handles exists, that one is returned.
  if (!missing.empty()) win::RefuseAnswer(prompt, "the drawing has no entity " + missing);
  return picked;
}

std::optional<Point3> AskPoint(const PointRequest& request, HWND owner) {
  win::PromptRequest prompt{kPointPrompt, owner, request.prompt, {}};
  if (request.base) {
    prompt.details = {"base", FormatNumber(request.base->x), FormatNumber(request.base->y),
                      FormatNumber(request.base->z)};
  }
  win::PromptAnswer answer = win::AskDriver(prompt);
  if (!answer.accepted || IsCancel(answer.values)) return std::nullopt;
  std::string error;
  std::optional<Point3> point = ReadPoint(answer.values, &error);
  // After a refusal the point is still empty, so the caller gets the same result as for a cancel.
  if (!point) win::RefuseAnswer(prompt, error);
  return point;
}

// Runs before each script is parsed, so it has to stay harmless when repeated.
void RegisterHostSteps() {
  // Kinds without an action: they answer the prompts of their own kind.
  win::RegisterUiStepKind(kPickPrompt, win::UiStepKind{1, -1, {}});
  win::RegisterUiStepKind(kPointPrompt, win::UiStepKind{1, 3, {}});
}

// An empty text means the step passes, as it does for steps of other kinds. The parsed pick or
// point is thrown away; only the error matters here.
std::string CheckHostStep(const win::ScriptStep& step) {
  std::string error;
  if (win::EqualNoCase(step.kind, kPickPrompt)) {
    if (!IsCancel(step.args)) ReadPick(step.args, &error);
  } else if (win::EqualNoCase(step.kind, kPointPrompt)) {
    if (!IsCancel(step.args)) ReadPoint(step.args, &error);
  }
  return error;
}

// The kinds are registered first so that they are known when the parser meets their steps.
win::UiScript ParseHostScript(std::string_view text) {
  RegisterHostSteps();
  return Checked(win::ParseUiScript(text));
}

win::UiScript LoadHostScript(std::string_view path) {
  RegisterHostSteps();
  return Checked(win::LoadUiScript(path));
}

}  // namespace qor::host
