// Building result-buffer chains from lists of group codes and values.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host_api/resbuf.h"

namespace {

// A text argument equal to this all-ones pointer drops its pair; it is compared by address and
// never read.
const char* const kSkipText = reinterpret_cast<const char*>(static_cast<std::intptr_t>(-1));

// Frees the nodes this build allocated, leaving chains linked in with -8 to their caller.
resbuf_16* Abandon(std::vector<resbuf_16*>& own, std::vector<resbuf_16*>& borrowedEnds) {
  // The last node of a linked chain may already point at a node of this build, so it is cut first
  // to give the caller its chain back as it was.
  for (resbuf_16* end : borrowedEnds) end->next = nullptr;
  for (resbuf_16* node : own) {
    // FreeResbufChain follows next; without this cut, freeing one node would also free later ones
    // that this loop visits again.
    node->next = nullptr;
    FreeResbufChain(node, false);
  }
  return nullptr;
}

}  // namespace

resbuf_16* BuildResbufs(const void* mode, ...) {
  va_list pairs;
  va_start(pairs, mode);
  resbuf_16* chain = BuildResbufList(mode, pairs);
  va_end(pairs);
  return chain;
}

// Returns null both for an empty list and for a failed build. A zero mode word reads pairs up to
// code -9, any other up to code 0 or 5000.
resbuf_16* BuildResbufList(const void* mode, va_list pairs) {
  std::int32_t modeWord = 0;
  if (mode != nullptr) std::memcpy(&modeWord, mode, sizeof modeWord);

  resbuf_16* head = nullptr;
  resbuf_16** link = &head;
  std::vector<resbuf_16*> own;
  std::vector<resbuf_16*> borrowedEnds;

  for (;;) {
    auto code = static_cast<std::int16_t>(va_arg(pairs, int));
    if (modeWord != 0) {
      if (code == 0 || code == 5000) break;
      // Since 0 ends the list in this mode, 5020 stands for a node with code 0; the end test has
      // already run, so the new 0 does not stop the loop.
      if (code == 5020) code = 0;
    } else if (code == -9) {
      break;
    }

    if (code == -8) {
      resbuf_16* linked = va_arg(pairs, resbuf_16*);
      if (linked == nullptr) continue;
      *link = linked;
      resbuf_16* end = linked;
      while (end->next != nullptr) end = end->next;
      borrowedEnds.push_back(end);
      link = &end->next;
      continue;
    }

    auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
    if (node == nullptr) return Abandon(own, borrowedEnds);
    node->code = code;
    // Recorded before its value is read, so that Abandon frees the node on a failure although no
    // link points at it yet.
    own.push_back(node);
    bool ok = true;

    if (code == -3) {
      // no value: it stays zeroed
    } else if (code >= 5016 && code <= 5018) {
      // These codes take no argument: a value passed with one would be read as the next code.
      node->value.int16 = -1;
    } else {
      switch (ResbufKindOf(DxfValueType(code))) {
        case kResbufText: {
          const char* text = va_arg(pairs, const char*);
          if (text == kSkipText) {
            // The node is the last in own and not linked yet, so nothing else refers to it.
            own.pop_back();
            std::free(node);
            continue;
          }
          node->value.text = DupString(text);
          ok = node->value.text != nullptr;
          break;
        }
        case kResbufPoint: {
          const double* point = va_arg(pairs, const double*);
          if (point == nullptr)
            ok = false;
          else
            std::memcpy(node->value.point, point, sizeof node->value.point);
          break;
        }
        case kResbufReal:
          node->value.real = va_arg(pairs, double);
          break;
        case kResbufInt64:
          node->value.int64 = static_cast<std::int64_t>(va_arg(pairs, long long));
          break;
        case kResbufInt16:
        case kResbufSmallInt:
        case kResbufFlag16:
          // Narrowed to 16 bits and widened again, so an argument of 65535 is stored as -1 in the
          // whole int32.
          node->value.int32 = static_cast<std::int16_t>(va_arg(pairs, int));
          break;
        case kResbufInt32:
          node->value.int32 = static_cast<std::int32_t>(va_arg(pairs, int));
          break;
        case kResbufEntityName: {
          const std::int32_t* name = va_arg(pairs, const std::int32_t*);
          if (name != nullptr) std::memcpy(node->value.name, name, sizeof node->value.name);
          break;
        }
        default:  // binary chunks and unknown codes cannot be built
          ok = false;
          break;
      }
    }
    if (!ok) return Abandon(own, borrowedEnds);
    *link = node;
    link = &node->next;
  }
  return head;
}
