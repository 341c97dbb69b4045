#include "cut/derived_item_data.h"

#include <cstring>

#include "host_api/item_data_nodes.h"

PackedChain DerivedItemData(const resbuf_16* chain) {
  const resbuf_16* block = chain;
  if (ResbufFindApp(block, "QOR_DATA") != 1) return {};
  // The block ends before the next application; a node of an unknown code inside it leaves no copy at all.
  const resbuf_16* end = block;
  do {
    if (ResbufKindOf(DxfValueType(end->code)) == kResbufUnknown) return {};
    end = end->next;
  } while (end != nullptr && end->code != 1001);
  PackedChain copy(block, end);
  // The ID, the block's first 1000 node, is marked as derived in the copy.
  for (resbuf_16* node = copy.get(); node != nullptr; node = node->next) {
    if (node->code != 1000) continue;
    if (std::strlen(node->value.text) >= 8 && node->value.text[7] == '-') node->value.text[7] = 'i';
    break;
  }
  return copy;
}
