// What the part wizard needs to make a part: the current item of an item database (its type, ID, part list,
// parameter table and the connection lines of its definition A) and the values the caller chose.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "part_geometry.h"

struct ItemRecordset;

namespace qor::wizard {

// One entry of a parameter-table block: the connection's size text ("#A/#B"), its two codes and its name.
struct TableEntry {
  std::string size;
  std::string first;
  std::string second;
  std::string name;
};

struct PartRequest {
  int type = 0;
  std::string itemId;
  // Every value of the part: the part list's keys in list order (the passed value, else the current value, else
  // the default), then the passed names the list lacks.
  std::vector<std::pair<std::string, std::string>> values;
  // The parameter-table block of the definition asked for (block 0 when that block is empty).
  std::vector<TableEntry> connections;
  // The connection lines of definition A, in its order, named by the table's block 0.
  std::vector<Connector> catalogueConnectors;
  // The largest x of definition A's drawing, connection lines left out; 0 without a drawing.
  double catalogueDepth = 0.0;

  // The value's text, null when the part has no such value.
  const std::string* Find(const std::string& key) const;
  // The value as a number, `fallback` when missing or not a number.
  double Number(const std::string& key, double fallback) const;
  // The catalogue's connector of that name, null when definition A has none.
  const Connector* CatalogueConnector(const std::string& name) const;
};

// Splits "#A/#B/#L/" and "400/200/2500.00" at "/" into names (the "#" left out) and values, pairing them by
// position; empty trailing fields are dropped.
std::vector<std::pair<std::string, std::string>> PairNamesAndValues(const char* names, const char* values);

// Reads the current item of the database for the definition (0..3; other values count as 0) and merges the given
// names and values into its part list's. False when the database has no current item.
bool ReadPartRequest(ItemRecordset* database, int definition, const char* names, const char* values,
                     PartRequest& request);

// The parameter-table block of a definition: a count line, then four lines for each connection.
std::vector<TableEntry> ParameterTableBlock(const std::string& table, int block);

}  // namespace qor::wizard
