// The hand-over of an item to the CAD's macro editor: the command the CAD runs for an item, by the first character
// of its text ID, and the registry places the hand-over uses.
//
// Full CAD (HKEY_LOCAL_MACHINE "Software\Norvel\Velmor LT" value "VM2DDir" present; it wins when "VMLTDir" is
// there too): "ItemID" is written under HKEY_CURRENT_USER "Software\Norvel\Velmor LT\MakroEditor" (the key must
// exist) and the execute string ESC + command + LF (with its NUL) goes to the CAD's DDE service.
// CAD LT ("VMLTDir" present): two passes, the "CurVer" chain (release, then profile) read under HKEY_LOCAL_MACHINE
// and then under HKEY_CURRENT_USER "Software\Autodesk\AutoCAD LT"; each pass writes "ItemID" and the command's
// number as "IDCMD" under HKEY_CURRENT_USER "Software\Autodesk\AutoCAD LT\<release>\<profile>\FixedProfile\General"
// (the key must exist). A failing step ends the hand-over with 0 and keeps what was written before it.
#pragma once

#include <string>

namespace qor::manager {

struct MacroEditorCommand {
  const char* text;  // "ME_Z", "ME_T", "ME_E" or "ME_V"
  int number;        // the "IDCMD" number
};

// By the first character ('Z', 'T', 'E'; any other, lower case included, is "ME_V").
MacroEditorCommand MacroEditorCommandFor(char first);
// ESC, the command text, LF.
std::string MacroEditorExecuteString(char first);

inline constexpr char kProductKey[] = "Software\\Norvel\\Velmor LT";
inline constexpr char kMacroEditorKey[] = "Software\\Norvel\\Velmor LT\\MakroEditor";
inline constexpr char kLtKey[] = "Software\\Autodesk\\AutoCAD LT";

}  // namespace qor::manager
