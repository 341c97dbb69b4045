/*
 * Builds the loader's two error texts as new strings, so the names passed in need not outlive the
 * call, and shows a text in a blocking message box.
 */
#include "loader_messages.h"

#include "win/message_box.h"

namespace qor::entry {

std::string CantLoadModuleText(std::string_view moduleName) {
  return "Cant load module: " + std::string(moduleName);
}

std::string MissingExportText(std::string_view moduleName, std::string_view exportName) {
  return "Error GetProcAddress\nmodule: " + std::string(moduleName) + "; func: " + std::string(exportName);
}

void ShowLoaderMessage(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), kLoaderCaption, MB_ICONERROR | MB_OK);
}

}  // namespace qor::entry
