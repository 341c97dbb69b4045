#include "loader_messages.h"

#include <cstdio>

namespace qor::entry {

std::string CantLoadModuleText(std::string_view moduleName) {
  return "Cant load module: " + std::string(moduleName);
}

std::string MissingExportText(std::string_view moduleName, std::string_view exportName) {
  return "Error GetProcAddress\nmodule: " + std::string(moduleName) + "; func: " + std::string(exportName);
}

void ShowLoaderMessage(const std::string& text) {
  std::string line = kLoaderCaption;
  line += ": ";
  for (char c : text) {
    if (c == '\n') {
      line += "\\n";
    } else {
      line += c;
    }
  }
  line += '\n';
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace qor::entry
