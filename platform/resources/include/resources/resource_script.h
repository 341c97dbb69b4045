// The resource-library format: a subset of the resource-script (.rc) syntax, read as Windows-1250 bytes and parsed
// when the library is loaded. README.md beside this folder describes the format.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "resources/resource_library.h"

namespace qor::res {

// A fault in a script: the file (as the script or the caller named it), the line (from 1) and what is wrong.
// what() gives "file(line): message".
class ScriptError : public std::runtime_error {
 public:
  ScriptError(std::string file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

// Reads a file the script names (an #include, an icon, a data file) by the name as written in the script, relative
// to the script's own folder. Returns the bytes, or nullopt when there is no such file.
using FileReader = std::function<std::optional<std::string>(const std::string& nameInScript)>;

// Parses a whole script. `fileName` names it in errors. Throws ScriptError at the first fault; nothing is kept then.
ResourceLibrary ParseResourceScript(std::string_view text, const std::string& fileName, const FileReader& readFile);

}  // namespace qor::res
