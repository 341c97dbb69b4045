#include "cut/cut_item_array.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <unordered_map>
#include <vector>

#include "cut/cut_item_data.h"
#include "host_api/number_text.h"
#include "host_api/outside_value.h"
#include "info/item_number.h"
#include "info/module_context.h"
#include "info/plane_geometry.h"
#include "info/typed_number.h"
#include "mfc/module_state.h"
#include "win/codepage.h"
#include "win/message_box.h"
#include "win/resource.h"

CutEntryPoint theCutEntryPoint;

namespace {

// Item-data keys named by the module's string resources.
constexpr UINT kShortTextKey = 7;
constexpr UINT kNameTextKey = 22;
constexpr UINT kMiddleTextKey = 23;
constexpr UINT kSubscriptKey = 24;
constexpr UINT kNotAnItemText = 25;

// The items not yet placed in the chain, by their index in the array: a walk over them in the array's order passes
// over each run of placed items in one step (the links to the next unplaced index are shortened as they are
// followed), so that finding the first unplaced item that matches costs the unplaced items tried, not the placed
// ones passed.
class UnplacedItems {
 public:
  explicit UnplacedItems(std::size_t count) : next_(count + 1) {
    for (std::size_t i = 0; i <= count; ++i) next_[i] = i;
  }
  // The first unplaced index at or after `index`; the count when there is none.
  std::size_t From(std::size_t index) {
    while (next_[index] != index) {
      next_[index] = next_[next_[index]];
      index = next_[index];
    }
    return index;
  }
  void Place(std::size_t index) { next_[index] = index + 1; }

 private:
  std::vector<std::size_t> next_;
};

std::string ResourceString(UINT id) {
  char text[256] = {};
  const int length = LoadStringA(AfxGetResourceHandle(), id, text, sizeof text);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

const resbuf_16* FirstEntityNode(const resbuf_16* chain) {
  const resbuf_16* node = chain;
  ResbufSkipToType(node);
  return node;
}

InfoPoint PointOf(const resbuf_16* node) {
  return node == nullptr ? InfoPoint{} : InfoPoint{node->value.point[0], node->value.point[1], node->value.point[2]};
}

bool IsBranchType(int type) { return type == 1411 || type == 3459; }

// The factor of an item's plan length that gives its length (a bounce code 3 or 4): above 0.
constexpr qor::OutsideValue kBounceLength = qor::ItemData("_BOUNCE_LENGTH").Within(qor::Above(0)).Told();

}  // namespace

CutItem* CutItemArray::At(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

int CutItemArray::IndexOf(const CutItem* item) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[static_cast<std::size_t>(i)].get() == item) return i;
  }
  return -1;
}

int CutItemArray::Add(const resbuf_16* entityData) {
  auto item = std::make_unique<CutItem>();
  item->entityData = entityData;
  items_.push_back(std::move(item));
  return Count() - 1;
}

CutItemArray::TextKeys CutItemArray::LoadTextKeys() {
  return {ResourceString(kShortTextKey), ResourceString(kNameTextKey), ResourceString(kMiddleTextKey),
          ResourceString(kSubscriptKey)};
}

void CutItemArray::ReadItem(CutItem& item, const TextKeys& keys) {
  const resbuf_16* data = item.entityData;
  if (const resbuf_16* layer = ResbufFindInEntity(data, 8); layer != nullptr && IsStringResbuf(layer)) {
    item.layer = Cut(layer->value.text, 35);
  }
  ReadItemConnectors(data, item.connectors, &item.kindValue);
  // The item data is walked once; each key is then looked up among its pairs.
  const CutItemData itemData(data);
  auto get = [&itemData](const char* key, std::string& value) { return itemData.Get(key, value) ? 1 : 0; };
  // The value of a key of the item's data: the "QOR_DATA" block first, then any key node of the chain.
  auto read = [&](const char* key, std::string& value) {
    return get(key, value) == 1 || ResbufFindKeyValue(data, key, value) == 1;
  };
  // A number the cut cannot use (no number, or none it can draw or write back) is read as missing, and named.
  auto told = [&](const char* key, ItemNumber number) {
    if (number.state == ItemNumber::kUnusable) {
      unusableValues_.push_back(ItemName(item) + " " + UnusableValue(key, number.text));
    }
    return number;
  };
  std::string value;
  // A slope is written back as "%f": one that item data cannot hold as the number it is cannot be a slope.
  auto slope = [&](const char* key) {
    const bool found = read(key, value);
    ItemNumber number = ReadItemReal(found, value);
    if (number.usable() && !ItemDataNumber(number.value, 6)) number.state = ItemNumber::kUnusable;
    return told(key, number);
  };
  // A level is drawn and written back: it lies within what the module draws.
  auto level = [&](const char* key) {
    const bool found = get(key, value) == 1;
    ItemNumber number = ReadItemReal(found, value);
    if (number.usable() && !WithinDrawnExtent(number.value)) number.state = ItemNumber::kUnusable;
    return told(key, number);
  };
  auto whole = [&](const char* key) {
    const bool found = get(key, value) == 1;
    return told(key, ReadItemWhole(found, value));
  };

  if (const ItemNumber number = slope("_SLOPE"); number.usable()) {
    item.slope = number.value;
    item.slopeGiven = true;
  }
  item.readSlope = item.slopeAtC = item.slope;
  if (const ItemNumber number = slope("_SLOPE_C"); number.usable()) {
    item.slopeAtC = number.value;
    item.slopeAtCGiven = true;
  }
  item.type = static_cast<int>(whole("_TYPE").Or(0));
  if (get(keys.shortText.c_str(), value) == 1) item.shortText = Cut(value, 7);
  if (get(keys.nameText.c_str(), value) == 1) item.nameText = Cut(value, 31);
  if (get(keys.middleText.c_str(), value) == 1) item.middleText = Cut(value, 15);
  if ((item.type == 899 || IsBranchType(item.type)) && get(keys.subscript.c_str(), value) == 1) {
    item.nameText = Cut(item.nameText + (item.type == 899 ? "-" : " ") + value, 31);
  }
  if (get("_BRANCH", value) == 1) item.branch = Cut(value, 8);
  if (const ItemNumber number = level("_HEIGHT_START"); number.usable()) {
    item.startLevel = number.value;
    item.heightsGiven = true;
  }
  if (const ItemNumber number = level("_HEIGHT_END"); number.usable()) {
    item.endLevel = number.value;
    item.heightsGiven = true;
  }
  if (const ItemNumber number = whole("_FIXED_LO"); number.usable()) {
    item.fixedLow = number.value != 0;
    item.heightsGiven = true;
  }
  if (const ItemNumber number = whole("_FIXED_HI"); number.usable()) {
    item.fixedHigh = number.value != 0;
    item.heightsGiven = true;
  }
  if (const ItemNumber code = whole("_BOUNCE_CODE"); code.usable()) {
    item.bounceCode = static_cast<int>(code.value);
    // The bounce length is read as atof reads it: a comma ends the number.
    const bool found = get("_BOUNCE_LENGTH", value) == 1;
    ItemNumber length = ReadItemReal(found, value.substr(0, value.find(',')));
    if (found) length.text = value;
    // It scales the item's plan length: one of 0 or below would draw the item with no length or backwards, and
    // count it so in the table. It is told and read as missing, as a code-3 item without a length is read.
    if (length.usable() && !qor::ReadOutsideNumber(kBounceLength, length.value).taken()) {
      length.state = ItemNumber::kUnusable;
    }
    const bool hasLength = told("_BOUNCE_LENGTH", length).usable();
    if (hasLength) item.bounceLength = length.value;
    const bool hasReplacement = get("_BOUNCE_REPLACE_ID", value) == 1;
    if (hasReplacement) item.replacementId = value;
    if ((item.bounceCode == kBounceTimesLength && !hasLength) ||
        (item.bounceCode == kBounceToReplace && (!hasLength || !hasReplacement))) {
      item.bounceCode = 0;
    }
    // An item as long as its plan length times its bounce length is drawn that long: within what the module draws.
    const double units = theModuleContext.units != 0 ? theModuleContext.units : 1.0;
    if (item.bounceCode == kBounceTimesLength && !WithinDrawnExtent(item.GetLength(false) / units)) {
      length.state = ItemNumber::kUnusable;
      told("_BOUNCE_LENGTH", length);
      item.bounceCode = 0;
    }
  }
}

std::string CutItemArray::ItemName(const CutItem& item) {
  std::string id;
  std::string label;
  ItemDataGetValue(item.entityData, "ID", id);
  ItemDataGetValue(item.entityData, ResourceString(kShortTextKey).c_str(), label);
  return label.empty() ? id : label + " (" + id + ")";
}

int CutItemArray::CollectFromSelection(CutItemArray& rest) {
  const ModuleContext& context = theModuleContext;
  if (context.alt_entnext == nullptr) return Count();
  int number = 0;
  const TextKeys keys = LoadTextKeys();
  for (const resbuf_16* chain = context.alt_entnext(1); chain != nullptr; chain = context.alt_entnext(0), ++number) {
    const resbuf_16* data = FirstEntityNode(chain);
    const char* type = ResbufEntityType(data);
    if (number == 0 && type != nullptr && qor::win::EqualNoCase(type, "POINT")) {
      startPoint = PointOf(ResbufFindInEntity(data, 10));
      startGiven = true;
      continue;
    }
    if (type == nullptr || !qor::win::EqualNoCase(type, "INSERT")) {
      if (number == 0 && !theCutEntryPoint.given) {
        const std::string text = ResourceString(kNotAnItemText);
        MessageBoxA(context.ownerWindow, text.c_str(), "QOR_CUT", MB_OK);
        continue;
      }
      rest.Add(data);
      continue;
    }
    std::string id;
    if (ItemDataGetValue(data, "ID", id) != 1 || id.empty() || id[0] != discipline || id.size() < 8 || id[7] != '-') {
      rest.Add(data);
      continue;
    }
    CutItem& item = *At(Add(data));
    item.entity = chain;
    ReadItem(item, keys);
  }
  return Count();
}

int CutItemArray::OrderItems(CutItemArray& rest) {
  const double tolerance = theModuleContext.units * 0.0001;
  auto conn = [](const CutItem* item, char letter) { return ConnectorFind(letter, item->connectors); };
  auto meets = [&](const ItemConnector* a, const ItemConnector* b) {
    return a != nullptr && b != nullptr && PointsNear(a->point, b->point, tolerance);
  };
  // The chain grows at both ends.
  std::deque<CutItem*> chain;
  bool closed = false;
  std::unordered_map<const CutItem*, std::size_t> indexOf;
  UnplacedItems unplaced(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    indexOf.emplace(items_[i].get(), i);
    if ((items_[i]->stateFlags & kCutItemPlaced) != 0) unplaced.Place(i);
  }
  auto place = [&](CutItem* item) {
    item->stateFlags |= kCutItemPlaced;
    unplaced.Place(indexOf.at(item));
  };

  // The start pair: an item and the one whose B meets its A (or whose A meets its B); else one whose C meets its A,
  // which closes the chain at its end. An item never pairs with itself.
  for (const auto& owned : items_) {
    CutItem* a = owned.get();
    const ItemConnector* aA = conn(a, 'A');
    if (aA == nullptr) continue;
    for (const auto& other : items_) {
      CutItem* e = other.get();
      if (e == a) continue;
      if (const ItemConnector* eB = conn(e, 'B'); meets(eB, aA)) {
        chain = {a, e};
        e->entryLetter = eB->letter;
        break;
      }
      if (const ItemConnector* aB = conn(a, 'B'); meets(conn(e, 'A'), aB)) {
        chain = {e, a};
        a->entryLetter = aB->letter;
        break;
      }
    }
    if (chain.empty()) {
      for (const auto& other : items_) {
        CutItem* e = other.get();
        if (e == a) continue;
        if (const ItemConnector* eC = conn(e, 'C'); meets(eC, aA)) {
          chain = {a, e};
          e->entryLetter = eC->letter;
          closed = true;
          break;
        }
      }
    }
    if (!chain.empty()) break;
  }
  for (CutItem* item : chain) place(item);
  // The first unplaced item, in the array's order, that matches.
  auto findUnplaced = [&](auto&& matches) -> CutItem* {
    for (std::size_t i = unplaced.From(0); i < items_.size(); i = unplaced.From(i + 1)) {
      if (matches(items_[i].get())) return items_[i].get();
    }
    return nullptr;
  };

  if (!chain.empty()) {
    // Items in front: their A meets the first item's B.
    while (CutItem* e = findUnplaced([&](CutItem* x) { return meets(conn(x, 'A'), conn(chain.front(), 'B')); })) {
      chain.front()->entryLetter = conn(chain.front(), 'B')->letter;
      place(e);
      chain.push_front(e);
    }
    if (!closed) {
      for (char letter : {'B', 'C'}) {
        while (CutItem* e = findUnplaced([&](CutItem* x) { return meets(conn(x, letter), conn(chain.back(), 'A')); })) {
          e->entryLetter = conn(e, letter)->letter;
          place(e);
          chain.push_back(e);
        }
      }
    }
  }

  // The branch that joins each junction at its C: the name of the item met there, or of the item behind it.
  for (CutItem* junction : chain) {
    const ItemConnector* c = conn(junction, 'C');
    if (!IsBranchType(junction->type) || c == nullptr) continue;
    const ItemConnector* otherEnd = nullptr;
    CutItem* d = findUnplaced([&](CutItem* x) {
      if (meets(conn(x, 'A'), c)) {
        otherEnd = conn(x, 'B');
        return true;
      }
      if (meets(conn(x, 'B'), c)) {
        otherEnd = conn(x, 'A');
        return true;
      }
      return false;
    });
    if (d == nullptr) continue;
    if (!d->branch.empty()) {
      junction->branchAtC = d->branch;
    } else if (CutItem* behind = findUnplaced([&](CutItem* x) {
                 return x != d && (meets(conn(x, 'A'), otherEnd) || meets(conn(x, 'B'), otherEnd));
               })) {
      junction->branchAtC = behind->branch;
    }
  }

  // The chain's first item is entered through its B (or its C). A chain whose first item has neither cannot be
  // drawn: its items join the rest like every unplaced one, so that none of the picked entities is lost.
  if (!chain.empty()) {
    const ItemConnector* entry = conn(chain.front(), 'B');
    if (entry == nullptr) entry = conn(chain.front(), 'C');
    if (entry != nullptr) {
      chain.front()->entryLetter = entry->letter;
    } else {
      chain.clear();
    }
  }
  std::vector<std::unique_ptr<CutItem>> ordered;
  ordered.reserve(chain.size());
  for (CutItem* placed : chain) ordered.push_back(std::move(items_[indexOf.at(placed)]));
  leftOut_.clear();
  for (auto& left : items_) {
    if (left == nullptr) continue;
    // Beside a chain, an item that is not in it is not connected to it.
    if (!chain.empty()) leftOut_.push_back(ItemName(*left));
    rest.Add(left->entityData);
  }
  items_ = std::move(ordered);
  for (auto& item : items_) item->stateFlags = 0;

  for (auto& item : items_) {
    if (item->entryLetter == 'C' || item->entryLetter == 'c') item->slope = item->slopeAtC;
  }
  if (Count() > 1 && (items_.back()->entryLetter == 'C' || items_.back()->entryLetter == 'c')) {
    for (int i = Count() - 2; i >= 0; --i) {
      if (At(i)->bend == 0) {
        items_.back()->slope = At(i)->slope;
        break;
      }
    }
  }
  return Count();
}

double CutItemArray::GetLevelAtSelection() const {
  if (currentIndex > 0 && currentIndex < Count()) {
    const CutItem& previous = *At(currentIndex - 1);
    const double theta = std::atan2(At(currentIndex)->slope, 100.0);
    const double b = std::fabs(previous.dimension * 0.001);
    double x = 0.0;
    double y = previous.endLevel;
    IntersectLines(b, previous.endLevel, b + std::cos(theta), previous.endLevel - std::sin(theta), 0.0, 0.0, 0.0,
                   1.0, &x, &y, nullptr);
    return y + baseLevel;
  }
  return Count() > 0 ? At(0)->startLevel + baseLevel : baseLevel;
}

double CutItemArray::SumLengths(int first, int last) const {
  if (first < 0) return 0.0;
  if (last < first || last >= Count()) last = Count() - 1;
  double sum = 0.0;
  for (int i = first; i <= last; ++i) sum += At(i)->length;
  return sum;
}

namespace {

// The index range between i and j, in order and clamped to the array.
std::pair<int, int> ClampedRange(int i, int j, int count) {
  if (i > j) std::swap(i, j);
  return {std::max(i, 0), std::min(j, count - 1)};
}

}  // namespace

double CutItemArray::SumStraightLengths(int i, int j) const {
  const auto [from, to] = ClampedRange(i, j, Count());
  double sum = 0.0;
  for (int k = from; k <= to; ++k) {
    if (At(k)->bend == 0) sum += At(k)->length;
  }
  return sum;
}

double CutItemArray::SumBendDrops(int i, int j) const {
  const auto [from, to] = ClampedRange(i, j, Count());
  double sum = 0.0;
  for (int k = from; k <= to; ++k) {
    if (At(k)->bend != 0) sum += At(k)->slope * 0.001;
  }
  return sum;
}

int CutItemArray::GetItemDN(std::string& text, int index) const {
  const CutItem* item = At(index);
  text.clear();
  if (item == nullptr) return 0;
  if (item->IsReplacement()) {
    if (ItemDataGetValue(item->entityData, "DN", text) != 1) text.clear();
  } else if (const ItemConnector* entry = ConnectorFind(item->entryLetter, item->connectors)) {
    text = entry->size;
  }
  text = Cut(text, 31);
  return qor::TextToInt(text);
}
