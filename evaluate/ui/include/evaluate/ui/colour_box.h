// The colour box of the drawing pages: an image combo of CAD colour indexes, each entry's item data its index:
//   256 by layer, 1 to 7 the named drawing colours, 0 by block, -100 another colour (asks for one), any other index
//   n as "Colour n". A filled box holds 256, 1 .. 7, -100 with the first selected; other colours are appended behind
//   -100 when first needed. Its images come from a list that MakeColourImages fills (the colours 1 to 7, then one
//   image for every other entry).
#pragma once

#include <functional>
#include <span>

#include "mfc/combo_box_ex.h"
#include "mfc/image_list.h"
#include "mfc/wnd.h"

namespace qor::evaluate::ui {

constexpr int kColourByLayer = 256;
constexpr int kColourByBlock = 0;
constexpr int kColourOther = -100;

// Asks the user for another colour index, with `parent` owning the question: true and the index on OK, false on
// cancel. The main dialog hands the pages the other-colour dialog this way.
using OtherColourAsk = std::function<bool(CWnd* parent, int& colour)>;

// Eight 16 x 16 masked images (grow step 8): the icons 2003 to 2010 of the current resource source.
void MakeColourImages(CImageList& images);

// Empties the box and fills it with 256, 1 .. 7 and -100; the first entry selected.
void FillColourBox(CComboBoxEx& box);
// A page's colour boxes made ready: the images made into `images`, and each box filled, showing them.
void SetUpColourBoxes(CImageList& images, std::span<CComboBoxEx> boxes);
// The index of the first entry of that colour, or -1.
int FindColourEntry(CComboBoxEx& box, int colour);
// Appends an entry of that colour; its index, -1 when it could not be added.
int AddColourEntry(CComboBoxEx& box, int colour);
// Selects the colour's entry, added when missing; its index, or -1.
int SelectColour(CComboBoxEx& box, int colour);
// The colour of the selected entry, or -1 when it cannot be read.
int GetSelectedColour(CComboBoxEx& box);

// The user chose another entry of the box. The other-colour entry asks with `ask` (parent `parent`): on OK that
// colour is selected (added when needed) and remembered, on cancel (or without `ask`) the remembered entry is
// selected again. Any other entry becomes the remembered one.
void TakeColourChoice(CComboBoxEx& box, int& remembered, const OtherColourAsk& ask, CWnd* parent);

}  // namespace qor::evaluate::ui
