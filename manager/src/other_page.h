// CPPOther: the item property sheet's page of three item flags (template 137): box 1104 shows flag bit 24, 1086
// bit 25 and 1029 bit 26.
//
// Load(document, 1, force) reads the flags; Load(document, 0, force) reads them afresh, replaces the bits whose box
// the user changed with the boxes and writes them into the record the sheet has put into edit mode (every other bit
// stays as stored, also one another program changed since the load).
// IsModified: the boxes differ from bits 24-26 of the flags loaded; Stored() makes the boxes the loaded bits.
#pragma once

#include <cstdint>

#include "db_doc.h"
#include "mfc/button.h"
#include "mfc/property_page.h"

class CPPOther : public CPropertyPage {
  DECLARE_DYNAMIC(CPPOther)

 public:
  static constexpr UINT IDD = 137;
  static constexpr int kBit24 = 1104;
  static constexpr int kBit25 = 1086;
  static constexpr int kBit26 = 1029;
  static constexpr std::uint32_t kBits = 0x07000000;  // bits 24-26

  CPPOther();

  // Nonzero on success; a failing database call fails it. A null document: success, nothing done.
  BOOL Load(DbDoc* document, int load, int force = 0);
  BOOL IsModified();
  void Stored();

  CButton& Box(int id);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  // Bits 24-26 as the boxes show them.
  std::uint32_t BoxBits();

  DbDoc* m_pDocument = nullptr;  // borrowed
  std::uint32_t m_loadedFlags = 0;
  CButton m_bit24;
  CButton m_bit25;
  CButton m_bit26;
};
