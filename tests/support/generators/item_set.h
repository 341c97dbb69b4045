// Item sets for the evaluation tables: the picked items of a drawing, each an entity carrying the item data of the
// application "QOR_DATA" (its ID, then pairs of key and value), drawn in one of the kinds a table measures, in the
// drawing's units. Each item knows by construction what a bill must count for it: 1 piece, and the length (an open
// outline) or the area (a closed one) of its own geometry, worked out by hand from how it was drawn (a 3-4-5
// triangle, a half circle of a chosen radius, a rectangle), never by the program's measure. A block reference is
// counted only, however it is scaled, mirrored or nested.
//
// The items' IDs name every item database by their first letter, in either case: V (and any other letter) air
// ducts, T heating, Z sewers, E electrical. Each key is present with a value, present and empty, or missing; values
// are numbers as users write them, with units and decimal commas ("2,5", "15 mm"), or words. IDs and values come
// from small pools so that equal items meet and merge. Bubble sets hold left and right pairs ("O1/L" with "O1/P" or
// "o1/r").
//
// A set shrinks towards one item, then towards a plain line of it, its keys dropped.
#pragma once

#include <rapidcheck.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/generators/placement.h"

namespace qor::test {

// How an item is drawn; each kind's hand figure is in item_set.cpp beside the drawing of it.
enum class DrawnKind {
  kLine,            // a straight line, maybe rising in z (tilted): sqrt(run^2 + rise^2)
  kArc,             // a circular arc, maybe through 0 degrees, maybe drawn with the extrusion turned over: r * sweep
  kBulgedPolyline,  // a lightweight polyline: a straight stretch, then a half circle or a quarter circle by a bulge
  kPolyline3d,      // a 3-D polyline of 3-4-5 stretches in space
  kSpline,          // a cubic spline whose control points lie on one straight line: the line's length
  kRationalSpline,  // the rational quadratic spline of a half circle: pi * r
  kCircle,          // closed: pi * r^2
  kClosedPolyline,  // closed: a rectangle with one side bulged out to a half circle: w * h + pi * (h / 2)^2 / 2
  kBlock,           // a block reference: counted only; scaled, mirrored, maybe of a block holding another
};

const char* KindName(DrawnKind kind);

struct SetItem {
  std::string id;
  // The keys the item holds, in its order, each with its value (maybe empty); a key not listed is missing.
  std::vector<std::pair<std::string, std::string>> keys;
  DrawnKind kind = DrawnKind::kLine;
  // The drawn figure's size in metres (a length, a radius, a side) and a second one where the kind has one.
  double size = 1.0;
  double other = 1.0;
  // The flavour of the kind: turned over, through 0, bulge sign, nested block.
  bool variant = false;
  // Where it lies, in metres, and its turn in degrees.
  double x = 0, y = 0, turn = 0;

  // What a bill counts for it, by hand: always 1 piece; the length in metres of an open outline, the area in square
  // metres of a closed one, 0 for the other.
  double Length() const;
  double Area() const;
  // The value of the key as the bill reads it: a key the item lacks reads as the empty text.
  std::string Value(const std::string& key) const;
};

struct ItemSet {
  DrawingUnit unit = kMillimetres;
  std::vector<SetItem> items;

  // The drawing: a DXF file with $INSUNITS, the blocks the references name and every item's entity.
  std::string Dxf() const;
  // The keys of all items, in the order they first come.
  std::vector<std::string> Keys() const;
};

// The item database an ID names by its first letter: 'V', 'T', 'Z' or 'E'.
char ItemDatabaseOf(const std::string& id);

void showValue(const ItemSet& set, std::ostream& os);

// An item set as a kept counterexample holds it: a line "unit <insunits>", then a line per item, its fields
// separated by TABs: ID, kind (KindName), size, other, variant (0 or 1), x, y, turn, then each key and its value.
std::string WriteItemSet(const ItemSet& set);
// The set of such a text; false for a text that is not one.
bool ReadItemSet(const std::string& text, ItemSet& set);

namespace gen {

// An item set of 1 to `most` items of every database and every drawn kind, in millimetres, metres or feet.
rc::Gen<ItemSet> itemSet(int most = 10);

// An item set of bubbles: IDs of left and right pairs ("O1/L", "O1/P", "o1/r", "B2/l"), each drawn as a line or a
// circle, no keys.
rc::Gen<ItemSet> bubbleSet(int most = 10);

}  // namespace gen
}  // namespace qor::test
