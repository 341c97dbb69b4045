// FormatItemDesc: the description text of an item entity, for the host and other modules. It runs in the caller's
// state: it touches no window and no resource.
#include <algorithm>
#include <cstring>

#include "info/desc_mask.h"
#include "info/item_data.h"

extern "C" {

// (text out, entity chain, mask or null for the stored one, discipline letter out, argc, argv) -> 1 with the text
// (at most 1024 bytes with its terminator) and the item ID's first letter (0 for an empty ID) written; 0, with
// both outputs untouched, unless the chain is an INSERT or LWPOLYLINE item.
__attribute__((visibility("default"))) unsigned char FormatItemDesc(char* text, const resbuf_16* chain,
                                                                    const char* mask, char* letter, int argc,
                                                                    char** argv) {
  const int kind = ItemEntityKind(chain, false);
  if ((kind != 1 && kind != 2) || text == nullptr) return 0;
  std::string id;
  const std::string description = BuildItemDescText(chain, chain, &id, mask, argc, argv);
  const std::size_t length = std::min(description.size(), kDescTextLimit);
  std::memcpy(text, description.data(), length);
  text[length] = '\0';
  if (letter != nullptr) *letter = id.empty() ? '\0' : id.front();
  return 1;
}

}  // extern "C"
