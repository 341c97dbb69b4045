// The one DXF reader and writer of the system's stand-ins: ASCII DXF of release 2000 (AC1015).
//
// Reading keeps every group of every entity (a chain read and written back is unchanged), the BLOCK and ENDBLK
// records with their entities, the LAYER, LTYPE and STYLE entries (without their pointers to other objects), the
// registered applications and the header variables $CLAYER, $TEXTSTYLE, $INSUNITS (units per metre) and $DIMSCALE
// (drawing scale). CR LF and LF line ends are both accepted. A broken file is refused with an error naming its
// line, and nothing of it is kept.
//
// Writing produces a complete drawing file (CR LF, Windows-1250 text as stored): HEADER, CLASSES, TABLES (VPORT,
// LTYPE, LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE, BLOCK_RECORD), BLOCKS, ENTITIES and OBJECTS, with owner handles
// and subclass markers for the structure it makes itself. Entity records are written as they stand, with their
// owner handle (the first 330 outside a 102 group) set to their layout, block or parent entity.
//
// Not done: other layouts than model space and one paper space (blocks "*Paper_Space0" and the like are kept as
// ordinary blocks); VPORT, VIEW, UCS, DIMSTYLE entries, classes and objects of a read file are not kept (the
// writer makes its own); pointers an entity holds to objects (extension dictionaries, reactors, images) are not
// maintained; binary DXF.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
  explicit operator bool() const { return drawing.has_value(); }
};

// Reads a file; the path may be written as Windows code writes it (the path rule applies).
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
