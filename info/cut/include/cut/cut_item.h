// One item of a sewer line's longitudinal profile: a picked item block with the values the profile reads from its
// item data, what the item database adds to it, and the levels the profile computes.
//
// Levels are metres relative to the array's base level, slopes per cent (positive falls along the chain), lengths
// metres along the item. For a bend item the slope member holds a height difference in millimetres.
//
// Ownership: `entity` is the host's chain (read only) except for an inserted replacement item, whose entity the item
// owns (`ownedEntity`); `entityData` points into `entity`. Definition, derived data and the connector arrays are the
// item's own. Items are made only by CutItemArray.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cut/packed_chain.h"
#include "host_api/resbuf_chain.h"
#include "info/item_data.h"

// Bounce codes of the item data ("_BOUNCE_CODE").
constexpr int kBounceModel = 1;
constexpr int kBounceGroup = 2;
constexpr int kBounceTimesLength = 3;
constexpr int kBounceToReplace = 4;
constexpr int kBounceReplaced = 5;
constexpr int kBounceReplacement = 100;

struct CutItem {
  virtual ~CutItem() = default;

  // 0 when skip is set or the item lacks its A or its B connection; else its length in drawing units (see the
  // source for the cases of an item entered through C, bounce code 3 and a bent run).
  double GetLength(bool skip) const;
  // Whether the definition's directions at A and at the entry connection agree within the tolerance (radians).
  // False for a drop's piece (bounce code 100) and when either connection is missing; an item whose length is its
  // plan length times its bounce length (bounce code 3) is straight as its symbol is, and keeps its own slope. With
  // storeAngle the bend angle (degrees, 0 to 180) is kept.
  bool IsStraight(double tolerance, bool storeAngle);
  // Whether the symbol's directions at A and at the entry connection agree within the tolerance, whatever the bounce
  // code: the symbol is drawn as a straight run. False when either connection is missing.
  bool SymbolRunsStraight(double tolerance) const;
  // The distance in the plane between the symbol's A and the connection the chain enters it by (how long the profile
  // draws a straight item); 0 when either is missing.
  double SymbolLength() const;
  // Gives the item a symbol of its own where it has none: a plain line `length` millimetres long, entered at its
  // end and leaving at A (at the origin), as the catalogue draws a straight piece.
  void TakePlainLine(double length);
  // The plan connection the item is entered by: the one of its entry letter as written (an item may have two side
  // inlets, C and c), else the first of that letter in either case; null when it has none.
  const ItemConnector* EntryConnector() const;
  bool IsReplacement() const { return bounceCode == kBounceReplacement; }
  // The fall of the item in metres: a bend's slope member x 0.001, else sin(atan2(slope, 100)) x length.
  double HeightDrop() const;

  std::uint32_t stateFlags = 0;
  const resbuf_16* entity = nullptr;
  ResbufChain ownedEntity;
  const resbuf_16* entityData = nullptr;  // the entity's first group-0 node
  PackedChain definition;  // the item's own copy of its symbol: the catalogue's, a part made for it, or a plain line
  PackedChain derivedData;  // DerivedItemData of the item
  std::vector<ItemConnector> connectors;
  std::vector<ItemConnector> definitionConnectors;
  int kindValue = 0;
  int definitionChoice = 0;  // 0 A, 1 B, 2 C
  int profileSymbolWord = 0;
  std::string itemId;  // replacement items only, at most 12 characters
  char entryLetter = 'X';
  int bend = 0;
  double length = 0.0;
  double startLevel = 0.0;
  double endLevel = 0.0;
  double slope = 2.0;
  double readSlope = 2.0;
  double slopeAtC = 2.0;
  bool slopeGiven = false;
  bool slopeAtCGiven = false;
  double dimension = 0.0;  // millimetres
  int typeFlags = 0;
  std::string nameText;    // at most 31 characters
  std::string shortText;   // at most 7
  std::string middleText;  // at most 15
  std::string layer = "0";
  // The profile's values of the item, written by the preview build.
  double endStation = 0.0;
  double labelAnchorX = 0.0;
  double labelHeight = 0.0;
  double rotation = 0.0;
  double mirror = 1.0;
  bool fixedLow = false;
  bool fixedHigh = false;
  bool heightsGiven = false;
  int bounceCode = 0;
  double bounceLength = 0.0;
  std::string replacementId;
  int bounceGroupCount = 0;
  int bounceGroupCode = 0;
  double bendAngle = 0.0;
  std::string branch;      // at most 8 characters
  std::string branchAtC;   // at most 8
  int type = 0;
};

// The slope in per cent of a fall h over the length; 1e8 (and ok false) when length and h are (nearly) equal or
// the result is not finite. Negative for a rise; clamped to ±1e8.
double SlopePercent(double length, double h, bool& ok);
// Both the x and the y differences are below the tolerance (z is not compared).
bool PointsNear(const InfoPoint& a, const InfoPoint& b, double tolerance);
// Empties the array; each entity of the definition on layer "DEFPOINTS" with colour 7 becomes a connector: its size,
// codes and letter are record n of group `definitionIndex` of the parameter text, its point the entity's group 10
// and its direction the group 11 after it. The count.
int ReadDefinitionConnectors(const resbuf_16* definition, std::vector<ItemConnector>& connectors,
                             const char* parameterText, int definitionIndex);
