// The exports of the part wizard stand-in "Wizard.dll" (wizard/part_wizard_exports.h).
//
// The library's state: the mirror flag and the slope of the next part, and every chain it handed out, which stay
// its own until PPFree (or until the library is unloaded).
#include <cstdint>
#include <vector>

#include "last_values.h"
#include "part_chains.h"
#include "part_dialog.h"
#include "part_geometry.h"
#include "part_request.h"
#include "win/dialog.h"
#include "wizard/part_wizard_exports.h"

#define WIZARD_EXPORT extern "C" __attribute__((visibility("default")))

namespace qor::wizard {
namespace {

class WizardState {
 public:
  WizardState() = default;
  WizardState(const WizardState&) = delete;
  WizardState& operator=(const WizardState&) = delete;
  ~WizardState() { FreeAll(); }

  void Keep(resbuf_16* chain) {
    if (chain != nullptr) handedOut_.push_back(chain);
  }
  void FreeAll() {
    for (resbuf_16* chain : handedOut_) ReleaseResbufs(chain);
    handedOut_.clear();
  }

  bool mirrored = false;
  int slope = 0;

 private:
  std::vector<resbuf_16*> handedOut_;
};

WizardState& State() {
  static WizardState state;
  return state;
}

// Makes the part's chains, keeps them and hands them out; the entity chain, null when no part was made.
resbuf_16* HandOut(const PartRequest& request, resbuf_16** entities, resbuf_16** itemData) {
  resbuf_16* drawing = MakeEntityChain(DrawPart(request));
  resbuf_16* data = MakeItemData(request);
  if (drawing == nullptr || data == nullptr) {
    ReleaseResbufs(drawing);
    ReleaseResbufs(data);
    return nullptr;
  }
  State().Keep(drawing);
  State().Keep(data);
  if (entities != nullptr) *entities = drawing;
  if (itemData != nullptr) *itemData = data;
  return drawing;
}

void ClearOuts(resbuf_16** entities, resbuf_16** itemData) {
  if (entities != nullptr) *entities = nullptr;
  if (itemData != nullptr) *itemData = nullptr;
}

}  // namespace
}  // namespace qor::wizard

using namespace qor::wizard;

WIZARD_EXPORT resbuf_16* PPGetResbufEx(ItemRecordset* database, int definition, resbuf_16** entities,
                                       resbuf_16** itemData, void* options, int optionsLength, const char* ids,
                                       const char* values, int reserved, void* reserved2, void* reserved3) {
  ClearOuts(entities, itemData);
  PartRequest request;
  if (!ReadPartRequest(database, definition, ids, values, request)) return nullptr;
  return HandOut(request, entities, itemData);
}

WIZARD_EXPORT int PPGetResbuf(ItemRecordset* database, int definition, resbuf_16** entities, resbuf_16** itemData) {
  return PPGetResbufEx(database, definition, entities, itemData, nullptr, 0, nullptr, nullptr, 0, nullptr,
                       nullptr) != nullptr;
}

WIZARD_EXPORT int PPDlg(HWND owner, ItemRecordset* database, int definition, resbuf_16** entities,
                        resbuf_16** itemData, void* options, int optionsLength, int unitsPerMetre, int arg11,
                        int arg10, int insertionConnection, int arg12, int arg14, int arg15, int arg16) {
  ClearOuts(entities, itemData);
  PartRequest request;
  if (!ReadPartRequest(database, definition, nullptr, nullptr, request)) return 0;
  // The dialog opens with the values chosen last for the item (those its caller stored for this part).
  ApplyLastValues(request, ReadLastValues(ProfileDataFolder(), request.itemId));
  bool mirrored = State().mirrored;
  const INT_PTR answer = ShowPartDialog(owner, request, mirrored);
  if (answer != IDOK) return answer == IDCANCEL ? IDCANCEL : 0;
  State().mirrored = mirrored;
  return HandOut(request, entities, itemData) != nullptr ? 1 : 0;
}

// Mirror data: a 32-bit flag; null, or the pointer value -1, clears the flag.
WIZARD_EXPORT void SetPPMirror(const void* mirror) {
  const bool reset = mirror == nullptr || reinterpret_cast<std::intptr_t>(mirror) == -1;
  State().mirrored = !reset && *static_cast<const std::int32_t*>(mirror) != 0;
}

WIZARD_EXPORT int GetPPMirror() { return State().mirrored ? 1 : 0; }

// (0, 0, 0) resets the data of the next part (its slope). The mirror flag stays: the caller resets the data right
// after the part dialog and asks then whether the user mirrored the part, and resets the flag itself
// (SetPPMirror(-1)).
WIZARD_EXPORT void SetPPData(int a, int b, int c) {
  if (a == 0 && b == 0 && c == 0) State().slope = 0;
}

WIZARD_EXPORT void SetSlope(int slope) { State().slope = slope; }

WIZARD_EXPORT void PPFree() { State().FreeAll(); }
