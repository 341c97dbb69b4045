#include "host/drawing_changes.h"

#include <algorithm>
#include <charconv>

#include "value_types.h"
#include "win/codepage.h"

namespace qor::host {
namespace {

constexpr const char* kItemDataApp = "QOR_DATA";

std::string FormatReal(double value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// An extended-data value as text.
std::string ValueText(const resbuf_16* node) {
  switch (ValueKindOf(node->code)) {
    case kResbufText:
      return std::string(TextOf(node));
    case kResbufInt32:
      return std::to_string(node->value.int32);
    case kResbufInt16:
    case kResbufSmallInt:
    case kResbufFlag16:
      return std::to_string(node->value.int16);
    case kResbufInt64:
      return std::to_string(node->value.int64);
    case kResbufReal:
      return FormatReal(node->value.real);
    case kResbufPoint:
      return FormatReal(node->value.point[0]) + "," + FormatReal(node->value.point[1]) + "," +
             FormatReal(node->value.point[2]);
    default:
      return "?";
  }
}

// Calls `take` with each value of the item data of the entity's first record, read from its records as they are
// kept: the values between the application's name and the next application (or the record's end), texts in place.
template <typename Take>
void ForEachItemDataValue(const CompactChain& records, Take&& take) {
  std::size_t from = records.size();
  std::size_t to = records.size();
  for (std::size_t i = 1; i < records.size() && records.code(i) != 0; ++i) {
    if (records.code(i) != 1001) continue;
    if (from != records.size()) {
      to = i;
      break;
    }
    if (win::EqualNoCase(records.text(i), kItemDataApp)) from = i + 1;
  }
  for (std::size_t i = from; i < to && records.code(i) != 0; ++i) {
    const int code = records.code(i);
    if (code < 1000 || code > 1071) continue;
    if (ValueKindOf(code) == kResbufText) {
      take(records.text(i));
    } else {
      const resbuf_16 node = records.node(i);
      take(std::string_view(ValueText(&node)));
    }
  }
}

std::vector<std::string> ItemDataOf(const CompactChain& records) {
  std::vector<std::string> values;
  ForEachItemDataValue(records, [&values](std::string_view value) { values.emplace_back(value); });
  return values;
}

// Appends the text, in double quotes when it is empty or holds a space, a control or a quote (a quote escaped).
void AppendQuoted(std::string& line, std::string_view text) {
  const bool plain = !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == '"' || byte == 0x7F;
  });
  if (plain) {
    line += text;
    return;
  }
  line += '"';
  // The runs between quotes as they stand, each quote after a backslash.
  for (std::size_t at = 0;;) {
    const std::size_t quote = text.find('"', at);
    line.append(text.substr(at, quote == std::string_view::npos ? std::string_view::npos : quote - at));
    if (quote == std::string_view::npos) break;
    line += "\\\"";
    at = quote + 1;
  }
  line += '"';
}

// As ChainsEqualApartFromMarkers, read from the records as they are kept (no chain is built for either).
bool RecordsEqualApartFromMarkers(const CompactChain& a, const CompactChain& b) {
  constexpr int kMarker = 100;
  for (std::size_t i = 0, j = 0;; ++i, ++j) {
    while (i < a.size() && a.code(i) == kMarker) ++i;
    while (j < b.size() && b.code(j) == kMarker) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (!a.NodesEqual(i, b, j)) return false;
  }
}

// The start of an entity's line: "<type> <handle> layer <layer>".
void AppendEntityHead(std::string& line, std::string_view type, Handle handle, std::string_view layer) {
  line += type;
  line += ' ';
  line += FormatHandle(handle);
  line += " layer ";
  AppendQuoted(line, layer);
}

// A value of the item data, after " QOR_DATA" for the first.
void AppendItemDataValue(std::string& line, std::string_view value, bool first) {
  if (first) {
    line += ' ';
    line += kItemDataApp;
  }
  line += ' ';
  AppendQuoted(line, value);
}

}  // namespace

EntitySummary SummarizeEntity(const Entity& entity) {
  return {entity.handle(), std::string(entity.type()), std::string(entity.layer()), ItemDataOf(entity.records())};
}

ChangedEntities FindChanges(const Drawing& before, const Drawing& after) {
  // Each drawing's own index by handle answers whether the other has an entity of the handle.
  ChangedEntities changes;
  for (const Entity& entity : after.entities()) {
    const Entity* earlier = before.FindEntity(entity.handle());
    if (earlier == nullptr) {
      changes.added.push_back(&entity);
    } else if (!earlier->records().SameBytes(entity.records()) &&
               !RecordsEqualApartFromMarkers(earlier->records(), entity.records())) {
      changes.changed.push_back(&entity);
    }
  }
  for (const Entity& entity : before.entities()) {
    if (after.FindEntity(entity.handle()) == nullptr) changes.removed.push_back(&entity);
  }
  return changes;
}

DrawingChanges CompareDrawings(const Drawing& before, const Drawing& after) {
  const ChangedEntities found = FindChanges(before, after);
  auto summaries = [](const std::vector<const Entity*>& entities) {
    std::vector<EntitySummary> summarized;
    summarized.reserve(entities.size());
    for (const Entity* entity : entities) summarized.push_back(SummarizeEntity(*entity));
    return summarized;
  };
  return {summaries(found.added), summaries(found.removed), summaries(found.changed)};
}

std::string DescribeEntity(const EntitySummary& entity) {
  std::string line;
  AppendEntityHead(line, entity.type, entity.handle, entity.layer);
  for (std::size_t i = 0; i < entity.itemData.size(); ++i) AppendItemDataValue(line, entity.itemData[i], i == 0);
  return line;
}

void AppendDescription(std::string& line, const Entity& entity) {
  AppendEntityHead(line, entity.type(), entity.handle(), entity.layer());
  bool first = true;
  ForEachItemDataValue(entity.records(), [&](std::string_view value) {
    AppendItemDataValue(line, value, first);
    first = false;
  });
}

}  // namespace qor::host
