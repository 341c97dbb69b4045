// The route editor's reading of the drawing: the picked route, its blocks and the underlay, and giving entities
// back.
#include <string>

#include "host_api/left_out_entities.h"
#include "host_api/text_letters.h"
#include "route/item_data.h"
#include "route/number_text.h"
#include "route/route_edit_dlg.h"
#include "route/route_edit_geometry.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/surrounding_kinds.h"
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

}  // namespace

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

int CRouteEditDlg::ReadRouteFromDrawing(int) {
  routeEntities = std::make_unique<EntityDataArray>();
  textEntities = std::make_unique<EntityDataArray>();
  EntityDataArray others;
  for (std::unique_ptr<EntityData>& data : FetchPicked()) {
    const resbuf_16* chain = data->GetChain();
    const std::string type = TypeOf(chain);
    if (type == "INSERT" && qor::route::ReadInsertionMarker(chain) == 0) {
      std::string id;
      const resbuf_16* cursor = chain;
      if (ResbufFindApp(cursor, "QOR_DATA") == 1 && XdataFindValue(chain, 1001, "QOR_DATA", id) == 1 &&
          id.substr(0, 1) == KindLetter()) {
        ReadBlockContents(*data);
        routeEntities->Add(std::move(data));
        continue;
      }
    } else if (type == "TEXT") {
      textEntities->Add(std::move(data));
      continue;
    }
    others.Add(std::move(data));
  }
  WriteBackEntities(&others);
  for (int i = 0; i < routeEntities->GetSize(); ++i) {
    std::string type;
    XdataGetValue(routeEntities->GetAt(i)->GetChain(), "_TYPE", type);
    if (qor::route::TextToInt(type) == RouteItem::kStraightDuct) return 1;
  }
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  ShowResMessage(GetSafeHwnd(), app == nullptr || app->KindIsV ? kNoDuctMessage : kNoPipeMessage, MB_ICONERROR);
  WriteBackEntities(textEntities.get());
  WriteBackEntities(routeEntities.get());
  return 0;
}

void CRouteEditDlg::ReadBlockContents(EntityData& insert) {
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
