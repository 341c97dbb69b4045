// The part list brought into a route item of the route editor.
#include <cstdio>
#include <string>

#include "mfc/combo_box.h"
#include "route/item_data.h"
#include "route/number_text.h"
#include "route/part_list.h"
#include "route/route_item.h"
#include "route/route_messages.h"
#include "win/codepage.h"

namespace {

// String resources naming the short names of the three size parameters.
constexpr UINT kWidthNameId = 11;
constexpr UINT kHeightNameId = 12;
constexpr UINT kDiameterNameId = 13;

// Parts whose range record has this status (or none) are parameters of the item.
constexpr std::int32_t kParameterStatus = 16;

// Does nothing for a null combo. The search from -1 covers the whole list, so a text already
// present is not inserted again, and a new one goes to the top.
void OfferSize(CComboBox* combo, const std::string& text) {
  if (combo != nullptr && combo->FindStringExact(-1, text.c_str()) == CB_ERR) combo->InsertString(0, text.c_str());
}

}  // namespace

void PartList::ApplyToItem(const resbuf_16* chain, CComboBox* sideA, CComboBox* sideB, CComboBox* diameter,
                           RouteItem* item) {
  if (item == nullptr) return;
  // Read once before the loop. An empty name is skipped in the comparisons below, so it cannot
  // match a part whose short name is empty too.
  const std::string sizeNames[3] = {qor::route::ResourceText(kWidthNameId), qor::route::ResourceText(kHeightNameId),
                                    qor::route::ResourceText(kDiameterNameId)};
  for (std::uint32_t i = 0; i < GetCount(); ++i) {
    const PartItem& part = *Part(static_cast<std::int32_t>(i));
    const std::string key = part.GetText(PartItem::kKey) != nullptr ? part.GetText(PartItem::kKey) : "";
    // Done before the status test, so a part that is no parameter of the item still has its key
    // kept.
    if (part.Kind == 1) item->KeptPointNames.push_back(key);
    if (part.RangeStatus != 0 && part.RangeStatus != kParameterStatus) continue;
    std::string value;
    XdataFindValue(chain, 1000, key, value);
    // These four members grow together and must stay in step: a key W with the value 200 adds
    // "#W/" to the tags and "200/" to the values.
    item->ParameterNames.push_back(key);
    item->ParameterTags += "#" + key + "/";
    item->ParameterValues += value + "/";
    item->ParameterTexts.push_back(value);

    const char* shortName = part.GetText(PartItem::kShortName);
    if (shortName == nullptr) continue;
    char size[16];
    // The size goes on as whole-number text, while the lists above keep the value as found.
    // Sixteen characters hold any 32-bit integer with its sign.
    std::snprintf(size, sizeof size, "%d", qor::route::TextToInt(value));
    if (!sizeNames[0].empty() && qor::win::EqualNoCase(shortName, sizeNames[0])) {
      OfferSize(sideA, size);
      item->ApplySideA(nullptr, size, false);
    } else if (!sizeNames[1].empty() && qor::win::EqualNoCase(shortName, sizeNames[1])) {
      OfferSize(sideB, size);
      item->ApplySideB(size, false);
    } else if (!sizeNames[2].empty() && qor::win::EqualNoCase(shortName, sizeNames[2])) {
      OfferSize(diameter, size);
      item->ApplyDiameter(nullptr, size, false);
    }
  }
}
