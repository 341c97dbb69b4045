/*
 * Commits a command's batched settings and, when that fails, tells the user with the folder of the
 * ini file.
 */
#include "info/settings_not_written.h"

#include <string>

#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/texts.h"

namespace {

constexpr UINT kCommandSettingsNotWritten = 117;
constexpr std::size_t kSettingsMessageLimit = 1023;

}  // namespace

void TellSettingsNotWritten(HWND owner, UINT textId) {
  const std::string& ini = theModuleContext.iniPath;
  // With no separator in the path, npos + 1 wraps to 0 and the folder is empty; "C:\a\q.ini" gives
  // "C:\a\".
  const std::string folder = ini.substr(0, ini.find_last_of("\\/") + 1);
  const std::string text =
      FormatMessageArg(static_cast<const char*>(ResourceText(textId)), folder.c_str(), kSettingsMessageLimit);
  ShowMessage(owner, text.c_str(), nullptr, 2);
}

void CommitCommandSettings(qor::win::SettingsWriteBatch& settings, HWND owner) {
  if (settings.Commit() != ERROR_SUCCESS) TellSettingsNotWritten(owner, kCommandSettingsNotWritten);
}
