// The one DXF reader and writer of the system's stand-ins: ASCII DXF of release 12 through 2018.
//
// Reading keeps every group of every entity (a chain read and written back is unchanged), the BLOCK and ENDBLK
// records with their entities, the LAYER, LTYPE and STYLE entries (their groups without the structural ones for the
// drawing to use, and each record as it stood), the registered applications, every header variable (the drawing
// takes $CLAYER, $TEXTSTYLE, $INSUNITS as units per metre, for every length unit it names, millimetres for none,
// and $DIMSCALE as drawing scale from them), and keeps as they stood (KeptFileParts): the release and code page, the
// tables' own records and the entries the drawing does not hold (viewports, views, coordinate systems, dimension
// styles, applications, block records, an unnamed text style), the model and paper space blocks, the objects, an
// entity's embedded object (group 101 and what follows it, which chains cannot carry) and the sections other than
// TABLES, BLOCKS, ENTITIES and OBJECTS (CLASSES, THUMBNAILIMAGE, ...). Lines may end in CR LF, LF or CR alone (old
// Macintosh files: a file whose first line ends so, where any of the three ends a line), and a UTF-8 byte-order mark
// may come first.
//
// A damaged file is mended as other readers mend it, losing no entity; each mend is a warning with its line, and
// the warnings come in the order of their lines (the mends run on the parsed file, src/dxf_mends.h):
//  - a table without its ENDTAB ends at the next TABLE or at the ENDSEC (a record is an entry of a table only when it
//    is of the table's kind: any other record inside a table refuses the file);
//  - a NUL byte inside a value is read as "?" (a text of the drawing ends at a zero byte);
//  - an entity-like record that uses a handle used before (by another, or by a table, table entry, object or layout
//    block) is given a new handle;
//  - a block's block record is the one its BLOCK names as its owner (where that has the block's name), else the last
//    of its name; a block without one gets it made anew, under the handle its BLOCK names where no record of the file
//    has that (its entities and layout name it too), else under a new one; of block records of one name (in any case)
//    that no block takes, the others are kept as they stood;
//  - blocks of one name, or of names that differ only in case, which the drawing cannot tell apart: each later one
//    is renamed (its name followed by "_1", "_2", ...) with its block record, and the INSERTs and DIMENSIONs that name
//    it as written, where that tells it from the blocks before it, follow it;
//  - a block record without its block gets an empty block; an INSERT of a block the file lacks gets an empty block
//    of that name (an INSERT that names none refuses the file);
//  - a layout (LAYOUT object) that names no block record, or another than it may ("Model" names the model space's,
//    the others a paper space's), or a record that names another layout of the file (or none, where a layout before
//    it names the record), is linked to the block record that names it back (its group 340), "Model" to the model
//    space's; the others left in their tab order to the paper space records no layout names, then to records
//    made for them (a paper space of their own, "*Paper_SpaceN") with an empty block;
//  - of layer, linetype or text style entries of one name (in any case) the later is the drawing's, and all are
//    written as they stood, in their order; dimension styles, applications, coordinate systems and views of one name
//    are told alike;
//  - a code page the system's converter does not know reads the texts as Windows-1250; a $INSUNITS that names no
//    length unit leaves the drawing in millimetres;
//  - a text of a UTF-8 file that is not valid UTF-8 keeps its valid characters and reads each invalid byte sequence
//    as "?".
// A handle made anew lies above every handle the file names, also in a pointer to a record it lacks, while there is
// one; past the top, FFFFFFFFFFFFFFFF, it is the lowest handle no record uses and no pointer names (HandleSpace). A
// broken file is refused with an error naming its line, and nothing of it is kept.
//
// Angles (the groups 50 to 58: arc and hatch edge angles, text, insert and dimension rotations, hatch pattern angles,
// ...) stand in degrees in a file and in radians in chains; both ways the conversion gives back the same number. An
// angle no command changed is written with the text it was read with, on every entity kind: where the writer would
// give its radians another text (more digits than the radians tell, "30" for "30.0", ...), the file's is kept beside
// the drawing (KeptFileParts::angleTexts).
//
// Texts are read into the host's code page, Windows-1250, from the encoding the file's header names (UTF-8 from
// AC1021 on, else the code page $DWGCODEPAGE names: src/dxf_text.h; Windows-1250 without one), letter for letter; a
// character Windows-1250 lacks is kept as the escape "\U+XXXX" other programs write for it.
//
// Writing produces a complete drawing file (CR LF) in the release and encoding the drawing was read in; a new drawing
// (or a file that named no release) as release 2000 in Windows-1250. What was kept is written as it stood, in its
// place; what the writer makes itself (tables, entries and objects a file lacked, the entries of layers, linetypes,
// styles and applications the entities use) gets owner handles and subclass markers; so does, in a release with
// handles, a table or table entry the file gave without a handle, and a kept entry names the table it is written in as
// its owner. Entity records are written as they stand, with their owner handle (the first 330 outside a 102 group) set
// to their layout, block or parent entity; every point with the groups it was read with (host/point_forms.h), the
// points of the kinds a file holds in 2-D (lightweight polyline vertices, hatch boundaries, a viewport's groups 12 to
// 15, an image's 13 and 14) without z where a command wrote them. Nothing names an entity the drawing gave up (taken
// out by a command): the pointers to it are dropped or cleared (src/removed_pointers.h). A release 12 file gets no
// subclass markers, owners, block records, classes or objects; a lightweight polyline is written as a POLYLINE with
// its VERTEX records, and an entity that release lacks refuses the save. The header's variables are written as read,
// but $HANDSEED and those the drawing holds when it holds another value.
//
// Not done: other layouts than model space and one paper space as the drawing's own (blocks "*Paper_Space0" and
// the like are kept as ordinary blocks, their layouts among the objects); pointers an entity a command writes
// holds to objects are not checked; binary DXF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/drawing.h"

namespace qor::host {

struct DxfError {
  int line = 0;  // 1-based line of the file, 0 when the error concerns no line
  std::string message;
  // "line 12: <message>", or the message alone.
  std::string ToString() const;
};

// A drawing, or the error that refused the file.
struct DxfReadResult {
  std::optional<Drawing> drawing;
  DxfError error;
  // What the reader mended in a damaged file that other readers open too (a handle used twice, ...), in the order
  // of the lines.
  std::vector<DxfError> warnings;
  explicit operator bool() const { return drawing.has_value(); }
};

// Reads a file; the path may be written as Windows code writes it (the path rule applies). A regular file is
// mapped into memory and its pages are given back behind the reader, so that reading takes little more memory
// than the drawing itself.
DxfReadResult ReadDxf(std::string_view path);
// Reads the text of a file.
DxfReadResult ParseDxf(std::string_view text);

// The text of a drawing file, or an error when the drawing holds a value a file cannot carry (a real that is not
// a number).
std::optional<DxfError> FormatDxf(const Drawing& drawing, std::string& text);
// Writes a drawing file: to a temporary file beside the target, renamed over it, so that on failure the old file
// stays intact.
std::optional<DxfError> WriteDxf(const Drawing& drawing, std::string_view path);

}  // namespace qor::host
