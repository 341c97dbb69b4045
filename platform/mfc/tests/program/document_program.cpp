// A single-document program of the framework for the document tests: a notes document shown in a tree view, with
// a command and an update handler in each of view, document, frame and application. It prints what happens to it
// on its standard output; the command "Report" prints its caption and the state of its menu items.
//
// Its command line: a file to open, and the flag -nodrop (the main window takes no dropped files). A file named
// "bad..." does not open. Its resource library document_program.vmr lies beside it.
#include <cstdio>
#include <cstring>
#include <string>

#include "document_program_ids.h"
#include "mfc/afxwin.h"
#include "win/module.h"
#include "win/path.h"

namespace {

// Writes one line per event, and flushes at once because output to a pipe is otherwise held back,
// so a reader waiting for the line would not see it in time.
void Say(const std::string& what, const std::string& detail = "") {
  std::printf("%s%s%s\n", what.c_str(), detail.empty() ? "" : " ", detail.c_str());
  std::fflush(stdout);
}

// Only the file name is printed, so the output does not depend on the directory the file lies in.
std::string NameOf(LPCTSTR path) { return std::string(qor::win::FileNameOf(path)); }

class CNotesDoc : public CDocument {
  DECLARE_DYNCREATE(CNotesDoc)

 public:
  // As a program that only opens existing files: File New asks for one.
  BOOL OnNewDocument() override {
    CString path;
    if (!AfxGetApp()->DoPromptFileName(path, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE,
                                       nullptr)) {
      Say("new document: no file chosen");
      return FALSE;
    }
    // Opening goes through the application, as for File Open, and its outcome becomes the result:
    // a file that fails to open makes the new document fail too.
    return AfxGetApp()->OpenDocumentFile(path) != nullptr;
  }
  BOOL OnOpenDocument(LPCTSTR lpszPathName) override {
    Say("open", NameOf(lpszPathName));
    // rfind with start 0 can only match at the beginning, so this tests for the prefix: "bad1.txt"
    // is refused, "notbad.txt" is passed on to the base class.
    return NameOf(lpszPathName).rfind("bad", 0) == 0 ? FALSE : CDocument::OnOpenDocument(lpszPathName);
  }
  void OnCloseDocument() override {
    // The title has to be read first, as the base class may delete the document while closing it.
    Say("close document", static_cast<LPCTSTR>(GetTitle()));
    CDocument::OnCloseDocument();
  }

 protected:
  afx_msg void OnDocumentCommand() { Say("document command"); }
  // The changed text shows up in the report, which proves that the update handler of this class
  // was reached.
  afx_msg void OnUpdateDocumentCommand(CCmdUI* cmdUI) { cmdUI->SetText("&Document (updated)"); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CNotesDoc, CDocument)
BEGIN_MESSAGE_MAP(CNotesDoc, CDocument)
  ON_COMMAND(ID_TEST_DOCUMENT, &CNotesDoc::OnDocumentCommand)
  ON_UPDATE_COMMAND_UI(ID_TEST_DOCUMENT, &CNotesDoc::OnUpdateDocumentCommand)
END_MESSAGE_MAP()

class CNotesView : public CTreeView {
  DECLARE_DYNCREATE(CNotesView)

 public:
  void OnInitialUpdate() override {
    Say("initial update", static_cast<LPCTSTR>(GetDocument()->GetTitle()));
    CTreeCtrl& tree = GetTreeCtrl();
    // A single-document program keeps its view when another file is opened, so this runs again and
    // the former title must go first.
    tree.DeleteAllItems();
    tree.InsertItem(GetDocument()->GetTitle());
  }

 protected:
  afx_msg void OnViewCommand() { Say("view command"); }
  afx_msg void OnUpdateViewCommand(CCmdUI* cmdUI) { cmdUI->SetCheck(1); }
  afx_msg void OnSelChanged(NMHDR*, LRESULT* result) {
    Say("selected", static_cast<LPCTSTR>(GetTreeCtrl().GetItemText(GetTreeCtrl().GetSelectedItem())));
    *result = 0;
  }
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The key codes of letters equal their capital ASCII codes, so the cast gives the letter.
    // Other keys print nothing but still reach the tree below.
    if (nChar >= 'A' && nChar <= 'Z') Say("view key", std::string(1, static_cast<char>(nChar)));
    CTreeView::OnKeyDown(nChar, nRepCnt, nFlags);
  }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CNotesView, CTreeView)
BEGIN_MESSAGE_MAP(CNotesView, CTreeView)
  ON_COMMAND(ID_TEST_VIEW, &CNotesView::OnViewCommand)
  ON_UPDATE_COMMAND_UI(ID_TEST_VIEW, &CNotesView::OnUpdateViewCommand)
  ON_NOTIFY_REFLECT(TVN_SELCHANGED, &CNotesView::OnSelChanged)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CNotesFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CNotesFrame)

 protected:
  afx_msg void OnClose() {
    // Printed before the base class acts, since closing may destroy the window and print further
    // events, which belong after this line.
    Say("close");
    CFrameWnd::OnClose();
  }
  afx_msg void OnDestroy() {
    Say("destroy");
    CFrameWnd::OnDestroy();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The low word holds the command's id. This sees a command before it is routed to a handler,
    // so its line comes ahead of the handler's own.
    Say("command", std::to_string(LOWORD(wParam)));
    return CFrameWnd::OnCommand(wParam, lParam);
  }
  afx_msg void OnFrameCommand() { Say("frame command"); }
  afx_msg void OnUpdateFrameCommand(CCmdUI* cmdUI) { cmdUI->SetText("&Frame (updated)"); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CNotesFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CNotesFrame, CFrameWnd)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_COMMAND(ID_TEST_FRAME, &CNotesFrame::OnFrameCommand)
  ON_UPDATE_COMMAND_UI(ID_TEST_FRAME, &CNotesFrame::OnUpdateFrameCommand)
END_MESSAGE_MAP()

class CNotesCommandLine : public CCommandLineInfo {
 public:
  void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast) override {
    // The flag arrives without its leading dash and is compared with regard to case. Other
    // parameters go to the base class, which picks out the file to open.
    if (bFlag && std::strcmp(pszParam, "nodrop") == 0) {
      acceptDrops = false;
      return;
    }
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
  }
  bool acceptDrops = true;
};

class CNotesApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    // Comes before LoadStdProfileSettings, which reads the list of recent files, here up to four,
    // from the place this key selects.
    SetRegistryKey("Qor Framework Tests");
    LoadStdProfileSettings(4);
    resources_ = ::LoadLibraryA("document_program.vmr");
    if (resources_ == nullptr) {
      Say("no resource library");
      return FALSE;
    }
    // The handle must be in place before the document template is made and the frame is created,
    // because both load what belongs to IDR_DOCUMENT from the current resource library.
    AfxSetResourceHandle(resources_);
    // The application takes over the template and frees it at its end, so nothing here deletes it.
    AddDocTemplate(new CSingleDocTemplate(IDR_DOCUMENT, RUNTIME_CLASS(CNotesDoc), RUNTIME_CLASS(CNotesFrame),
                                          RUNTIME_CLASS(CNotesView)));
    CNotesCommandLine commandLine;
    ParseCommandLine(commandLine);
    // Carries out the command line, which creates document, frame and view. The main window exists
    // only after this has succeeded, so the drop setting has to follow it.
    if (!ProcessShellCommand(commandLine)) return FALSE;
    if (commandLine.acceptDrops) m_pMainWnd->DragAcceptFiles();
    return TRUE;
  }
  int ExitInstance() override {
    Say("exit");
    // Reached as well when InitInstance gave up, possibly before the library was loaded, hence the
    // check for null.
    if (resources_ != nullptr) ::FreeLibrary(resources_);
    return CWinApp::ExitInstance();
  }

 protected:
  afx_msg void OnAppCommand() { Say("application command"); }
  afx_msg void OnUpdateAppCommand(CCmdUI* cmdUI) { cmdUI->SetText("&Application (updated)"); }
  // FALSE says that the documents are closed without the session ending.
  afx_msg void OnCloseAll() { CloseAllDocuments(FALSE); }
  // The caption, the view's tree and every menu item: "<id> <text>", then "greyed" and "checked" as they are.
  afx_msg void OnReport() {
    CString caption;
    m_pMainWnd->GetWindowText(caption);
    Say("caption", static_cast<LPCTSTR>(caption));
    CMenu* bar = m_pMainWnd->GetMenu();
    // A window without a menu gives null, which ends the loop before its first pass.
    for (UINT i = 0; bar != nullptr && i < bar->GetMenuItemCount(); ++i) {
      CMenu* popup = bar->GetSubMenu(static_cast<int>(i));
      // An entry of the bar that opens no popup gives null here and is passed over.
      for (UINT j = 0; popup != nullptr && j < popup->GetMenuItemCount(); ++j) {
        UINT id = popup->GetMenuItemID(static_cast<int>(j));
        // Separators have the id 0 and are left out of the report.
        if (id == 0) continue;
        CString text;
        // Text and state are both asked for by position, so they belong to the entry at j even if
        // an id occurs twice.
        popup->GetMenuString(j, text, MF_BYPOSITION);
        UINT state = popup->GetMenuState(j, MF_BYPOSITION);
        std::string line = std::to_string(id) + " " + static_cast<LPCTSTR>(text);
        if (state & MF_GRAYED) line += " greyed";
        if (state & MF_CHECKED) line += " checked";
        Say("item", line);
      }
    }
  }
  DECLARE_MESSAGE_MAP()

 private:
  HINSTANCE resources_ = nullptr;
};

// The framework offers a command to the view, then the document, the frame and last the
// application, so entries here act only on what the others left unhandled. New and Open use the
// base class's handlers but still need entries to be reached.
BEGIN_MESSAGE_MAP(CNotesApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
  ON_COMMAND(ID_TEST_APP, &CNotesApp::OnAppCommand)
  ON_UPDATE_COMMAND_UI(ID_TEST_APP, &CNotesApp::OnUpdateAppCommand)
  ON_COMMAND(ID_TEST_CLOSE_ALL, &CNotesApp::OnCloseAll)
  ON_COMMAND(ID_TEST_REPORT, &CNotesApp::OnReport)
END_MESSAGE_MAP()

CNotesApp theApp;

}  // namespace
