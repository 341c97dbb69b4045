// CRouteVErr: the problem view (template 1040). When the route's axes cannot form a route, it shows the route
// (colour 4) and its faulty places in a preview: the pairs of axes that meet at an angle no fitting joins (colour 1,
// text 46) and the points where too many axis ends meet (markers of colour 1, text 5). Nothing is changed from it.
//
// Its size and place are kept as "windowPosition" in [ROUTEV] of "QOR.INI" (the key the route dialog uses too) and
// its placement as the binary value "Placement" under HKEY_CURRENT_USER "Software\Norvel\VELMOR LT\RouteVErr".
#pragma once

#include <vector>

#include "controls/dialog_layout.h"
#include "mfc/dialog.h"
#include "route/route_preview_wnd.h"
#include "scene/point3d.h"

class CRouteVErr : public CDialog {
  DECLARE_DYNAMIC(CRouteVErr)

 public:
  static constexpr UINT kTemplateId = 1040;
  static constexpr int kText = 1076;
  static constexpr int kPreview = 1077;
  static constexpr UINT kIconId = 1013;
  // Texts: angles (with or without nodes), nodes only.
  static constexpr UINT kAngleText = 46;
  static constexpr UINT kNodeText = 5;
  static constexpr int kMinimumWidth = 360;
  static constexpr int kMinimumHeight = 300;

  // Copies the lists (null: empty). Route and angle points come in pairs.
  CRouteVErr(CWnd* parent, const std::vector<Point3D>* routePoints, const std::vector<Point3D>* anglePoints,
             const std::vector<Point3D>* nodePoints);

  BOOL DestroyWindow() override;
  void SavePlacement();
  void SaveRestoreLayout(bool save);
  // The text the view shows (set by the initialisation).
  const std::string& Text() const { return text_; }

  std::vector<Point3D> RoutePoints;
  std::vector<Point3D> AnglePoints;
  std::vector<Point3D> NodePoints;
  RoutePreviewPickWnd Preview;
  dialogLayout Layout;
  HICON Icon = nullptr;  // a shared resource icon: never destroyed

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void FillPreview();
  std::string text_;
};
