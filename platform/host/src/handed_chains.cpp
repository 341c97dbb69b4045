#include "handed_chains.h"

#include <cstdint>
#include <new>

namespace qor::host {
namespace {

// Keeps `chunk` unless it is the one kept last (chains and records come from a chunk one after the other).
void Hold(std::vector<std::shared_ptr<unsigned char[]>>& held, const std::shared_ptr<unsigned char[]>& chunk) {
  if (chunk != nullptr && (held.empty() || held.back() != chunk)) held.push_back(chunk);
}

}  // namespace

resbuf_16* HandedChains::Add(Handle handle, const CompactChain& records) {
  // Texts are read in place from a block in a shared chunk; a block of its own goes with its entity.
  const bool inPlace = records.SharedChunk() != nullptr;
  const std::size_t nodes = 1 + records.size();
  const std::size_t valueBytes = inPlace ? 0 : records.CopiedValueBytes();
  const std::size_t bytes = (nodes * sizeof(resbuf_16) + valueBytes + 7) / 8 * 8;
  std::shared_ptr<unsigned char[]> chunk;
  auto* header = reinterpret_cast<resbuf_16*>(arena_.Allocate(bytes, chunk));
  Hold(chunks_, chunk);
  new (header) resbuf_16{};
  header->code = -1;
  header->value.name[0] = static_cast<std::int32_t>(handle & 0xFFFFFFFFu);
  header->value.name[1] = static_cast<std::int32_t>(handle >> 32);
  if (records.empty()) return header;
  header->next = header + 1;
  records.CopyInto(header + 1, inPlace ? nullptr : reinterpret_cast<char*>(header + nodes));
  if (inPlace) Hold(records_, records.SharedChunk());
  return header;
}

}  // namespace qor::host
