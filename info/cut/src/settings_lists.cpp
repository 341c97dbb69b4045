/*
 * Fills image combo boxes with entries whose texts come from the module's string resources. The
 * fillers append after whatever a list already holds, and their entries go through one insert
 * helper that sets image and item data.
 */
#include "cut/settings_lists.h"

#include "mfc/module_state.h"
#include "win/resource.h"

namespace {

struct Entry {
  UINT text;
  int image;
  int data;
};

void Fill(CComboBoxEx& list, std::initializer_list<Entry> entries) {
  int index = list.GetCount();
  for (const Entry& entry : entries) {
    InsertImageEntry(list, index++, ModuleString(entry.text), entry.image, static_cast<DWORD_PTR>(entry.data));
  }
}

}  // namespace

CString ModuleString(UINT id) {
  // A text longer than 255 characters is cut to fit; a missing string gives an empty one.
  char text[256] = {};
  const int length = LoadStringA(AfxGetResourceHandle(), id, text, sizeof text);
  return CString(text, length > 0 ? length : 0);
}

int InsertImageEntry(CComboBoxEx& list, int index, const char* text, int image, DWORD_PTR itemData) {
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  item.iItem = index;
  item.pszText = const_cast<char*>(text);
  item.iImage = image;
  item.iSelectedImage = image;
  const int inserted = list.InsertItem(&item);
  // A failed insert gives -1, which is no index to set data on.
  if (inserted >= 0) list.SetItemData(inserted, itemData);
  return inserted;
}

void FillColorList(CComboBoxEx& list, int kind) {
  if (kind == 0 || kind == 1) {
    Fill(list, {{39, 6, kColourByLayer}, {32, 0, 1}, {33, 1, 2}, {34, 2, 3}, {35, 3, 4}, {36, 4, 5}, {37, 5, 6},
                {38, 7, 7}});
    // Kind 1 is kind 0 plus this ninth entry. Fill starts at the current count, so in a list that
    // began empty it lands at index 8.
    if (kind == 1) Fill(list, {{46, 8, kNoColourNumber}});
  } else if (kind == 2) {
    Fill(list, {{32, 0, 1}, {33, 1, 2}, {34, 2, 3}, {35, 3, 4}, {36, 4, 5}, {37, 5, 6}, {38, 7, 7},
                {56, 8, kNoColourNumber}});
  }
}

void FillBackgroundList(CComboBoxEx& list) { Fill(list, {{59, 9, 0}, {60, 6, 1}, {61, 10, 2}}); }

void FillLineTypeList(CComboBoxEx& list) {
  int index = list.GetCount();
  for (const auto& [text, image] : {std::pair{44u, 3}, {45u, 3}, {40u, 0}, {41u, 1}, {42u, 2}, {43u, 3}}) {
    InsertImageEntry(list, index++, ModuleString(text), image, 0);
  }
}
