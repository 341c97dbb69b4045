/*
 * Splits a null-terminated text into lines for buffers of fixed size, and keeps C strings in an
 * array of slots whose memory comes from malloc and goes back through free.
 */
#include "route/text_lines.h"

#include <cstdlib>
#include <cstring>

namespace {

bool EndsLine(char c) { return c == '\n' || c == '\r' || c == '\0'; }

}  // namespace

void ReadTextLine(const char* source, std::size_t& position, char* buffer, std::size_t size) {
  if (source == nullptr) return;
  if (buffer == nullptr) size = 0;
  if (size < 2) {
    if (size == 1) buffer[0] = '\0';
    while (!EndsLine(source[position])) ++position;
  } else {
    // What doesn't fit stays for the next call: with size 4, "abcdef" comes out as "abc" and then
    // "def".
    std::size_t copied = 0;
    while (copied < size - 1 && !EndsLine(source[position])) buffer[copied++] = source[position++];
    buffer[copied] = '\0';
  }
  // "\r\n" counts as one line end, while at '\0' the position stays put.
  if (source[position] == '\r') ++position;
  if (source[position] == '\n') ++position;
}

void FreeTextSlot(int index, int count, char** slots) {
  if (slots == nullptr || static_cast<unsigned>(index) >= static_cast<unsigned>(count)) return;
  std::free(slots[index]);
  slots[index] = nullptr;
}

bool SetTextSlot(int index, int count, char** slots, const char* text) {
  if (slots == nullptr || static_cast<unsigned>(index) >= static_cast<unsigned>(count)) return false;
  // The old string goes first, so a null text or a failed allocation leaves the slot null.
  FreeTextSlot(index, count, slots);
  if (text == nullptr) return true;
  const std::size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) return false;
  std::memcpy(copy, text, length + 1);
  slots[index] = copy;
  return true;
}
