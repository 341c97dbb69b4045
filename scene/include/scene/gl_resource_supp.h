// Finds and loads the library's resource file and reads resources from it while the object lives.
//
// The file is looked for by its plain name (the library search); then, when a module name is given, in that
// module's folder; otherwise in the shared folder: the "CommonFilesDir" string of the local machine's key
// "Software\Microsoft\Windows\CurrentVersion" followed by "\Norvel Shared\" and the file name.
//
// Not done here: making the file the framework's current resource handle (the scene library does not link the
// framework; the colour table is read through LoadResource).
#pragma once

#include <optional>
#include <string>

#include "win/types.h"

class GLResourceSupp {
 public:
  // Loads the file or throws GLException 1005.
  explicit GLResourceSupp(const char* fileName, const char* moduleName = nullptr);
  virtual ~GLResourceSupp();
  GLResourceSupp(const GLResourceSupp&) = delete;
  GLResourceSupp& operator=(const GLResourceSupp&) = delete;

  // The data of a resource (numeric id, type name) and its size in bytes; null when it is not there.
  const void* LoadResource(int id, const char* type, DWORD& size) const;
  HMODULE GetLibrary() const { return library_; }

  // The path of a file in the shared folder, or nothing when the key or value is missing or the name is null.
  static std::optional<std::string> FindInSharedFolder(const char* fileName);

 private:
  HMODULE library_ = nullptr;
};
