// The colour change dialog (see colour_change_dlg.h).
#include "colour_change_dlg.h"

#include <string>
#include <vector>

#include "manager_app.h"
#include "mfc/data_exchange.h"
#include "other_colour_dlg.h"
#include "win/imagelist.h"
#include "win/resource.h"

IMPLEMENT_DYNAMIC(ColourChangeDlg, CDialog)

namespace {

using qor::manager::kColourByBlock;
using qor::manager::kColourByLayer;
using qor::manager::kColourOther;

constexpr UINT kTemplate = 179;
constexpr int kMaskCombo = 1105;
constexpr int kOldColourCombo = 1000;
constexpr int kNewColourCombo = 1001;
constexpr UINT kDialogIcon = 128;
constexpr UINT kFirstColourIcon = 2003;
constexpr int kColourIcons = 8;
// The last of the eight images, shared by the colours that have no square of their own.
constexpr int kPlainImage = 7;
// Strings: the colours 1..7 under their own numbers, then these.
constexpr UINT kStringByLayer = 8;
constexpr UINT kStringByBlock = 9;
constexpr UINT kStringOther = 10;
constexpr UINT kStringColour = 11;

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(ColourChangeDlg, CDialog)
  ON_CBN_SELCHANGE(kOldColourCombo, &ColourChangeDlg::OnOldColourChanged)
  ON_CBN_SELCHANGE(kNewColourCombo, &ColourChangeDlg::OnNewColourChanged)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

ColourChangeDlg::ColourChangeDlg(CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd) {}

// Colours 1 to 7 use their number as string ID and the number less one as image: colour 3 gets
// string 3 and image 2, which is icon 2005. The named special entries and the other numbers share
// the plain image, and a number such as 42 is written after the word from string 11.
CString ColourChangeDlg::ColourName(int colour, int* image) {
  *image = colour >= 1 && colour <= 7 ? colour - 1 : kPlainImage;
  if (colour >= 1 && colour <= 7) return Loaded(static_cast<UINT>(colour));
  if (colour == kColourByBlock) return Loaded(kStringByBlock);
  if (colour == kColourByLayer) return Loaded(kStringByLayer);
  if (colour == kColourOther) return Loaded(kStringOther);
  CString text;
  text.Format("%s %d", Loaded(kStringColour).GetString(), colour);
  return text;
}

void ColourChangeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kMaskCombo, m_maskCombo);
  // The base OnInitDialog already runs this exchange once, while the box has not been filled; the
  // index that counts is sent by the later UpdateData(FALSE).
  DDX_CBIndex(pDX, kMaskCombo, m_maskIndex);
  DDX_Control(pDX, kOldColourCombo, m_oldColourCombo);
  DDX_Control(pDX, kNewColourCombo, m_newColourCombo);
}

BOOL ColourChangeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HINSTANCE resources = AfxGetResourceHandle();
  HICON icon = ::LoadIconA(resources, MAKEINTRESOURCEA(kDialogIcon));
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);
  m_images.Create(16, 16, ILC_COLORDDB | ILC_MASK, kColourIcons, kColourIcons);
  // The order of adding is the image index that ColourName hands out, so icon 2003 + i must land
  // at index i.
  for (int i = 0; i < kColourIcons; ++i) {
    m_images.Add(::LoadIconA(resources, MAKEINTRESOURCEA(kFirstColourIcon + static_cast<UINT>(i))));
  }
  // The boxes draw from this list without owning it, so it is a member that lives as long as they
  // do.
  m_oldColourCombo.SetImageList(&m_images);
  m_newColourCombo.SetImageList(&m_images);
  // The old colours come first, because FillNewColours starts from the old colour selected.
  FillOldColours();
  FillNewColours();
  AddMask("*");
  for (const std::string& mask : m_maskList) {
    // FindStringExact ignores case, so masks that differ only in case appear once.
    if (m_maskCombo.FindStringExact(-1, mask.c_str()) == CB_ERR) m_maskCombo.AddString(mask.c_str());
  }
  // Looked up once the box is full, since a sorting box may put "*" anywhere; index 0 stands in if
  // it is not found.
  const int any = m_maskCombo.FindStringExact(-1, "*");
  m_maskIndex = any == CB_ERR ? 0 : any;
  UpdateData(FALSE);
  return TRUE;
}

void ColourChangeDlg::InsertColour(CComboBoxEx& box, int colour) {
  int image = kPlainImage;
  const CString text = ColourName(colour, &image);
  COMBOBOXEXITEM item{};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
  // -1 appends, so entries keep the order in which they are inserted. FillNewColours relies on
  // this when it uses a vector index as a box index.
  item.iItem = -1;
  item.pszText = const_cast<LPSTR>(text.GetString());
  item.iImage = image;
  item.iSelectedImage = image;
  item.lParam = static_cast<LPARAM>(colour);
  box.InsertItem(&item);
}

// On false the caller's colour is left untouched. The number comes from the item data set by
// InsertColour, not from the text shown.
bool ColourChangeDlg::SelectedColour(CComboBoxEx& box, int* colour) {
  const int selected = box.GetCurSel();
  if (selected == CB_ERR) return false;
  *colour = static_cast<int>(static_cast<INT_PTR>(box.GetItemData(selected)));
  return true;
}

void ColourChangeDlg::FillOldColours() {
  m_oldColourCombo.ResetContent();
  for (int colour : qor::manager::OldColourList(m_colourMap)) InsertColour(m_oldColourCombo, colour);
  m_oldColourCombo.SetCurSel(0);
}

// The box is emptied before the early returns, so with no old colour selected, or a negative
// mapping, it stays empty rather than offering choices for another colour.
void ColourChangeDlg::FillNewColours() {
  m_newColourCombo.ResetContent();
  int oldColour = 0;
  if (!SelectedColour(m_oldColourCombo, &oldColour)) return;
  const int mapped = MappedColour(oldColour);
  if (mapped < 0) return;
  const std::vector<int> colours = qor::manager::NewColourList(m_colourMap);
  for (int colour : colours) InsertColour(m_newColourCombo, colour);
  // Selects the colour the map holds now; if the list lacks it, nothing is selected.
  for (size_t i = 0; i < colours.size(); ++i) {
    if (colours[i] == mapped) {
      m_newColourCombo.SetCurSel(static_cast<int>(i));
      break;
    }
  }
}

void ColourChangeDlg::OnOldColourChanged() { FillNewColours(); }

void ColourChangeDlg::OnNewColourChanged() {
  int oldColour = 0;
  int newColour = 0;
  if (!SelectedColour(m_oldColourCombo, &oldColour) || !SelectedColour(m_newColourCombo, &newColour)) return;
  // This entry is a request for a number and not a colour, so it is replaced by the number chosen
  // before the map is touched.
  if (newColour == kColourOther) {
    COtherColorDlg other(this);
    if (other.DoModal() != IDOK) return;
    newColour = COtherColorDlg::ColourNumber(other.m_number);
  }
  for (qor::manager::ColourMapEntry& entry : m_colourMap) {
    if (entry.oldColour == oldColour) {
      entry.newColour = newColour;
      break;
    }
  }
  // Rebuilt from the changed map, so that the selection follows the stored colour. Selecting by
  // code sends no CBN_SELCHANGE, so the handler does not call itself.
  FillNewColours();
}

void ColourChangeDlg::OnOK() {
  UpdateData(TRUE);
  // The mask's text is copied while the box still exists, for the caller to read after the dialog
  // has closed. With nothing selected, m_chosenMask keeps its earlier value, initially "*".
  const int selected = m_maskCombo.GetCurSel();
  if (selected != CB_ERR) m_maskCombo.GetLBText(selected, m_chosenMask);
  EndDialog(IDOK);
}

BOOL ColourChangeDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }
