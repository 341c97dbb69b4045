// Result-buffer chains as the modules hold them: one owner each, freed with ReleaseResbufs.
#pragma once

#include <memory>

#include "host_api/resbuf.h"

struct ResbufChainDeleter {
  void operator()(resbuf_16* chain) const { ReleaseResbufs(chain); }
};
// A chain the module built or copied and frees itself. Chains handed out by the host are never put in one.
using ResbufChain = std::unique_ptr<resbuf_16, ResbufChainDeleter>;

// A deep copy (CopyResbufs); empty for null, and when memory runs out.
ResbufChain CopyChain(const resbuf_16* chain);

// The first node of the chain with the group code; null when there is none.
resbuf_16* ResbufFindCode(resbuf_16* chain, int code);
const resbuf_16* ResbufFindCode(const resbuf_16* chain, int code);

// Gives a text node a copy of the text in place of its own; false (the node as it was) when the copy cannot be made.
bool ReplaceResbufText(resbuf_16* node, const char* text);

// Advances the cursor to the first node from the cursor's node on whose group code is 0 (the entity type); the
// cursor becomes null when there is none.
void ResbufSkipToType(const resbuf_16*& cursor);

// The colour of an entity chain: colour becomes the value of the chain's first group 62 node, which with force set
// is then changed to 9 (the colour that shows source entities in the preview). Without a 62 node colour is left as
// it is. Returns the chain.
resbuf_16* ResbufGetColor(resbuf_16* chain, bool force, int& colour);
