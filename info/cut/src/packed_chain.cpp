/*
 * Copies a chain of nodes, from first up to but not including end, into a single block of bytes:
 * the nodes in front, their texts and byte chunks behind them. Since next and the data pointers
 * lead into that block, freeing it frees the whole copy. A first walk measures and a second one
 * fills; both take their sizes from ExtraBytes, and the second would overrun the block if they
 * differed. An empty chain leaves the object without a block.
 */
#include "cut/packed_chain.h"

#include <cstring>
#include <new>

namespace {

bool Is16BitKind(unsigned kind) { return kind == kResbufInt16 || kind == kResbufSmallInt || kind == kResbufFlag16; }

// The bytes a node's value takes beyond the node: its text with its zero, or its byte chunk.
std::size_t ExtraBytes(const resbuf_16& node, unsigned kind) {
  // A null text counts as an empty one and still takes 1 byte for its zero; "abc" takes 4.
  if (kind == kResbufText) return (node.value.text != nullptr ? std::strlen(node.value.text) : 0) + 1;
  if (kind == kResbufBinary && node.value.binary.bytes != nullptr && node.value.binary.length > 0) {
    return static_cast<std::size_t>(node.value.binary.length);
  }
  return 0;
}

}  // namespace

PackedChain::PackedChain(const resbuf_16* first, const resbuf_16* end) {
  std::size_t count = 0;
  std::size_t extra = 0;
  for (const resbuf_16* node = first; node != end; node = node->next, ++count) {
    const unsigned kind = ResbufKindOf(DxfValueType(node->code));
    // The first node of an unknown kind ends the copy; the nodes before it are kept.
    if (kind == kResbufUnknown) break;
    extra += ExtraBytes(*node, kind);
  }
  if (count == 0) return;
  // The nodes first, then the texts and byte chunks (memory from new[] of bytes is aligned for the nodes).
  block_.reset(new std::byte[count * sizeof(resbuf_16) + extra]);
  auto* nodes = reinterpret_cast<resbuf_16*>(block_.get());
  char* data = reinterpret_cast<char*>(block_.get() + count * sizeof(resbuf_16));
  const resbuf_16* from = first;
  for (std::size_t i = 0; i < count; ++i, from = from->next) {
    resbuf_16* to = new (&nodes[i]) resbuf_16{};
    to->code = from->code;
    to->next = i + 1 < count ? &nodes[i + 1] : nullptr;
    const std::uint32_t type = DxfValueType(from->code);
    const unsigned kind = ResbufKindOf(type);
    if (kind == kResbufText) {
      const std::size_t size = ExtraBytes(*from, kind);
      if (size > 1) std::memcpy(data, from->value.text, size - 1);
      data[size - 1] = '\0';
      to->value.text = data;
      data += size;
    } else if (kind == kResbufBinary) {
      to->value.binary.length = from->value.binary.length;
      if (const std::size_t size = ExtraBytes(*from, kind); size > 0) {
        std::memcpy(data, from->value.binary.bytes, size);
        to->value.binary.bytes = reinterpret_cast<unsigned char*>(data);
        data += size;
      }
    } else if (Is16BitKind(kind)) {
      // Widened, so that a reader of the 32-bit field finds the same number.
      to->value.int32 = from->value.int16;
    } else {
      std::memcpy(&to->value, &from->value, ResbufSizeOf(type) * (kind == kResbufPoint ? 3u : 1u));
    }
  }
  head_ = nodes;
}
