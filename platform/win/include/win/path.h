// The one place where a path written as Windows code writes it becomes a path of this operating system.
#pragma once

#include <string>
#include <string_view>

namespace qor::win {

// Backslashes become slashes; where a component does not exist under its exact name, the folder's entries are
// matched case-insensitively (Windows-1250 case rules), so "DAT\QOR.INI" and "Dat/qor.ini" name one file. A
// component with no match at all is kept as written (a file about to be created). A drive prefix such as "C:" is
// not mapped and is kept as a plain component.
std::string HostPath(std::string_view windowsPath);

// The separator between the folders of this operating system's search lists (the PATH environment variable), where
// Windows has ';'.
constexpr char kHostPathListSeparator = ':';

// Whether a Windows-style path is absolute: it begins with a separator ("\x", "\\server\share", "/x") or a drive
// ("C:"). Any other path is taken in the current folder.
bool IsAbsolutePath(std::string_view path);

// The folder part of a Windows-style path, without the trailing separator ("" when there is none).
std::string_view FolderOf(std::string_view path);
// The last component of a path written with either separator.
std::string_view FileNameOf(std::string_view path);

}  // namespace qor::win
