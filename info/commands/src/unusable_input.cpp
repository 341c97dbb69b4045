// Telling what a command cannot use (see unusable_input.h).
#include "info/unusable_input.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "host_api/outside_value.h"
#include "info/entity_chain.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/texts.h"

namespace {

constexpr UINT kUnusableScale = 150;
constexpr UINT kLeftOut = 151;
constexpr UINT kWordRefused = 280;
constexpr UINT kUnusableUnits = 284;
// A message names at most this many characters.
constexpr std::size_t kMessageLimit = 1023;

}  // namespace

// Gives whether the command may go on. The user has been told when it gives false, so the caller
// only has to stop.
bool DrawingScaleUsable(HWND owner, double scale) {
  if (IsUsableDrawingScale(scale)) return true;
  char number[32];
  // %g prints six significant digits, so even -1.79769e+308, 13 characters, fits the buffer.
  std::snprintf(number, sizeof number, "%g", scale);
  const std::string text =
      FormatMessageArg(static_cast<const char*>(ResourceText(kUnusableScale)), number, kMessageLimit);
  ShowMessage(owner, text.c_str(), nullptr, 2);
  return false;
}

bool DrawingUnitsUsable(HWND owner, double units) {
  // As the host hands them: a number (39.37 a metre in an inch drawing), not only the whole words cadhost takes.
  static constexpr qor::OutsideValue kUnitsHanded = qor::CommandWord("UNITS").Within(qor::Above(0));
  const qor::OutsideReading read = qor::ReadOutsideNumber(kUnitsHanded, units);
  if (read.taken()) return true;
  const std::string text =
      FormatMessageArg(static_cast<const char*>(ResourceText(kUnusableUnits)), read.given.c_str(), kMessageLimit);
  ShowMessage(owner, text.c_str(), nullptr, 2);
  return false;
}

void TellRefusedWord(HWND owner, const std::string& message) {
  const std::string text =
      FormatMessageArg(static_cast<const char*>(ResourceText(kWordRefused)), message.c_str(), kMessageLimit);
  ShowMessage(owner, text.c_str(), nullptr, 2);
}

// Here the caller chooses the resource text that `message` is put into, where TellRefusedWord has
// a fixed one.
void TellRefusedValue(HWND owner, UINT id, const std::string& message) {
  const std::string text = FormatMessageArg(static_cast<const char*>(ResourceText(id)), message.c_str(), kMessageLimit);
  ShowMessage(owner, text.c_str(), nullptr, 1);
}

void TellLeftOut(HWND owner, const LeftOutEntities& leftOut) {
  // Nothing left out means no message, so a caller may pass its list on without asking.
  if (leftOut.empty()) return;
  const std::string names = leftOut.Names();
  const std::string text =
      FormatMessageArg(static_cast<const char*>(ResourceText(kLeftOut)), names.c_str(), kMessageLimit);
  ShowMessage(owner, text.c_str(), nullptr, 1);
}

// Gathers the picked curves whose type is not in `taken`; picks that are no curves are passed over
// silently. With `taken` LINE and `skipped` 1, the picks ARC, LINE, CIRCLE give only the CIRCLE.
// Without the host's function the list is empty.
LeftOutEntities PickedCurvesNotOf(std::initializer_list<std::string_view> taken, int skipped) {
  LeftOutEntities leftOut;
  const AltEntNextFn next = theModuleContext.alt_entnext;
  if (next == nullptr) return leftOut;
  int number = 0;
  // next(1) starts at the first pick and next(0) goes on from a place the host keeps, so this must
  // not run inside another walk over the picks. The count goes up in the loop's header, so that
  // picks left by `continue` are counted too.
  for (const resbuf_16* entity = next(1); entity != nullptr; entity = next(0), ++number) {
    const char* type = ResbufEntityType(entity);
    if (number < skipped || type == nullptr || !IsCurveKind(type)) continue;
    // Types are compared exactly, so `taken` must be spelt as the entities spell them.
    if (std::find(taken.begin(), taken.end(), std::string_view(type)) == taken.end()) leftOut.Add(entity);
  }
  return leftOut;
}

void TellPickedCurvesNotOf(HWND owner, std::initializer_list<std::string_view> taken, int skipped) {
  TellLeftOut(owner, PickedCurvesNotOf(taken, skipped));
}
