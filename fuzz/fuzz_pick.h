// The entities a host's pick hands a module, made from a definition's groups: each record with the VERTEX and
// SEQEND records after it (a complex entity's), a chain of its own; and a pick cursor over them that the modules
// read as they read the host's alt_entnext (1: the first entity, 0: the next one; null after the last).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "itemdb/definition_codec.h"

namespace qor::fuzz {

inline std::vector<itemdb::ChainPtr> PickedEntities(const itemdb::Groups& groups, std::size_t most) {
  auto follows = [&groups](const itemdb::Record& record) {
    return groups[record.begin].text == "VERTEX" || groups[record.begin].text == "SEQEND";
  };
  std::vector<itemdb::ChainPtr> entities;
  const std::vector<itemdb::Record> records = itemdb::RecordsOf(groups);
  for (std::size_t i = 0; i < records.size() && entities.size() < most;) {
    const std::size_t begin = records[i].begin;
    std::size_t end = records[i++].end;
    while (i < records.size() && follows(records[i])) end = records[i++].end;
    entities.push_back(itemdb::ChainOfGroups(
        itemdb::Groups(groups.begin() + static_cast<std::ptrdiff_t>(begin), groups.begin() + static_cast<std::ptrdiff_t>(end))));
  }
  return entities;
}

// The entities of the current input, handed out one by one as the host hands out a pick: null after the last, and
// a call for the next one after that starts again at the first. One pick at a time: Next is what the module's
// alt_entnext slot is bound to.
class PickCursor {
 public:
  static void Set(std::vector<itemdb::ChainPtr> entities) {
    entities_ = std::move(entities);
    next_ = 0;
    ended_ = false;
  }
  static const std::vector<itemdb::ChainPtr>& Entities() { return entities_; }
  static resbuf_16* Next(int first) {
    if (first != 0 || ended_) next_ = 0;
    ended_ = next_ >= entities_.size();
    return ended_ ? nullptr : entities_[next_++].get();
  }

 private:
  static inline std::vector<itemdb::ChainPtr> entities_;
  static inline std::size_t next_ = 0;
  static inline bool ended_ = false;
};

}  // namespace qor::fuzz
