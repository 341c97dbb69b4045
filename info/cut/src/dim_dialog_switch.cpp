/*
 * Keeps one number, SHOW_DIM_DLG, in the QOR.INI of a folder. SetFolder must come first: with no
 * folder set, IsShown gives 0, while SetShown writes nothing and returns true.
 */
#include "cut/dim_dialog_switch.h"

#include "cut/settings_file.h"
#include "info/setting_number.h"

namespace {

constexpr std::size_t kFolderLimit = 259;

}  // namespace

void DimDialogSwitch::SetFolder(const char* path) {
  folder_.clear();
  if (path == nullptr || *path == '\0') return;
  // The cut comes before the backslash is added, so the folder may reach 260 characters.
  folder_ = std::string(path).substr(0, kFolderLimit);
  if (folder_.back() != '\\') folder_ += '\\';
}

int DimDialogSwitch::IsShown() const {
  if (folder_.empty()) return 0;
  return WholeSetting("DIM_DLG", "SHOW_DIM_DLG", 1, folder_ + "QOR.INI");
}

bool DimDialogSwitch::SetShown(int value) const {
  if (folder_.empty()) return true;
  return SettingsFile(folder_ + "QOR.INI").Write("DIM_DLG", "SHOW_DIM_DLG", std::to_string(value));
}
