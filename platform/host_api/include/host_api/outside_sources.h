// The readers of the sources outside values come from, each reading a declared value (host_api/outside_value.h)
// where it sits and judging it by its declaration: a key of a settings file, a key of an entity's item data, the
// text of a box, an environment variable, a registry value. Code reads an outside value only through these (or
// ReadOutside, for a text the caller was handed: a command's word, a line of a file the user chose).
#pragma once

#include <string>

#include "host_api/outside_value.h"
#include "host_api/resbuf.h"
#include "win/registry.h"
#include "win/types.h"

namespace qor {

// The key `value.name` of section `value.place` of the settings file at the path (the profile functions'
// reading: blanks around the value and one pair of quotes dropped); a missing file, section or key is a value not
// given. The message names the file by its name ("QOR.INI [DESC] HEIGHT=-5 is not ...").
OutsideReading ReadSettingValue(const OutsideValue& value, const std::string& file, double metresPerUnit = 0.0);

// The environment variable `value.name`; one that is unset is a value not given.
OutsideReading ReadEnvironmentValue(const OutsideValue& value, double metresPerUnit = 0.0);

// The key `value.name` of the chain's item data ("QOR_DATA"); a missing key is a value not given. The message names
// the item by its ID in the place of the declaration's place.
OutsideReading ReadItemDataValue(const OutsideValue& value, const resbuf_16* chain, double metresPerUnit = 0.0);

// The value `value.name` of the key `value.place` below the registry's root (HKEY_CURRENT_USER or
// HKEY_LOCAL_MACHINE); a missing key or value is a value not given. A string (REG_SZ, REG_EXPAND_SZ) is its text
// without its terminating zeros (a zero inside stays, and no number is read past it); a REG_DWORD, REG_QWORD or a
// REG_BINARY of at most 8 bytes is its unsigned little-endian number written in decimal; any other value (a
// REG_MULTI_SZ, a longer binary) is given as "<type N, M bytes>", which no number and no word is. The message names
// the root, the key and the value ("HKEY_CURRENT_USER\Software\Norvel\OpenGL UseHardware=7 is not ...").
OutsideReading ReadRegistryValue(const OutsideValue& value, HKEY root, double metresPerUnit = 0.0);

// The text of the box (an edit, a combo box's edit), as the user typed or pasted it.
OutsideReading ReadBoxValue(const OutsideValue& value, HWND box, double metresPerUnit = 0.0);

}  // namespace qor
