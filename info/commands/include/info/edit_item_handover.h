// Handing the item to edit to the CAD's macro editor: the value "ITEMID" under the current user's key
// "Software\Norvel\VELMOR LT\Makroeditor", as the item database manager writes it.
#pragma once

// Writes the ID's characters (without the terminating zero) as a string value. False for a null or empty ID, or
// when the key cannot be opened or created.
bool WriteEditItemId(const char* itemId);
