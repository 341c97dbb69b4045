#include "cut/derived_item_data.h"

#include <string>

#include "cut/borrowed_chain.h"
#include "scene/item_data_nodes.h"

PackedChain DerivedItemData(const resbuf_16* chain) {
  const resbuf_16* block = chain;
  if (ResbufFindApp(block, "QOR_DATA") != 1) return {};
  BorrowedChain copy;
  bool first = true;
  for (const resbuf_16* node = block; node != nullptr && (node == block || node->code != 1001); node = node->next) {
    if (ResbufKindOf(DxfValueType(node->code)) == kResbufUnknown) return {};
    if (first && node->code == 1000) {
      first = false;
      std::string id = node->value.text != nullptr ? node->value.text : "";
      if (id.size() >= 8 && id[7] == '-') id[7] = 'i';
      copy.AddOwnText(1000, std::move(id));
      continue;
    }
    copy.Add(*node);
  }
  return PackedChain(copy.Link());
}
