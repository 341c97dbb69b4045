// The host program's desktop forms (see cadhost_desktop.h).
#include "cadhost_desktop.h"

#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cadhost_files.h"
#include "cadhost_run.h"
#include "win/dde.h"
#include "win/registry.h"

namespace qor::host {
namespace {

// The product key is used under HKEY_LOCAL_MACHINE and the macro editor's key under
// HKEY_CURRENT_USER, so the two paths share a prefix but not a root.
constexpr char kProductKey[] = "Software\\Norvel\\Velmor LT";
constexpr char kMacroEditorKey[] = "Software\\Norvel\\Velmor LT\\MakroEditor";
constexpr char kLtKey[] = "Software\\Autodesk\\AutoCAD LT";
// The release and the profile each serve twice: as the "CurVer" value of the key above and as a
// component of the registry path below it.
constexpr char kRelease[] = "R9";
constexpr char kProfile[] = "Profile1";

// Must run before a desktop form does its work, because PrepareProfile also sets QOR_PROFILE from
// a given --profile. On false the reason is already on `err`.
bool UseProfile(const CadHostOptions& options, std::ostream& err) {
  const std::string error = PrepareProfile(options.profile);
  if (!error.empty()) err << "cadhost: " << error << "\n";
  return error.empty();
}

std::string Shown(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == '\x1b') text += "\\e";
    else if (c == '\n') text += "\\n";
    else if (c == '\0') text += "\\0";
    else text += c;
  }
  return text;
}

std::string ItemIdHandedOver() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kMacroEditorKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "(no key)";
  // One byte more than the call is told of: at most 1024 bytes are filled and the last stays zero,
  // so a value stored without its terminator still ends. A longer value fails the query and gives
  // "(none)".
  char value[1025] = {};
  DWORD size = 1024;
  LONG result = RegQueryValueExA(key, "ItemID", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(value) : "(none)";
}

// Creates the key when it is missing, then sets a string value whose size counts the terminating
// zero. With a null `name` only the key is made and `text` is ignored.
bool WriteValue(HKEY root, const std::string& path, const char* name, const std::string& text) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LONG result = name == nullptr ? ERROR_SUCCESS
                                : RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace

int ServeCadDde(const CadHostOptions& options, std::ostream& out, std::ostream& err) {
  if (!UseProfile(options, err)) return kCadHostFailed;
  win::DdeServer server;
  std::string error;
  if (!server.Open(options.ddeService, &error)) {
    err << "cadhost: cannot offer the DDE service " << options.ddeService << ": " << error << "\n";
    return kCadHostFailed;
  }
  out << "dde: serving " << options.ddeService << std::endl;
  ServeCadDdeConversation(server, out);
  return kCadHostRan;
}

void ServeCadDdeConversation(win::DdeServer& server, std::ostream& out) {
  server.Serve(
      [&](const std::string& topic) {
        // The length is compared first, so "SYSTEM" is accepted while "Systems" is refused
        // although its first six letters match.
        bool system = topic.size() == 6 && ::strncasecmp(topic.c_str(), "System", 6) == 0;
        out << "dde: conversation on topic \"" << Shown(topic) << "\"" << (system ? "" : " refused") << std::endl;
        return system;
      },
      [&](const std::string& bytes) {
        out << "command input: \"" << Shown(bytes) << "\"" << std::endl;
        // Read anew for each execute string, so the line shows what the registry holds when that
        // command arrives.
        out << "ItemID: " << ItemIdHandedOver() << std::endl;
      });
  out << "dde: conversation ended" << std::endl;
}

int RegisterCadHost(const CadHostOptions& options, std::ostream& out, std::ostream& err) {
  if (!UseProfile(options, err)) return kCadHostFailed;
  // The registered folder is the working directory of this run, not the folder the program lies
  // in.
  std::string folder = std::filesystem::current_path().string();
  const std::string release = std::string(kLtKey) + "\\" + kRelease;
  bool written = WriteValue(HKEY_LOCAL_MACHINE, kProductKey, options.fullHost ? "VM2DDir" : "VMLTDir", folder) &&
                 WriteValue(HKEY_CURRENT_USER, kMacroEditorKey, nullptr, "");
  // `written` guards every later write: after the first failure nothing more is written, but
  // values already set stay.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    written = written && WriteValue(root, kLtKey, "CurVer", kRelease) && WriteValue(root, release, "CurVer", kProfile);
  }
  written = written && WriteValue(HKEY_CURRENT_USER, release + "\\" + kProfile + "\\FixedProfile\\General", nullptr, "");
  if (!written) {
    err << "cadhost: cannot write the host's registry values\n";
    return kCadHostFailed;
  }
  out << "registered: " << (options.fullHost ? "VM2DDir" : "VMLTDir") << " = " << folder << "\n";
  return kCadHostRan;
}

}  // namespace qor::host
