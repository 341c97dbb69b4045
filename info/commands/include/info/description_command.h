// The description commands: labels of items written along a guide line, and rakes, a leader across several route
// lines with a tick at every crossing and the lines' texts at its end.
//
// QOR_DESC runs the core on the user's pick (a guide LINE, drawn by the user, with the items); QOR_DESC_MULTIPLE
// asks for the items and the guide line's two points in a loop and runs the core on each. The texts come from the
// description masks (info/desc_mask.h); a single label may pass through the description dialog
// (info/item_desc_dialog.h); a rake may take its texts from the item text the user chose in the item read
// (info/item_info.h).
//
// Settings read at every run: QOR.INI "DESC" "DIALOG", "HEIGHT", "SCFACTOR", "CENTRED" (single label),
// "DESC_TEXT_HEIGHT", "DESC_TEXT_WIDTH", "ONLY_NUMBER", "RAKE", "TEXT_BOUND", "FIXED_LINE", "USE_FIXED_LINE",
// "LineColorLinDesc", "CrossColorLinDesc" (rake); QOR_SET.DAT "DESC" "DESC_LAYER" (the rake's layer, "*" the
// caller's; default string 95), "DEFAULTS" "OBLIQUE_LENGTH" (the tick) and "INFO" "_DIM" (the key of a route
// line's label text). Lengths are paper millimetres: x 0.001 x units x scale in the drawing.
#pragma once

#include <string>

#include "host_api/item_recordset.h"
#include "host_api/resbuf.h"
#include "win/types.h"

// The layer of a label: layer + suffix is the entity's layer; colour -1 for none (by layer).
struct DescLayer {
  std::string layer;
  std::string suffix;
  int colour = -1;
  std::string EntityLayer() const { return layer + suffix; }
};

// The layer of a label of the entity. With QOR.INI "DESC" "READLAYFROMENT" "1" the entity's layer through the
// host's layer keys, with the suffix of "TEXT_BEHIND" "HISTORY0" and the colour "DESC" "TEXT_BEHIND_COLOR"
// (default 4); otherwise "DESC" "LAYER" (default empty; "Aktuální" stands for the current layer, through the layer
// keys too), no suffix and no colour.
DescLayer DescLayerRule(const resbuf_16* entity);

// The text of `groups` groups of equally many cells, all joined by "|", group after group, as rows: each row the
// cells of one place in every group joined by ",", the rows joined by "|". One group is returned as it is.
std::string TransposeRows(const std::string& text, int groups);
// The comma-separated cells with each cell kept only at its first occurrence (without regard to case).
std::string UniqueCommaList(const std::string& cells);
// The text of a route line's cable table by the "ONLY_NUMBER" mode, one row per table row ("|" between rows):
// 0 the material and dimension; 1 value 2; 2 value 2, material and dimension, value 6; 3 and above value 2 and
// value 6 (the groups whose cells are all empty left out, the others joined by ","). Empty for a table without rows.
std::string CableTableText(const resbuf_16* line, int mode);

// The core of both commands: the picked guide line with one item gives a label, with route lines a rake. The
// database is only checked (null gives -1 at once) and released on the way out. `userDrawn`: the guide line is the
// user's last entity, which is erased. 1 written, 0 the dialog was cancelled, -1 nothing done. The settings the
// dialog remembers are written as it ends; the user is told when they could not be (string 117), and the result
// stands.
int RunDescription(HWND owner, ItemRecordset* database, double units, double scale, const char* layer,
                   bool userDrawn);

// QOR_DESC_MULTIPLE: [LETTER [MODE]]; MODE 1 sets one-line rakes, 2 rakes of rows (and asks for route lines). The
// item database of LETTER is opened for each pass, and each pass reads the mode back. 0 when the user ends the loop,
// -1 when the item read refused the selection or the mode could not be written (told, string 118, before anything
// is asked).
int DescribeRepeatedly(int argc, char** argv);
