// Numbers kept in an item's data ("QOR_DATA": slopes, levels, flags, codes, lengths), read as every command of the
// module reads them: the whole text by the rule of typed numbers (ReadTypedNumber: blanks around it aside, a decimal
// comma taken for the point, a sign allowed). A missing key gives the reader's default. A value that is no number
// (an empty text, letters, "nan", "inf", "2.5 %", a number beyond a double) gives the default too, as if the key
// were missing, and the reader tells the user so, naming the item, the key and the text (UnusableValue).
//
// Places, lengths and levels are also checked for what the module draws with them: nothing the module draws lies
// farther than kLargestDrawnMetres, a thousand kilometres of the world, beyond any sewer line, building or sheet.
#pragma once

#include <string>

#include "host_api/outside_value.h"
#include "host_api/resbuf.h"
#include "win/types.h"

// What reading one key gives.
struct ItemNumber {
  enum State { kMissing, kNumber, kUnusable };
  State state = kMissing;
  double value = 0.0;  // kNumber only
  std::string text;    // the stored text (kNumber and kUnusable)

  bool usable() const { return state == kNumber; }
  // The value, or the reader's default for a missing or unusable one.
  double Or(double fallback) const { return state == kNumber ? value : fallback; }
};

// The key's value as found (`found` false: the key is missing) read as a real number.
ItemNumber ReadItemReal(bool found, const std::string& text);
// The key's value read as a whole number (a flag, a code, a type): a number without a fraction, within int.
ItemNumber ReadItemWhole(bool found, const std::string& text);

// The largest distance in metres of the world that anything the module draws spans (a place, a length, a level or
// a text height once the drawing's scale is applied), and whether a distance is one the module draws with: the
// outside-value gate's (host_api/outside_value.h), by which every drawn setting is judged too.
using qor::kLargestDrawnMetres;
using qor::WithinDrawnExtent;

// How a value a reader could not use is named in its message: the key and the text in quotes, a long text cut.
std::string UnusableValue(const std::string& key, const std::string& text);

// The key of the chain's item data (as ItemDataGetValue finds it) read as a real number.
ItemNumber ItemDataReal(const resbuf_16* chain, const char* key);
// A value of the item data of the chain that a command could not use, named for its message: the item's ID, the
// key and the text ("ZKA0000-0001 _ZLEVEL \"abc\"").
std::string UnusableItemValue(const resbuf_16* chain, const std::string& key, const std::string& text);
// Tells the user which values of item data were read as missing, their defaults taken (string 113 naming them), in
// a box owned by `owner`.
void TellUnusableValues(HWND owner, const std::string& values);
