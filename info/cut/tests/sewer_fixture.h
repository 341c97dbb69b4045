// Sewer items for the cut's tests: item chains written as their connections and item data, and a pick that the
// module reads through its bound alt_entnext.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cut/cut_item_array.h"
#include "host_api/resbuf_chain.h"
#include "win/types.h"
#include "info/module_context.h"
#include "support/temp_dir.h"

struct ItemRecordset;

namespace cut_test {

struct Connection {
  char letter;
  InfoPoint at;         // in block coordinates
  InfoPoint direction;  // outward
};

// An item INSERT at `origin`: a header node, the entity, "QOR_INSPT" with the connections (and a "_PTS" record naming
// them, size "150"), then "QOR_DATA" with the ID and the key/value pairs.
ResbufChain SewerItem(const char* id, InfoPoint origin, const std::vector<Connection>& connections,
                      const std::vector<std::pair<std::string, std::string>>& data = {});
// A straight pipe from A at the origin to B at origin + (length, 0).
ResbufChain Pipe(InfoPoint origin, double length = 3.0,
                 const std::vector<std::pair<std::string, std::string>>& data = {});
// Any other entity with a header node.
ResbufChain OtherEntity(const char* type, InfoPoint point);

// Makes these chains the pick the module reads; restores the module's slots when it ends.
class Pick {
 public:
  explicit Pick(std::vector<const resbuf_16*> chains);
  ~Pick();
  Pick(const Pick&) = delete;
  Pick& operator=(const Pick&) = delete;

 private:
  decltype(ModuleContext::alt_entnext) savedEntNext_;
  int savedUnits_;
};

// The module's resource library as the current resource handle while the object lives: the item-data keys its
// strings name (the label "_LABEL" and the others) are read as the module reads them.
class ModuleResources {
 public:
  ModuleResources();
  ~ModuleResources();
  ModuleResources(const ModuleResources&) = delete;
  ModuleResources& operator=(const ModuleResources&) = delete;

 private:
  HMODULE library_;
  HINSTANCE previous_;
};

// A copy of the sample sewer database, opened for writing and released at the end.
class SewerDatabase {
 public:
  SewerDatabase();
  ~SewerDatabase();
  SewerDatabase(const SewerDatabase&) = delete;
  SewerDatabase& operator=(const SewerDatabase&) = delete;
  ItemRecordset* get() const { return db_; }
  // Sets the item's flags, which say which definitions it has.
  void SetFlags(const char* itemId, std::uint32_t flags);

 private:
  qor::test::TempDir dir_;
  ItemRecordset* db_ = nullptr;
};

// Items made by hand for the level tests: straight items of the lengths (metres), each with slope 2.
void MakeStraightItems(CutItemArray& array, const std::vector<double>& lengths);

}  // namespace cut_test
