// The line-description data file "QOR_LIN.DAT" (in the profile's DAT folder) and the lists the two line dialogs
// build from it. The module only reads the file.
//
// One INI section per discipline, "MODULE_" + the discipline letter. Keys:
//   "0" .. "255"        item rows: ID;name;layer;material;dimension (missing fields are empty)
//   "INSUL_0" ..        insulation texts;  "MAT0" .. material texts;  "MJ0" .. unit texts (up to 255)
//   "DIM0" .. "DIM255"  dimension texts separated by ";": in the first dialog each key is one dimension with one
//                       field per unit (the field of the unit's position is taken); in the electric dialog the key
//                       of the material's position is the dimension series of that material, one entry per field
//   "LAYER"             (section "MODULE_E" only) the layer of the electric lines, default "0"
// Values are read up to 249 characters (2047 for the electric dialog's dimension series, 31 for "LAYER"); an item ID
// is kept in 12 characters, a row's layer in 31. A value that holds more is never taken cut: the lists leave out the
// entries of such keys and tell which (string 132, naming the file, the section and the keys); a "LAYER" too long is
// told (string 133) and layer "0" taken.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mfc/combo_box.h"

// One entry of a dialog's list: its text and the number of the key it came from (the entry's data).
struct LineListEntry {
  std::string text;
  int key = 0;
};

// The fields of an item row.
struct LineRow {
  std::string id;         // at most 12 characters
  std::string name;
  std::string layer;      // at most 31 characters
  std::string material;   // (electric dialog)
  std::string dimension;  // (electric dialog)
  int fieldCount = 0;     // fields present in the row (0 for an empty row)
};

class LineDataFile {
 public:
  static constexpr int kKeyCount = 256;
  static constexpr int kItemIdLength = 12;
  static constexpr int kLayerLength = 31;

  // The file and the section of the discipline.
  LineDataFile(std::string file, char discipline);

  const std::string& Section() const { return section_; }

  // Row n as stored (empty when missing, or longer than read).
  std::string Row(int n) const;
  // Row n split at ";".
  LineRow ReadRow(int n) const { return SplitRow(Row(n)); }
  static LineRow SplitRow(const std::string& text);

  // The first dialog's items: every row that holds a ";" gives its field 2.
  std::vector<LineListEntry> LineItems() const;
  // The electric dialog's items: every row whose field 1 is not empty gives its field 2 (which may be empty).
  std::vector<LineListEntry> ElectricItems() const;
  // The non-empty values of the keys prefix + 0 .. prefix + 255 ("INSUL_", "MAT", "MJ").
  std::vector<LineListEntry> NumberedTexts(const char* prefix) const;
  // The first dialog's dimensions for the unit at `unitPosition` (from 0): `first`, then field `unitPosition` of each
  // "DIM" key that has a non-empty one. A negative position adds only `first`.
  std::vector<LineListEntry> UnitDimensions(int unitPosition, const std::string& first) const;
  // The electric dialog's dimension series of the material at `materialPosition`: the non-empty fields of its
  // "DIM" key, each with the key's number as data.
  std::vector<LineListEntry> MaterialDimensions(int materialPosition) const;
  // "LAYER" of section "MODULE_E" of the file.
  static std::string ElectricLayer(const std::string& file);

 private:
  // The key's value; none when it is longer than `limit` characters.
  std::optional<std::string> Read(const std::string& key, std::size_t limit) const;
  // Row n split, when it can be read and kept whole (see above): none for a row that holds more.
  std::optional<LineRow> WholeRow(int n) const;
  // Tells the user that the entries of the keys are left out of a list, as they hold more than is read or kept.
  void TellLeftOut(const std::vector<std::string>& keys) const;

  std::string file_;
  std::string section_;
};

// Empties the box and adds the entries with their key numbers as item data.
void FillLineList(CComboBox& box, const std::vector<LineListEntry>& entries);
