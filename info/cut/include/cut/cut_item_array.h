// The items of a sewer profile in chain order, with the profile parameters the cut window reads and writes.
//
// The cut window makes two arrays: the profile items, and the rest (every other picked entity, kept as an item with
// only its entity chain). It fills them with CollectFromSelection, OrderItems, ResolveItems and ComputeLevels(0, 1,
// 1) in this order, then recomputes after each edit with the single-item ComputeLevels (LevelEdit: what was
// edited).
//
// Ownership: the array owns its items. Items hold pointers into the host's chains, which stay valid until the
// command ends.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cut/cut_item.h"

struct ItemRecordset;
class CatalogueMemo;

// What was edited of one item, which ComputeLevels follows (the numbers the cut window passes).
enum class LevelEdit : int {
  kStartLevel = 1,
  kEndLevel = 2,
  kSlope = 4,
};

// The entry point of one cut pass: set by the interactive entry for the duration of one cut.
struct CutEntryPoint {
  bool given = false;
  InfoPoint point;
};
extern CutEntryPoint theCutEntryPoint;

class CutItemArray {
 public:
  CutItemArray() = default;
  virtual ~CutItemArray() = default;
  CutItemArray(const CutItemArray&) = delete;
  CutItemArray& operator=(const CutItemArray&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Null outside the array.
  CutItem* At(int index) const;
  int IndexOf(const CutItem* item) const;
  // Appends an item with that entity data (borrowed) and returns its index.
  int Add(const resbuf_16* entityData);

  // Reads the host's pick (alt_entnext): a leading POINT gives the start point; item blocks of the discipline
  // become items with the values of their data (a value that is no number the cut can use read as missing, and
  // named in UnusableValues); every other entity goes to `rest`. A first entity that is neither, outside the
  // interactive entry, is reported (string 25, caption "QOR_CUT") and dropped. The item count.
  int CollectFromSelection(CutItemArray& rest);
  // Orders the items into one chain by their connection points (each item's A meets the next one's B or C) and
  // records the entry letters. An item's outlet A enters the inlets it meets along its axis (within 45 degrees), so
  // that lines crossing at a joint of each are not joined; one that meets none along its axis enters every inlet it
  // meets. The chain is followed up the flow from where it
  // ends (an item whose A enters no other item), into each item through its B where another item's A enters it,
  // else through a side inlet (C or c); where several items enter one inlet, along the one with the longest way up.
  // Of the lines that end so, the longest (in plan, along its items) is the profile; of lines of one length, the one
  // whose end was drawn first (the drawing's handles; else the first picked). So the same items give the same chain
  // in whatever order they were picked, wherever they lie. An item that cannot be entered (a yard gully, an outlet
  // only) heads its line but is left out of the profile (NoInlet). A single item is no line (NoLine). Items that
  // join no chain move to `rest`, each named with why (NotConnected, Joining). The item count.
  int OrderItems(CutItemArray& rest);
  // Completes every item from the item database (null: no definitions): bounce replacements, type flags, bounce
  // groups, definition, its connectors and the bend flag. An item left without a symbol is drawn as a plain line as
  // long as it lies in the plan; those whose ID the database lacks are named in UnknownItems. Always 0.
  int ResolveItems(ItemRecordset* database);
  // The items OrderItems left out of a chain because they are not connected to it, and the items ResolveItems found
  // no catalogue item for, each named by its label and ID ("P2 (ZKA0000-0001)"; the ID alone without a label).
  const std::vector<std::string>& LeftOut() const { return leftOut_; }
  // The items OrderItems left out because their lines join the chain, each named with the chain's item its line
  // reaches ("W1 (ZKA0000-0001) at MH4 (ZSA0000-0001)"); the item that heads the line but cannot be entered; and
  // whether the pick makes no line at all (fewer than two items chained).
  const std::vector<std::string>& Joining() const { return joining_; }
  const std::vector<std::string>& NoInlet() const { return noInlet_; }
  bool NoLine() const { return noLine_; }
  const std::vector<std::string>& UnknownItems() const { return unknownItems_; }
  // The items ResolveItems would have had the part wizard make a part of (a replacement, or an item of another
  // length than its catalogue symbol), named alike, when the wizard cannot be had: they are drawn as the symbol.
  const std::vector<std::string>& WithoutParts() const { return withoutParts_; }
  // The values of the items' data that CollectFromSelection read as missing because they are no number the cut can
  // use (see info/item_number.h; a slope item data cannot hold as "%f", a level or a length beyond what the module
  // draws): each named by its item, key and text ("P2 (ZKA0000-0001) _SLOPE \"\"").
  const std::vector<std::string>& UnusableValues() const { return unusableValues_; }
  // whole == 1: makes the chain's levels continuous after loading: every fixed level is kept, the items between two
  // fixed levels share the slope that leads from one to the other, the others follow with their own slopes (a
  // stretch that is continuous and falls by its items' slopes already stays as it is; without fixed levels, so does
  // a continuous chain). Otherwise recomputes after an edit of item `index` (what changed: `edit`; a value outside
  // the three counts as a start level): 3 for an index outside the items.
  int ComputeLevels(int index, LevelEdit edit, int whole);
  // Rows first .. last (indexes) of items that the last ComputeLevels gave a common slope rising along the flow,
  // because the fixed levels around them ask for it; the first such stretch, none when every common slope falls.
  struct Stretch {
    int first = 0;
    int last = 0;
  };
  const std::optional<Stretch>& ForcedRise() const { return forcedRise_; }

  // The absolute level where the profile starts (see the source).
  double GetLevelAtSelection() const;
  // Sum of the items' lengths from first to last (last clamped to the last item, also when below first); 0 for a
  // negative first.
  double SumLengths(int first, int last) const;
  // Over the items between i and j (either order, clamped): the lengths of the non-bend items, and the bends' height
  // differences in metres.
  double SumStraightLengths(int i, int j) const;
  double SumBendDrops(int i, int j) const;
  // The item's size text: "DN" of a replacement item's entity data, else the size of its entry connector. The
  // text's integer value; 0 for no item.
  int GetItemDN(std::string& text, int index) const;

  char discipline = 'Z';
  int words[2] = {0, 0};
  double scaleFactor = 1.0;
  double baseLevel = 0.0;
  int currentIndex = 0;
  bool flag = false;
  int word = 0;
  bool startGiven = false;
  InfoPoint startPoint;
  // The profile's own parameters.
  double absoluteLevel = 0.0;
  double beddingDepth = 0.0;
  std::string title;  // at most 7 characters
  int tableRowMask = 0;
  int textStyle = 0;
  double textHeight = 1.0;

 private:
  // The item-data keys that the module's string resources name, loaded once for all the items read.
  struct TextKeys {
    std::string shortText;
    std::string nameText;
    std::string middleText;
    std::string subscript;
  };
  static TextKeys LoadTextKeys();
  void ReadItem(CutItem& item, const TextKeys& keys);
  // The item's name in what the cut tells the user: its label and its ID.
  static std::string ItemName(const CutItem& item);
  // False when the catalogue has no item of the item's ID.
  bool ResolveItem(CutItem& item, CatalogueMemo& catalogue);
  // Makes `source` the item's symbol: its own copy, its connectors and whether it is a bend.
  static void TakeSymbol(CutItem& item, CatalogueMemo& catalogue, const resbuf_16* source,
                         const std::string& parameters);
  void InsertReplacement(int index);
  int ComputeOne(int index, LevelEdit edit);
  bool FitToFixedLevels();
  void PropagateDown(int from, int to, const double* slope, int except);
  void PropagateUp(int from, int to, const double* slope);
  // Notes the items first .. last as a forced rise when the fall they are given is below zero (the first one noted
  // stays).
  void NoteFall(double fall, int first, int last);

  std::vector<std::unique_ptr<CutItem>> items_;
  std::optional<Stretch> forcedRise_;
  std::vector<std::string> leftOut_;
  std::vector<std::string> joining_;
  std::vector<std::string> noInlet_;
  bool noLine_ = false;
  std::vector<std::string> unknownItems_;
  std::vector<std::string> withoutParts_;
  std::vector<std::string> unusableValues_;
};
