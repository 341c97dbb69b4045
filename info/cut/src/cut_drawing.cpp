#include "cut/cut_drawing.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cut/cut_dlg.h"
#include "cut/cut_item.h"
#include "info/entity_chain.h"
#include "info/module_context.h"
#include "win/codepage.h"
#include "win/window.h"

namespace {

constexpr const char* kCutKeys[] = {"_SLOPE", "_SLOPE_C", "_HEIGHT_START", "_HEIGHT_END", "_FIXED_LO", "_FIXED_HI"};

bool IsCutKey(const resbuf_16* node) {
  if (node->code != 1000 || node->value.text == nullptr) return false;
  for (const char* key : kCutKeys) {
    if (qor::win::EqualNoCase(node->value.text, key)) return true;
  }
  return false;
}

bool IsApplication(const resbuf_16* node, const char* name) {
  return node->code == 1001 && node->value.text != nullptr && qor::win::EqualNoCase(node->value.text, name);
}

std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

ResbufChain StripCutKeys(const resbuf_16* chain) {
  resbuf_16* head = CopyResbufs(chain);
  resbuf_16** link = &head;
  while (*link != nullptr) {
    resbuf_16* node = *link;
    if (!IsCutKey(node)) {
      link = &node->next;
      continue;
    }
    resbuf_16* last = node->next != nullptr ? node->next : node;
    *link = last->next;
    last->next = nullptr;
    ReleaseResbufs(node);
  }
  return ResbufChain(head);
}

ResbufChain RewriteCutItem(const CutItem& item) {
  const resbuf_16* entity = item.entity != nullptr ? item.entity : item.entityData;
  if (entity != nullptr && entity->code == -1) entity = entity->next;
  if (entity == nullptr) return {};
  ResbufChain copy = StripCutKeys(entity);
  resbuf_16* section = copy.get();
  while (section != nullptr && !IsApplication(section, "QOR_DATA")) section = section->next;
  if (section == nullptr) return copy;
  // The section ends before the next application's 1001 node; what follows is cut off and put back after.
  resbuf_16* last = section;
  while (last->next != nullptr && last->next->code != 1001) last = last->next;
  resbuf_16* others = last->next;
  last->next = nullptr;

  const bool enteredAtC = item.entryLetter == 'C' || item.entryLetter == 'c';
  std::vector<std::pair<std::string, std::string>> values;
  if (enteredAtC) values.emplace_back("_SLOPE_C", Number("%f", item.slope));
  values.emplace_back("_SLOPE", Number("%f", enteredAtC ? item.readSlope : item.slope));
  values.emplace_back("_HEIGHT_START", Number("%f", item.startLevel));
  values.emplace_back("_HEIGHT_END", Number("%f", item.endLevel));
  values.emplace_back("_FIXED_LO", item.fixedLow ? "1" : "0");
  values.emplace_back("_FIXED_HI", item.fixedHigh ? "1" : "0");
  for (const auto& [key, value] : values) {
    last->next = ResbufNewString(1000, key.c_str());
    last = last->next;
    last->next = ResbufNewString(1000, value.c_str());
    last = last->next;
  }
  last->next = others;
  return copy;
}

int CQorCutDlg::DrawProfile() {
  ModuleContext& host = theModuleContext;
  if (items.currentIndex >= items.Count()) {
    if (host.unlink_DXF != nullptr) host.unlink_DXF();
    return -1;
  }
  HWND owner = host.ownerWindow;
  if (owner != nullptr) ::EnableWindow(owner, TRUE);
  if (host.DXF_HEADER != nullptr) host.DXF_HEADER();
  // The picks leave the drawing when they are read inside a batch: before any item is written anew, so that the
  // rewritten items, which keep the picked handles, stay.
  if (host.alt_entnext != nullptr) {
    for (const resbuf_16* chain = host.alt_entnext(1); chain != nullptr; chain = host.alt_entnext(0)) {
    }
  }
  const double x0 = items.startPoint.x;
  const double y0 = items.startPoint.y;
  const double z0 = items.startPoint.z;
  const double toProfile[3] = {x0, y0, z0};
  int mode = 1;
  ResbufChain profileMarker(BuildResbufs(&mode, 5020, "TRANSFORM", 1, "WCS", 2, "UCS_2D", 10, toProfile, 15,
                                         toProfile, 0));
  ResbufChain planMarker(BuildResbufs(&mode, 5020, "TRANSFORM", 1, "WCS", 2, "WCS", 0));
  auto write = [&](const resbuf_16* chain) {
    if (chain != nullptr && host.alt_entmake_txt != nullptr) host.alt_entmake_txt(chain, 0);
  };
  write(profileMarker.get());
  for (int i = 0; i < items.Count(); ++i) {
    const CutItem& item = *items.At(i);
    if (item.IsReplacement()) continue;
    ResbufChain rewritten = RewriteCutItem(item);
    if (rewritten == nullptr) continue;
    write(planMarker.get());
    write(rewritten.get());
    write(profileMarker.get());
  }
  if (host.DXF_EOF != nullptr) host.DXF_EOF(1);
  if (owner != nullptr) ::EnableWindow(owner, FALSE);
  return 0;
}
