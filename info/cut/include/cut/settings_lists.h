// The image combo lists the settings window and the cut window share: colours, preview backgrounds and line types.
// Texts are the module's string resources; the caller attaches the module's colour image list (or its line-type
// image list) to the combo box before it fills it, and gives an empty list.
#pragma once

#include "mfc/combo_box_ex.h"

// The item data of a colour entry: an AutoCAD colour index 1 to 255, 256 for by layer, -1 for no colour number.
constexpr int kColourByLayer = 256;
constexpr int kNoColourNumber = -1;

// Kind 0: by layer and colours 1 to 7. Kind 1: the same and an entry for no colour number. Kind 2: colours 1 to 7
// and the entry that asks for another colour number.
void FillColorList(CComboBoxEx& list, int kind);
// Black, white and grey, with the preview's background scheme (0, 1, 2) as item data.
void FillBackgroundList(CComboBoxEx& list);
// By layer, by block and the four line-type names; the entries have no item data.
void FillLineTypeList(CComboBoxEx& list);
// Inserts an entry with the text, the image as image and selected image, and the item data. Its index; -1 when it
// could not be inserted.
int InsertImageEntry(CComboBoxEx& list, int index, const char* text, int image, DWORD_PTR itemData);
// The module's string resource (at most 255 characters); empty when it is missing.
CString ModuleString(UINT id);
