// The files of a cadhost run as the user names them: the drawing and the script are checked before they are read,
// so that a folder, a device, an empty or a binary file gets its own message; the output is resolved to the file
// that is to be written, and refused when it would replace the drawing unasked or is not a file at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qor::host {

// How an input file is checked: as any file, as a text (a script), or as a drawing: a text that may hold a stray
// NUL byte, which its reader mends and tells with its line.
enum class InputKind { kAnyFile, kText, kDrawing };
// Why a file given as an input (a drawing or a script) cannot be read, in words; nullopt when it may be read (or
// does not exist: the reader then says so). A text and a drawing: also refuses an empty file and one whose first
// bytes are not text (a control character a text does not hold; for a drawing, NUL bytes more than one in 64 of
// them: a UTF-16 text, a picture), naming the start of it escaped.
std::optional<std::string> CheckInputFile(std::string_view path, InputKind kind);
// What CheckInputFile says of an empty file.
inline constexpr const char kEmptyFile[] = "is empty";

struct OutputTarget {
  std::string path;   // the file to write: the one the path names, its symbolic links followed
  std::string error;  // empty when it may be written
};

// The file -o names. Refused: a folder, a device or other file that is not a regular one, a file in a folder that
// does not exist or cannot be written (the save writes a temporary file beside the target), a write-protected
// file, and the drawing itself (by any name) unless `overwrite`.
OutputTarget ResolveOutput(std::string_view output, std::string_view drawing, bool overwrite);

// A file without any write permission, or one the user may not write.
bool IsWriteProtected(const std::filesystem::path& file);

// The profile folder of the run made ready: `profile` (the --profile option) or, when empty, the folder the
// environment names (win::ProfileFolder), made with its "DAT" folder, where the modules keep their settings and the
// files they hand each other (a new user's profile, or a folder named anew, has neither). A given profile becomes
// QOR_PROFILE for the modules. The error names the folder that cannot be made; empty when the profile is ready.
std::string PrepareProfile(const std::string& profile);

// A text for one line of the report: line breaks as \n, tabs as \t, other control characters as \xNN.
std::string EscapeControls(std::string_view text);
// The same text appended to `out`.
void AppendEscapedControls(std::string& out, std::string_view text);
// A text of the system (in its code page, Windows-1250, with the escapes "\U+XXXX" of the letters it lacks) for the
// report and the messages, which are UTF-8: its letters in UTF-8, the escaped ones too, and its controls escaped as
// EscapeControls escapes them (the code page's undefined bytes too, as \xNN).
std::string ReportText(std::string_view text);
void AppendReportText(std::string& out, std::string_view text);
// The way back: a text the operating system hands over (a word of the command line), in its encoding, UTF-8, as a
// text of the system: each letter its code page's byte, a letter the code page lacks as its escape "\U+XXXX" (a
// drawing's texts hold such letters so: "КЛАПАН" names the drawing's layer of that name). A text that is not valid
// UTF-8 is taken as the code page's own bytes, as a script file is.
std::string SystemText(std::string_view text);

}  // namespace qor::host
