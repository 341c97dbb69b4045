// The item data of a route item: the "_PTS" entries taken over from the drawing when the part wizard made new data.
#include <cstdlib>
#include <string>

#include "route/item_data.h"
#include "route/resbuf_chain.h"
#include "route/route_item.h"
#include "win/codepage.h"

void RouteItem::UpdatePointsXdata(const resbuf_16* values, const resbuf_16* data) {
  ResbufChain copy = CopyChain(data);
  resbuf_16* node = copy.get();
  while (node != nullptr && !(node->code == 1000 && IsStringResbuf(node) && node->value.text != nullptr &&
                              qor::win::EqualNoCase(node->value.text, "_PTS"))) {
    node = node->next;
  }
  // Past "_PTS" and its own value, the key/value pairs follow.
  const auto nextText = [](resbuf_16* from) {
    while (from != nullptr && from->code != 1000 && from->code != 1001) from = from->next;
    return from != nullptr && from->code == 1000 ? from : nullptr;
  };
  if (node != nullptr) node = nextText(node->next);  // the value of "_PTS"
  for (resbuf_16* key = node != nullptr ? nextText(node->next) : nullptr; key != nullptr;) {
    resbuf_16* value = nextText(key->next);
    if (value == nullptr) break;
    const std::string name = key->value.text != nullptr ? key->value.text : "";
    const std::string current = value->value.text != nullptr ? value->value.text : "";
    std::string replacement = current;
    if (!StringArrayContains(KeptPointNames, name) && XdataFindValue(values, 1000, name, replacement) == 1 &&
        !qor::win::EqualNoCase(replacement, current)) {
      ReplaceResbufText(value, replacement.c_str());
    }
    key = nextText(value->next);
  }
  DataChain = std::move(copy);
}
