// The main evaluation dialogs: CEvaluateMainDlg (template 14000) for the building-services evaluations (types 0 and
// 12) and CEvaluateRoomMainDlg (template 14007) for the others. Four pages on the tab control (the table list page,
// the drawing- and export-format page, the drawing options page and the table manager page), the export target,
// the option to save an "itab" file as well, the preview switch and the list of last-settings files.
//
// The pages report to the dialog: WM_EVAL_CHANGED (wParam 0 marks the settings changed; both refresh the preview),
// WM_EVAL_PREVIEW_REFRESH, WM_EVAL_TABLE_STYLE (the dialog ends with 100 so that its caller runs the CAD's
// table-style dialog and opens it again). OK applies the pages, exports under the wait window and ends with 1; a
// failed export keeps the dialog open. Cancel ends with 2 and writes nothing.
//
// The last-settings list: each entry's item data is a text the dialog owns (freed when its window goes): a file's
// path, "..." for browsing, or "*" and a path for the one changed marker, which says that the settings differ from
// that file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/filter_combo.h"
#include "evaluate/ui/page_form.h"
#include "evaluate/ui/page_form_room.h"
#include "evaluate/ui/page_format_dwg_and_exp.h"
#include "evaluate/ui/page_option_dwg.h"
#include "evaluate/ui/page_tab_manager_room.h"
#include "evaluate/ui/preview_dlg.h"
#include "mfc/button.h"
#include "mfc/dialog.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"
#include "mfc/tab_ctrl.h"

namespace qor::evaluate::ui {

// What both main dialogs share; the first page and the points where the room dialog differs are virtual.
class CEvaluateDlgBase : public CDialog {
 public:
  CEvaluateDlgBase(UINT templateId, CQvDatItemsEvaluate* evaluate, CWnd* parent);
  ~CEvaluateDlgBase() override;

  CQvDatItemsEvaluate* m_evaluate;  // borrowed
  CString m_dialogTitle;
  CTabCtrl m_tab;
  CComboBox m_exportBox;
  CFilterCombo m_settingsBox;
  int m_saveToFile = 0;
  int m_preview = 0;
  std::unique_ptr<CPageFormatDwgAndExp> m_pageFormat;
  std::unique_ptr<CPageOptionDwg> m_pageOption;
  std::unique_ptr<CPageTabManagerRoom> m_pageManager;
  std::unique_ptr<CPreviewDlg> m_previewDlg;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // Pages, controls and the evaluation's members. ApplyControls writes every page into the evaluation and answers
  // false when a page refused a number the user typed (that field keeps its value).
  bool ApplyControls();
  void LoadFromEvaluation(bool reloadPages);
  void MarkChanged();
  void RefreshPreview();
  void ShowPage(int index);
  // Loads a last-settings file (an empty path loads nothing) and makes it the chosen one; a file that cannot be read
  // whole is told, and changes nothing: false.
  bool LoadSettingsPath(const std::string& path);
  // The export targets offered, in list order.
  std::vector<QvDatTableType::QvTabExport> ExportTargets() const;

 protected:
  virtual CPropertyPage& FormPage() = 0;
  // Applies the first page; false when it refused a number the user typed.
  virtual bool ApplyForm() = 0;
  virtual void ReloadForm() = 0;
  virtual void FormExportKind(QvDatTableType::QvTabExport kind) = 0;
  virtual bool OffersDrawingTargets() const = 0;
  virtual UINT FirstTabText() const = 0;
  // Called after the controls were loaded from the evaluation.
  virtual void AfterLoad() {}
  virtual void AfterApply() {}
  // Called after a last-settings file was read, before the controls are loaded again.
  virtual void AfterSettingsRead() {}
  virtual void OnPageShown(int) {}
  virtual bool CanInitialise() const { return m_evaluate != nullptr; }

  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnTabChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnAddEvaluation();
  afx_msg void OnHelp();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnExportChanged();
  afx_msg void OnPreviewSwitch();
  afx_msg void OnSaveSettings();
  afx_msg void OnSettingsChosen();
  afx_msg void OnSaveToFile();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPreviewClosed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnEvalChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPreviewRefresh(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTableStyle(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  CPropertyPage* Page(int index);
  void TellExportKind();
  int AddSettingsEntry(int at, const std::string& data, const CString& text);
  const std::string* EntryData(int index) const;
  void RemoveChangedMarkers();
  // Selects the entry of the path, inserting it at the top when missing.
  void SelectSettingsPath(const std::string& path);
  // Selects the entry of the chosen file again (its changed marker where there is one).
  void RestoreSettingsSelection();
  std::string SettingsFolder() const;
  bool AskSettingsFile(bool open, std::string& path);

  std::vector<std::unique_ptr<std::string>> entryTexts_;
};

class CEvaluateMainDlg : public CEvaluateDlgBase {
 public:
  static constexpr UINT IDD = 14000;
  CEvaluateMainDlg(CQvDatItemsEvaluate* evaluate, CWnd* parent);
  ~CEvaluateMainDlg() override;

  std::unique_ptr<CPageForm> m_pageForm;

 protected:
  CPropertyPage& FormPage() override { return *m_pageForm; }
  bool ApplyForm() override {
    m_pageForm->OnOK();
    return !m_pageForm->m_numberRefused;
  }
  void ReloadForm() override { m_pageForm->LoadFromEvaluation(); }
  void FormExportKind(QvDatTableType::QvTabExport kind) override { m_pageForm->SetExportKind(kind); }
  bool OffersDrawingTargets() const override;
  UINT FirstTabText() const override { return 1; }
};

class CEvaluateRoomMainDlg : public CEvaluateDlgBase {
 public:
  static constexpr UINT IDD = 14007;
  CEvaluateRoomMainDlg(CQvDatItemsEvaluate* evaluate, CWnd* parent);
  ~CEvaluateRoomMainDlg() override;

  std::unique_ptr<CPageFormRoom> m_pageForm;
  CQvDatTable* m_table = nullptr;  // borrowed: the evaluation's only table

  // The form page's name label and box by the manager page's join choice; `fromPageSwitch` first keeps the box's
  // text as the table name (or the common name).
  void UpdateNameBox(bool fromPageSwitch);

 protected:
  CPropertyPage& FormPage() override { return *m_pageForm; }
  // The room form has no number box.
  bool ApplyForm() override {
    m_pageForm->OnOK();
    return true;
  }
  void ReloadForm() override { m_pageForm->LoadFromEvaluation(); }
  void FormExportKind(QvDatTableType::QvTabExport kind) override { m_pageForm->SetExportKind(kind); }
  bool OffersDrawingTargets() const override { return true; }
  UINT FirstTabText() const override { return 10; }
  void AfterLoad() override;
  void AfterApply() override;
  void AfterSettingsRead() override;
  void OnPageShown(int index) override;
  bool CanInitialise() const override { return m_evaluate != nullptr && m_table != nullptr; }

  afx_msg LRESULT OnTablesChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool OwnRowTicked() const;
  bool OtherRowTicked() const;
};

}  // namespace qor::evaluate::ui
