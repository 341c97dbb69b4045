// Completing the profile items from the item database: replacements of bounces, type flags, bounce groups, the
// drawing definition each item is shown with, its connectors and whether it is a bend.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cut/cut_item_array.h"
#include "cut/cut_item_data.h"
#include "cut/derived_item_data.h"
#include "cut_catalogue_memo.h"
#include "host_api/item_recordset.h"
#include "host_api/number_text.h"
#include "info/module_context.h"
#include "win/codepage.h"

namespace {

constexpr int kReplacementType = 387;

constexpr int kGroupLeader = 257;
constexpr int kGroupOfReplaced = 258;
constexpr int kGroupTakenOver = 4610;

// How far (mm) a straight item's length in the plan may differ from its symbol's before the symbol is made anew.
constexpr double kLengthTolerance = 0.5;

int TypeFlagsOf(int type) {
  switch (type) {
    case 899: return 5;
    case 1411:
    case 3459: return 35;
    case 4483: return 9;
    case 65825: return 145;
    default: return 0;
  }
}

// The definition an item is drawn with, by the letter through which the chain enters it and its kind value: the
// preferred one, else the fallback (0 A, 1 B, 2 C); -1 for none.
struct DefinitionChoice {
  int preferred;
  int fallback;
};
DefinitionChoice ChoiceFor(char entryLetter, int kind) {
  static constexpr DefinitionChoice kUpper[] = {{1, 0}, {2, 1}, {0, 2}};
  static constexpr DefinitionChoice kLower[] = {{2, 0}, {0, 1}, {1, 2}};
  if (kind < 0 || kind > 2) return {-1, -1};
  const bool lower = entryLetter >= 'a' && entryLetter <= 'c';
  return lower ? kLower[kind] : kUpper[kind];
}

// A copy of the entity chain whose item ID (the string after the "QOR_DATA" node, spelled exactly so) is replaced.
ResbufChain WithItemId(const resbuf_16* entity, const std::string& itemId) {
  ResbufChain copy = CopyChain(entity);
  for (resbuf_16* node = copy.get(); node != nullptr; node = node->next) {
    if (node->code != 1001 || !IsStringResbuf(node) || std::strcmp(node->value.text, "QOR_DATA") != 0) continue;
    if (resbuf_16* id = node->next; id != nullptr && IsStringResbuf(id)) {
      std::free(id->value.text);
      id->value.text = DupString(itemId.c_str());
    }
    break;
  }
  return copy;
}

// The item's length in the plan, in millimetres.
double PlanLength(const CutItem& item) {
  const double units = theModuleContext.units != 0 ? theModuleContext.units : 1.0;
  return item.GetLength(false) / units * 1000.0;
}

// Whether the item's connections lie at one point of the plan (within the distance at which connections meet).
bool LiesAtOnePoint(const CutItem& item) { return item.GetLength(false) <= theModuleContext.units * 0.0001; }

}  // namespace

void CutItemArray::InsertReplacement(int index) {
  CutItem& bounce = *At(index);
  bounce.bounceCode = kBounceReplaced;
  // The model: the nearest item with bounce code 1, looked for before and then after at growing distance.
  const CutItem* model = &bounce;
  for (int d = 1; d < Count() && model == &bounce; ++d) {
    for (int i : {index - d, index + d}) {
      if (const CutItem* candidate = At(i); candidate != nullptr && candidate->bounceCode == kBounceModel) {
        model = candidate;
        break;
      }
    }
  }
  auto replacement = std::make_unique<CutItem>();
  CutItem& r = *replacement;
  r.entryLetter = model->entryLetter;
  r.bend = model->bend;
  r.length = model->length;
  r.readSlope = model->readSlope;
  r.slopeAtC = model->slopeAtC;
  r.slopeGiven = model->slopeGiven;
  r.slopeAtCGiven = model->slopeAtCGiven;
  r.dimension = model->dimension;
  r.nameText = model->nameText;
  r.shortText = model->shortText;
  r.middleText = model->middleText;
  r.layer = model->layer;
  r.endStation = model->endStation;
  r.labelAnchorX = model->labelAnchorX;
  r.labelHeight = model->labelHeight;
  r.rotation = model->rotation;
  r.mirror = model->mirror;
  r.branch = model->branch;
  r.branchAtC = model->branchAtC;
  r.startLevel = index > 0 ? At(index - 1)->endLevel : 0.0;
  r.endLevel = bounce.startLevel;
  r.slope = 0.0;
  r.type = kReplacementType;
  r.ownedEntity = WithItemId(model->entity != nullptr ? model->entity : model->entityData, bounce.replacementId);
  r.entity = r.ownedEntity.get();
  const resbuf_16* data = r.entity;
  ResbufSkipToType(data);
  r.entityData = data;
  r.bounceCode = kBounceReplacement;
  r.bounceLength = bounce.bounceLength;
  r.itemId = bounce.replacementId.substr(0, 12);
  items_.insert(items_.begin() + index, std::move(replacement));
}

int CutItemArray::ResolveItems(ItemRecordset* database) {
  unknownItems_.clear();
  withoutParts_.clear();
  std::unique_ptr<CatalogueMemo> catalogue;
  if (database != nullptr) catalogue = std::make_unique<CatalogueMemo>(*database);
  CutItem* leader = nullptr;    // the bounce group's first item
  CutItem* previous = nullptr;  // the item resolved just before
  for (int i = 0; i < Count(); ++i) {
    if (At(i)->bounceCode == kBounceToReplace) InsertReplacement(i);
    CutItem& item = *At(i);
    item.typeFlags = TypeFlagsOf(item.type);

    switch (item.bounceCode) {
      case 0:
        leader = nullptr;
        break;
      case kBounceReplacement:
        if (leader != nullptr && (leader->bounceCode == kBounceGroup || leader->bounceCode == kBounceReplaced)) {
          item.bounceGroupCode = kGroupTakenOver;
          item.typeFlags = leader->typeFlags;
          leader->bounceGroupCode = 0;
          leader->typeFlags = 0;
        }
        leader = &item;
        break;
      case kBounceGroup:
      case kBounceReplaced:
        if (leader != nullptr && leader->bounceCode == kBounceReplacement) {
          item.bounceGroupCount = item.bounceGroupCode = item.typeFlags = 0;
        } else if (item.bounceCode == kBounceGroup) {
          if (leader != nullptr && leader->bounceCode == kBounceGroup) {
            ++leader->bounceGroupCount;
            item.typeFlags = item.bounceGroupCount = 0;
          } else {
            leader = &item;
            item.bounceGroupCode = kGroupLeader;
            item.bounceGroupCount = 1;
            item.typeFlags = 3;
          }
        } else {
          item.typeFlags = 3;
          item.bounceGroupCode = kGroupOfReplaced;
          if (previous != nullptr && previous->bounceCode == kBounceReplaced) {
            item.bounceGroupCount = previous->bounceGroupCount + 1;
            previous->typeFlags = previous->bounceGroupCode = previous->bounceGroupCount = 0;
          } else {
            item.bounceGroupCount = 1;
          }
          // A replacement that follows takes the group over.
          leader = &item;
        }
        break;
      default:
        leader = nullptr;
        break;
    }
    if (i == Count() - 1 && (item.typeFlags & 0x20) == 0) item.typeFlags = (item.typeFlags + 64) | 2;
    if (catalogue != nullptr && !ResolveItem(item, *catalogue)) unknownItems_.push_back(ItemName(item));
    // An item without a symbol (not in the catalogue, or without a definition to draw) is drawn as a plain line as
    // long as it lies in the plan, which its levels and the table count; its profile reference carries its item
    // data as every other one does.
    if (item.definition == nullptr && !item.IsReplacement() && !LiesAtOnePoint(item) &&
        std::isfinite(PlanLength(item))) {
      item.TakePlainLine(PlanLength(item));
      if (item.derivedData == nullptr) item.derivedData = DerivedItemData(item.entityData);
    }
    previous = &item;
  }

  // From the end: the items between a bend and the bounce item upstream of it are part of the drop structure. Of
  // them only the vertical pieces, whose connections lie at one point of the plan, are turned into bends (their slope
  // then holds a height); every item with a length in plan keeps its own slope. The current index is the item after
  // the last bend of each run.
  bool seen = false;
  int r = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    CutItem& item = *At(i);
    if (seen) {
      if (item.bounceCode != 0) {
        r = 2;
      } else if (r == 0) {
        if (LiesAtOnePoint(item)) item.bend = 1;
      } else if (item.bend == 0) {
        ++r;
      }
    }
    if (item.bend != 0) {
      const CutItem* after = At(i + 1);
      if (currentIndex == 0 || after == nullptr || after->bend == 0) currentIndex = i + 1;
      seen = true;
    }
    if (r != 0) --r;
  }
  if (Count() == 0 || At(0)->bend == 0) currentIndex = 0;
  if (currentIndex > Count() - 1) currentIndex = std::max(Count() - 1, 0);
  if (database != nullptr) database->GoToRecord(-1);
  return 0;
}

bool CutItemArray::ResolveItem(CutItem& item, CatalogueMemo& catalogue) {
  // The item data is walked once for the three values read here.
  const CutItemData itemData(item.entityData);
  std::string id;
  if (!itemData.Get("ID", id)) return true;
  const CatalogueMemo::Item* found = catalogue.Find(id);
  if (found == nullptr) return false;
  const DefinitionChoice choice = ChoiceFor(item.entryLetter, item.kindValue);
  if (choice.preferred < 0) return true;
  int taken = choice.preferred;
  if (found->definitions[taken] == nullptr) taken = choice.fallback;
  if (found->definitions[taken] == nullptr) return true;
  const resbuf_16* source = found->definitions[taken].get();
  // A symbol that copies to nothing (its first group code unknown) leaves the item without one.
  if (ResbufKindOf(DxfValueType(source->code)) == kResbufUnknown) return true;
  item.definitionChoice = taken;

  std::string length;
  std::string size;
  itemData.Get("L", length);
  itemData.Get("DN", size);
  char formatted[64];
  if (item.bounceCode == kBounceTimesLength) {
    std::snprintf(formatted, sizeof formatted, "%f", qor::TextToDouble(length) * item.bounceLength);
    length = formatted;
  } else if (item.bounceCode == kBounceReplacement) {
    std::snprintf(formatted, sizeof formatted, "%f", item.bounceLength);
    length = formatted;
  }
  // The wizard is asked for the part of the item's own values; only a replacement is drawn as that part.
  const CatalogueMemo::Part& part = catalogue.MakePart(id, item.definitionChoice, length + "/" + size);
  const resbuf_16* made = part.entities.get();
  const resbuf_16* madeData = part.itemData.get();
  // A replacement's profile reference carries the item data of the part made for it (the wizard hands it out
  // beside the part's entities), marked as derived as every other item's is, so that a later cut never takes the
  // profile's reference for an item of the plan.
  item.derivedData = DerivedItemData(item.IsReplacement() ? (madeData != nullptr ? madeData : made) : item.entityData);
  TakeSymbol(item, catalogue, source, found->parameters);
  // Without the part wizard no part is made: a replacement, and an item drawn as a part of its own length (below),
  // keeps the catalogue's symbol, and is named in WithoutParts.
  if (item.IsReplacement()) {
    if (!CatalogueMemo::MakesParts()) withoutParts_.push_back(ItemName(item));
    return true;
  }
  if (!item.SymbolRunsStraight(0.001)) return true;
  // An item is as long as it lies in the plan: its levels, the table and the stationing count that length, whatever
  // its own "L" says. Where the catalogue's straight symbol is of another length, the item is drawn as the part made
  // for the plan's length.
  const double planLength = PlanLength(item);
  if (planLength <= 0.0 || std::fabs(planLength - item.SymbolLength()) <= kLengthTolerance) return true;
  if (!CatalogueMemo::MakesParts()) {
    withoutParts_.push_back(ItemName(item));
    return true;
  }
  // "%f", whatever the length.
  const CatalogueMemo::Part& planPart =
      catalogue.MakePart(id, item.definitionChoice, qor::FormatFixed(planLength, 6) + "/" + size);
  if (planPart.entities != nullptr) TakeSymbol(item, catalogue, planPart.entities.get(), found->parameters);
  return true;
}

void CutItemArray::TakeSymbol(CutItem& item, CatalogueMemo& catalogue, const resbuf_16* source,
                              const std::string& parameters) {
  // The item's copy is made once, of the symbol it is drawn as.
  PackedChain definition(source);
  // Items of one catalogue item share their definition's connectors: they are read once.
  item.definitionConnectors = catalogue.Connectors(source, definition.get(), parameters, item.definitionChoice);
  item.definition = std::move(definition);
  item.bend = item.IsStraight(0.001, true) ? 0 : 1;
}
