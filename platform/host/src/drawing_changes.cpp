#include "host/drawing_changes.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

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

// The item data of the entity's first record, read from its records as they are kept: the values between the
// application's name and the next application (or the record's end), each made once in the list's place.
std::vector<std::string> ItemDataOf(const CompactChain& records) {
  std::vector<std::string> values;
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
  if (from == records.size()) return values;
  std::size_t count = 0;
  for (std::size_t i = from; i < to && records.code(i) != 0; ++i) {
    count += records.code(i) >= 1000 && records.code(i) <= 1071 ? 1 : 0;
  }
  values.reserve(count);
  for (std::size_t i = from; i < to && records.code(i) != 0; ++i) {
    const int code = records.code(i);
    if (code < 1000 || code > 1071) continue;
    if (ValueKindOf(code) == kResbufText) {
      values.emplace_back(records.text(i));
    } else {
      const resbuf_16 node = records.node(i);
      values.push_back(ValueText(&node));
    }
  }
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

}  // namespace

EntitySummary SummarizeEntity(const Entity& entity) {
  return {entity.handle(), std::string(entity.type()), std::string(entity.layer()), ItemDataOf(entity.records())};
}

DrawingChanges CompareDrawings(const Drawing& before, const Drawing& after) {
  DrawingChanges changes;
  std::unordered_map<Handle, const Entity*> earlier;
  for (const Entity& entity : before.entities()) earlier.emplace(entity.handle(), &entity);
  for (const Entity& entity : after.entities()) {
    auto it = earlier.find(entity.handle());
    if (it == earlier.end()) {
      changes.added.push_back(SummarizeEntity(entity));
    } else if (!it->second->records().SameBytes(entity.records()) &&
               !RecordsEqualApartFromMarkers(it->second->records(), entity.records())) {
      changes.changed.push_back(SummarizeEntity(entity));
    }
  }
  std::unordered_set<Handle> later;
  for (const Entity& entity : after.entities()) later.insert(entity.handle());
  for (const Entity& entity : before.entities()) {
    if (later.count(entity.handle()) == 0) changes.removed.push_back(SummarizeEntity(entity));
  }
  return changes;
}

std::string DescribeEntity(const EntitySummary& entity) {
  std::string line = entity.type;
  line += ' ';
  line += FormatHandle(entity.handle);
  line += " layer ";
  AppendQuoted(line, entity.layer);
  if (!entity.itemData.empty()) {
    line += ' ';
    line += kItemDataApp;
    for (const std::string& value : entity.itemData) {
      line += ' ';
      AppendQuoted(line, value);
    }
  }
  return line;
}

}  // namespace qor::host
