// CPreviewDlg: the modeless preview window of the main evaluation dialogs (template 14017). It holds the drawing
// window (control 14071), the entity list that window paints, four tool buttons (pan, zoom, zoom to the extents,
// zoom to the width; the same commands in the drawing window's context menu) and the preview worker.
//
// Lifecycle: the main dialog makes the object, publishes it as CQvDatItemsEvaluate::m_pDlgPreview and deletes it at
// its end. The window is made and destroyed each time the preview is switched on and off (Create /
// DestroyWindow, through CQvDatItemsEvaluate::showPreviewDialog); the entity list and the view stay with the object,
// and only the first ready message after the object was made zooms to the extents.
//
// The window: its initialisation places it from the registry ("posX", "posY", "width", "height" below
// HKEY_CURRENT_USER\<registry key>, defaults 0, 0, 400, 200; an empty key only sets the size) and starts the worker
// with the window's parent as the rebuilds' owner window; its destruction stops the worker first and then writes
// the placement back. It never becomes smaller than 200 x 100. Closing it only asks the owner dialog
// (kPreviewClosed), which switches the preview off. Enter and Esc do nothing (only the owner ends the window); F5
// sends kOwnerEvalChanged (wParam 0) to the owner dialog. The host's keep-focus question (0x7101) is answered 1.
//
// kPreviewReady, posted by the rebuild to the window when it is done, repaints the drawing window.
#pragma once

#include <string>

#include "evaluate/ui/page_messages.h"
#include "evaluate/ui/preview_entities.h"
#include "evaluate/ui/preview_window.h"
#include "evaluate/ui/preview_worker.h"
#include "mfc/button.h"
#include "mfc/dialog.h"
#include "mfc/message_map.h"

class CPreviewDlg : public CDialog {
 public:
  static constexpr UINT IDD = 14017;
  static constexpr UINT kPreviewClosed = 0x880C;     // to the owner: the user closed the preview
  static constexpr UINT kPreviewReady = 0x880D;      // to the preview: a rebuild is done
  static constexpr UINT kOwnerEvalChanged = qor::evaluate::ui::WM_EVAL_CHANGED;  // to the owner: F5
  static constexpr int kIdPreview = 14071;
  static constexpr int kIdPan = 14078;
  static constexpr int kIdZoom = 14077;
  static constexpr int kIdZoomExtents = 14076;
  static constexpr int kIdZoomWidth = 14075;
  static constexpr int kMenuPan = 14023;
  static constexpr int kMenuZoom = 14024;
  static constexpr int kMenuZoomExtents = 14025;
  static constexpr int kMenuZoomWidth = 14026;
  static constexpr int kMenuClose = 32771;
  static constexpr int kDefaultWidth = 400;
  static constexpr int kDefaultHeight = 200;
  static constexpr int kMinWidth = 200;
  static constexpr int kMinHeight = 100;

  // `owner` (borrowed) receives kPreviewClosed and kOwnerEvalChanged; `registryKey` is the evaluation's registry
  // path (below HKEY_CURRENT_USER, ending with a backslash) or empty. `rebuild` replaces the worker's rebuild
  // (CQvDatItemsEvaluate::reloadPreviewDlg) for tests.
  CPreviewDlg(CWnd* owner, std::string registryKey, CPreviewWorker::Rebuild rebuild = nullptr);
  ~CPreviewDlg() override;

  // Makes the window as a child of the popup family of `parent`.
  BOOL CreatePreview(CWnd* parent);
  // Stops the worker under the wait cursor, then destroys the window. Nothing without a window.
  void DestroyPreview();

  CPreviewEntList& List() { return m_list; }
  CPreview& Preview() { return m_preview; }
  CPreviewWorker& Worker() { return m_worker; }
  CWnd* Owner() const { return m_owner; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override {}

 protected:
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg LRESULT OnKeepFocus(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPreviewReady(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPan();
  afx_msg void OnZoom();
  afx_msg void OnZoomExtents();
  afx_msg void OnZoomWidth();
  afx_msg void OnCloseCommand();

  DECLARE_MESSAGE_MAP()

 private:
  void LoadPlacement();
  void SavePlacement() const;

  CPreview m_preview;
  CPreviewEntList m_list;
  std::string m_registryKey;
  CWnd* m_owner;  // borrowed
  bool m_firstRebuild = true;
  CPreviewWorker m_worker;
  CButton m_pan;
  CButton m_zoom;
  CButton m_zoomExtents;
  CButton m_zoomWidth;
};
