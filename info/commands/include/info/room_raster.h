// The room raster (QOR_RASTR): the second picked entity, a closed polyline of any kind (host_api/polyline_outline.h:
// a lightweight one, or an old-style 2-D or 3-D one with its VERTEX records, as every release writes them; closed by
// its flag or drawn back to its start; in any plane but an upright one, its raster drawn in plan), handed
// to the outside library "QORroom.dll", which writes its raster as a host script into a file the command makes for
// it: a private file of a name of its own in the user's runtime folder (win/desktop_socket.h), made exclusively. The
// host runs the script, and the file is removed.
#pragma once

#include <optional>
#include <string>

#include "win/types.h"

// The command text that runs the script file with file dialogs off; nothing for a path that holds a double quote or
// a line break, which would change the command.
std::optional<std::string> RasterScriptCommand(const std::string& script);

// 0 when a second entity was picked (whatever came of it), -1 otherwise. Whatever keeps the raster from being drawn
// is told in a message: an outline that is not a closed polyline or stands upright, a script file that cannot be
// made (the runtime folder refused, or no free name in it) or handed to the host, the library or its export
// missing, and a library that wrote no raster.
int RasterRoom(HWND owner, int units, double scale);
