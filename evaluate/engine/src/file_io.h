// Whole-file reads and writes of the evaluation's files by Windows-style paths (through the path rule of the
// Windows stand-in). A write replaces the file atomically: a failed write leaves the old file as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "byte_stream.h"

namespace qor::evaluate {

// False when the file cannot be read (missing, a folder, no access).
bool ReadWholeFile(const char* path, std::string& bytes);
// Creates or replaces the file with `bytes`; false, with the old file untouched, when that fails (a missing folder
// included).
bool ReplaceWholeFile(const char* path, std::string_view bytes);
// ReplaceWholeFile for a record that `write` writes to a ByteWriter, handed to the file piece by piece.
bool ReplaceFileWith(const char* path, const std::function<void(ByteWriter&)>& write);
// True for an existing file (not a folder).
bool FileExists(const char* path);

}  // namespace qor::evaluate
