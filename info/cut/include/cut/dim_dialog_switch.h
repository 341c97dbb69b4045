// The switch that shows the dimension dialog: [DIM_DLG] SHOW_DIM_DLG of the "QOR.INI" in a folder given once (the
// profile's "Dat" folder). With no folder it reads 0 and writes nothing.
#pragma once

#include <string>

class DimDialogSwitch {
 public:
  // Keeps the path with a closing "\"; null or empty leaves no folder.
  void SetFolder(const char* path);
  const std::string& folder() const { return folder_; }
  // The switch's value ("1" when the key is missing); 0 without a folder.
  int IsShown() const;
  // Writes the switch (nothing without a folder); false when it could not be written.
  [[nodiscard]] bool SetShown(int value) const;

 private:
  std::string folder_;
};
