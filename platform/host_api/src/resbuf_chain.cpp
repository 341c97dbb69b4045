// Freeing, copying and extending result-buffer chains, and the heap copies of their values.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host_api/resbuf.h"
#include "win/codepage.h"

namespace {

// With keepHandles, texts of these codes are shared between chains instead of owned by each node,
// so FreeNode and CopyValue must agree on this range.
bool IsHandleText(int code) { return code >= 320 && code <= 369; }

unsigned KindOf(int code) { return ResbufKindOf(DxfValueType(code)); }

bool Is16BitKind(unsigned kind) { return kind == kResbufInt16 || kind == kResbufSmallInt || kind == kResbufFlag16; }

// The zeroed memory makes next and the value's pointers null, so a node can be freed even before
// its value is filled in.
resbuf_16* NewNode() { return static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16))); }

// The code picks the value member to release, so it must still match the kind of value the node
// holds.
void FreeNode(resbuf_16* node, bool keepHandles) {
  switch (KindOf(node->code)) {
    case kResbufText:
      if (!(keepHandles && IsHandleText(node->code))) std::free(node->value.text);
      break;
    case kResbufBinary:
      std::free(node->value.binary.bytes);
      break;
    default:
      break;
  }
  std::free(node);
}

// Copies the value of `from` into the zeroed node `to`; false when memory runs out.
bool CopyValue(const resbuf_16& from, resbuf_16& to, bool keepHandles, bool wide) {
  std::uint32_t type = DxfValueType(from.code);
  unsigned kind = ResbufKindOf(type);
  switch (kind) {
    case kResbufText:
      if (keepHandles && IsHandleText(from.code)) {
        to.value = from.value;  // the text stays shared with the source
        return true;
      }
      if (wide) {
        std::u16string text = qor::win::ToUtf16(from.value.text ? from.value.text : "");
        to.value.wideText = DupWideString(text.c_str());
        return to.value.wideText != nullptr;
      }
      to.value.text = DupString(from.value.text);
      return to.value.text != nullptr;
    case kResbufBinary: {
      int length = from.value.binary.length;
      // Set before the test below, so a chunk without bytes keeps its length while its bytes
      // pointer stays null.
      to.value.binary.length = from.value.binary.length;
      if (from.value.binary.bytes == nullptr || length <= 0) return true;
      to.value.binary.bytes = DupBytes(from.value.binary.bytes, length);
      return to.value.binary.bytes != nullptr;
    }
    default:
      if (Is16BitKind(kind)) {
        to.value.int32 = from.value.int16;  // kept sign-extended, as the builder stores it
      } else {
        // The type word gives the size of one coordinate, so a point takes three times that: three
        // doubles of 8 bytes make 24.
        std::size_t size = ResbufSizeOf(type) * (kind == kResbufPoint ? 3u : 1u);
        std::memcpy(&to.value, &from.value, size);
      }
      return true;
  }
}

}  // namespace

int FreeResbufChain(resbuf_16* chain, bool keepHandles) {
  while (chain != nullptr) {
    resbuf_16* next = chain->next;
    FreeNode(chain, keepHandles);
    chain = next;
  }
  return kHostOk;
}

void ReleaseResbufs(resbuf_16* chain) { FreeResbufChain(chain, false); }

// Copies node by node up to the end or the first code of unknown kind, which drops the rest of the
// chain. Null can mean an empty result or a failed allocation. A copy made with keepHandles must
// be freed with it too, or texts the source still uses are released.
resbuf_16* CopyResbufChain(const resbuf_16* chain, bool keepHandles, bool firstOnly, bool wide) {
  resbuf_16* head = nullptr;
  resbuf_16** link = &head;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (KindOf(node->code) == kResbufUnknown) break;
    resbuf_16* copy = NewNode();
    if (copy == nullptr) {
      // Passing keepHandles on spares the texts the partial copy shares with the source.
      FreeResbufChain(head, keepHandles);
      return nullptr;
    }
    // The code is set and the node linked before its value is copied, so that a failure below
    // frees this node with the rest, by the right kind.
    copy->code = node->code;
    *link = copy;
    link = &copy->next;
    if (!CopyValue(*node, *copy, keepHandles, wide)) {
      FreeResbufChain(head, keepHandles);
      return nullptr;
    }
    if (firstOnly) break;
  }
  return head;
}

resbuf_16* CopyResbufs(const resbuf_16* chain) { return CopyResbufChain(chain, false, false, false); }

// Pairs the last node with its next pointer, where a further node is to go. An empty chain has no
// last node, so the caller's own head pointer is used instead; head itself must not be null.
ResbufTailLink ResbufTail(resbuf_16** head) {
  if (*head == nullptr) return ResbufTailLink(nullptr, *head);
  resbuf_16* node = *head;
  while (node->next != nullptr) node = node->next;
  return ResbufTailLink(node, node->next);
}

char* DupString(const char* text) {
  // Null is copied as an empty text, so a null result means only that memory ran out.
  if (text == nullptr) text = "";
  std::size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

char16_t* DupWideString(const char16_t* text) {
  std::size_t length = text == nullptr ? 0 : std::u16string_view(text).size();
  char16_t* copy = static_cast<char16_t*>(std::malloc((length + 1) * sizeof(char16_t)));
  if (copy == nullptr) return nullptr;
  if (length > 0) std::memcpy(copy, text, length * sizeof(char16_t));
  copy[length] = u'\0';
  return copy;
}

unsigned char* DupBytes(const void* bytes, int length) {
  if (bytes == nullptr || length < 0) return nullptr;
  // A length of zero still asks for one byte, because malloc(0) may return null and that would
  // look like a failure.
  auto* copy = static_cast<unsigned char*>(std::malloc(length > 0 ? static_cast<std::size_t>(length) : 1u));
  if (copy != nullptr && length > 0) std::memcpy(copy, bytes, static_cast<std::size_t>(length));
  return copy;
}

bool IsStringResbuf(const resbuf_16* node) { return node != nullptr && KindOf(node->code) == kResbufText; }

namespace {

// Links a new node in at `link` (before whatever it pointed at).
bool LinkNewNode(resbuf_16*& link, int code, const char* text) {
  // FreeNode releases text only for text kinds, so text offered with another kind is refused
  // before anything is allocated.
  if (text != nullptr && KindOf(code) != kResbufText) return false;
  resbuf_16* node = NewNode();
  if (node == nullptr) return false;
  node->code = static_cast<std::int16_t>(code);
  if (text != nullptr) {
    node->value.text = DupString(text);
    if (node->value.text == nullptr) {
      std::free(node);
      return false;
    }
  }
  // The new node takes over the old target before link is overwritten: with B added after A, A to
  // C becomes A to B to C.
  node->next = link;
  link = node;
  return true;
}

}  // namespace

bool NewResbuf(resbuf_16* previous, int code, const char* text) {
  return previous != nullptr && LinkNewNode(previous->next, code, text);
}

bool NewResbuf(ResbufTailLink tail, int code, const char* text) { return LinkNewNode(tail->next, code, text); }
