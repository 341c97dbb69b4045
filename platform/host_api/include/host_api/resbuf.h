// Result-buffer chains: the linked lists of typed values in which modules, the CAD host and the item database
// exchange drawing entities, extended entity data and host results.
//
// A node holds a next link, a signed 16-bit DXF group code and a value whose form the group code's kind gives
// (`DxfValueType`). Chains a module builds or copies are freed by that module with `FreeResbufChain` or
// `ReleaseResbufs`; chains handed out by the host belong to the host and are never freed by a module. Nodes, texts
// and byte chunks all come from the C heap (malloc/free).
#pragma once

#include <cstdarg>
#include <cstdint>

// The value of a node; which member is meaningful follows from the kind of the node's group code.
union resval_16 {
  char* text;          // kind 1: zero-terminated text in the system's code page
  char16_t* wideText;  // kind 1 in a copy made with the wide switch of CopyResbufChain
  std::int32_t int32;  // kind 2; also holds the 16-bit kinds sign-extended
  std::int16_t int16;  // kinds 3, 4 and 8
  struct {
    std::int16_t length;  // byte count
    unsigned char* bytes;
  } binary;              // kind 5
  double point[3];       // kind 6
  double real;           // kind 7 (reals and angles)
  std::int32_t name[2];  // kind 9: entity name, two words
  std::int64_t int64;    // kind 10
};

struct resbuf_16 {
  resbuf_16* next;    // null at the end of the chain
  std::int16_t code;  // DXF group code
  resval_16 value;
};

// Kinds of group codes: the second byte of a value type word.
enum ResbufKind : unsigned {
  kResbufUnknown = 0,
  kResbufText = 1,
  kResbufInt32 = 2,
  kResbufInt16 = 3,
  kResbufSmallInt = 4,
  kResbufBinary = 5,
  kResbufPoint = 6,
  kResbufReal = 7,
  kResbufFlag16 = 8,
  kResbufEntityName = 9,
  kResbufInt64 = 10,
};

// The status by which host calls and the chain functions report success, and the host's other answers.
constexpr int kHostOk = 5100;
constexpr int kHostError = -5001;
constexpr int kHostCancel = -5002;

// Value type word of a group code: bits 8-15 the kind, bits 0-7 the size in bytes of one value element (8 for
// points: three elements of 8 bytes), bit 16 set for handle texts, bit 17 set for angles. 0 outside -5..5023.
std::uint32_t DxfValueType(int code);
constexpr unsigned ResbufKindOf(std::uint32_t typeWord) { return (typeWord >> 8) & 0xFFu; }
constexpr unsigned ResbufSizeOf(std::uint32_t typeWord) { return typeWord & 0xFFu; }
constexpr std::uint32_t kResbufHandleFlag = 0x10000u;
constexpr std::uint32_t kResbufAngleFlag = 0x20000u;

// Builds a chain from pairs of group code and value.
// `mode` points at the caller's mode word (only its first 32-bit word is read; a null pointer reads as 0):
//  - nonzero: the list ends at code 0 or 5000, and code 5020 stands for group code 0 (the entity type);
//  - zero: the list ends at -9 and 0 is an ordinary code.
// Each code is read as a signed 16-bit number; the value that follows it depends on the code's kind:
//  text: const char* (null gives an empty text; the pointer value -1 leaves the pair out); point: const double*
//  to three doubles; real: double; 64-bit: std::int64_t; 16-bit kinds and 32-bit: int; entity name: const
//  std::int32_t* to two words.
// Codes without a value: -3 (value zeroed); 5016, 5017, 5018 (first 16 bits of the value set to -1). Code -8 takes
// a chain, links it in whole and goes on building at its last node.
// Any other code (a binary chunk, an unknown code) or a null point pointer frees what was built and yields null;
// chains linked in with -8 are unlinked first and stay their caller's.
resbuf_16* BuildResbufs(const void* mode, ...);
resbuf_16* BuildResbufList(const void* mode, va_list pairs);

// Frees each node, its text (not for codes 320-369 when keepHandles is set) and its binary bytes. Returns 5100;
// a null chain frees nothing.
int FreeResbufChain(resbuf_16* chain, bool keepHandles);
// FreeResbufChain(chain, false).
void ReleaseResbufs(resbuf_16* chain);

// Deep copy: texts duplicated (as UTF-16 text when `wide` is set); for codes 320-369 with keepHandles the text
// pointer is shared, not duplicated (free such a copy with keepHandles set); binary chunks duplicated with their
// length; other values copied by size with the rest of the value zeroed, 16-bit kinds kept sign-extended. The copy
// stops after the first node when `firstOnly` is set, and before the first node whose code is unknown; a chain
// whose first code is unknown copies to null. The source is never modified. Null when memory runs out.
resbuf_16* CopyResbufChain(const resbuf_16* chain, bool keepHandles, bool firstOnly, bool wide);
// CopyResbufChain(chain, false, false, false).
resbuf_16* CopyResbufs(const resbuf_16* chain);

// Where a chain ends, as ResbufTail gives it. `->next` is the link that appends: the last node's next link, or,
// for an empty chain, the head pointer itself, so that `ResbufTail(&head)->next = chain` appends to any chain. It
// converts to the last node, which is null for an empty chain; `->` reaches only that link, the node's other fields
// are read through the converted pointer.
class ResbufTailLink {
 public:
  ResbufTailLink(resbuf_16* last, resbuf_16*& link) : next(link), last_(last) {}
  ResbufTailLink* operator->() { return this; }
  operator resbuf_16*() const { return last_; }

  resbuf_16*& next;

 private:
  resbuf_16* last_;
};

// The end of the chain whose head pointer `head` points at (`head` itself is never null).
ResbufTailLink ResbufTail(resbuf_16** head);

// Heap copies (free with free()): of a text (an empty text for null), of a UTF-16 text, of bytes (null for null).
char* DupString(const char* text);
char16_t* DupWideString(const char16_t* text);
unsigned char* DupBytes(const void* bytes, int length);

// True when the node's group code has the text kind; false for null.
bool IsStringResbuf(const resbuf_16* node);

// Allocates a zeroed node, links it after `previous` (before whatever followed it), gives it the code and, when
// given, a copy of the text. False, with nothing allocated, when `previous` is null, memory runs out, or a text
// is given for a code whose kind is not text.
bool NewResbuf(resbuf_16* previous, int code, const char* text);
// The same at the end of a chain, empty or not: `NewResbuf(ResbufTail(&head), code, text)` appends.
bool NewResbuf(ResbufTailLink tail, int code, const char* text);
