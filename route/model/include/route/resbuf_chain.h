// Result-buffer chains as the route model holds them: one owner each, freed with ReleaseResbufs.
#pragma once

#include <memory>

#include "scene/resbuf.h"

struct ResbufChainDeleter {
  void operator()(resbuf_16* chain) const { ReleaseResbufs(chain); }
};
// A chain the route model built or copied and frees itself. Chains handed out by the host are never put in one.
using ResbufChain = std::unique_ptr<resbuf_16, ResbufChainDeleter>;

// A deep copy (CopyResbufs); empty for null, and when memory runs out.
ResbufChain CopyChain(const resbuf_16* chain);

// The first node of the chain with the group code; null when there is none.
resbuf_16* ResbufFindCode(resbuf_16* chain, int code);
const resbuf_16* ResbufFindCode(const resbuf_16* chain, int code);
