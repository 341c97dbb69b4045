// CPPComnt: the item property sheet's comment page (template 105): the item's comment in one edit box.
//
// Load(document, 1, force) reads the comment; Load(document, 0, force) writes the edit's text, when the user changed
// it, into the record the sheet has put into edit mode (stored_fields.h: a comment another program changed since the
// load fails the store). IsModified: the text differs from the comment loaded; Stored() (the sheet's
// transaction is committed) makes the text written the loaded one.
#pragma once

#include <string>

#include "db_doc.h"
#include "mfc/edit.h"
#include "mfc/property_page.h"
#include "stored_fields.h"

class CPPComnt : public CPropertyPage {
  DECLARE_DYNAMIC(CPPComnt)

 public:
  static constexpr UINT IDD = 105;
  static constexpr int kComment = 1017;

  CPPComnt();

  // Nonzero on success; a failing database call fails it. A null document: success, nothing done.
  BOOL Load(DbDoc* document, int load, int force = 0);
  BOOL IsModified();
  void Stored();

  CEdit& CommentEdit() { return m_comment; }
  // What the last store found.
  const qor::manager::StoredFields& Fields() const { return m_storedFields; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  std::string EditText() const;

  DbDoc* m_pDocument = nullptr;  // borrowed
  std::string m_loadedComment;
  std::string m_writtenComment;
  CEdit m_comment;
  qor::manager::StoredFields m_storedFields;
};
