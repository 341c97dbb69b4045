// The room raster (QOR_RASTR): the second picked entity, a closed polyline, handed to the outside library
// "QORroom.dll", whose script "rastr" in the temporary folder the host then runs.
#pragma once

#include <optional>
#include <string>

#include "win/types.h"

// The command text that runs the script "rastr" in the folder (given with its closing separator) with file dialogs
// off; nothing for a folder whose path holds a double quote or a line break, which would change the command.
std::optional<std::string> RasterScriptCommand(const std::string& folder);

// 0 when a second entity was picked (whatever came of it), -1 otherwise.
int RasterRoom(HWND owner, int units, double scale);
