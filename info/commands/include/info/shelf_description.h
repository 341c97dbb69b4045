// QOR_DESC_EX: an item's description on a shelf. The user draws a polyline from the item to the place of the label
// (the leader) and picks it with the item; the polyline is erased, its first two segments are drawn again as LINEs
// (the leader and the shelf) and the item's description (the record form of the masks, optionally through the
// description dialog) is written above the shelf, one TEXT a line.
//
// Settings: QOR.INI "DESC" "DIALOG" (a nonzero number: the dialog runs), "HEIGHT" and "SCFACTOR" (without the
// dialog); the layer by DescLayerRule (info/description_command.h).
#pragma once

#include "info/entity_chain.h"
#include "win/types.h"

// The lines of the text (split at line feeds; an empty last part is a line too) above the shelf S -> E: height
// (paper metres) x units x scale, a gap of a third of it, the last line the gap above the shelf. Along the shelf,
// or, when it runs to the left (`leftward`), turned by π and right-justified at S; each line over S, stepped from the
// one before across the shelf, whichever way it runs. Colour -1 for none. The texts go through alt_entmake_bin; the
// number written.
int WriteShelfText(const char* layer, const char* text, double height, double widthFactor, const InfoPoint& start,
                   const InfoPoint& end, bool leftward, const char* style, int colour);

// The command after the switch into the module's state: 1 written, cancelled or an empty text told; -1 when the pick
// is not a leader polyline followed by an item (string 47) or holds three entities or more (string 29). A refused
// pick erases the drawing's last entity only when the pick holds the user's leader (a polyline without item data).
// The settings the dialog remembers are written as the command ends; the user is told when they could not be
// (string 117), and the result stands.
int DescribeOnShelf(HWND owner, int units, double scale);
