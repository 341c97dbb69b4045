#include "removed_pointers.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "value_types.h"

namespace qor::host::dxf {
namespace {

bool IsPointer(int code) {
  return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 || code == 1005;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// What becomes of one group of a record: kept, left out, or given the value 0 (a pointer that names none, a count or
// flag of none).
enum class Fate { kKept, kLeftOut, kZeroed };

struct GroupView {
  int code;
  std::string_view text;  // a pointer's handle, a 102 group's brace text; "" for a number
};

// Whether a pointer's text names one of the handles.
bool NamesOneOf(std::string_view pointer, const std::unordered_set<Handle>& handles) {
  std::optional<Handle> handle = ParseHandle(Trimmed(pointer));
  return handle && *handle != 0 && handles.count(*handle) != 0;
}

// The fate of each group of a record of this type (its groups after its group 0) whose pointers may name what is
// `gone`.
std::vector<Fate> Fates(std::string_view type, const std::vector<GroupView>& groups,
                        const std::unordered_set<Handle>& gone) {
  std::vector<Fate> fates(groups.size(), Fate::kKept);
  // A dictionary's entries come in pairs of a name (3) and a pointer (350 or 360).
  const bool dictionary = type == "DICTIONARY" || type == "ACDBDICTIONARYWDFLT";
  const bool hatch = type == "HATCH";
  int depth = 0;
  int sources = 0;            // of a hatch's boundary still to come (its count 97)
  bool hatchLoses = false;    // a source of the hatch went: it keeps none
  std::vector<std::size_t> open;  // the 102 groups open
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto [code, text] = groups[i];
    if (code == 102) {
      if (text.starts_with("{")) {
        ++depth;
        open.push_back(i);
      } else if (depth > 0) {
        --depth;
        // A 102 group whose groups were all left out goes whole.
        const std::size_t from = open.back();
        open.pop_back();
        bool all = i > from + 1;
        for (std::size_t j = from + 1; j < i && all; ++j) all = fates[j] == Fate::kLeftOut;
        if (all) fates[from] = fates[i] = Fate::kLeftOut;
      }
      continue;
    }
    if (hatch && depth == 0 && code == 97) {
      sources = static_cast<int>(std::strtol(std::string(text).c_str(), nullptr, 10));
      continue;
    }
    const bool source = hatch && depth == 0 && code == 330 && sources > 0;
    if (source) --sources;
    if (!IsPointer(code) || !NamesOneOf(text, gone)) continue;
    if (source) {
      hatchLoses = true;
    } else if (depth > 0 || (type == "GROUP" && code == 340)) {
      fates[i] = Fate::kLeftOut;  // a reactor, a reference of a block record, a member of a group
    } else if (dictionary && code != 330 && i > 0 && groups[i - 1].code == 3) {
      fates[i - 1] = fates[i] = Fate::kLeftOut;  // an entry: its name and its pointer
    } else if (type == "SORTENTSTABLE" && code == 331) {
      fates[i] = Fate::kLeftOut;  // an entity and its sort handle
      if (i + 1 < groups.size() && groups[i + 1].code == 5) fates[i + 1] = Fate::kLeftOut;
    } else {
      fates[i] = Fate::kZeroed;
    }
  }
  if (hatchLoses) {
    // The hatch keeps no source of its boundaries: it is no longer associative.
    sources = 0;
    depth = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      const int code = groups[i].code;
      if (code == 102) depth += groups[i].text.starts_with("{") ? 1 : (depth > 0 ? -1 : 0);
      if (depth > 0) continue;
      if (code == 97) sources = static_cast<int>(std::strtol(std::string(groups[i].text).c_str(), nullptr, 10));
      if (code == 71 || code == 97) fates[i] = Fate::kZeroed;
      if (code == 330 && sources > 0) {
        --sources;
        fates[i] = Fate::kLeftOut;
      }
    }
  }
  return fates;
}

}  // namespace

RemovedPointers::RemovedPointers(const Drawing& drawing) {
  for (Handle handle : drawing.givenUp()) {
    if (handle != 0 && !drawing.HandleInUse(handle)) gone_.insert(handle);
  }
  const KeptFileParts& kept = drawing.keptFileParts();
  if (gone_.empty() || !kept.hasObjects) return;
  // The objects by what they hang on: their owner, and for a DIMASSOC the geometry it associates.
  std::unordered_multimap<Handle, Handle> hanging;
  kept.objects.ForEachRecord([&](FileGroups::Iterator record, const FileGroups::Iterator& end) {
    const std::string_view type = Trimmed((*record).value);
    std::optional<Handle> handle;
    bool owned = false;
    int depth = 0;
    for (FileGroups::Iterator at = ++FileGroups::Iterator(record); at != end; ++at) {
      const FileGroups::Group group = *at;
      if (group.code == 102) {
        depth += group.value.starts_with("{") ? 1 : (depth > 0 ? -1 : 0);
        continue;
      }
      if (depth > 0) continue;
      if (group.code == 5 && !handle) {
        handle = ParseHandle(Trimmed(group.value));
        if (!handle) return;
      } else if (handle && ((group.code == 330 && !owned) || (type == "DIMASSOC" && group.code == 331))) {
        owned = owned || group.code == 330;
        if (std::optional<Handle> on = ParseHandle(Trimmed(group.value))) hanging.emplace(*on, *handle);
      }
    }
  });
  std::deque<Handle> next(gone_.begin(), gone_.end());
  for (; !next.empty(); next.pop_front()) {
    auto [from, to] = hanging.equal_range(next.front());
    for (auto it = from; it != to; ++it) {
      if (gone_.insert(it->second).second) next.push_back(it->second);
    }
  }
}

bool RemovedPointers::Gone(std::string_view pointer) const { return NamesOneOf(pointer, gone_); }

void RemovedPointers::AppendMended(FileGroups::Iterator record, const FileGroups::Iterator& end, bool object,
                                   FileGroups& out) const {
  std::vector<GroupView> groups;
  for (FileGroups::Iterator at = ++FileGroups::Iterator(record); at != end; ++at) {
    const FileGroups::Group group = *at;
    groups.push_back({group.code, group.value});
  }
  // An object that went with an entity goes itself.
  auto handle = std::find_if(groups.begin(), groups.end(), [](const GroupView& group) { return group.code == 5; });
  if (object && handle != groups.end() && Gone(handle->text)) return;
  const FileGroups::Group first = *record;
  const std::vector<Fate> fates = Fates(Trimmed(first.value), groups, gone_);
  out.Append(first.code, first.value);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (fates[i] == Fate::kLeftOut) continue;
    out.Append(groups[i].code, fates[i] == Fate::kZeroed ? std::string_view("0") : groups[i].text);
  }
}

FileGroups RemovedPointers::Mended(const FileGroups& groups, bool objects) const {
  FileGroups out;
  groups.ForEachRecord([&](FileGroups::Iterator record, const FileGroups::Iterator& end) {
    AppendMended(record, end, objects, out);
  });
  return out;
}

std::optional<Chain> RemovedPointers::Mended(const resbuf_16* entity) const {
  bool names = false;
  for (const resbuf_16* node = entity; node != nullptr && !names; node = node->next) {
    names = IsPointer(node->code) && Gone(TextOf(node));
  }
  if (!names) return std::nullopt;
  Chain copy = CopyChain(entity);
  for (resbuf_16* record = copy.get(); record != nullptr;) {
    std::vector<resbuf_16*> nodes;
    std::vector<std::string> counts;
    std::vector<GroupView> groups;
    for (resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) nodes.push_back(node);
    counts.reserve(nodes.size());
    for (resbuf_16* node : nodes) {
      const bool text = ResbufKindOf(ValueTypeOf(node->code)) == kResbufText;
      counts.push_back(node->code == 97 ? std::to_string(node->value.int32) : std::string());
      groups.push_back({node->code, text ? TextOf(node) : std::string_view(counts.back())});
    }
    const std::vector<Fate> fates = Fates(RecordType(record), groups, gone_);
    resbuf_16* last = record;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      resbuf_16* node = nodes[i];
      if (fates[i] == Fate::kLeftOut) {
        last->next = node->next;
        node->next = nullptr;
        ReleaseResbufs(node);
        continue;
      }
      if (fates[i] == Fate::kZeroed) {
        if (ResbufKindOf(ValueTypeOf(node->code)) == kResbufText) {
          std::free(node->value.text);
          node->value.text = DupString("0");
        } else {
          node->value.int64 = 0;
        }
      }
      last = node;
    }
    record = last->next;
  }
  return copy;
}

}  // namespace qor::host::dxf
