// The host's prompts for entity selections and points, and the UI script steps that answer them.
//
// Export2D::Select and Export2D::GetPoint ask the current UI driver (win/ui_driver.h) with a prompt of the kind
// "pick" or "point"; the scripted driver answers a prompt with the next step when it is of the same kind, and
// every other driver, or a script with no such step next, cancels it. The steps (platform/win/UI_SCRIPT.md,
// "The host's steps"):
//   pick handles H1 [H2 ...]   the entities with these handles, in this order (hexadecimal, as group 5 holds them)
//   pick layer NAME            every entity on the layer (compared without regard to case), in drawing order
//   pick window X1 Y1 X2 Y2    every entity whose points (for circles and arcs, whose extent) lie inside the
//                              window, in plan, in drawing order
//   pick none                  the user picked nothing
//   pick cancel                the user cancelled
//   point X Y [Z]              a point (Z 0 when left out)
//   point cancel               the user cancelled
// Numbers are read in the C locale. A pick that names no entity of the drawing is a pick of nothing; handles the
// drawing lacks are left out of the pick and fail the step (a person could not have picked them).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/drawing.h"
#include "win/types.h"
#include "win/ui_script.h"

namespace qor::host {

// The prompt kinds (PromptRequest::kind) and step names.
inline constexpr const char* kPickPrompt = "pick";
inline constexpr const char* kPointPrompt = "point";

struct SelectionRequest {
  std::string prompt;
  int mode = 2;  // as the module asked: 1 or 2 (the answer is not limited by it)
};

struct PointRequest {
  std::string prompt;
  std::optional<Point3> base;  // the rubber band's start, when the module gave one
};

// Asks the current UI driver. The picked entities in pick order (handles the drawing does not hold are kept: the
// host drops them); an empty list when the user picked nothing; nullopt when the prompt was cancelled. An answer
// whose values do not read as a pick cancels the prompt and is told to the driver (UiDriver::Note).
std::optional<std::vector<Handle>> AskSelection(const SelectionRequest& request, const Drawing& drawing,
                                                HWND owner);
// The point given, or nullopt when the prompt was cancelled (also for an answer that is not a point).
std::optional<Point3> AskPoint(const PointRequest& request, HWND owner);

// Registers the step kinds "pick" and "point" with the UI scripts. Registering again changes nothing. The host
// registers them when it starts; a program that parses a script before the host is loaded calls this first.
void RegisterHostSteps();
// Why a "pick" or "point" step cannot answer its prompt ("" when it can, and for every other kind of step).
std::string CheckHostStep(const win::ScriptStep& step);
// ParseUiScript with the host's steps registered and checked: a wrong host step is an error naming its line.
win::UiScript ParseHostScript(std::string_view text);
// Likewise for a script file, by a Windows-style path.
win::UiScript LoadHostScript(std::string_view path);

}  // namespace qor::host
