/*
 * Shows three bits of an item's flags as check boxes and writes back only those the user flipped.
 * A load keeps the whole flags value in m_loadedFlags, the base that both IsModified and the store
 * compare the boxes with. The store merges the flipped bits into freshly read flags but leaves
 * that base alone, so the page still counts as modified until Stored() is called.
 */
#include "other_page.h"

#include "manager_app.h"
#include "page_views.h"

namespace {

constexpr std::uint32_t kFlag24 = 1u << 24;
constexpr std::uint32_t kFlag25 = 1u << 25;
constexpr std::uint32_t kFlag26 = 1u << 26;

}  // namespace

IMPLEMENT_DYNAMIC(CPPOther, CPropertyPage)

BEGIN_MESSAGE_MAP(CPPOther, CPropertyPage)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPPOther::CPPOther() : CPropertyPage(IDD) {}

void CPPOther::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kBit24, m_bit24);
  DDX_Control(pDX, kBit25, m_bit25);
  DDX_Control(pDX, kBit26, m_bit26);
}

BOOL CPPOther::OnHelpInfo(HELPINFO* info) {
  qor::manager::PageBusy busy(m_pDocument);
  return HelpOnWindow(info);
}

// An id other than the first two gives the bit 26 box.
CButton& CPPOther::Box(int id) {
  switch (id) {
    case kBit24: return m_bit24;
    case kBit25: return m_bit25;
    default: return m_bit26;
  }
}

std::uint32_t CPPOther::BoxBits() {
  std::uint32_t bits = 0;
  if (m_bit26.GetCheck() == BST_CHECKED) bits |= kFlag26;
  if (m_bit25.GetCheck() == BST_CHECKED) bits |= kFlag25;
  if (m_bit24.GetCheck() == BST_CHECKED) bits |= kFlag24;
  return bits;
}

BOOL CPPOther::Load(DbDoc* document, int load, int /*force*/) {
  qor::manager::PageBusy busy(document);
  m_pDocument = document;
  if (document == nullptr) return TRUE;
  if (document->m_pDatabase == nullptr) return FALSE;
  ItemRecordset& database = *document->m_pDatabase;
  int flags = 0;
  if (database.GetFlags(&flags) != 0) return FALSE;
  if (load == 0) {
    // Only the bits the user changed: a bit has two values, so another program's change of one of them is either
    // the user's own or none.
    const std::uint32_t changed = (m_loadedFlags ^ BoxBits()) & kBits;
    if (changed == 0) return TRUE;
    // Loaded 0x01000000 with only the bit 25 box now checked gives changed 0x03000000; if the
    // record meanwhile holds 0x05000000, 0x06000000 is written and the foreign bit 26 survives.
    const std::uint32_t stored = (static_cast<std::uint32_t>(flags) & ~changed) | (BoxBits() & changed);
    return database.SetFlags(static_cast<int>(stored)) == 0;
  }
  m_loadedFlags = static_cast<std::uint32_t>(flags);
  m_bit26.SetCheck((m_loadedFlags & kFlag26) != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_bit25.SetCheck((m_loadedFlags & kFlag25) != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_bit24.SetCheck((m_loadedFlags & kFlag24) != 0 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// BoxBits() can hold only the three bits, so the loaded side alone needs the mask.
BOOL CPPOther::IsModified() { return (m_loadedFlags & kBits) != BoxBits(); }

void CPPOther::Stored() { m_loadedFlags = (m_loadedFlags & ~kBits) | BoxBits(); }
