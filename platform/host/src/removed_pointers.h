// What a save does with the pointers to the entities a drawing gave up (removed by a command, or in a block defined
// again): no record of the saved file names a record it lacks. Groups (GROUP objects) drop the entity, a dictionary
// its entry, a sort table its pair, an entity or object its reactor (or a block record its reference); the objects
// the entity owned (its extension dictionary, with what that holds) go with it, and so do the associations of
// dimensions to it (their DIMASSOC objects, each with its dictionary entry); an associative hatch bounded by it loses
// its association (its flag 71 and each boundary's count of sources 97 become 0, its sources 330 go); any other
// handle naming it (a leader's annotation, a viewport's clip, extended data 1005, ...) becomes "0", which names
// none.
#pragma once

#include <optional>
#include <unordered_set>

#include "host/drawing.h"

namespace qor::host::dxf {

class RemovedPointers {
 public:
  // The entities `drawing` gave up whose handles no record uses now, and what goes with them among its file's
  // objects.
  explicit RemovedPointers(const Drawing& drawing);

  // Nothing was given up: every record is written as it stands.
  bool empty() const { return gone_.empty(); }

  // The record of a file's groups from `record` up to `end` (an object, a table entry, a layout's BLOCK or ENDBLK)
  // with its pointers mended, appended to `out`; nothing when it is an `object` that went with an entity.
  void AppendMended(FileGroups::Iterator record, const FileGroups::Iterator& end, bool object,
                    FileGroups& out) const;
  // The records of `groups` as AppendMended gives them (`objects`: the file's objects).
  FileGroups Mended(const FileGroups& groups, bool objects) const;
  // The records of an entity with their pointers mended; none when they name nothing that went.
  std::optional<Chain> Mended(const resbuf_16* entity) const;

 private:
  bool Gone(std::string_view pointer) const;

  std::unordered_set<Handle> gone_;  // the entities given up and the objects that go with them
};

}  // namespace qor::host::dxf
