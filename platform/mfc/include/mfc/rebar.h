// CReBar: a control bar that is a rebar control (win/control_rebar.h) holding other bars (or windows) as bands.
//
// AddBar makes the bar a child of the rebar and gives it a band as high as the bar wants (CalcFixedLayout) with the
// style given (by default a gripper and a fixed background); a bar that is hidden gets a hidden band. The frame
// shows and hides such a bar through ShowControlBar, which shows or hides its band. The rebar is as high as its
// rows of bands; when that changes the frame lays its bars out again. Commands and notifications of the bands go on
// to the frame.
//
// Not done: band texts' drawing, background bitmaps (pbmp is kept by the control only as a handle), saving bands.
#pragma once

#include "mfc/control_bar.h"
#include "mfc/gdi_object.h"
#include "win/control_rebar.h"

class CReBar : public CControlBar {
  DECLARE_DYNAMIC(CReBar)

 public:
  CReBar() = default;
  ~CReBar() override = default;

  BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
              UINT nID = AFX_IDW_REBAR);
  BOOL AddBar(CWnd* pBar, LPCTSTR pszText = nullptr, CBitmap* pbmp = nullptr,
              DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
  // The index of the band holding the window; -1 when none does.
  int BandOf(const CWnd* pWnd) const;
  BOOL ShowBand(int nBand, BOOL bShow);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  afx_msg BOOL OnHeightChange(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_laying = false;  // inside the frame's layout a height change asks for
};
