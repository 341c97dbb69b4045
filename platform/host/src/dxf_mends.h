// The mends of a damaged drawing file, a stage of reading run after the parse (dxf_reader.cpp): each mends what
// other readers mend in a file they open, losing no entity, and says so in a warning with the line of what it mended.
// What they mend is told in host/dxf.h: handles used twice, blocks and their block records, blocks whose names
// differ only in case, INSERTs of blocks the file lacks, and layouts that name no block record of theirs.
#pragma once

#include <vector>

#include "dxf_parsed.h"
#include "host/dxf.h"

namespace qor::host::dxf {

// Mends the parsed drawing in place, each mend a warning in `warnings`. Afterwards every entity-like record has a
// handle of its own, no handle made anew is one the file names, every block has its block record (and every block
// record of the file its block), no two blocks have names that differ only in case, every INSERT names a block and
// every layout a block record that names it back; the drawing's model and paper space records are set. A file it
// cannot mend (an INSERT that names no block) is refused: ParseFailure.
void MendDrawing(ParsedDrawing& parsed, std::vector<DxfError>& warnings);

}  // namespace qor::host::dxf
