// The route editor's reading of the drawing: the picked route with every entity its stamp gives it, the underlay,
// and giving entities back.
#include <set>
#include <string>

#include "host_api/host_binding.h"
#include "host_api/left_out_entities.h"
#include "host_api/text_letters.h"
#include "route/creation_stamp.h"
#include "route/item_data.h"
#include "route/number_text.h"
#include "route/route_edit_dlg.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/surrounding_kinds.h"
#include "route/written_parts.h"
#include "win/codepage.h"

namespace {

// The type of an entity chain's first record; "" when it has none.
std::string TypeOf(const resbuf_16* chain) {
  return chain != nullptr && chain->code == 0 && chain->value.text != nullptr ? chain->value.text : "";
}

// The text of the record's first node of the group code, "" when there is none; the record ends at the next
// group-0 node.
std::string RecordText(const resbuf_16* record, int code) {
  for (const resbuf_16* node = record; node != nullptr; node = node->next) {
    if (node != record && node->code == 0) break;
    if (node->code == code && node->value.text != nullptr) return node->value.text;
  }
  return "";
}

bool SameName(const std::string& a, const char* b) { return qor::host_api::SameNameInAnyCase(a, b); }

// The stamp the entity carries; empty without one.
std::string StampOf(const resbuf_16* chain) {
  std::string stamp;
  XdataFindValue(chain, 1001, kCreationStampApp, stamp);
  return stamp;
}

// An axis of a route: a LINE or LWPOLYLINE whose item data names a route axis.
bool IsRouteAxis(const resbuf_16* chain, const std::string& type) {
  if (type != "LINE" && type != "LWPOLYLINE") return false;
  std::string id;
  return XdataGetValue(chain, "ID", id) == 1 && (id == "VPO0000-0001" || id == "VPO0000-0002");
}

// Appends to the INSERT's entity data the records of its block definition: BLOCK, its entities and ENDBLK.
void ReadBlockContents(const Export2D* host, EntityData& insert) {
  if (host == nullptr || host->BlkNext == nullptr) return;
  const std::string name = RecordText(insert.GetChain(), 2);
  bool inBlock = false;
  for (const resbuf_16* chain = host->BlkNext(1); chain != nullptr; chain = host->BlkNext(0)) {
    const resbuf_16* record = chain->next;
    const std::string type = TypeOf(record);
    if (inBlock && (type.empty() || type == "BLOCK")) return;
    if (!inBlock) inBlock = SameName(type, "BLOCK") && SameName(RecordText(record, 2), name.c_str());
    if (inBlock) insert.AddChain(CopyResbufs(record));
  }
}

}  // namespace

namespace qor::route {

LabelKind KindOfLabel(const std::string& text, const std::string& layer) {
  const auto endsWith = [&text](std::string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (layer == RouteDesign::kNumberLayer) {
    std::size_t digits = text.size();
    while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') --digits;
    return {RouteDesign::kLabelNumber, text.substr(0, digits)};
  }
  if (endsWith(" m/s")) return {RouteDesign::kLabelVelocity, ""};
  if (endsWith("m3/h")) {
    const bool own = !text.empty() && (text.front() == '+' || text.front() == '-');
    return {own ? RouteDesign::kLabelOwnFlow : RouteDesign::kLabelSummedFlow, ""};
  }
  if (endsWith("Pa")) return {RouteDesign::kLabelPathTotal, ""};
  return {};
}

}  // namespace qor::route

using qor::route::KindOfLabel;
using qor::route::LabelKind;

const char* CRouteEditDlg::KindLetter() {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  return app == nullptr || app->KindIsV ? "V" : "T";
}

std::vector<std::unique_ptr<EntityData>> CRouteEditDlg::FetchPicked() {
  std::vector<std::unique_ptr<EntityData>> fetched;
  if (host == nullptr || host->EntNext == nullptr) return fetched;
  for (const resbuf_16* chain = host->EntNext(1); chain != nullptr; chain = host->EntNext(0)) {
    fetched.push_back(std::make_unique<EntityData>(chain->next, true));
  }
  return fetched;
}

bool CRouteEditDlg::FileRouteEntity(std::unique_ptr<EntityData>& data, bool owned) {
  const resbuf_16* chain = data->GetChain();
  const std::string type = TypeOf(chain);
  if (type == "INSERT") {
    std::string id;
    const resbuf_16* cursor = chain;
    if (ResbufFindApp(cursor, "QOR_DATA") == 1 && XdataFindValue(chain, 1001, "QOR_DATA", id) == 1 &&
        id.substr(0, 1) == KindLetter()) {
      ReadBlockContents(host, *data);
      routeEntities.Add(std::move(data));
      return true;
    }
  } else if (type == "TEXT") {
    textEntities.Add(std::move(data));
    return true;
  } else if (IsRouteAxis(chain, type)) {
    axisEntities.Add(std::move(data));
    return true;
  }
  if (!owned) return false;
  ownedEntities.Add(std::move(data));
  return true;
}

int CRouteEditDlg::ReadRouteFromDrawing(int) {
  // The routes the pick reached, by the stamps of their block references, axes and texts. The pick goes back
  // whole: each route is then taken out by its stamp, every entity of it in the drawing's order, whatever the pick
  // took.
  std::set<std::string> stamps;
  EntityDataArray picked;
  for (std::unique_ptr<EntityData>& data : FetchPicked()) {
    const resbuf_16* chain = data->GetChain();
    const std::string type = TypeOf(chain);
    // Any entity the route wrote names it: a part, an axis, a label or a size text.
    if (type == "INSERT" || type == "TEXT" || IsRouteAxis(chain, type)) {
      if (std::string stamp = StampOf(chain); !stamp.empty()) stamps.insert(stamp);
    }
    picked.Add(std::move(data));
  }
  WriteBackEntities(&picked);
  for (const std::string& stamp : stamps) {
    if (SelectByItemData(kCreationStampApp, stamp.c_str(), 4) != kHostOk) continue;
    for (std::unique_ptr<EntityData>& data : FetchPicked()) FileRouteEntity(data, true);
  }
  if (stamps.size() == 1) Route.ReadStamp = *stamps.begin();

  bool straight = false;
  for (int i = 0; i < routeEntities.GetSize() && !straight; ++i) {
    std::string type;
    XdataGetValue(routeEntities.GetAt(i)->GetChain(), "_TYPE", type);
    straight = qor::route::TextToInt(type) == RouteDesign::kStraightDuct;
  }
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  const HWND owner = app != nullptr ? app->HostWindow : nullptr;
  if (!straight) {
    ShowResMessage(owner, app == nullptr || app->KindIsV ? kNoDuctMessage : kNoPipeMessage, MB_ICONERROR);
    WriteBackRoute();
    return 0;
  }
  if (axisEntities.GetSize() == 0) {
    ShowResMessage(owner, kNoSections, MB_ICONERROR);
    WriteBackRoute();
    return 0;
  }
  if (!BuildSections()) {
    WriteBackRoute();
    return 0;
  }
  // The parts the user chose: every block reference but the duct pieces the route wrote, which come again from the
  // sections (a straight duct the user put at a node is a part of its own).
  for (int i = 0; i < routeEntities.GetSize(); ++i) {
    const resbuf_16* chain = routeEntities.GetAt(i)->GetChain();
    if (IsWrittenDuctPiece(chain)) continue;
    if (std::optional<PartChoice> choice = ChoiceOfWrittenPart(chain, recordset)) choices.push_back(std::move(*choice));
  }
  // The labels the route was written with, as its texts show them, and whether it had size texts (a text that is
  // no label).
  int totals = 0;
  std::string total;
  Route.DescFlags = 0;
  for (int i = 0; i < textEntities.GetSize(); ++i) {
    const resbuf_16* chain = textEntities.GetAt(i)->GetChain();
    const LabelKind kind = KindOfLabel(RecordText(chain, 1), RecordText(chain, 8));
    if (kind.flag == RouteDesign::kLabelNumber) Route.LastPrefix = kind.prefix;
    if (kind.flag == RouteDesign::kLabelPathTotal) {
      ++totals;
      total = RecordText(chain, 1);
    } else {
      Route.DescFlags |= kind.flag;
      hadSizeTexts = hadSizeTexts || kind.flag == 0;
    }
  }
  withLabels = Route.DescFlags != 0 || totals > 0;
  lostSections = Derive();
  // Two totals are the longest path's and the route's; one is the route's unless it reads as the longest path's.
  if (totals > 1) Route.DescFlags |= RouteDesign::kLabelPathTotal | RouteDesign::kLabelRouteTotal;
  if (totals == 1) {
    Route.DescFlags |=
        total == Route.LossTotalText(true) ? RouteDesign::kLabelPathTotal : RouteDesign::kLabelRouteTotal;
  }
  if (const std::string lost = SectionNumbers(lostSections); !lost.empty()) {
    ShowResMessage(owner, kPartsNotPlaced, MB_ICONWARNING, lost.c_str());
  }
  return 1;
}

int CRouteEditDlg::ReadUnderlay() {
  underlayEntities = std::make_unique<EntityDataArray>();
  LeftOutEntities leftOut;
  for (std::unique_ptr<EntityData>& data : FetchPicked()) {
    const std::string type = TypeOf(data->GetChain());
    if (IsShownSurroundingKind(type)) {
      underlayEntities->Add(std::move(data));
    } else if (IsCurveKind(type)) {
      leftOut.Add(data->GetChain());
    }
  }
  if (!leftOut.empty()) {
    ShowResMessage(GetSafeHwnd(), kSurroundingsLeftOutMessage, MB_ICONWARNING, leftOut.Names().c_str());
  }
  return 1;
}

void CRouteEditDlg::WriteBackEntities(const EntityDataArray* list) {
  if (list == nullptr || host == nullptr || host->EntMake == nullptr) return;
  for (int i = 0; i < list->GetSize(); ++i) host->EntMake(list->GetAt(i)->GetChain(), 0);
}

void CRouteEditDlg::WriteBackRoute() {
  for (const EntityDataArray* list : {&axisEntities, &routeEntities, &textEntities, &ownedEntities}) {
    WriteBackEntities(list);
  }
}
