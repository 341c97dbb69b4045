// The one DXF reader and writer of the system's stand-ins: ASCII DXF; written as release 2000 (AC1015).
//
// Reading keeps every group of every entity (a chain read and written back is unchanged), the BLOCK and ENDBLK
// records with their entities, the LAYER, LTYPE and STYLE entries (without their pointers to other objects), the
// registered applications, every header variable (the drawing takes $CLAYER, $TEXTSTYLE, $INSUNITS as units per
// metre and $DIMSCALE as drawing scale from them) and the sections other than TABLES, BLOCKS, ENTITIES and
// OBJECTS (CLASSES, THUMBNAILIMAGE, ...) as they stand. CR LF and LF line ends are both accepted. A broken file is
// refused with an error naming its line, and nothing of it is kept.
//
// Angles (the groups 50 to 58: arc and hatch edge angles, text, insert and dimension rotations, ...) stand in
// degrees in a file and in radians in chains; both ways the conversion gives back the same number, to the digits
// the file was written with. Texts are read into the host's code page, Windows-1250, from the encoding the file's
// header names (UTF-8 from AC1021 on, else the code page $DWGCODEPAGE names; Windows-1250 without one); a
// character Windows-1250 lacks is kept as the escape "\U+XXXX" other programs write for it, so that it is
// written back letter for letter.
//
// Writing produces a complete drawing file (CR LF, Windows-1250 text as stored, "$DWGCODEPAGE" ANSI_1250):
// HEADER (the file's variables as read, those the drawing holds from the drawing), CLASSES (the file's), TABLES
// (VPORT, LTYPE, LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE, BLOCK_RECORD), BLOCKS, ENTITIES, OBJECTS, then the other
// kept sections, with owner handles and subclass markers for the structure it makes itself. Entity records are
// written as they stand, with their owner handle (the first 330 outside a 102 group) set to their layout, block or
// parent entity.
//
// Not done: other layouts than model space and one paper space (blocks "*Paper_Space0" and the like are kept as
// ordinary blocks); VPORT, VIEW, UCS, DIMSTYLE entries and the objects of a read file are not kept (the writer
// makes its own: the file's objects point at table entries and layouts by handles the writer gives anew);
// pointers an entity holds to objects (extension dictionaries, reactors, images) are not maintained; binary DXF.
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
  // What the reader mended in a damaged file that other readers open too (a handle used twice).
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
