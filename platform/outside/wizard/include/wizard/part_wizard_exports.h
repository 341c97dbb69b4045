// The exports of the part wizard library "Wizard.dll" as the modules call them: C functions bound by name. The
// library makes a part's drawing (an entity chain, in millimetres) and its item data from the current item of an
// item database and the parameter values given, with or without its own part dialog.
//
// Ownership: the chains handed out stay the library's until PPFree.
#pragma once

#include "host_api/resbuf.h"
#include "win/types.h"

struct ItemRecordset;

extern "C" {

// (item database, definition index, out entity chain, out item data) -> nonzero when a part was made. Bound by the
// route module, never called.
using PPGetResbufFn = int (*)(ItemRecordset* database, int definition, resbuf_16** entities, resbuf_16** itemData);
// (item database, definition index or insertion-marker value, out entity chain, out item data chain, option block or
// null, its length, parameter-id text ("#A/#B/#L/"), parameter-value text ("400/200/2500.00/"), 0, null, null)
// -> the entity chain (also in *entities), null when no part was made.
using PPGetResbufExFn = resbuf_16* (*)(ItemRecordset* database, int definition, resbuf_16** entities,
                                       resbuf_16** itemData, void* options, int optionsLength, const char* ids,
                                       const char* values, int reserved, void* reserved2, void* reserved3);
// (owner window, item database, definition index, out entity chain, out item data, option block or null, its
// length, units per metre, then the route module's arguments 11, 10 and 9 (9: the insertion connection's index),
// 12, 14, 15, 16) -> 1 when the user confirmed the part dialog.
using PPDlgFn = int (*)(HWND owner, ItemRecordset* database, int definition, resbuf_16** entities,
                        resbuf_16** itemData, void* options, int optionsLength, int unitsPerMetre, int arg11,
                        int arg10, int arg9, int arg12, int arg14, int arg15, int arg16);
// (mirror data or null) sets, and () reads, whether the next part is mirrored.
using SetPPMirrorFn = void (*)(const void* mirror);
using GetPPMirrorFn = int (*)();
// (0, 0, 0) resets the wizard's data.
using SetPPDataFn = void (*)(int a, int b, int c);
// (slope) the slope of the next part.
using SetSlopeFn = void (*)(int slope);
// Releases everything the library handed out.
using PPFreeFn = void (*)();

// The item database manager's edit of the current item's part-wizard record: (owner window, item database whose
// current record is the item, definition 0..3 (A..D), read-only 0 or 1) -> 1 when the user changed the record. A
// writable call needs AddNew or Edit of the part-wizard table (4) open; the caller stores it.
using WizardDialogFn = int (*)(HWND owner, ItemRecordset* database, int definition, int readOnly);

// The item database manager's one-time conversion of an item's parameter table from the old definition style:
// (item database whose current record is the item, definition 0..3 (A..D)) -> 0 when converted and stored.
using ModifyDBParamFn = int (*)(ItemRecordset* database, int definition);

}  // extern "C"
