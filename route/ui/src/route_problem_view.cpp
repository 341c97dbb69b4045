/*
 * Shows the problems found in a route in a resizable dialog with a preview and a message. The
 * constructor copies the point lists, and OnInitDialog sets up the layout, draws the lists through
 * FillPreview and then shows the text chosen there. Cancelling saves the placement, and destroying
 * the window saves the layout.
 */
#include "route/route_problem_view.h"

#include <algorithm>
#include <optional>
#include <string>

#include "host_api/host_interface.h"
#include "mfc/data_exchange.h"
#include "mfc/message_map.h"
#include "route/route_module_app.h"
#include "route/route_window_position.h"
#include "win/resource.h"

namespace {

constexpr char kPlacementKey[] = "Software\\Norvel\\VELMOR LT\\RouteVErr";
constexpr int kProblemColour = 1;
constexpr int kRouteColour = 4;
constexpr int kMarkerSize = 20;

}  // namespace

IMPLEMENT_DYNAMIC(CRouteVErr, CDialog)

BEGIN_MESSAGE_MAP(CRouteVErr, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_MESSAGE(WM_HOST_KEEPFOCUS, &CRouteVErr::OnKeepFocus)
END_MESSAGE_MAP()

CRouteVErr::CRouteVErr(CWnd* parent, const std::vector<Point3D>* routePoints, const std::vector<Point3D>* anglePoints,
                       const std::vector<Point3D>* nodePoints)
    : CDialog(kTemplateId, parent) {
  // Copies, so the caller's lists need not outlive the dialog; a null pointer leaves its list
  // empty.
  if (routePoints != nullptr) RoutePoints = *routePoints;
  if (anglePoints != nullptr) AnglePoints = *anglePoints;
  if (nodePoints != nullptr) NodePoints = *nodePoints;
}

void CRouteVErr::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kPreview, Preview);
}

BOOL CRouteVErr::OnInitDialog() {
  // Has to come first: it runs DoDataExchange, which attaches Preview to its control.
  CDialog::OnInitDialog();
  Icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIconId));
  SetIcon(Icon, TRUE);
  SetIcon(Icon, FALSE);
  // Taken before SaveRestoreLayout(false) brings in the stored layout, so the anchors start from
  // the template's size.
  Layout.CaptureInitialSize(this);
  Layout.AddItem(&Preview, anchorTop | anchorLeft | anchorBottom | anchorRight, false);
  for (int id : {IDOK, IDCANCEL, IDHELP}) Layout.AddItem(GetDlgItem(id), anchorBottom | anchorRight, false);
  SaveRestoreLayout(false);
  FillPreview();
  Preview.SetDisplayMode(1);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->ShowWindow(SW_HIDE);
  // FillPreview chooses text_, so this has to follow it.
  SetDlgItemText(kText, text_.c_str());
  return TRUE;
}

void CRouteVErr::FillPreview() {
  if (const std::optional<int> scheme = ReadPreviewScheme()) Preview.SetBackgroundScheme(*scheme, false);
  Preview.Clear(false);
  for (const Point3D& point : NodePoints) {
    Preview.AddSelectPoint(point, kProblemColour, kMarkerSize, 0, 0, false);
  }
  if (!NodePoints.empty()) text_ = LoadResString(kNodeText);
  GLEntity* line = nullptr;
  for (std::size_t k = 0; k + 1 < AnglePoints.size(); k += 2) {
    Preview.AddLine(line, AnglePoints[k], AnglePoints[k + 1], Matrix4x4::Identity, kProblemColour,
                    static_cast<int>(k / 2));
  }
  // Replaces the node text when both kinds are present.
  if (AnglePoints.size() >= 2) text_ = LoadResString(kAngleText);
  for (std::size_t k = 0; k + 1 < RoutePoints.size(); k += 2) {
    // Numbering starts at 0 again, so route lines share names with the angle lines.
    Preview.AddLine(line, RoutePoints[k], RoutePoints[k + 1], Matrix4x4::Identity, kRouteColour,
                    static_cast<int>(k / 2));
  }
  // The fit comes last to take in everything drawn, and asks for the redraw that the calls above
  // suppressed.
  Preview.ZoomExtents(true, 1.25);
}

void CRouteVErr::OnCancel() {
  // Saved while the window still exists, before the base class ends the dialog.
  SavePlacement();
  CDialog::OnCancel();
}

BOOL CRouteVErr::DestroyWindow() {
  // The layout is read from the live window, so it is saved before the base call destroys it.
  SaveRestoreLayout(true);
  return CDialog::DestroyWindow();
}

void CRouteVErr::SavePlacement() { SaveRoutePlacement(*this, kPlacementKey); }

void CRouteVErr::SaveRestoreLayout(bool save) { SaveRestoreRouteLayout(*this, Layout, save); }

void CRouteVErr::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  Layout.Resize(this, cx, cy, true, nullptr);
}

void CRouteVErr::OnGetMinMaxInfo(MINMAXINFO* info) {
  Layout.OnGetMinMaxInfo(info);
  // The larger of the layout's minimum and the dialog's own wins, so the layout has to fill in
  // info first.
  info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, kMinimumWidth);
  info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, kMinimumHeight);
}

LRESULT CRouteVErr::OnKeepFocus(WPARAM, LPARAM) { return 1; }
