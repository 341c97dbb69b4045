/*
 * Counts the picked entities that ItemEntityKind puts above 0 and hands out the first; one
 * unacceptable kind turns the result into -2.
 */
#include "info/pick_items.h"

#include "info/item_data.h"
#include "info/module_context.h"

int PickItems(const resbuf_16** first, int* countOrFlag, bool askPolyline) {
  const AltEntNextFn next = theModuleContext.alt_entnext;
  if (next == nullptr) return 0;
  const bool polylinesAreOurs = countOrFlag != nullptr && *countOrFlag == 1;
  int count = 0;
  bool foreign = false;
  for (const resbuf_16* entity = next(1); entity != nullptr; entity = next(0)) {
    const int kind = ItemEntityKind(entity, askPolyline);
    if (kind <= 0) continue;
    if (kind >= 3 || (kind == 2 && !polylinesAreOurs)) foreign = true;
    if (count == 0 && first != nullptr) *first = entity;
    ++count;
  }
  if (!foreign) return count;
  // An incoming 1 is the caller's flag admitting kind 2 and stays; any other value is replaced by
  // the count.
  if (countOrFlag != nullptr && *countOrFlag != 1) *countOrFlag = count;
  return -2;
}
