// Texts the route module takes apart or keeps: a line reader for the multi-line texts the item database returns,
// and arrays of owned text slots (the part list keeps the texts of each part in them).
//
// A text-slot array is the caller's array of `count` pointers; each slot holds null or a text allocated with
// malloc that the slot owns. The caller frees what is left in the slots (FreeTextSlot for each).
#pragma once

#include <cstddef>

// Copies the line that starts at `position` of the source into the buffer and moves `position` past it:
//  - characters up to the next line feed, carriage return or the end of the source, at most size - 1 of them (a
//    longer line comes back in pieces, one per call); the buffer is always terminated;
//  - then one carriage return and one line feed are passed over, so CR LF, LF alone and CR alone each end a line,
//    and an empty line gives an empty text;
//  - at the end of the source the position stays on its terminating zero and every call gives an empty text.
// A buffer of fewer than 2 bytes holds no character: the whole line is passed over and its line end with it (the
// buffer, when it has a byte, gets an empty text), so a loop that reads until the end still ends. Nothing happens
// for a null source; a null buffer is taken as size 0.
void ReadTextLine(const char* source, std::size_t& position, char* buffer, std::size_t size);

// Frees the text of slot `index` and empties the slot; nothing when the index is not below the count (compared
// unsigned) or the slot is empty.
void FreeTextSlot(int index, int count, char** slots);

// Puts a copy of the text into slot `index` after freeing its old text. False, with nothing changed, for an index
// not below the count (compared unsigned) or a null array; a null text leaves the slot empty (true); false with the
// slot empty when the copy cannot be allocated.
bool SetTextSlot(int index, int count, char** slots, const char* text);
