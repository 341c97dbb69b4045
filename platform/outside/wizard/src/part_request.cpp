/*
 * Turns the current item of the database and the caller's two "/"-separated texts into one
 * PartRequest. ReadPartRequest drives the work: the type and ID first, then the part list merged
 * with the passed values, then the parameter table, and last the drawing of definition A. That
 * order matters at the end, because connection lines carry no name in the drawing and get theirs
 * by position from the table's block 0. The lookups of a filled request are linear searches in
 * which the first match wins.
 */
#include "part_request.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host_api/item_recordset.h"
#include "host_api/resbuf.h"
#include "win/codepage.h"

namespace qor::wizard {
namespace {

// Takes over a text the database handed out.
std::string TakeText(BSTR text) {
  std::string result;
  // The text is held as plain bytes, so its length is the byte length of the BSTR and not its
  // count of wide characters. Null gives an empty string.
  if (text != nullptr) result.assign(reinterpret_cast<const char*>(text), SysStringByteLen(text));
  SysFreeString(text);
  return result;
}

// Empty fields inside the text stay, so that names and values still pair by position: "400//2500/"
// gives "400", "" and "2500".
std::vector<std::string> SplitFields(const char* text, char separator) {
  std::vector<std::string> fields;
  if (text == nullptr) return fields;
  std::string field;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == separator) {
      fields.push_back(field);
      field.clear();
    } else {
      field += *c;
    }
  }
  fields.push_back(field);
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  return fields;
}

// Takes LF and CR LF. Empty lines in between are kept, because ParameterTableBlock counts lines; a
// line break at the very end adds none.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

struct ListRow {
  std::string key;
  std::string value;
};

// Part-list rows "key|short name|range id|default|current|rest": the key and the current value, else the default.
std::vector<ListRow> ReadPartList(const std::string& text) {
  std::vector<ListRow> rows;
  for (const std::string& line : SplitLines(text)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // A field counts only when a bar follows it, so a row needs five bars. "L|Length|3|1000||"
    // gives L = 1000, since the current value is empty; with one bar less the row is skipped.
    while (fields.size() < 5) {
      std::size_t bar = line.find('|', start);
      if (bar == std::string::npos) break;
      fields.push_back(line.substr(start, bar - start));
      start = bar + 1;
    }
    if (fields.size() < 5 || fields[0].empty()) continue;
    rows.push_back({fields[0], fields[4].empty() ? fields[3] : fields[4]});
  }
  return rows;
}

// The connection lines of a drawing (LINE on "DEFPOINTS" in colour 7, BYLAYER or none) and the largest x of the
// other entities' points.
void ReadCatalogueDrawing(const resbuf_16* chain, std::vector<Connector>& connectors, double& depth) {
  struct Entity {
    std::string type;
    std::string layer;
    int colour = 256;
    std::vector<Pt> points;
  };
  // Entities are collected first and judged afterwards, because layer, colour and points may
  // follow the type in any order.
  std::vector<Entity> entities;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 0) {
      entities.push_back({});
      entities.back().type = node->value.text != nullptr ? node->value.text : "";
      continue;
    }
    if (entities.empty()) continue;
    Entity& entity = entities.back();
    if (node->code == 8 && node->value.text != nullptr) entity.layer = node->value.text;
    if (node->code == 62) entity.colour = node->value.int16;
    if (node->code == 10 || node->code == 11) entity.points.push_back({node->value.point[0], node->value.point[1]});
  }
  for (const Entity& entity : entities) {
    const bool connection = entity.type == "LINE" && win::EqualNoCase(entity.layer, "DEFPOINTS") &&
                            (entity.colour == 7 || entity.colour == 256) && entity.points.size() == 2;
    if (connection) {
      const Pt a = entity.points[0];
      const Pt b = entity.points[1];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      // A line without length has no direction of its own; +X stands in and the division by zero
      // is avoided.
      Pt direction{1.0, 0.0};
      if (length > 0.0) direction = {(b.x - a.x) / length, (b.y - a.y) / length};
      connectors.push_back({"", a, direction});
      continue;
    }
    // The depth only grows from the value passed in, so with a start of 0 a drawing wholly at
    // negative x leaves it 0.
    for (const Pt& p : entity.points) depth = std::max(depth, p.x);
  }
}

}  // namespace

const std::string* PartRequest::Find(const std::string& key) const {
  for (const auto& [name, value] : values) {
    if (name == key) return &value;
  }
  return nullptr;
}

// A decimal comma is read like a point, and text after the number is ignored. strtod also accepts
// "inf" and "nan", hence the test for a finite value.
double PartRequest::Number(const std::string& key, double fallback) const {
  const std::string* text = Find(key);
  if (text == nullptr || text->empty()) return fallback;
  std::string number = *text;
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  return end == number.c_str() || !std::isfinite(value) ? fallback : value;
}

const Connector* PartRequest::CatalogueConnector(const std::string& name) const {
  for (const Connector& connector : catalogueConnectors) {
    if (connector.name == name) return &connector;
  }
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> PairNamesAndValues(const char* names, const char* values) {
  const std::vector<std::string> keys = SplitFields(names, '/');
  const std::vector<std::string> texts = SplitFields(values, '/');
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string key = keys[i];
    if (!key.empty() && key.front() == '#') key.erase(0, 1);
    // A nameless position is dropped together with its value: "#A//#L" with "400/200/2500" gives A
    // = 400 and L = 2500.
    if (key.empty()) continue;
    pairs.emplace_back(key, i < texts.size() ? texts[i] : std::string());
  }
  return pairs;
}

std::vector<TableEntry> ParameterTableBlock(const std::string& table, int block) {
  const std::vector<std::string> lines = SplitLines(table);
  std::size_t line = 0;
  for (int b = 0; line < lines.size(); ++b) {
    const int count = std::max(0, std::atoi(lines[line].c_str()));
    ++line;
    if (b == block) {
      std::vector<TableEntry> entries;
      for (int i = 0; i < count && line + 3 < lines.size(); ++i, line += 4) {
        entries.push_back({lines[line], lines[line + 1], lines[line + 2], lines[line + 3]});
      }
      return entries;
    }
    line += static_cast<std::size_t>(count) * 4;
  }
  return {};
}

bool ReadPartRequest(ItemRecordset* database, int definition, const char* names, const char* values,
                     PartRequest& request) {
  if (database == nullptr || database->GetType(&request.type) != kItemDbOk) return false;
  BSTR text = nullptr;
  database->GetItemId(&text);
  request.itemId = TakeText(text);

  database->GetPartList(&text);
  const std::vector<ListRow> rows = ReadPartList(TakeText(text));
  const auto passed = PairNamesAndValues(names, values);
  const auto passedValue = [&passed](const std::string& key) -> const std::string* {
    for (const auto& [name, value] : passed) {
      if (name == key) return &value;
    }
    return nullptr;
  };
  request.values.clear();
  for (const ListRow& row : rows) {
    const std::string* given = passedValue(row.key);
    request.values.emplace_back(row.key, given != nullptr ? *given : row.value);
  }
  // Find also sees the names added in this loop, so of a name passed twice the first value counts,
  // as in passedValue.
  for (const auto& [name, value] : passed) {
    if (request.Find(name) == nullptr) request.values.emplace_back(name, value);
  }

  database->GetParameterTable(&text);
  const std::string table = TakeText(text);
  const int block = definition >= 0 && definition <= 3 ? definition : 0;
  request.connections = ParameterTableBlock(table, block);
  // Block 0 is needed even when another block was asked for: it names the connectors of definition
  // A and replaces an empty block.
  const std::vector<TableEntry> catalogueEntries = ParameterTableBlock(table, 0);
  if (request.connections.empty()) request.connections = catalogueEntries;

  database->GetDefinitionA(&text);
  request.catalogueConnectors.clear();
  request.catalogueDepth = 0.0;
  if (text != nullptr) {
    // The BSTR's bytes are read as a resbuf chain. Points and directions are copied out, so the
    // text can be freed right after.
    ReadCatalogueDrawing(reinterpret_cast<const resbuf_16*>(text), request.catalogueConnectors,
                         request.catalogueDepth);
  }
  SysFreeString(text);
  // Stops at the shorter of the two lists; connectors beyond the table keep an empty name.
  for (std::size_t i = 0; i < request.catalogueConnectors.size() && i < catalogueEntries.size(); ++i) {
    request.catalogueConnectors[i].name = catalogueEntries[i].name;
  }
  return true;
}

}  // namespace qor::wizard
