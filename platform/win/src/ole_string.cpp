// OLE strings (BSTR) and the task allocator.
#include <cstdlib>
#include <cstring>

#include "win/ole.h"

namespace {

// Layout of one allocation: a header of 8 bytes whose last 4 hold the byte count, the bytes, then terminating zeros.
// The header keeps the value aligned for 8-byte data (as the platform's 64-bit strings are), so a string can carry
// a block of records read in place, such as the item database's definition blocks. Three zero bytes follow an odd
// length and two an even one, so that both a byte terminator and an aligned null character follow the value.
constexpr size_t kHeader = 8;
constexpr size_t kCount = sizeof(DWORD);
constexpr size_t kTerminator = 3;
constexpr UINT kMaxByteLength = 0x7FFFFFFFu - kHeader - kTerminator;

char* Block(BSTR text) { return reinterpret_cast<char*>(text) - kHeader; }
char* CountOf(BSTR text) { return reinterpret_cast<char*>(text) - kCount; }

BSTR AllocateBytes(const void* bytes, UINT byteLength) {
  if (byteLength > kMaxByteLength) return nullptr;
  char* block = static_cast<char*>(std::malloc(kHeader + byteLength + kTerminator));
  if (block == nullptr) return nullptr;
  const DWORD length = byteLength;
  std::memset(block, 0, kHeader - kCount);
  std::memcpy(block + kHeader - kCount, &length, kCount);
  char* data = block + kHeader;
  if (bytes != nullptr) {
    std::memcpy(data, bytes, byteLength);
  } else {
    std::memset(data, 0, byteLength);
  }
  std::memset(data + byteLength, 0, kTerminator);
  return reinterpret_cast<BSTR>(data);
}

UINT WideLength(const OLECHAR* text) {
  UINT n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) return nullptr;
  return SysAllocStringLen(text, WideLength(text));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  if (length > kMaxByteLength / sizeof(OLECHAR)) return nullptr;
  return AllocateBytes(text, length * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) { return AllocateBytes(bytes, length); }

INT SysReAllocString(BSTR* target, const OLECHAR* text) {
  if (target == nullptr) return FALSE;
  if (text == nullptr) {
    SysFreeString(*target);
    *target = nullptr;
    return TRUE;
  }
  return SysReAllocStringLen(target, text, WideLength(text));
}

INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length) {
  if (target == nullptr) return FALSE;
  // The new string is made before the old one is freed: `text` may point into it.
  BSTR fresh = SysAllocStringLen(text, length);
  if (fresh == nullptr) return FALSE;
  SysFreeString(*target);
  *target = fresh;
  return TRUE;
}

UINT SysStringByteLen(BSTR text) {
  if (text == nullptr) return 0;
  DWORD length;
  std::memcpy(&length, CountOf(text), kCount);
  return length;
}

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / static_cast<UINT>(sizeof(OLECHAR)); }

void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(Block(text));
}

LPVOID CoTaskMemAlloc(SIZE_T size) { return std::malloc(size == 0 ? 1 : size); }

LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size) { return std::realloc(block, size == 0 ? 1 : size); }

void CoTaskMemFree(LPVOID block) { std::free(block); }
