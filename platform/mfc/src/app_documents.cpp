// The application's documents: templates, the command line, File New and Open, the recent-file list.
#include <memory>
#include <string>
#include <utility>

#include "mfc/app.h"
#include "mfc/cmd_ui.h"
#include "mfc/command_line_info.h"
#include "mfc/command_line_text.h"
#include "mfc/doc_template.h"
#include "mfc/document.h"
#include "mfc/file_dialog.h"
#include "mfc/framework_ids.h"
#include "mfc/message_map.h"
#include "mfc/recent_file_list.h"
#include "mfc/wnd.h"

// Holds the document templates and leads the ways of starting or opening a document to the first
// one added. The command line, File Open and the recent-file commands end in OpenDocumentFile,
// while File New goes to that template directly with a null path. The recent-file list exists only
// once LoadStdProfileSettings has run with a nonzero size, so the methods that use it test for it
// first. Each change to the list made here is written to the settings at once.
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
  ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
  ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace {

// A flag: "-x", or "/x" with no further separator (a path of this host starts with '/').
bool IsFlag(const std::string& arg) {
  if (arg.size() < 2) return false;
  if (arg[0] == '-') return true;
  // "/p" is a flag, while "/home/a.txt" has a second separator and is taken as a file name.
  return arg[0] == '/' && arg.find_first_of("/\\", 1) == std::string::npos;
}

}  // namespace

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  // The template loads its resources before it joins the list. From then on the list owns it, so
  // the caller must not delete it. The order of calls matters: the first template added is the one
  // that serves New and Open.
  pTemplate->LoadTemplate();
  templates_.emplace_back(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
  if (templates_.empty()) return nullptr;
  return templates_.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  std::vector<std::string> args = qor::mfc::SplitCommandLine(m_lpCmdLine);
  for (size_t i = 0; i < args.size(); ++i) {
    bool flag = IsFlag(args[i]);
    // The leading '-' or '/' is dropped from a flag. The arguments "-x" and "a.txt" arrive as
    // ("x", true, not last) and ("a.txt", false, last).
    rCmdInfo.ParseParam(flag ? args[i].c_str() + 1 : args[i].c_str(), flag, i + 1 == args.size());
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // A program that maps ID_FILE_NEW has its own File New.
      if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
      // OnFileNew returns nothing, so success is judged by whether a main window exists
      // afterwards.
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    default:
      return TRUE;
  }
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  for (auto& docTemplate : templates_) docTemplate->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::SaveAllModified() {
  for (auto& docTemplate : templates_) {
    // The first refusal ends the round, and later templates are not asked.
    if (!docTemplate->SaveAllModified()) return FALSE;
  }
  return TRUE;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
  CString title;
  if (!title.LoadString(nIDSTitle)) {
    if (nIDSTitle == AFX_IDS_OPENFILE) title = "Open";
    if (nIDSTitle == AFX_IDS_SAVEFILE) title = "Save As";
  }
  CString filter;
  CString defaultExt;
  auto addFilter = [&](CDocTemplate* docTemplate) {
    CString name;
    CString ext;
    // A template lacking either the filter name or the extension adds no choice to the dialog.
    if (!docTemplate->GetDocString(name, CDocTemplate::filterName) ||
        !docTemplate->GetDocString(ext, CDocTemplate::filterExt)) {
      return;
    }
    // The name "Text" with the extension ".txt" adds "Text|*.txt|", and the first such extension,
    // without its dot, becomes the default "txt".
    filter += name + "|*" + ext + "|";
    if (defaultExt.IsEmpty()) defaultExt = ext.Mid(ext.GetAt(0) == '.' ? 1 : 0);
  };
  if (pTemplate != nullptr) {
    addFilter(pTemplate);
  } else {
    for (auto& docTemplate : templates_) addFilter(docTemplate.get());
  }
  filter += "All Files (*.*)|*.*||";
  CFileDialog dialog(bOpenFileDialog, defaultExt.IsEmpty() ? nullptr : static_cast<LPCTSTR>(defaultExt),
                     fileName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(fileName), lFlags | OFN_ENABLESIZING,
                     filter, nullptr);
  // The dialog keeps only a pointer to the title, so the string has to live until DoModal returns.
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return FALSE;
  fileName = dialog.GetPathName();
  return TRUE;
}

void CWinApp::OnFileNew() {
  if (templates_.empty()) return;
  // A null path asks the template for a new, untitled document.
  templates_.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CString path;
  if (!DoPromptFileName(path, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
  OpenDocumentFile(path);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  // With zero no list is made, and the recent-file commands stay unavailable.
  if (nMaxMRU == 0) return;
  recentFiles_ = std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", static_cast<int>(nMaxMRU));
  recentFiles_->ReadList();
}

namespace {

// The list as it is now goes on serving this run; the user learns that the next run will not see it.
void WriteRecentFiles(CRecentFileList& list) {
  if (!list.WriteList()) {
    AfxMessageBox("The list of recent files cannot be written to the settings: the next start shows it as it was.",
                  MB_ICONEXCLAMATION);
  }
}

}  // namespace

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
  if (!recentFiles_) return;
  recentFiles_->Add(lpszPathName);
  WriteRecentFiles(*recentFiles_);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
  if (!recentFiles_) return FALSE;
  // The message map's range keeps nID from lying below the first command, so the index cannot be
  // negative.
  int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
  if (index >= recentFiles_->GetSize() || (*recentFiles_)[index].IsEmpty()) return FALSE;
  // The copy keeps the path valid if the list changes while the document opens. An entry that
  // fails to open is dropped, yet the command still counts as handled.
  CString path = (*recentFiles_)[index];
  if (OpenDocumentFile(path) == nullptr) {
    recentFiles_->Remove(index);
    WriteRecentFiles(*recentFiles_);
  }
  return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
  if (!recentFiles_) {
    pCmdUI->Enable(FALSE);
    return;
  }
  recentFiles_->UpdateMenu(pCmdUI);
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}
