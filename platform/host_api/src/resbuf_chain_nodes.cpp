/*
 * Wraps a copied chain in a ResbufChain, and finds, skips to or edits single nodes in place by
 * their group code.
 */
#include "host_api/resbuf_chain.h"

#include <cstdlib>

ResbufChain CopyChain(const resbuf_16* chain) { return ResbufChain(chain != nullptr ? CopyResbufs(chain) : nullptr); }

resbuf_16* ResbufFindCode(resbuf_16* chain, int code) {
  for (resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == code) return node;
  }
  return nullptr;
}

const resbuf_16* ResbufFindCode(const resbuf_16* chain, int code) {
  return ResbufFindCode(const_cast<resbuf_16*>(chain), code);
}

bool ReplaceResbufText(resbuf_16* node, const char* text) {
  char* copy = DupString(text);
  if (copy == nullptr) return false;
  // Freed only once the copy exists, so a failure leaves the node unchanged and text may point
  // into the old value.
  std::free(node->value.text);
  node->value.text = copy;
  return true;
}

void ResbufSkipToType(const resbuf_16*& cursor) {
  while (cursor != nullptr && cursor->code != 0) cursor = cursor->next;
}

resbuf_16* ResbufGetColor(resbuf_16* chain, bool force, int& colour) {
  // Without a node of code 62, colour keeps the caller's value.
  if (resbuf_16* node = ResbufFindCode(chain, 62)) {
    colour = node->value.int32;
    if (force) node->value.int32 = 9;
  }
  return chain;
}
