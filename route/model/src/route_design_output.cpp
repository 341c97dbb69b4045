/*
 * Prepares route data for output to the host: the creation stamp, the current text style and
 * entities moved to another layer. AppendAltitudeXdata takes its text from StampText, where a
 * stamp already read wins over one built from CreationStamp.
 */
#include "route/creation_stamp.h"
#include "route/resbuf_chain.h"
#include "route/route_design.h"

std::string RouteDesign::StampText() const {
  return ReadStamp.empty() ? CreationStampText(CreationStamp, StampStep) : ReadStamp;
}

// Appends the application name and the stamp text as two nodes and returns the first. They are
// built on a local head and linked last, so a failure leaves the caller's chain unchanged.
resbuf_16* RouteDesign::AppendAltitudeXdata(resbuf_16** chain) const {
  if (chain == nullptr) return nullptr;
  resbuf_16 stamp{};
  if (!NewResbuf(&stamp, 1001, kCreationStampApp) ||
      !NewResbuf(stamp.next, 1000, StampText().c_str())) {
    ReleaseResbufs(stamp.next);
    return nullptr;
  }
  ResbufTail(chain)->next = stamp.next;
  return stamp.next;
}

// Falls back to "STANDARD" when the host gives no usable text.
std::string RouteDesign::GetTextStyle(const Export2D* host) {
  std::string style = "STANDARD";
  if (host == nullptr || host->GetVar == nullptr) return style;
  const resbuf_16* value = host->GetVar("TEXTSTYLE", 5005);
  if (IsStringResbuf(value) && value->value.text != nullptr && value->value.text[0] != '\0') {
    style = value->value.text;
  }
  return style;
}

// Copies before renaming, so the stored chains keep their layer. The result is the array's size,
// including entries that were skipped.
std::int32_t RouteDesign::RelayerEntities(const EntityDataArray* entities, const char* suffix) const {
  if (entities == nullptr) return 0;
  const bool relayer = suffix != nullptr && suffix[0] != '\0';
  const std::string layer = relayer ? LayerName + suffix : std::string();
  for (std::int32_t i = 0; i < entities->GetSize(); ++i) {
    const EntityData* entry = entities->GetAt(i);
    if (entry == nullptr || entry->GetChain() == nullptr || Host == nullptr || Host->EntMake == nullptr) continue;
    const resbuf_16* layerNode = ResbufFindCode(entry->GetChain(), 8);
    if (!relayer || layerNode == nullptr || !IsStringResbuf(layerNode) || layerNode->value.text == nullptr) {
      Host->EntMake(entry->GetChain(), 0);
      continue;
    }
    // Out of memory the entity goes back on its own layer rather than not at all.
    ResbufChain copy = CopyChain(entry->GetChain());
    resbuf_16* copiedLayer = ResbufFindCode(copy.get(), 8);
    const bool moved = copiedLayer != nullptr && ReplaceResbufText(copiedLayer, layer.c_str());
    Host->EntMake(moved ? copy.get() : entry->GetChain(), 0);
  }
  return entities->GetSize();
}
