// The item information commands: reading the picked item's data into a list of key/value pairs, handing the item's
// follow-up command to the host, and showing the data with its database name and properties.
//
// State kept between commands: the key/value list, the information dialog and the item fields live in the
// application object (CInfoModuleApp); the edit-item ID and the two flags below are module-wide.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

class CInfoModuleApp;
struct ItemRecordset;

struct KeyValue {
  std::string key;
  std::string value;
};

// The picked item's data in reading order. A pair ("*", "") ends each entity's data; the first one also divides
// the drawing data from the database data that the show command appends.
class KeyValueList {
 public:
  // Appends copies of both texts (a null value is stored as an empty text).
  void Append(std::string_view key, const char* value);
  void Clear() { pairs_.clear(); }
  const std::vector<KeyValue>& pairs() const { return pairs_; }
  // The first pair whose key equals `key` without regard to case; null when there is none.
  const KeyValue* Find(std::string_view key) const;

 private:
  std::vector<KeyValue> pairs_;
};

// Module-wide values of the item information commands.
struct ItemInfoGlobals {
  // The item ID with "-" as its eighth character, handed to the macro editor; empty when there is none.
  std::string editItemId;
  // Set around the reads of the select-and-show loop and of the repeated description: no host command is sent and
  // nothing is erased.
  bool quiet = false;
  // Set by a read of route lines (mode 5) when a line has no dimension text; cleared by the description.
  bool missingDimension = false;
};
extern ItemInfoGlobals theItemInfo;

// The text the host erases the last entity with (the guide line of a refused description).
inline constexpr const char kEraseLast[] = "_erase\n_L\n\n";

// Appends the item's property text line by line (lines end at carriage returns; line feeds are dropped; the last
// line counts also without an end, an empty rest does not), each under the next of the names ("?" when they are
// used up).
void AppendPropertyLines(KeyValueList& list, const std::vector<std::string>& names, std::string_view text);

// The first discipline letter (E, T, V, Z) in the "Install" value of "config.ini" in the host's folder (section
// SETTINGS); -1 when there is none.
int InstalledDiscipline();

// The follow-up command of a mode and the item ID's first letter: on the LT host the text handed as "IDCMD", on the
// full host the VMCommand code. Nothing for a mode or letter the host has no command for.
std::optional<int> FollowUpCode(unsigned mode, char letter, bool lt);

// Reads the picked item (QOR_INFO): 0 read and handed over, -1 refused or failed. Modes: 0 the information, 1 and
// 2 the host's item commands, 3 a description's item, 4 the edit-item hand-over, 5 route lines for a rake.
int ReadItemInfo(CInfoModuleApp& app, HWND owner, unsigned mode);
// Shows what ReadItemInfo left with the item's database name and properties (QOR_SHOW_INFO): the dialog's result
// (1 closed, 2 cancelled, 11 the next item, 1400 edit item), -1 without a database. Takes the database over and
// releases it.
int ShowItemInfo(CInfoModuleApp& app, HWND owner, ItemRecordset* database);
// The select-and-show loop (QorInfo): the last result other than 11; -1 when the user stops selecting.
int ItemInfoLoop(CInfoModuleApp& app);
