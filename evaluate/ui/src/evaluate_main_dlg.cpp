/*
 * Runs the evaluation's main dialogs: four tab pages, the export target, the list of settings
 * files and the preview, all working on one CQvDatItemsEvaluate. LoadFromEvaluation takes its
 * values to the controls and ApplyControls takes them back. A change reported by WM_EVAL_CHANGED
 * passes through MarkChanged, which marks the settings as modified, and then RefreshPreview. OnOK
 * applies the controls, exports and closes only when the export did not fail. The room dialog
 * hooks into these steps with OnPageShown, AfterLoad, AfterApply and AfterSettingsRead to keep its
 * table and name box in line.
 */
#include "evaluate/ui/evaluate_main_dlg.h"

#include "dialog_support.h"
#include "evaluate/library_functions.h"
#include "evaluate/ui/page_messages.h"
#include "evaluate/ui/small_dialogs.h"
#include "mfc/data_exchange.h"
#include "mfc/file_dialog.h"
#include "mfc/wait_cursor.h"
#include "page_controls.h"
#include "win/control_tab.h"

namespace qor::evaluate::ui {

namespace {

constexpr int kTab = 14005;
constexpr int kSaveToFile = 14043;
constexpr int kExportBox = 14061;
constexpr int kPreviewSwitch = 14067;
constexpr int kSettingsBox = 14083;
constexpr int kSaveSettings = 14082;
constexpr int kAddEvaluation = 14015;
constexpr UINT kHostKeepFocus = 0x7101;

constexpr UINT kStringBrowse = 25;
// What a settings file that cannot be read leaves: the settings as they were, the file not chosen.
constexpr UINT kStringSettingsNotChosen = 1407;
constexpr UINT kStringModified = 26;
constexpr UINT kTabTexts[] = {0, 11, 12, 13};  // the first is the dialog's own
constexpr int kPageCount = 4;
constexpr const char* kBrowseEntry = "...";
constexpr const char* kSettingsExtension = "stab";

using T = QvDatTableType;

// Every export target with its text, in list order; the dialogs leave out the drawing targets they do not offer.
struct Target {
  UINT text;
  T::QvTabExport kind;
};
constexpr Target kTargets[] = {{41, T::exportDrawing}, {47, T::exportDrawingMode4}, {42, T::exportExcel},
                               {43, T::exportWord},    {70, T::exportOpenOffice},   {44, T::exportText},
                               {45, T::exportTextMode1}, {46, T::exportItabOnly}};
// The drawing table needs a CAD version above this one.
constexpr int kLastVersionWithoutTables = 2004;

UINT TargetText(T::QvTabExport kind) {
  for (const Target& target : kTargets) {
    if (target.kind == kind) return target.text;
  }
  return 0;
}

CString ResourceString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Case is ignored, as Windows file names do not distinguish it.
bool SamePath(const std::string& a, const std::string& b) { return CompareNoCase(a.c_str(), b.c_str()) == 0; }

// A settings file's name without its folder and its ".stab".
CString DisplayName(const std::string& path) { return FileNameWithoutExt(path.c_str(), kSettingsExtension).c_str(); }

}  // namespace

BEGIN_MESSAGE_MAP(CEvaluateDlgBase, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, kTab, &CEvaluateDlgBase::OnTabChanged)
  ON_BN_CLICKED(kAddEvaluation, &CEvaluateDlgBase::OnAddEvaluation)
  ON_BN_CLICKED(kHelpCommand, &CEvaluateDlgBase::OnHelp)
  ON_WM_HELPINFO()
  ON_CBN_SELCHANGE(kExportBox, &CEvaluateDlgBase::OnExportChanged)
  ON_BN_CLICKED(kPreviewSwitch, &CEvaluateDlgBase::OnPreviewSwitch)
  ON_BN_CLICKED(kSaveSettings, &CEvaluateDlgBase::OnSaveSettings)
  ON_CBN_SELCHANGE(kSettingsBox, &CEvaluateDlgBase::OnSettingsChosen)
  ON_BN_CLICKED(kSaveToFile, &CEvaluateDlgBase::OnSaveToFile)
  ON_WM_DESTROY()
  ON_MESSAGE(kHostKeepFocus, &CEvaluateDlgBase::OnKeepFocus)
  ON_MESSAGE(CPreviewDlg::kPreviewClosed, &CEvaluateDlgBase::OnPreviewClosed)
  ON_MESSAGE(WM_EVAL_CHANGED, &CEvaluateDlgBase::OnEvalChanged)
  ON_MESSAGE(WM_EVAL_PREVIEW_REFRESH, &CEvaluateDlgBase::OnPreviewRefresh)
  ON_MESSAGE(WM_EVAL_TABLE_STYLE, &CEvaluateDlgBase::OnTableStyle)
END_MESSAGE_MAP()

CEvaluateDlgBase::CEvaluateDlgBase(UINT templateId, CQvDatItemsEvaluate* evaluate, CWnd* parent)
    : CDialog(templateId, parent),
      m_evaluate(evaluate),
      m_settingsBox("LastSettings", this, 0),
      m_pageFormat(std::make_unique<CPageFormatDwgAndExp>()),
      m_pageOption(std::make_unique<CPageOptionDwg>()),
      m_pageManager(std::make_unique<CPageTabManagerRoom>()) {
  m_settingsBox.m_locked = true;
  m_pageFormat->m_evaluate = evaluate;
  m_pageFormat->m_owner = this;
  if (m_pageFormat->m_pageDwg) m_pageFormat->m_pageDwg->m_owner = this;
  if (m_pageFormat->m_pageFormat) m_pageFormat->m_pageFormat->m_owner = this;
  m_pageOption->m_evaluate = evaluate;
  m_pageOption->m_owner = this;
  m_pageManager->m_evaluate = evaluate;
  m_pageManager->m_owner = this;
  const OtherColourAsk ask = AskOtherColour(evaluate);
  m_pageOption->m_askOtherColour = ask;
  if (m_pageFormat->m_pageDwg) m_pageFormat->m_pageDwg->m_askOtherColour = ask;
  m_previewDlg = std::make_unique<CPreviewDlg>(this, evaluate != nullptr ? evaluate->m_registryPath : std::string());
  // The preview is reached through a static pointer, so the destructor has to take it back before
  // m_previewDlg goes.
  CQvDatItemsEvaluate::m_pDlgPreview = m_previewDlg.get();
}

CEvaluateDlgBase::~CEvaluateDlgBase() {
  // Cleared only while it still points to this dialog's preview, so that a pointer set by another
  // dialog survives.
  if (CQvDatItemsEvaluate::m_pDlgPreview == m_previewDlg.get()) CQvDatItemsEvaluate::m_pDlgPreview = nullptr;
}

void CEvaluateDlgBase::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTab, m_tab);
  DDX_Control(pDX, kExportBox, m_exportBox);
  DDX_Control(pDX, kSettingsBox, m_settingsBox);
  DDX_Check(pDX, kSaveToFile, m_saveToFile);
  DDX_Check(pDX, kPreviewSwitch, m_preview);
}

std::vector<QvDatTableType::QvTabExport> CEvaluateDlgBase::ExportTargets() const {
  std::vector<T::QvTabExport> kinds;
  for (const Target& target : kTargets) {
    if (target.kind == T::exportDrawing && !OffersDrawingTargets()) continue;
    // The version must be above the limit: 2004 leaves this target out, 2005 offers it.
    if (target.kind == T::exportDrawingMode4 &&
        (!OffersDrawingTargets() || m_evaluate->m_cadVersion <= kLastVersionWithoutTables))
      continue;
    kinds.push_back(target.kind);
  }
  return kinds;
}

// The index is that of the tab, and also what m_activePage keeps. Page 0 comes from the derived
// dialog.
CPropertyPage* CEvaluateDlgBase::Page(int index) {
  switch (index) {
    case 0: return &FormPage();
    case 1: return m_pageFormat.get();
    case 2: return m_pageOption.get();
    case 3: return m_pageManager.get();
    default: return nullptr;
  }
}

BOOL CEvaluateDlgBase::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!CanInitialise()) return TRUE;
  SetLibraryIcon(*this);
  for (T::QvTabExport kind : ExportTargets()) {
    const int entry = m_exportBox.AddString(ResourceString(TargetText(kind)));
    // Targets can be left out of the list, so an entry's position does not tell its target; the
    // item data does.
    m_exportBox.SetItemData(entry, static_cast<DWORD_PTR>(kind));
  }
  for (int i = 0; i < kPageCount; ++i) m_tab.InsertItem(i, ResourceString(i == 0 ? FirstTabText() : kTabTexts[i]));
  CRect area;
  m_tab.GetClientRect(&area);
  CRect first;
  m_tab.GetItemRect(0, &first);
  area.left += 2;
  area.right -= 4;
  area.bottom -= 2;
  // Leaves the tab's upper margin below it as well: a first tab from 2 to 22 puts the pages 24
  // below the top.
  area.top += first.top + first.bottom;
  for (int i = 0; i < kPageCount; ++i) {
    CPropertyPage* page = Page(i);
    page->Create(&m_tab);
    page->MoveWindow(&area);
  }
  // An index out of range is ignored, and the tab control keeps its own selection.
  if (m_evaluate->m_activePage >= 0 && m_evaluate->m_activePage < kPageCount) m_tab.SetCurSel(m_evaluate->m_activePage);
  ShowPage(m_tab.GetCurSel());
  SetWindowText(m_dialogTitle);
  LoadFromEvaluation(false);

  CQvDatLastTemp& last = m_evaluate->m_lastTemp;
  int selected = -1;
  for (const std::string& path : last.m_paths) {
    const int entry = AddSettingsEntry(-1, path, DisplayName(path));
    if (SamePath(path, last.m_selectedPath)) selected = entry;
  }
  // The current file need not be among the kept paths; it is then added, so that the box has
  // something to select.
  if (selected < 0) selected = AddSettingsEntry(-1, last.m_selectedPath, DisplayName(last.m_selectedPath));
  m_settingsBox.SetCurSel(selected);
  AddSettingsEntry(-1, kBrowseEntry, ResourceString(kStringBrowse));
  if (last.m_saveLast) {
    RemoveChangedMarkers();
    const std::string* data = EntryData(m_settingsBox.GetCurSel());
    const std::string path = data != nullptr ? *data : last.m_selectedPath;
    // Settings changed since their file was read or written get an entry of their own at the top.
    // For "C:\x\a.stab" its data is "*C:\x\a.stab" and its text is "a" followed by the word for
    // modified.
    m_settingsBox.SetCurSel(AddSettingsEntry(0, "*" + path, DisplayName(path) + " " + ResourceString(kStringModified)));
  }
  if (m_evaluate->m_type == T::evalBuildingServicesSeparate && !OffersDrawingTargets())
    EnableControls(*this, {kPreviewSwitch}, false);
  UpdateData(FALSE);
  return TRUE;
}

bool CEvaluateMainDlg::OffersDrawingTargets() const {
  return m_evaluate != nullptr && m_evaluate->m_type != T::evalBuildingServicesSeparate;
}

void CEvaluateDlgBase::ShowPage(int index) {
  if (index < 0 || index >= kPageCount) return;
  // Called before any page is shown or hidden, so the derived dialog can carry values from the
  // page being left to the one about to appear.
  OnPageShown(index);
  for (int i = 0; i < kPageCount; ++i) {
    CPropertyPage* page = Page(i);
    if (page->m_hWnd != nullptr) page->ShowWindow(i == index ? SW_SHOW : SW_HIDE);
  }
}

void CEvaluateDlgBase::OnTabChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  const int index = m_tab.GetCurSel();
  ShowPage(index);
  // Kept in the evaluation, so that a dialog opened again on it starts on the same page.
  if (m_evaluate != nullptr) m_evaluate->m_activePage = index;
}

// Takes all controls into the evaluation. False means that a page refused its input; only OnOK
// acts on that.
bool CEvaluateDlgBase::ApplyControls() {
  UpdateData(TRUE);
  m_evaluate->m_saveToItab = m_saveToFile != 0;
  const int selected = m_exportBox.GetCurSel();
  if (selected >= 0) m_evaluate->m_exportKind = static_cast<T::QvTabExport>(m_exportBox.GetItemData(selected));
  // The result is held back instead of returned at once, so that the remaining pages are read even
  // when the form was refused.
  const bool formRead = ApplyForm();
  m_pageFormat->OnOK();
  m_pageOption->OnOK();
  m_pageManager->OnOK();
  AfterApply();
  return formRead && !m_pageFormat->NumberRefused() && !m_pageOption->m_numberRefused;
}

void CEvaluateDlgBase::TellExportKind() {
  const int selected = m_exportBox.GetCurSel();
  if (selected < 0) return;
  const auto kind = static_cast<T::QvTabExport>(m_exportBox.GetItemData(selected));
  FormExportKind(kind);
  // The options page shows the number of the new target: its controls are read first (so the number typed for the
  // old target is kept) and shown again after the switch.
  const bool optionShown = m_pageOption->m_hWnd != nullptr;
  if (optionShown) m_pageOption->UpdateData(TRUE);
  m_pageOption->SetExportKind(kind);
  if (optionShown) m_pageOption->UpdateData(FALSE);
  m_pageFormat->SetExportKind(kind);
  EnableControls(*this, {kSaveToFile}, kind != T::exportItabOnly);
}

void CEvaluateDlgBase::LoadFromEvaluation(bool reloadPages) {
  m_saveToFile = m_evaluate->m_saveToItab ? 1 : 0;
  // A target that this dialog does not offer falls back to the first entry.
  int selected = 0;
  for (int i = 0; i < m_exportBox.GetCount(); ++i) {
    if (static_cast<T::QvTabExport>(m_exportBox.GetItemData(i)) == m_evaluate->m_exportKind) {
      selected = i;
      break;
    }
  }
  m_exportBox.SetCurSel(selected);
  TellExportKind();
  // Comes after TellExportKind, which reads the options page's controls when that page has a
  // window; the evaluation's values then replace what was read.
  m_pageOption->LoadFromEvaluation();
  if (reloadPages) {
    ReloadForm();
    m_pageFormat->LoadFromEvaluation();
    m_pageOption->LoadFromEvaluation();
    m_pageManager->LoadFromEvaluation();
  }
  AfterLoad();
  UpdateData(FALSE);
}

int CEvaluateDlgBase::AddSettingsEntry(int at, const std::string& data, const CString& text) {
  const int entry = at < 0 ? m_settingsBox.AddString(text) : m_settingsBox.InsertString(at, text);
  if (entry < 0) return entry;
  // The box stores only a pointer, and entryTexts_ owns the string. Each string has its own
  // allocation, so the pointers stay valid when the vector grows. Strings of deleted entries stay
  // until OnDestroy.
  entryTexts_.push_back(std::make_unique<std::string>(data));
  m_settingsBox.SetItemData(entry, reinterpret_cast<DWORD_PTR>(entryTexts_.back().get()));
  return entry;
}

const std::string* CEvaluateDlgBase::EntryData(int index) const {
  // Without a selection the index is -1, and the result is null. A returned pointer stays valid
  // until OnDestroy, even when its entry is removed from the box.
  if (index < 0 || index >= m_settingsBox.GetCount()) return nullptr;
  return reinterpret_cast<const std::string*>(m_settingsBox.GetItemData(index));
}

void CEvaluateDlgBase::RemoveChangedMarkers() {
  // Runs backwards because deleting an entry moves the later ones up. The leading "*" cannot be
  // confused with a path, as Windows does not allow it in file names.
  for (int i = m_settingsBox.GetCount() - 1; i >= 0; --i) {
    const std::string* data = EntryData(i);
    if (data != nullptr && !data->empty() && (*data)[0] == '*') m_settingsBox.DeleteString(i);
  }
}

void CEvaluateDlgBase::SelectSettingsPath(const std::string& path) {
  // Markers go first: the settings now match a file, and the indexes found below must not shift
  // afterwards.
  RemoveChangedMarkers();
  for (int i = 0; i < m_settingsBox.GetCount(); ++i) {
    const std::string* data = EntryData(i);
    if (data != nullptr && SamePath(*data, path)) {
      m_settingsBox.SetCurSel(i);
      return;
    }
  }
  m_settingsBox.SetCurSel(AddSettingsEntry(0, path, DisplayName(path)));
}

void CEvaluateDlgBase::MarkChanged() {
  // The result is not looked at: a refused number does not keep the settings from being marked as
  // changed.
  ApplyControls();
  m_evaluate->m_lastTemp.m_saveLast = true;
  const std::string* data = EntryData(m_settingsBox.GetCurSel());
  // An entry already marked stays as it is, so a series of changes leaves one marker. Otherwise
  // the marker is built from the selected file, or from the current path when nothing is selected.
  if (data == nullptr || data->empty() || (*data)[0] != '*') {
    const std::string path = data != nullptr ? *data : m_evaluate->m_lastTemp.m_selectedPath;
    RemoveChangedMarkers();
    m_settingsBox.SetCurSel(AddSettingsEntry(0, "*" + path, DisplayName(path) + " " + ResourceString(kStringModified)));
  }
  UpdateData(FALSE);
}

void CEvaluateDlgBase::RefreshPreview() {
  // Reads the preview switch first. While it is off the rest is skipped, so callers may call this
  // after each change.
  UpdateData(TRUE);
  if (m_preview == 0) return;
  ApplyControls();
  CQvDatItemsEvaluate::reloadPreviewDialog(m_evaluate);
}

std::string CEvaluateDlgBase::SettingsFolder() const {
  const std::string folder = m_evaluate->m_settingsPath + "SetingAllTabs\\";
  // Created on each request, so that the file dialog has a folder to start in.
  CreateDirectoryPath(folder.c_str());
  return folder;
}

bool CEvaluateDlgBase::AskSettingsFile(bool open, std::string& path) {
  const std::string pattern = std::string("*.") + kSettingsExtension;
  // A folder ending in a pattern makes the dialog start there and list the matching files.
  const std::string initial = SettingsFolder() + pattern;
  const std::string filter = pattern + "|" + pattern + "||";
  CFileDialog dialog(open ? TRUE : FALSE, nullptr, initial.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     filter.c_str(), this);
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName().GetString();
  return !path.empty();
}

void CEvaluateDlgBase::OnSaveSettings() {
  if (m_evaluate == nullptr) return;
  ApplyControls();
  std::string path;
  if (AskSettingsFile(false, path)) {
    const std::string ending = std::string(".") + kSettingsExtension;
    // The file dialog was given no default extension, so it is added here: "a" becomes "a.stab",
    // while "a.stab" stays.
    if (path.size() < ending.size() || path.compare(path.size() - ending.size(), ending.size(), ending) != 0)
      path += ending;
    m_evaluate->m_lastTemp.m_saveLast = false;
    if (m_evaluate->SaveLastToFile(path.c_str())) {
      // The new file becomes the current one only after it was written; otherwise the box keeps
      // its selection.
      m_evaluate->m_lastTemp.m_selectedPath = path;
      SelectSettingsPath(path);
    } else {
      const std::string text = "The settings could not be written to\n" + path;
      MessageBox(text.c_str(), m_evaluate->m_messageTitle.c_str(), MB_OK | MB_ICONWARNING);
    }
  }
  UpdateData(FALSE);
}

void CEvaluateDlgBase::RestoreSettingsSelection() {
  // The changed marker when there is one, else the current file.
  const std::string& current = m_evaluate->m_lastTemp.m_selectedPath;
  for (int i = 0; i < m_settingsBox.GetCount(); ++i) {
    const std::string* entry = EntryData(i);
    if (entry == nullptr) continue;
    if (*entry == "*" + current) {
      m_settingsBox.SetCurSel(i);
      return;
    }
    // No return here: the plain file is only the second choice, and a marker further down the list
    // still takes over.
    if (SamePath(*entry, current)) m_settingsBox.SetCurSel(i);
  }
}

void CEvaluateDlgBase::OnSettingsChosen() {
  if (m_evaluate == nullptr) return;
  const int chosen = m_settingsBox.GetCurSel();
  UpdateData(TRUE);
  const std::string* data = EntryData(chosen);
  // The marker stands for the settings already in use, so choosing it loads nothing.
  if (data == nullptr || (!data->empty() && (*data)[0] == '*')) return;
  // A copy, because the file dialog replaces the browse entry's "..." with the path chosen.
  std::string path = *data;
  if (path == kBrowseEntry && !AskSettingsFile(true, path)) {
    RestoreSettingsSelection();
    return;
  }
  // The file is read before it is chosen: one that cannot be read is told, and the selection returns to where it
  // was, with the settings as they were.
  if (!LoadSettingsPath(path)) {
    RestoreSettingsSelection();
    UpdateData(FALSE);
    return;
  }
  SelectSettingsPath(path);
  // The 1 tells OnEvalChanged not to call MarkChanged: settings just read are not modified, and
  // only the preview has to follow.
  PostMessage(WM_EVAL_CHANGED, 1, 0);
  UpdateData(FALSE);
}

bool CEvaluateDlgBase::LoadSettingsPath(const std::string& path) {
  // An empty path is a valid choice without a file: it becomes the current path, and neither the
  // evaluation nor the pages are reloaded.
  if (!path.empty()) {
    CQvDatItemsEvaluate::LastSettingsFault fault = CQvDatItemsEvaluate::LastSettingsFault::kNone;
    if (!m_evaluate->LoadLastFromFile(path.c_str(), fault)) {
      m_evaluate->TellUnreadableSettings(m_hWnd, path, fault, kStringSettingsNotChosen);
      return false;
    }
  }
  // Set only after the read succeeded, so that after a failure RestoreSettingsSelection still
  // finds the former path.
  m_evaluate->m_lastTemp.m_selectedPath = path;
  m_evaluate->m_lastTemp.m_saveLast = false;
  if (path.empty()) return true;
  // Must come before the controls are loaded, since the room dialog reads its table's template
  // again here and the pages are to show the result.
  AfterSettingsRead();
  LoadFromEvaluation(true);
  return true;
}

void CEvaluateDlgBase::OnExportChanged() {
  if (m_evaluate == nullptr) return;
  // Has to come before TellExportKind: it lets the pages store their values while they are still
  // set to the old target.
  MarkChanged();
  TellExportKind();
}

void CEvaluateDlgBase::OnSaveToFile() {
  if (m_evaluate == nullptr) return;
  MarkChanged();
  CWaitCursor wait;
  RefreshPreview();
}

void CEvaluateDlgBase::OnAddEvaluation() {
  if (m_evaluate == nullptr) return;
  m_evaluate->AddItemsEvaluateFromTemp(m_hWnd);
  CWaitCursor wait;
  RefreshPreview();
}

void CEvaluateDlgBase::OnHelp() {
  if (m_evaluate != nullptr) AskForHelp(*this, T::helpMainDialogs, m_evaluate->m_type);
}

BOOL CEvaluateDlgBase::OnHelpInfo(HELPINFO*) {
  OnHelp();
  return TRUE;
}

void CEvaluateDlgBase::OnPreviewSwitch() {
  if (m_evaluate == nullptr) return;
  UpdateData(TRUE);
  CWnd* parent = GetParent() != nullptr ? GetParent() : this;
  CQvDatItemsEvaluate::showPreviewDialog(parent->m_hWnd, m_preview != 0);
  // A preview just opened needs the current controls applied before it can show them.
  if (m_preview != 0) {
    ApplyControls();
    CQvDatItemsEvaluate::reloadPreviewDialog(m_evaluate);
  }
}

LRESULT CEvaluateDlgBase::OnPreviewClosed(WPARAM, LPARAM) {
  m_preview = 0;
  // The control is unticked along with the member; otherwise the next UpdateData(TRUE) would
  // switch the preview on again.
  CheckDlgButton(kPreviewSwitch, BST_UNCHECKED);
  if (m_previewDlg != nullptr) m_previewDlg->DestroyPreview();
  return 1;
}

LRESULT CEvaluateDlgBase::OnKeepFocus(WPARAM, LPARAM) { return 1; }

LRESULT CEvaluateDlgBase::OnEvalChanged(WPARAM wParam, LPARAM) {
  if (m_evaluate == nullptr) return 1;
  // A wParam of 0 reports a change by the user. OnSettingsChosen posts 1, which refreshes the
  // preview without a marker.
  if (wParam == 0) MarkChanged();
  CWaitCursor wait;
  RefreshPreview();
  return 1;
}

LRESULT CEvaluateDlgBase::OnPreviewRefresh(WPARAM, LPARAM) {
  if (m_evaluate == nullptr) return 1;
  CWaitCursor wait;
  RefreshPreview();
  return 1;
}

LRESULT CEvaluateDlgBase::OnTableStyle(WPARAM, LPARAM) {
  UpdateData(TRUE);
  // The preview is closed and its switch cleared because this dialog is about to end.
  CQvDatItemsEvaluate::showPreviewDialog(nullptr, false);
  m_preview = 0;
  CheckDlgButton(kPreviewSwitch, BST_UNCHECKED);
  // RunMainDialog takes 100 as the request for the table style dialog and afterwards runs this
  // same dialog object again.
  EndDialog(100);
  return 1;
}

void CEvaluateDlgBase::OnOK() {
  if (m_evaluate == nullptr) return;
  int result = -1;
  {
    CWaitCursor wait;
    // A number refused on a page stays to be typed again: nothing is exported meanwhile.
    if (!ApplyControls()) return;
    // The window handle opens the wait window, and the null handle after the export closes it.
    // Nothing may return between the two calls, or the window would stay open.
    CQvDatItemsEvaluate::callWait(m_hWnd);
    result = m_evaluate->ItemsEvaluateExport(m_hWnd, m_evaluate->m_exportKind);
    CQvDatItemsEvaluate::callWait(nullptr);
  }
  // A failed export leaves the dialog open with all its input. The block above has ended, so the
  // wait cursor is gone as well.
  if (result < 0) return;
  std::vector<std::string>& paths = m_evaluate->m_lastTemp.m_paths;
  // The paths are collected before the dialog ends, because OnDestroy empties the box. The browse
  // entry and the marker are left out, as neither is a file to offer next time; an empty path is
  // kept.
  paths.clear();
  for (int i = 0; i < m_settingsBox.GetCount(); ++i) {
    const std::string* data = EntryData(i);
    if (data != nullptr && *data != kBrowseEntry && (data->empty() || (*data)[0] != '*')) paths.push_back(*data);
  }
  EndDialog(IDOK);
}

void CEvaluateDlgBase::OnCancel() { EndDialog(IDCANCEL); }

void CEvaluateDlgBase::OnDestroy() {
  // The box is emptied before the strings are freed, because its entries point to them.
  m_settingsBox.ResetContent();
  entryTexts_.clear();
  CDialog::OnDestroy();
}

CEvaluateMainDlg::CEvaluateMainDlg(CQvDatItemsEvaluate* evaluate, CWnd* parent)
    : CEvaluateDlgBase(IDD, evaluate, parent), m_pageForm(std::make_unique<CPageForm>()) {
  m_pageForm->m_evaluate = evaluate;
  m_pageForm->m_owner = this;
}

CEvaluateMainDlg::~CEvaluateMainDlg() = default;

namespace {

constexpr int kNameLabel = 14068;
constexpr int kNameBox = 14013;
constexpr int kFloorBox = 14046;
constexpr int kFloorColumn = 14045;
constexpr int kFloorNote = 14074;
constexpr int kKeepApart = 14049;
constexpr int kJoin = 14050;
constexpr UINT kStringCommonName = 74;
constexpr UINT kStringTableName = 75;

bool ListsEveryTable(T::QvItemsEvaluateType type) {
  return type == T::evalBuildingServices || type == T::evalBuildingServicesSeparate;
}

}  // namespace

BEGIN_MESSAGE_MAP(CEvaluateRoomMainDlg, CEvaluateDlgBase)
  ON_MESSAGE(WM_EVAL_TABLES_CHANGED, &CEvaluateRoomMainDlg::OnTablesChanged)
END_MESSAGE_MAP()

CEvaluateRoomMainDlg::CEvaluateRoomMainDlg(CQvDatItemsEvaluate* evaluate, CWnd* parent)
    : CEvaluateDlgBase(IDD, evaluate, parent), m_pageForm(std::make_unique<CPageFormRoom>()) {
  m_pageForm->m_evaluate = evaluate;
  m_pageForm->m_owner = this;
  // The room dialog edits a table only when the evaluation has exactly one. With m_table null the
  // three hooks AfterLoad, AfterApply and AfterSettingsRead do nothing.
  if (evaluate != nullptr && evaluate->GetTableCount() == 1) m_table = evaluate->GetTable(0);
}

CEvaluateRoomMainDlg::~CEvaluateRoomMainDlg() = default;

void CEvaluateRoomMainDlg::AfterLoad() {
  if (m_table == nullptr) return;
  m_pageForm->m_tableName = m_table->m_title.c_str();
  m_pageForm->m_commonName = m_evaluate->m_tabManager.m_name.c_str();
  // False, because the names were just loaded: the text still in the box is old and must not be
  // read over them.
  UpdateNameBox(false);
}

void CEvaluateRoomMainDlg::AfterApply() {
  if (m_table == nullptr) return;
  m_table->m_title = m_pageForm->m_tableName.GetString();
  m_evaluate->m_tabManager.m_name = m_pageForm->m_commonName.GetString();
}

void CEvaluateRoomMainDlg::AfterSettingsRead() {
  // Reading settings does not by itself bring in the template that the table names, so it is
  // loaded again from its path; a table without one is left alone.
  if (m_table == nullptr || m_table->m_templatePath.empty()) return;
  if (!m_table->LoadTemplate(m_table->m_templatePath.c_str())) {
    m_evaluate->TellUnusableTemplate(m_hWnd, m_table->m_templatePath);
    return;
  }
  // The table now equals its template file, so it no longer counts as modified.
  m_table->m_templateModified = false;
}

bool CEvaluateRoomMainDlg::OwnRowTicked() const {
  const CListCtrl& list = m_pageManager->m_list;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (reinterpret_cast<CQvDatItemsEvaluate*>(list.GetItemData(row)) == m_evaluate) return list.GetCheck(row) != FALSE;
  }
  // The list has no row for this evaluation, so its stored flag decides.
  return m_evaluate->m_included;
}

bool CEvaluateRoomMainDlg::OtherRowTicked() const {
  const CListCtrl& list = m_pageManager->m_list;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (reinterpret_cast<CQvDatItemsEvaluate*>(list.GetItemData(row)) != m_evaluate && list.GetCheck(row)) return true;
  }
  return false;
}

// One edit field serves two names, and m_commonNameMode tells which of them it holds. The tables
// page decides which is shown, so both pages need their windows.
void CEvaluateRoomMainDlg::UpdateNameBox(bool fromPageSwitch) {
  CPageFormRoom& form = *m_pageForm;
  if (form.m_hWnd == nullptr || m_pageManager->m_hWnd == nullptr) return;
  if (fromPageSwitch) {
    CString text;
    form.GetDlgItemText(kNameBox, text);
    (form.m_commonNameMode ? form.m_commonName : form.m_tableName) = text;
  }
  const bool everyTable = ListsEveryTable(m_evaluate->m_type);
  if (m_pageManager->IsDlgButtonChecked(kJoin) == BST_CHECKED) {
    if (everyTable) {
      // These types offer no name while tables are joined, so the field is greyed and its text
      // left alone.
      EnableControls(form, {kNameLabel, kNameBox}, false);
      return;
    }
    form.m_commonNameMode = true;
    EnableControls(form, {kNameLabel, kNameBox}, true);
    // With only its own row ticked, the joined result is this one table, and the label says table
    // name. Once another row is ticked, or the own row is not, it says common name. The field
    // holds m_commonName in both cases.
    const bool common = !OwnRowTicked() || OtherRowTicked();
    CString label;
    label.LoadString(common ? kStringCommonName : kStringTableName);
    form.SetDlgItemText(kNameLabel, label);
    form.SetDlgItemText(kNameBox, form.m_commonName);
  } else if (m_pageManager->IsDlgButtonChecked(kKeepApart) == BST_CHECKED) {
    EnableControls(form, {kNameLabel, kNameBox}, true);
    if (everyTable) return;
    form.m_commonNameMode = false;
    CString label;
    label.LoadString(kStringTableName);
    form.SetDlgItemText(kNameLabel, label);
    form.SetDlgItemText(kNameBox, form.m_tableName);
  }
}

void CEvaluateRoomMainDlg::OnPageShown(int index) {
  if (m_pageForm->m_hWnd == nullptr || m_pageManager->m_hWnd == nullptr) return;
  if (index == 0) {
    // The choices made on the tables page decide what the form page shows, so they are read first.
    m_pageManager->UpdateData(TRUE);
    const bool ticked = OwnRowTicked();
    EnableControls(*m_pageForm, {kFloorBox, kFloorColumn, kFloorNote}, ticked);
    UpdateNameBox(true);
    // With the own row unticked the floor controls are only greyed; which of them are visible
    // stays as it was.
    if (ticked) {
      const T::QvItemsEvaluateType type = m_evaluate->m_type;
      const bool floorColumn = type == T::evalRooms || type == T::evalFloorStructure || type == T::evalLintels ||
                               type == T::evalFacing || type == T::evalBlocks || type == T::evalMarkerPoints;
      ShowControls(*m_pageForm, {kFloorBox}, true);
      ShowControls(*m_pageForm, {kFloorColumn}, floorColumn);
      ShowControls(*m_pageForm, {kFloorNote}, type != T::evalLintels && type != T::evalFacing);
    }
  } else if (index == 3) {
    m_pageForm->UpdateData(TRUE);
    // In common name mode the field holds the other name, so the table name is taken from it only
    // outside that mode. The row on the tables page then shows the title just typed.
    if (!m_pageForm->m_commonNameMode) m_pageForm->GetDlgItemText(kNameBox, m_pageForm->m_tableName);
    m_pageManager->SetOwnerRowTitle(m_pageForm->m_tableName);
  }
}

LRESULT CEvaluateRoomMainDlg::OnTablesChanged(WPARAM, LPARAM) {
  m_pageForm->RefreshColumnBar();
  return 1;
}

}  // namespace qor::evaluate::ui
