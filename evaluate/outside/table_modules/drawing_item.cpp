// The item of a picked entity (see drawing_item.h).
#include "drawing_item.h"

#include <cstring>

namespace qor::outside {

bool ReadDrawingItem(const resbuf_16* chain, DrawingItem& item) {
  const resbuf_16* node = chain;
  while (node != nullptr && !(node->code == 1001 && node->value.text != nullptr &&
                              std::strcmp(node->value.text, "QOR_DATA") == 0)) {
    node = node->next;
  }
  if (node == nullptr) return false;
  std::vector<std::string> texts;
  for (node = node->next; node != nullptr && node->code != 1001 && node->code != 0; node = node->next) {
    if (node->code == 1000) texts.emplace_back(node->value.text != nullptr ? node->value.text : "");
  }
  if (texts.empty()) return false;
  item.id = texts[0];
  item.values.clear();
  for (std::size_t i = 1; i + 1 < texts.size(); i += 2) item.values.emplace_back(texts[i], texts[i + 1]);
  item.measure = MeasureEntity(chain);
  item.entityType.clear();
  item.handle.clear();
  for (node = chain; node != nullptr && node->code != 1001; node = node->next) {
    if (node->code == 0 && item.entityType.empty() && node->value.text != nullptr) item.entityType = node->value.text;
    if (node->code == 5 && item.handle.empty() && node->value.text != nullptr) item.handle = node->value.text;
  }
  return true;
}

}  // namespace qor::outside
