// The user's variables file "VARIABLE.DAT": where it is, and reading and writing one variable in it.
//
// The file is an INI file in the "DAT" folder of the user's profile folder, with one section, "VARIABLES": each key
// a variable's name, each value its text. Nothing here creates or checks the file or its folder beyond what the
// profile functions do (writing creates the file and the section, not the folder).
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace qor::entry {

inline constexpr char kVariablesSection[] = "VARIABLES";
// The size of the caller's buffer for a read: at most this many bytes are written, the closing null included.
inline constexpr DWORD kVariableBufferSize = 500;
// The size of the buffer handed to the host's GetProfilePath.
inline constexpr int kProfilePathBufferSize = 260;

// The file's path for a profile folder: the folder, "\" unless it already ends in "\" or "/", then
// "DAT\VARIABLE.DAT". The path is kept whole, however long.
std::string VariablesFilePath(std::string_view profileFolder);

// The profile folder the host reports: the host module is "VELMOR2D.ARX" when loaded, else "VELMORLT.EXE", and its
// export GetProfilePath is called with (0, a buffer of kProfilePathBufferSize bytes, kProfilePathBufferSize).
// Empty when neither host is loaded, the host lacks the export, or its answer is empty or not terminated within the
// buffer.
std::string HostProfileFolder();

// The folder the variables file lives in: what the host reports, else the profile folder rule
// (qor::win::ProfileFolder: QOR_PROFILE, else the user's configuration folder), the same folder the host stand-in
// reports.
std::string VariablesProfileFolder();

// Reads or writes one variable of the file at `filePath`; key and buffer go to the profile functions unchanged, so
// their conventions hold.
// - mode 1: reads the value of `key` into `buffer` (at most kVariableBufferSize bytes, the closing null included; a
//   longer value is cut), the empty text when the key or the file is missing; answers the number of characters
//   copied, without the null.
// - any other mode: writes `buffer` as the value of `key` (a null buffer removes the key); answers nonzero on
//   success, 0 on failure (a missing folder, a read-only file, a text with a line break).
int ReadOrWriteVariable(const std::string& filePath, const char* key, char* buffer, int mode);

}  // namespace qor::entry
