// CPPIndex: the item property sheet's index page (template 103): the record's text ID, name, owner code, type and
// icon; shown for items and for groups (a group has no ID and no type: both controls are disabled).
//
// Load(document, 1, force) reads the current record into the controls (the owner-code and type lists are filled
// again first when the lists-refill flag is set); an item whose stored ID is not of the ID form is given a new one
// by the database (NewItemId with the old ID, else the database letter, as prefix), which then shows as a change.
// Load(document, 0, force) writes the controls the user changed into the record the sheet has put into edit mode
// (stored_fields.h: a field another program changed since the load fails the store): owner code (a group's changed
// code is handed down to its records; when that fails, the store fails), name, icon, and for an item the ID (unless
// the database refuses it, the rest being stored all the same) and the type. IsModified compares the controls with
// what was loaded; Stored() is called by the sheet once its transaction is committed: what was written becomes the
// loaded state, and a refused ID is told then, once (message 61254).
//
// The ID edit works in overtype against the current ID (OnIdEditUpdate): a character typed is taken only where the
// ID form allows it (AcceptsIdCharacter), and every other edit is undone at once.
#pragma once

#include <string>

#include "db_doc.h"
#include "icon_button.h"
#include "mfc/combo_box.h"
#include "mfc/edit.h"
#include "mfc/property_page.h"
#include "stored_fields.h"

class CPPIndex : public CPropertyPage {
  DECLARE_DYNAMIC(CPPIndex)

 public:
  static constexpr UINT IDD = 103;
  static constexpr int kIconButton = 1088;
  static constexpr int kIdEdit = 1005;
  static constexpr int kTypeList = 1007;
  static constexpr int kNameEdit = 1004;
  static constexpr int kOwnerCodeList = 1006;

  CPPIndex();
  ~CPPIndex() override;

  // Nonzero on success; a failing database call fails the load or the store. A null document: success, nothing done.
  BOOL Load(DbDoc* document, int load, int force = 0);
  // Hides the page's framework flag: whether the controls differ from what was loaded.
  BOOL IsModified();
  void Stored();

  // Whether the ID edit takes character c (upper-cased already) typed at caret position `caret` (the position after
  // it): 0 or 1 the database letter, 2 or 3 a letter, 4 to 7 a digit for user 0 only, 8 '-', 9 to 12 a digit.
  static bool AcceptsIdCharacter(int caret, char c, char databaseLetter, int userNumber);
  // Whether the text has the ID form: 3 upper-case letters, 4 digits, one separator, 4 digits.
  static bool HasIdForm(const std::string& id);

  // The name and the icon the page holds (the tree shows them after a store).
  CString Name() const;
  int Icon() const { return m_icon; }

  // Set by the sheet when it adds the page and by the frame's RequestListRefill: the next load fills the owner-code
  // and type lists again.
  int m_refillLists = 1;

  CEdit& IdEdit() { return m_idEdit; }
  CEdit& NameEdit() { return m_nameEdit; }
  CComboBox& TypeList() { return m_typeList; }
  CComboBox& OwnerCodeList() { return m_ownerCodeList; }
  const std::string& CurrentId() const { return m_currentId; }
  // What the last store found.
  const qor::manager::StoredFields& Fields() const { return m_storedFields; }

  // The framework's page OK, with the tree busy.
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnIconButton();
  afx_msg void OnIdEditUpdate();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  bool LoadRecord(ItemRecordset& database);
  bool Store(ItemRecordset& database);
  void FillLists(ItemRecordset& database);
  void SetIconImage(int icon);
  std::string OwnerCodeText() const;
  int SelectedType() const;

  std::string m_currentId;
  DbDoc* m_pDocument = nullptr;  // borrowed
  int m_loadedType = 0;
  std::string m_loadedName;
  std::string m_loadedOwnerCode;
  int m_icon = 0;
  int m_loadedIcon = 0;
  std::string m_loadedId;
  bool m_idWritten = true;  // by the last store
  HICON m_iconImage = nullptr;  // owned: the button's image
  IconButton m_iconButton;
  CEdit m_idEdit;
  CComboBox m_typeList;
  CEdit m_nameEdit;
  CComboBox m_ownerCodeList;
  qor::manager::StoredFields m_storedFields;
};
