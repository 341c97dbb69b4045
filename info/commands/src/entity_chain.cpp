/*
 * Builds, searches and edits linked resbuf_16 chains, the lists of group codes and values that
 * describe drawing entities. The ResbufNew functions make one node each and return null when
 * memory runs out or a number is not finite. ChainBuilder links such nodes and gives up the whole
 * chain if one is missing, so an entity goes out complete or not at all. Node searches return
 * pointers into the caller's chain, while built and copied chains belong to the caller, who
 * releases them.
 */
#include "info/entity_chain.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "host_api/text_letters.h"
#include "info/module_context.h"
#include "win/codepage.h"

namespace {

resbuf_16* NewNode(int code) {
  auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
  if (node != nullptr) node->code = static_cast<std::int16_t>(code);
  return node;
}

// Appends nodes in order; once one is missing the whole chain is dropped.
class ChainBuilder {
 public:
  // Takes over the node in any case. After a failure later nodes are released at once, while those
  // already linked wait for Take or the destructor.
  ChainBuilder& Add(resbuf_16* node) {
    if (failed_ || node == nullptr) {
      failed_ = true;
      ReleaseResbufs(node);
      return *this;
    }
    if (head_ == nullptr) {
      head_ = node;
    } else {
      tail_->next = node;
    }
    tail_ = node;
    return *this;
  }
  // Hands the chain to the caller and empties the builder, so the destructor has nothing left to
  // free. After a failure it gives null.
  resbuf_16* Take() {
    if (failed_) {
      ReleaseResbufs(head_);
      head_ = nullptr;
    }
    resbuf_16* head = head_;
    head_ = tail_ = nullptr;
    return head;
  }
  ~ChainBuilder() { ReleaseResbufs(head_); }

 private:
  resbuf_16* head_ = nullptr;
  resbuf_16* tail_ = nullptr;
  bool failed_ = false;
};

}  // namespace

resbuf_16* ResbufNewString(int code, const char* text) {
  resbuf_16* node = NewNode(code);
  if (node == nullptr) return nullptr;
  node->value.text = DupString(text);
  if (node->value.text == nullptr) {
    std::free(node);
    return nullptr;
  }
  return node;
}

resbuf_16* ResbufNewInt(int code, int value) {
  resbuf_16* node = NewNode(code);
  if (node == nullptr) return nullptr;
  // The group code decides which member of the value is filled, and a reader must use the same
  // one.
  if (ResbufKindOf(DxfValueType(code)) == kResbufInt32) {
    node->value.int32 = value;
  } else {
    node->value.int16 = static_cast<std::int16_t>(value);
  }
  return node;
}

resbuf_16* ResbufNewReal(int code, double value) {
  if (!std::isfinite(value)) return nullptr;
  resbuf_16* node = NewNode(code);
  if (node != nullptr) node->value.real = value;
  return node;
}

resbuf_16* ResbufNewPoint(int code, const InfoPoint& point) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return nullptr;
  resbuf_16* node = NewNode(code);
  if (node != nullptr) {
    node->value.point[0] = point.x;
    node->value.point[1] = point.y;
    node->value.point[2] = point.z;
  }
  return node;
}

resbuf_16* ResbufChainEnd(resbuf_16* chain) {
  if (chain == nullptr) return nullptr;
  while (chain->next != nullptr) chain = chain->next;
  return chain;
}

resbuf_16* ResbufCopyWithout(const resbuf_16* chain) {
  resbuf_16* copy = CopyResbufs(chain);
  // link points at the pointer that leads to the current node, so the first node can be dropped
  // like the others. Groups 0, 40, 210, 10 become 0, 10: after a removal link stays put, which
  // catches two dropped codes in a row.
  resbuf_16** link = &copy;
  while (*link != nullptr) {
    resbuf_16* node = *link;
    const int code = node->code;
    if (code == 40 || code == 41 || code == 42 || code == 210) {
      *link = node->next;
      // Cut off first, because releasing a node releases the chain behind it as well.
      node->next = nullptr;
      ReleaseResbufs(node);
    } else {
      link = &node->next;
    }
  }
  return copy;
}

const resbuf_16* ResbufFindInEntity(const resbuf_16* chain, int code) {
  int index = 0;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next, ++index) {
    // A group 0 from the fourth node on starts the next entity and ends the search. One among the
    // first three is passed over, since a header node may stand before the entity's own type.
    if (node->code == 0 && index >= 3 && code != 0) return nullptr;
    if (node->code == code) return node;
  }
  return nullptr;
}

const char* ResbufEntityType(const resbuf_16* chain) {
  const resbuf_16* node = ResbufFindCode(chain, 0);
  return node != nullptr ? node->value.text : nullptr;
}

std::string ResbufEntityHandle(const resbuf_16* chain) {
  const resbuf_16* handle = ResbufFindInEntity(chain, 5);
  return handle != nullptr && handle->value.text != nullptr ? handle->value.text : "";
}

int GetEntityColor(const resbuf_16* chain) {
  const resbuf_16* node = ResbufFindInEntity(chain, 62);
  return node != nullptr ? node->value.int16 : 7;
}

bool IsOnDefpoints(const resbuf_16* chain) {
  const resbuf_16* node = ResbufFindInEntity(chain, 8);
  return node != nullptr && node->value.text != nullptr && qor::win::EqualNoCase(node->value.text, "DEFPOINTS");
}

void ReverseChain(resbuf_16** head) {
  if (head == nullptr) return;
  resbuf_16* reversed = nullptr;
  for (resbuf_16* node = *head; node != nullptr;) {
    resbuf_16* next = node->next;
    node->next = reversed;
    reversed = node;
    node = next;
  }
  *head = reversed;
}

// Falls back to the last node when node is null, is not in the chain or is the chain's head, so
// the result is no proof that node was found.
resbuf_16* NodeBefore(resbuf_16* chain, const resbuf_16* node) {
  if (chain == nullptr) return nullptr;
  resbuf_16* previous = chain;
  while (previous->next != nullptr && previous->next != node) previous = previous->next;
  return previous;
}

// Returns -1 for a null chain and leaves the outputs alone, 0 when there is no group 10 and 1
// otherwise. With a single point, first and last are the same node.
int FirstLastPoints(const resbuf_16* chain, const resbuf_16** first, const resbuf_16** last) {
  if (chain == nullptr) return -1;
  const resbuf_16* firstPoint = nullptr;
  const resbuf_16* lastPoint = nullptr;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code != 10) continue;
    if (firstPoint == nullptr) firstPoint = node;
    lastPoint = node;
  }
  if (first != nullptr) *first = firstPoint;
  if (last != nullptr) *last = lastPoint;
  return firstPoint != nullptr ? 1 : 0;
}

// next(1) starts the walk over the block records and next(0) goes on. The name counts only after a
// BLOCK group 0 in the same record, and basePoint keeps its old value when no block matches.
const resbuf_16* FindBlockDefinition(InfoPoint& basePoint, const char* blockName) {
  const AltBlkNextFn next = theModuleContext.alt_blknext;
  if (next == nullptr || blockName == nullptr) return nullptr;
  for (const resbuf_16* record = next(1); record != nullptr; record = next(0)) {
    bool inBlock = false;
    bool found = false;
    for (const resbuf_16* node = record; node != nullptr; node = node->next) {
      if (node->code == 0 && IsStringResbuf(node) && qor::win::EqualNoCase(node->value.text, "BLOCK")) inBlock = true;
      if (inBlock && !found && node->code == 2 && qor::host_api::SameNameInAnyCase(node->value.text, blockName)) {
        found = true;
      }
      if (found && node->code == 10) basePoint = {node->value.point[0], node->value.point[1], node->value.point[2]};
    }
    if (found) return record;
  }
  return nullptr;
}

bool IsBlankText(const char* text) {
  if (text == nullptr) return true;
  for (; *text != '\0'; ++text) {
    // The cast keeps letters above 127 from reaching isspace as negative numbers, which is
    // undefined.
    if (std::isspace(static_cast<unsigned char>(*text)) == 0) return false;
  }
  return true;
}

resbuf_16* MakeLineChain(const char* layer, const InfoPoint& start, const InfoPoint& end, int colour) {
  ChainBuilder chain;
  chain.Add(ResbufNewString(0, "LINE")).Add(ResbufNewString(100, "AcDbEntity")).Add(ResbufNewString(8, layer));
  // Colour 256 stands for the layer's colour, which an entity has without a group 62, so the group
  // is left out.
  if (colour < 256) chain.Add(ResbufNewInt(62, colour));
  chain.Add(ResbufNewString(100, "AcDbLine")).Add(ResbufNewPoint(10, start)).Add(ResbufNewPoint(11, end));
  return chain.Take();
}

void WriteLine(const char* layer, const InfoPoint& start, const InfoPoint& end, int colour) {
  ResbufChain chain(MakeLineChain(layer, start, end, colour));
  if (chain != nullptr && theModuleContext.alt_entmake_txt != nullptr) theModuleContext.alt_entmake_txt(chain.get(), 0);
}

resbuf_16* MakeInsertChain(const char* blockName, const char* layer, const InfoPoint& point, double xScale,
                           double yScale, double zScale, double rotation) {
  // One infinite scale or rotation is enough to make the result null. The subclass marks (100)
  // stand before the groups that belong to them.
  ChainBuilder chain;
  chain.Add(ResbufNewString(0, "INSERT"))
      .Add(ResbufNewString(100, "AcDbEntity"))
      .Add(ResbufNewString(8, layer))
      .Add(ResbufNewString(100, "AcDbBlockReference"))
      .Add(ResbufNewString(2, blockName))
      .Add(ResbufNewPoint(10, point))
      .Add(ResbufNewReal(41, xScale))
      .Add(ResbufNewReal(42, yScale))
      .Add(ResbufNewReal(43, zScale))
      .Add(ResbufNewReal(50, rotation));
  return chain.Take();
}
