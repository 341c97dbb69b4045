// The sewer cut's commands. RunCut (QOR_CUT) works on what the user picked: an optional POINT first (where the
// profile goes), then the sewer items of the line and anything else; it runs the cut window and puts back what the
// profile does not use. RunCutNewEntry (QOR_CUT_NEWENTRY) asks for the insertion point and the items, pass after
// pass, until the user stops answering.
//
// The marking POINT is consumed on OK and on cancel. On OK the window has rewritten the sewer items and drawn the
// profile; every other picked entity is written back unchanged. On cancel every picked entity but the POINT is
// written back as it was.
#pragma once

#include "win/types.h"

struct ItemRecordset;

// The window's result: 1 OK, 2 cancel, -1 when the window could not be made. Ends the use of the database
// (Release) when one is given.
int RunCut(HWND owner, ItemRecordset* database, double unitsPerMetre, double scale, const char* layer);
// Always 0.
int RunCutNewEntry();
