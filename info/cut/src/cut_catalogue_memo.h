// What the item database and the part wizard tell of the items of one cut, each asked once per item ID and
// arguments: a sewer line repeats a few catalogue items many times, and every look-up in the database reads the
// file anew. The answers hold for the pass that made the memo (the database is only read while it lasts).
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host_api/resbuf_chain.h"
#include "info/item_data.h"

struct ItemRecordset;

class CatalogueMemo {
 public:
  explicit CatalogueMemo(ItemRecordset& database) : database_(database) {}

  // A catalogue item as found by its ID: its flags, its definitions A..C (empty where it has none or they cannot
  // be read) and its parameter table.
  struct Item {
    int flags = 0;
    ResbufChain definitions[3];
    std::string parameters;
  };
  // The item of the ID; null when the database has no item of it.
  const Item* Find(const std::string& id);

  // The part the wizard makes of the item for the definition and the "#L/#DN" values: its entities and the item
  // data handed out beside them (each empty when the wizard gives none).
  struct Part {
    ResbufChain entities;
    ResbufChain itemData;
  };
  const Part& MakePart(const std::string& id, int definition, const std::string& values);
  // Whether parts can be made at all: the part wizard Wizard.dll lies beside the host, with its export.
  static bool MakesParts();

  // The connectors of a definition the memo holds (`source`: one of an item's definitions or a part's entities), as
  // ReadDefinitionConnectors reads them from `copy`, the item's copy of it, with the parameter text and definition
  // index; read once per source, index and parameter text.
  const std::vector<ItemConnector>& Connectors(const resbuf_16* source, const resbuf_16* copy,
                                               const std::string& parameters, int definition);

 private:
  ItemRecordset& database_;
  std::map<std::string, std::unique_ptr<Item>> items_;  // null: no item of the ID
  std::map<std::tuple<std::string, int, std::string>, Part> parts_;
  std::map<std::tuple<const resbuf_16*, int, std::string>, std::vector<ItemConnector>> connectors_;
};
