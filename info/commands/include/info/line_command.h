// The line-description command QOR_LIN: the picked route lines (LWPOLYLINEs) are measured, the item data of the
// first one is offered in the line dialog of the discipline (the electric line dialog for E, the line dialog for the
// others), and every picked line of the discipline is rewritten as a 2D polyline carrying the chosen item data.
// Other picked entities are written back unchanged. The command writes no texts.
//
// Results: 1 when a dialog ran (whatever the user did there), 0 when nothing could be described or the user
// declined the warning about several items, -1 when the user declined to describe a route segment or no item
// database (or host function to read the pick) was there.
//
// Cancelling a dialog opens and closes an empty binary batch; its close value (`cancelClose`) is what the module's
// exported switch bReturnOnCancel says (1 when it is 0, else 0), handed down by the export.
#pragma once

#include "host_api/item_recordset.h"
#include "host_api/resbuf_chain.h"
#include "win/types.h"

// The work of QOR_LIN after the switch into the module's state. The database is released on every way out. The
// settings its dialogs remember are written as it ends; the user is told when they could not be (string 117), and
// the result stands.
int DescribeLines(HWND owner, ItemRecordset* database, int units, double scale, int cancelClose);

// Runs the line dialog on the first line's layer and item data (the data may be replaced or emptied there) and
// rewrites the picked lines; the geometry and data are the command's, consumed here. The handle is not used.
int RunLineDialog(HWND owner, const char* handle, const char* layer, ResbufChain& geometry, ResbufChain& data,
                  double totalLength, int cancelClose);

// The same with the electric line dialog. Without geometry (an item of type 197 edited without geometry) OK writes
// the first picked entity again with the new item data in place of its own, and every other picked entity
// unchanged, inside the host's change bracket.
int RunElectricLineDialog(HWND owner, const char* handle, const char* layer, ResbufChain* geometry, ResbufChain& data,
                          double totalLength, int cancelClose);
