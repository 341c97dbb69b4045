#include "cut/cut_item_array.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <tuple>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "connection_points.h"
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

namespace {

// Whether two connections run along one axis, within 45 degrees, as an outlet enters an inlet along the inlet's axis.
// A connection whose second point lies on its first has no axis, and runs along any.
bool AlongOneAxis(const ItemConnector& a, const ItemConnector& b) {
  const double ax = a.direction.x - a.point.x;
  const double ay = a.direction.y - a.point.y;
  const double bx = b.direction.x - b.point.x;
  const double by = b.direction.y - b.point.y;
  const double lengths = std::hypot(ax, ay) * std::hypot(bx, by);
  if (!(lengths > 0.0) || !std::isfinite(lengths)) return true;
  return std::fabs(ax * bx + ay * by) >= lengths * std::sqrt(0.5);
}

char UpperLetter(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

// The entity's handle as the drawing numbers it: the order it was drawn in. None (the highest) without one.
std::uint64_t HandleOf(const resbuf_16* entityData) {
  const resbuf_16* handle = ResbufFindInEntity(entityData, 5);
  if (handle == nullptr || !IsStringResbuf(handle) || handle->value.text == nullptr) return UINT64_MAX;
  std::uint64_t value = 0;
  const char* text = handle->value.text;
  const auto [end, error] = std::from_chars(text, text + std::strlen(text), value, 16);
  return error == std::errc() && *end == '\0' ? value : UINT64_MAX;
}

}  // namespace

int CutItemArray::OrderItems(CutItemArray& rest) {
  const std::size_t count = items_.size();
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<const std::vector<ItemConnector>*> connectors;
  connectors.reserve(count);
  for (const auto& item : items_) connectors.push_back(&item->connectors);
  const double tolerance = theModuleContext.units * 0.0001;
  const ConnectionPoints points(connectors, tolerance);
  auto conn = [&](std::size_t i, char letter) { return ConnectorFind(letter, items_[i]->connectors); };

  // The joints: an item's outlet A enters the inlets (B, C or c) of other items it meets along its axis, so that two
  // lines that cross where each has a joint are not joined there; an outlet that meets none along its axis enters
  // every inlet it meets (a drawing whose directions do not tell). Items joined belong to one piece.
  struct Joint {
    std::size_t item;             // the item upstream, whose A enters
    const ItemConnector* inlet;   // the inlet it enters
  };
  std::vector<std::vector<Joint>> upstream(count);
  std::vector<std::vector<std::size_t>> downstream(count);
  std::vector<std::size_t> piece(count);
  for (std::size_t i = 0; i < count; ++i) piece[i] = i;
  auto pieceOf = [&](std::size_t i) {
    while (piece[i] != i) i = piece[i] = piece[piece[i]];
    return i;
  };
  for (std::size_t i = 0; i < count; ++i) {
    const ItemConnector* a = conn(i, 'A');
    if (a == nullptr) continue;
    std::vector<ConnectionPoints::Found> met;
    points.ForEach(a->point, "BC", i, [&](const ConnectionPoints::Found& inlet) { met.push_back(inlet); });
    const bool anyAlong = std::any_of(met.begin(), met.end(), [&](const ConnectionPoints::Found& inlet) {
      return AlongOneAxis(*a, *inlet.connector);
    });
    for (const ConnectionPoints::Found& inlet : met) {
      if (anyAlong && !AlongOneAxis(*a, *inlet.connector)) continue;
      upstream[inlet.item].push_back({i, inlet.connector});
      downstream[i].push_back(inlet.item);
      piece[pieceOf(inlet.item)] = pieceOf(i);
    }
  }
  // Of lines of one length the one drawn first: by the drawing's handles, else as picked.
  std::vector<std::uint64_t> handles(count);
  for (std::size_t i = 0; i < count; ++i) handles[i] = HandleOf(items_[i]->entityData);
  auto drawnBefore = [&](std::size_t i, std::size_t j) { return std::tie(handles[i], i) < std::tie(handles[j], j); };
  // An item's length entered through an inlet, in drawing units.
  auto lengthVia = [&](std::size_t i, const ItemConnector* inlet) {
    if (inlet == nullptr) return 0.0;
    CutItem& item = *items_[i];
    const char entered = item.entryLetter;
    item.entryLetter = inlet->letter;
    const double length = item.GetLength(false);
    item.entryLetter = entered;
    return length;
  };

  // The longest way up the flow from each item: into it through its B where an item enters it there, else through a
  // side inlet; at an inlet that several items enter, the one with the longest way up (the first drawn of equal
  // ones). An item already on the way is not taken again, so that a piece running in a circle ends.
  struct Way {
    double length = 0.0;       // of the item and the way above it
    std::size_t next = kNone;  // the item above it
    const ItemConnector* inlet = nullptr;  // the inlet it is entered by; null: none
  };
  std::vector<Way> way(count);
  std::vector<char> state(count, 0);  // 0 not yet, 1 on the way being followed, 2 known
  std::function<void(std::size_t)> climb = [&](std::size_t i) {
    state[i] = 1;
    Way best;
    for (const bool throughB : {true, false}) {
      for (const Joint& joint : upstream[i]) {
        if ((UpperLetter(joint.inlet->letter) == 'B') != throughB || state[joint.item] == 1) continue;
        if (state[joint.item] == 0) climb(joint.item);
        const double length = lengthVia(i, joint.inlet) + way[joint.item].length;
        if (best.next == kNone || length > best.length + tolerance ||
            (!(length < best.length - tolerance) && drawnBefore(joint.item, best.next))) {
          best = {length, joint.item, joint.inlet};
        }
      }
      if (best.next != kNone) break;
    }
    if (best.next == kNone) {
      // The head of a line: entered through its B, else through a side inlet.
      best.inlet = conn(i, 'B');
      if (best.inlet == nullptr) best.inlet = conn(i, 'C');
      best.length = lengthVia(i, best.inlet);
    }
    way[i] = best;
    state[i] = 2;
  };

  // The ends of the flow: items whose outlet enters no other. A piece that runs in a circle has none: its first
  // drawn item stands for one. The line is the longest way up from an end (the first drawn end's of equal ones).
  std::vector<bool> pieceHasEnd(count, false);
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < count; ++i) {
    if (!downstream[i].empty()) continue;
    ends.push_back(i);
    pieceHasEnd[pieceOf(i)] = true;
  }
  std::vector<std::size_t> byDrawing(count);
  for (std::size_t i = 0; i < count; ++i) byDrawing[i] = i;
  std::sort(byDrawing.begin(), byDrawing.end(), drawnBefore);
  for (std::size_t i : byDrawing) {
    if (pieceHasEnd[pieceOf(i)]) continue;
    ends.push_back(i);
    pieceHasEnd[pieceOf(i)] = true;
  }
  std::size_t lineEnd = kNone;
  for (const std::size_t end : ends) {
    if (state[end] == 0) climb(end);
    if (lineEnd == kNone || way[end].length > way[lineEnd].length + tolerance ||
        (!(way[end].length < way[lineEnd].length - tolerance) && drawnBefore(end, lineEnd))) {
      lineEnd = end;
    }
  }
  std::vector<std::size_t> line;  // from its end up
  std::vector<bool> inLine(count, false);
  for (std::size_t x = lineEnd; x != kNone && !inLine[x]; x = way[x].next) {
    line.push_back(x);
    inLine[x] = true;
  }
  // An item that cannot be entered (a yard gully: an outlet only) heads the line, but the profile starts below it.
  std::size_t unenterable = kNone;
  if (!line.empty() && way[line.back()].inlet == nullptr) {
    unenterable = line.back();
    inLine[unenterable] = false;
    line.pop_back();
  }
  // A single item is no line.
  noLine_ = line.size() < 2;
  if (noLine_) {
    for (std::size_t x : line) inLine[x] = false;
    line.clear();
    unenterable = kNone;
  }
  for (std::size_t x : line) items_[x]->entryLetter = way[x].inlet->letter;
  const auto chained = [&](std::size_t j) { return inLine[j]; };

  // The branch that joins each junction at its C: the name of the item met there, or of the item behind it (the
  // first picked of each that is not in the line).
  auto firstByAOrB = [&](const ItemConnector* at, std::size_t except, const ItemConnector** otherEnd) {
    std::optional<ConnectionPoints::Found> byA = points.First(at->point, 'A', except, chained);
    std::optional<ConnectionPoints::Found> byB = points.First(at->point, 'B', except, chained);
    if (byB && (!byA || byB->item < byA->item)) {
      if (otherEnd != nullptr) *otherEnd = conn(byB->item, 'A');
      return byB;
    }
    if (byA && otherEnd != nullptr) *otherEnd = conn(byA->item, 'B');
    return byA;
  };
  for (std::size_t i = 0; i < count; ++i) {
    CutItem& junction = *items_[i];
    const ItemConnector* c = conn(i, 'C');
    if (!inLine[i] || !IsBranchType(junction.type) || c == nullptr) continue;
    const ItemConnector* otherEnd = nullptr;
    const std::optional<ConnectionPoints::Found> d = firstByAOrB(c, i, &otherEnd);
    if (!d) continue;
    if (!items_[d->item]->branch.empty()) {
      junction.branchAtC = items_[d->item]->branch;
    } else if (otherEnd != nullptr) {
      if (const std::optional<ConnectionPoints::Found> behind = firstByAOrB(otherEnd, d->item, nullptr)) {
        junction.branchAtC = items_[behind->item]->branch;
      }
    }
  }

  // What is left out, each with why: items of lines that join the line (named with the line's item they reach), and
  // items not connected to it. Without a line nothing is named: the cut says that the pick makes none.
  leftOut_.clear();
  joining_.clear();
  const std::size_t linePiece = line.empty() ? kNone : pieceOf(line.front());
  auto joinsAt = [&](std::size_t j) {
    std::vector<bool> seen(count, false);
    std::vector<std::size_t> next{j};
    seen[j] = true;
    for (std::size_t k = 0; k < next.size(); ++k) {
      for (std::size_t down : downstream[next[k]]) {
        if (inLine[down]) return down;
        if (!seen[down]) next.push_back(down);
        seen[down] = true;
      }
    }
    return kNone;
  };
  noInlet_.clear();
  for (std::size_t j = 0; j < count; ++j) {
    if (inLine[j]) continue;
    if (j == unenterable) {
      noInlet_.push_back(ItemName(*items_[j]));
    } else if (!line.empty() && pieceOf(j) == linePiece) {
      const std::size_t at = joinsAt(j);
      joining_.push_back(ItemName(*items_[j]) + (at == kNone ? "" : " at " + ItemName(*items_[at])));
    } else if (!line.empty()) {
      leftOut_.push_back(ItemName(*items_[j]));
    }
    rest.Add(items_[j]->entityData);
  }
  std::vector<std::unique_ptr<CutItem>> ordered;
  ordered.reserve(line.size());
  for (auto at = line.rbegin(); at != line.rend(); ++at) ordered.push_back(std::move(items_[*at]));
  items_ = std::move(ordered);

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
  } else if (const ItemConnector* entry = item->EntryConnector()) {
    text = entry->size;
  }
  text = Cut(text, 31);
  return qor::TextToInt(text);
}
