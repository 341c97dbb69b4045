// Shared by the common dialogs: the thread's last error and the path helpers.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace qor::win::user {

// CommDlgExtendedError's value for this thread.
void SetCommonDialogError(DWORD error);

// `path` taken in `folder` when it is not absolute.
std::string JoinPath(std::string_view folder, std::string_view path);
// The current folder of the process, as Windows code sees it.
std::string CurrentFolder();
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);

}  // namespace qor::win::user
