#include "host/drawing_changes.h"

#include <charconv>
#include <unordered_map>
#include <unordered_set>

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
  switch (ResbufKindOf(DxfValueType(node->code))) {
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

std::vector<std::string> ItemDataOf(const resbuf_16* record) {
  std::vector<std::string> values;
  bool inside = false;
  for (const resbuf_16* node = record != nullptr ? record->next : nullptr; node != nullptr && node->code != 0;
       node = node->next) {
    if (node->code == 1001) {
      if (inside) break;
      inside = win::EqualNoCase(TextOf(node), kItemDataApp);
      continue;
    }
    if (inside && node->code >= 1000 && node->code <= 1071) values.push_back(ValueText(node));
  }
  return values;
}

std::string Quoted(const std::string& text) {
  bool plain = !text.empty();
  for (unsigned char c : text) {
    if (c <= ' ' || c == '"' || c == 0x7F) plain = false;
  }
  if (plain) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

EntitySummary SummarizeEntity(const Entity& entity) {
  return {entity.handle(), std::string(entity.type()), std::string(entity.layer()), ItemDataOf(entity.chain())};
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
               !ChainsEqualApartFromMarkers(it->second->chain(), entity.chain())) {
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
  std::string line = entity.type + " " + FormatHandle(entity.handle) + " layer " + Quoted(entity.layer);
  if (!entity.itemData.empty()) {
    line += " ";
    line += kItemDataApp;
    for (const std::string& value : entity.itemData) line += " " + Quoted(value);
  }
  return line;
}

}  // namespace qor::host
