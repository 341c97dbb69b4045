/*
 * Finds, appends and rewrites key and value pairs in resbuf chains, where a pair is two
 * neighbouring text nodes, the key first. Keys are compared without regard to case.
 */
#include "route/item_data.h"

#include <cstddef>
#include <cstdlib>
#include <string>

#include "route/number_text.h"
#include "route/resbuf_chain.h"
#include "win/codepage.h"

namespace {

std::string_view TextOf(const resbuf_16* node) {
  if (!IsStringResbuf(node) || node->value.text == nullptr) return {};
  return node->value.text;
}

}  // namespace

// Stops at the first matching key. The result 1 tells only that the key was found: when no 1000
// node follows it, `value` keeps what it held before.
int XdataFindValue(const resbuf_16* from, int code, std::string_view key, std::string& value) {
  for (const resbuf_16* node = from; node != nullptr; node = node->next) {
    if (node->code != code || !IsStringResbuf(node) || !qor::win::EqualNoCase(TextOf(node), key)) continue;
    if (node->next != nullptr && node->next->code == 1000) value = std::string(TextOf(node->next));
    return 1;
  }
  return 0;
}

bool XdataAppendPair(resbuf_16*& cursor, const char* key, const char* value) {
  if (cursor == nullptr || !NewResbuf(cursor, 1000, key != nullptr ? key : "")) return false;
  if (!NewResbuf(cursor->next, 1000, value != nullptr ? value : "")) {
    // Without its value the key must not stay behind. It is unlinked and its `next` cleared before
    // the release, so that only this node is freed and the chain is as it was.
    resbuf_16* keyNode = cursor->next;
    cursor->next = keyNode->next;
    keyNode->next = nullptr;
    ReleaseResbufs(keyNode);
    return false;
  }
  // The cursor moves onto the value node, so the next pair follows this one.
  cursor = cursor->next->next;
  return true;
}

bool XdataAppendInt(resbuf_16*& cursor, const char* key, int value) {
  return XdataAppendPair(cursor, key, std::to_string(value).c_str());
}

bool XdataAppendReal(resbuf_16*& cursor, const char* key, double value, int decimals) {
  return XdataAppendPair(cursor, key, qor::route::FormatFixed(value, decimals).c_str());
}

// Works on a copy and leaves the given chain alone. Every pair with the key gets the new value,
// written with four decimals (2.5 as 2.5000); a key that is not found is not added.
ResbufChain XdataSetValue(const resbuf_16* chain, std::string_view key, double value) {
  ResbufChain copy = CopyChain(chain);
  const std::string text = qor::route::FormatFixed(value, 4);
  // The keys are looked for in the chain given, so a rewritten value never hides a key.
  const resbuf_16* source = chain;
  // Both chains advance together, so `node` is always the copy of `source`.
  for (resbuf_16* node = copy.get(); node != nullptr && source != nullptr; node = node->next, source = source->next) {
    if (source->code != 1000 || !qor::win::EqualNoCase(TextOf(source), key)) continue;
    resbuf_16* target = node->next;
    if (!IsStringResbuf(target)) continue;
    // A failed replacement gives up the whole copy, so no half-changed chain is returned.
    if (!ReplaceResbufText(target, text.c_str())) return {};
  }
  return copy;
}
