// The person-type table of the air quantity page: its rows (type, count, air per person in m3/h) and the lists of
// known values offered in its cells, all kept in [ROUTEV] of "ROUTEV.INI" (no route-kind suffix):
//   Value.i (i = 0..29)   row i as "type;count;air"
//   Type.i, Number.i, Q.i the known types, counts and airs per person (i = 0, 1, ... to the first missing key)
// Only Value.i and Type.i are ever written. A missing key is told by the default text "XR482615" coming back.
#pragma once

#include <array>
#include <string>
#include <vector>

struct TypeRow {
  static constexpr int kType = 0;
  static constexpr int kCount = 1;
  static constexpr int kAir = 2;

  bool HasType() const { return !Texts[kType].empty(); }
  // Writes the row as Value.i and adds its type to the known types; false when it cannot be written.
  bool SaveRow(int index) const;
  // Value.i split at its first ";" into the type and the rest, the rest at its first ";" into count and air (a
  // value without ";" gives three empty texts, one with a single ";" the type alone); false when the key is
  // missing.
  static bool ReadRow(int index, TypeRow& row);
  // Walks Type.i (list 0), Number.i (1) or Q.i (2) from 0: an equal text (case counts) ends the walk, the first
  // missing key takes the text.
  static void AddToKnownList(const std::string& text, int list);

  std::array<std::string, 3> Texts;
  // The row's item in the list control; -1 until shown.
  int RowIndex = -1;
};

// The known values of list 0 (types), 1 (counts) or 2 (airs per person), in key order.
std::vector<std::string> KnownValues(int list);

struct TypeRows {
  static constexpr int kMaxRows = 30;

  // Reads Value.0 .. Value.29, stopping at the first missing key. FirstFreeRow := the first row without a type,
  // else the number of rows read.
  void Load();

  std::vector<TypeRow> Rows;
  int FirstFreeRow = -1;
};
