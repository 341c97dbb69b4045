// The info module's application object: the current item between commands, the module icon, the colour and
// line-type image lists, and the resource library that replaces the module's own resources while it is loaded.
#pragma once

#include <memory>
#include <string>

#include "info/item_info.h"
#include "mfc/app.h"
#include "mfc/image_list.h"

class ItemInfoDialog;

class CInfoModuleApp : public CWinApp {
 public:
  CInfoModuleApp();
  ~CInfoModuleApp() override;

  // Finds the module as "QOR_INFO.CRX", chooses the registry roots by the host kind, loads the resource library
  // (the module's file name with "VMR" for its last three letters) and makes it the resource handle, then loads the
  // icon and the image lists. Fails, loading nothing, without the module's name, a host or the resource library.
  BOOL InitInstance() override;
  int ExitInstance() override;

  // The module's application object while one of its commands runs (the current module state's); null otherwise.
  static CInfoModuleApp* Current();

  int m_commandMode = 0;
  std::string m_itemText;
  char m_discipline = 'X';
  char m_layer[32] = "0";
  char m_itemId[13] = "XXX0000-0000";
  int m_lineState = 0;
  HICON m_moduleIcon = nullptr;
  CImageList m_colourImages;
  CImageList m_lineTypeImages;
  // The item information: the data of the item read last, and its dialog, made on first use and kept.
  KeyValueList m_keyValues;
  std::unique_ptr<ItemInfoDialog> m_infoDialog;
  HMODULE m_resourceLibrary = nullptr;
  HINSTANCE m_previousResources = nullptr;

  // The resource library's path for the module's file name; empty when the name is too short to hold one.
  static std::string ResourceLibraryPath(const std::string& moduleFileName);

 private:
  void FreeResources();
};
