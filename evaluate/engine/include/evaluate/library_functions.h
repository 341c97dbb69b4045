// Text and path functions that the evaluation engine and its dialogs share (the number functions are in
// number_text.h). Paths are Windows-style texts; file access goes through the path rule of the Windows stand-in.
#pragma once

#include <string>

#include "evaluate/export.h"

// `out` becomes `text` with every backslash followed by 'n' turned into one line break; null gives the empty text.
QV_EXPORT void UnescapeNewlines(const char* text, std::string& out);
// `out` becomes `text` with every line break written as a backslash and 'n'; a null text leaves `out` unchanged.
QV_EXPORT void EscapeNewlines(const char* text, std::string& out);
// The folder of the evaluation library's own file, with its trailing separator; empty when it cannot be found.
QV_EXPORT void GetLibraryDirectory(std::string& out);
// Creates every folder level of the path: for each '\' or '/' after the first one, the prefix up to and including
// it (failures ignored). What follows the last separator (a file name) is not created.
QV_EXPORT void CreateDirectoryPath(const char* path);
// Case-insensitive comparison in the system's code page: negative, 0 or positive. Null sorts as the empty text.
QV_EXPORT int CompareNoCase(const char* a, const char* b);
// The file name of `path` without the folder and, when the path ends with exactly "." + `extension`, without
// that ending ("C:\a\b.ttab" with "ttab" gives "b"; "C:\a\b.TTAB" gives "b.TTAB"). Empty for a null argument; a
// path whose only separator is its first character is returned whole.
QV_EXPORT std::string FileNameWithoutExt(const char* path, const char* extension);
// Puts the folder of the OpenOffice.org runtime (from HKEY_LOCAL_MACHINE: "UREINSTALLLOCATION" of
// "SOFTWARE\OpenOffice.org\Layers_\URE\1" plus "\bin", else the default value of
// "Software\OpenOffice.org\UNO\InstallPath") first in the process's PATH, unless PATH holds it already (compared
// upper-cased). The folder goes in as a path of this operating system, before the system's list separator.
// False when neither value is set.
QV_EXPORT bool PrependUreBinToPath();
