/*
 * Fills extended combo boxes with colour entries and reads the choice back. An entry's item data
 * holds its colour number, so lookups and selection go by that number, never by text or position.
 * A colour not yet listed gets its own entry when it is selected, and the "other" entry leads to a
 * question put through a callback.
 */
#include "evaluate/ui/colour_box.h"

#include "mfc/app.h"
#include "mfc/string.h"
#include "win/imagelist.h"
#include "win/resource.h"

namespace qor::evaluate::ui {

namespace {

// Resource strings: the colours 1 to 7, by layer, by block, another colour, "Colour" before an index.
constexpr UINT kStringColourFirst = 50;
constexpr UINT kStringByLayer = 57;
constexpr UINT kStringByBlock = 58;
constexpr UINT kStringOtherColour = 59;
constexpr UINT kStringColour = 60;

// Icons 2003 to 2010 load in a row as images 0 to 7; image 7 serves every entry outside the
// colours 1 to 7.
constexpr UINT kIconColourFirst = 2003;
constexpr int kColourImages = 8;
constexpr int kImageOtherEntry = 7;

// The entries of a freshly filled box.
constexpr int kFilledColours[] = {kColourByLayer, 1, 2, 3, 4, 5, 6, 7, kColourOther};

// Widening through INT_PTR keeps the sign of a negative number, matching the LPARAM cast in
// AddColourEntry, so FindColourEntry can compare whole values.
DWORD_PTR DataOf(int colour) { return static_cast<DWORD_PTR>(static_cast<INT_PTR>(colour)); }
int ColourOf(DWORD_PTR data) { return static_cast<int>(static_cast<INT_PTR>(data)); }

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

CString ColourText(int colour) {
  // Colour 3, for example, takes string 50 + 2 = 52.
  if (colour >= 1 && colour <= 7) return Loaded(kStringColourFirst + static_cast<UINT>(colour - 1));
  if (colour == kColourByLayer) return Loaded(kStringByLayer);
  if (colour == kColourByBlock) return Loaded(kStringByBlock);
  if (colour == kColourOther) return Loaded(kStringOtherColour);
  CString text;
  text.Format("%s %d", Loaded(kStringColour).GetString(), colour);
  return text;
}

int ColourImage(int colour) { return colour >= 1 && colour <= 7 ? colour - 1 : kImageOtherEntry; }

}  // namespace

void MakeColourImages(CImageList& images) {
  images.Create(16, 16, ILC_COLOR32 | ILC_MASK, kColourImages, kColourImages);
  HINSTANCE resources = AfxGetResourceHandle();
  for (int i = 0; i < kColourImages; ++i) {
    images.Add(::LoadIconA(resources, MAKEINTRESOURCEA(kIconColourFirst + static_cast<UINT>(i))));
  }
}

void FillColourBox(CComboBoxEx& box) {
  box.ResetContent();
  for (int colour : kFilledColours) AddColourEntry(box, colour);
  box.SetCurSel(0);
}

// The boxes share the one image list without owning it, so it must outlive them.
void SetUpColourBoxes(CImageList& images, std::span<CComboBoxEx> boxes) {
  MakeColourImages(images);
  for (CComboBoxEx& box : boxes) {
    box.SetImageList(&images);
    FillColourBox(box);
  }
}

int FindColourEntry(CComboBoxEx& box, int colour) {
  for (int i = 0; i < box.GetCount(); ++i) {
    if (box.GetItemData(i) == DataOf(colour)) return i;
  }
  return -1;
}

int AddColourEntry(CComboBoxEx& box, int colour) {
  const CString text = ColourText(colour);
  COMBOBOXEXITEM item{};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
  // Index -1 appends, so the positions of existing entries, a remembered one included, stay valid.
  item.iItem = -1;
  item.pszText = const_cast<LPSTR>(text.GetString());
  item.iImage = ColourImage(colour);
  item.iSelectedImage = item.iImage;
  item.lParam = static_cast<LPARAM>(colour);
  const int index = box.InsertItem(&item);
  return index >= 0 ? index : -1;
}

int SelectColour(CComboBoxEx& box, int colour) {
  int index = FindColourEntry(box, colour);
  if (index < 0) index = AddColourEntry(box, colour);
  if (index >= 0) box.SetCurSel(index);
  return index;
}

int GetSelectedColour(CComboBoxEx& box) {
  const int selected = box.GetCurSel();
  if (selected < 0) return -1;
  const DWORD_PTR data = box.GetItemData(selected);
  if (data == static_cast<DWORD_PTR>(CB_ERR)) return -1;
  return ColourOf(data);
}

// `remembered` is the index of the last real choice, or -1 with nothing selected. The "other"
// entry is never stored there, so a cancelled question, or an empty `ask`, puts the box back on
// the previous choice.
void TakeColourChoice(CComboBoxEx& box, int& remembered, const OtherColourAsk& ask, CWnd* parent) {
  const int selected = box.GetCurSel();
  if (selected < 0 || GetSelectedColour(box) != kColourOther) {
    remembered = selected;
    return;
  }
  int colour = 0;
  if (ask && ask(parent, colour)) {
    const int index = SelectColour(box, colour);
    if (index >= 0) remembered = index;
  } else {
    box.SetCurSel(remembered);
  }
}

}  // namespace qor::evaluate::ui
