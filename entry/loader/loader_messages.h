// The loader's two messages to the user, and how they are shown.
#pragma once

#include <string>
#include <string_view>

namespace qor::entry {

inline constexpr char kLoaderCaption[] = "VELMOR QvItemsEvaluateLoader";

// "Cant load module: <module>"
std::string CantLoadModuleText(std::string_view moduleName);
// "Error GetProcAddress\nmodule: <module>; func: <export>"
std::string MissingExportText(std::string_view moduleName, std::string_view exportName);

// Shows a message of the loader as a message box with no owner window, the caption kLoaderCaption, the error icon
// and the OK button only, and returns when the user has closed it.
void ShowLoaderMessage(const std::string& text);

}  // namespace qor::entry
