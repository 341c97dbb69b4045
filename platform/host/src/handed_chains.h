// The chains of a pick as the host hands them to a module (host/host_control.h, Reading), laid out many to an
// allocation: per entity a header node (group -1, the handle as two words) and the nodes of its records side by side,
// linked as any chain, in chunks shared by all the pick's chains. A text or byte chunk is read in place from the
// drawing's records where they lie in an arena's chunk (which the store then keeps alive), else copied beside the
// nodes. So handing over an entity costs its nodes and no allocation of its own.
//
// Ownership: the store owns every chain it made, and frees them all at once when it goes. A module reads the chains
// and copies what it keeps: it never frees, relinks or writes a node, text or chunk of one (a text may be the
// drawing's own record).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "host/chain.h"
#include "host/compact_chain.h"

namespace qor::host {

class HandedChains {
 public:
  HandedChains() = default;
  HandedChains(const HandedChains&) = delete;
  HandedChains& operator=(const HandedChains&) = delete;
  HandedChains(HandedChains&&) = default;
  HandedChains& operator=(HandedChains&&) = default;

  // The chain of an entity with its handle and records: valid as long as the store. Throws std::bad_alloc.
  resbuf_16* Add(Handle handle, const CompactChain& records);

 private:
  CompactChainArena arena_;
  std::vector<std::shared_ptr<unsigned char[]>> chunks_;   // the chains'
  std::vector<std::shared_ptr<unsigned char[]>> records_;  // the records' whose texts are read in place
};

}  // namespace qor::host
