// The item of a picked entity (see drawing_item.h).
#include "drawing_item.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "host_api/item_data_nodes.h"

namespace qor::outside {

// Both early returns come before the first write to item; after them each field is set or cleared,
// so one DrawingItem can be reused for chain after chain.
bool ReadDrawingItem(const resbuf_16* chain, DrawingItem& item) {
  const resbuf_16* node = chain;
  while (node != nullptr && !(node->code == 1001 && node->value.text != nullptr &&
                              std::strcmp(node->value.text, "QOR_DATA") == 0)) {
    node = node->next;
  }
  if (node == nullptr) return false;
  std::vector<std::string> texts;
  for (node = node->next; node != nullptr && node->code != 1001 && node->code != 0; node = node->next) {
    // A null string is kept as an empty text, since dropping it would shift the pairing of the
    // keys and values behind it.
    if (node->code == 1000) texts.emplace_back(node->value.text != nullptr ? node->value.text : "");
  }
  if (texts.empty()) return false;
  item.id = texts[0];
  item.values.clear();
  // A matrix marker in the ID's place is followed by its table's texts, which are no keys.
  const std::size_t matrix = std::min(ItemDataMatrixTexts(item.id), texts.size() - 1);
  // With no marker, the texts ID, K1, V1, K2 give the pair K1/V1 at i = 1; at i = 3 the test 4 < 4
  // fails and K2 is left out.
  for (std::size_t i = 1 + matrix; i + 1 < texts.size(); i += 2) item.values.emplace_back(texts[i], texts[i + 1]);
  item.measure = MeasureEntity(chain);
  item.entityType.clear();
  item.handle.clear();
  for (node = chain; node != nullptr && node->code != 1001; node = node->next) {
    // The first non-empty text wins, so a later record in the chain can't replace it.
    if (node->code == 0 && item.entityType.empty() && node->value.text != nullptr) item.entityType = node->value.text;
    if (node->code == 5 && item.handle.empty() && node->value.text != nullptr) item.handle = node->value.text;
  }
  return true;
}

char ItemDatabase(std::string_view id) {
  // toupper needs a value in unsigned char's range; a letter above 127 may be negative as a plain
  // char.
  const char letter = id.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(id.front())));
  return letter == 'Z' || letter == 'E' || letter == 'T' ? letter : 'V';
}

}  // namespace qor::outside
