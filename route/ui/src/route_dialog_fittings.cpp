// Placing fittings from the route dialog: the preview's pick dispatch and the insertion of a chosen item through the
// part wizard's dialog; the route stage places the part on the route (route/route_stage.h).
#include <cmath>

#include "host_api/item_recordset.h"
#include "host_api/resbuf_chain.h"
#include "route/item_ids.h"
#include "route/item_query_text.h"
#include "route/item_select_dialog.h"
#include "route/number_text.h"
#include "route/part_placement.h"
#include "route/route_dialog.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "route/route_part.h"
#include "route/route_segment.h"
#include "win/message_box.h"

namespace {

constexpr UINT kNoInsertionConnection = 3;
constexpr UINT kPartInUse = 22;
constexpr UINT kPartValuesNotKept = 136;
constexpr std::int32_t kRectangular = RouteDimensions::kRectangular;
constexpr std::int32_t kRound = RouteDimensions::kRoundDuct;
// The part dialog's options: only the last byte is set.
constexpr unsigned char kDialogOptions[5] = {0, 0, 0, 0, 1};

// The chains the wizard handed out, freed by it when the insertion ends, whatever way it ends.
struct WizardChains {
  explicit WizardChains(const PartWizardLibrary* wizard) : wizard(wizard) {}
  ~WizardChains() {
    if (wizard != nullptr) wizard->Free();
  }
  const PartWizardLibrary* wizard;
  resbuf_16* entities = nullptr;
  resbuf_16* itemData = nullptr;
};

// 0 when one of the part's attached route objects holds an inserted item (its marker hidden) that is not a
// continuation of this part.
bool PartIsFree(const RoutePart& part, NodeList& objects) {
  for (std::int32_t key : part.AttachedKeys) {
    const RouteObject* object = FindRouteObject(key, &objects);
    if (object != nullptr && object->Entity != nullptr && object->Entity->IsHidden() && object->HideValue == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

// ---- The pick ----------------------------------------------------------------------------------------------------

void CQorRouteV::OnSelectionChanged(std::int32_t index) {
  DeriveIfStale();
  const std::int32_t key = index + 1;
  if (key >= 1 && key <= Route.Sections.GetSize()) {
    if (key - 1 == CurrentSection) return;
    SelectSection(key - 1);
  } else if (key >= kFirstPartKey) {
    auto* part = dynamic_cast<RoutePart*>(FindRouteObject(key, &Route.ObjectLists.Parts));
    if (part != nullptr) {
      if (!PartIsFree(*part, Route.ObjectLists.Objects)) {
        if (ShowResMessage(m_hWnd, kPartInUse, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        Route.RemoveAttachedItems(*part);
      }
      CItemSelectDlg picker(this, Recordset, part->TypeCode, true);
      picker.roundOnly = IsRoundDuctId(part->ItemId) ? 1 : 0;
      int choice = part->RecordId;
      if (picker.CollectFittingItems(part->GetTypeMatch(), choice, true) == 1) choice = static_cast<int>(picker.DoModal());
      if (choice == CItemSelectDlg::kNoFitting) {
        Route.TakeItemOffRoute(*part, true, true);
      } else if (choice > CItemSelectDlg::kChosen) {
        RouteObject* position = part->Position;
        // A part that stands on no position faces back along its own X axis, as it was made.
        Vector3D facing(-part->Direction.x, -part->Direction.y, 0.0);
        if (facing.Length() > 0.0) facing.Normalize();
        Point3D point = part->StartPoint;
        if (position != nullptr) Route.GetFittingPlacement(*position, facing, point);
        const std::int32_t positionKey = position != nullptr ? position->Key : 0;
        if (InsertFitting(part, positionKey, part->SegmentIndex, choice - CItemSelectDlg::kChosen,
                          picker.definitionIndex, facing, point, part->TypeCode) == -1) {
          if (RouteObject* object = FindRouteObject(positionKey, &Route.ObjectLists.Objects);
              object && object->Entity) {
            object->Entity->SetHidden(false);
          }
        }
      }
    }
  } else if (RouteObject* object = FindRouteObject(key, &Route.ObjectLists.Objects); object != nullptr) {
    const std::int32_t kind = object->TypeCode;
    if (kind != 0) {
      CItemSelectDlg picker(this, Recordset, kind, false);
      if (kind == RouteDesign::kNodeStraight && EditMode && object->Key < Route.AutoPositionCount) {
        // A joint read from the drawing: a rectangular section may go on round, never a round one rectangular.
        const RouteSegment* segment = Route.Sections.GetAt(object->SegmentIndex);
        if (segment == nullptr) return;
        if (segment->Next.GetSize() == 1) {
          const std::int32_t here = segment->Dimensions->PipeType;
          const std::int32_t next = segment->Next.GetAt(0)->Dimensions->PipeType;
          if (here == kRectangular && next == kRound) picker.roundOnly = 1;
          if (here == kRound && next == kRectangular) {
            ShowMessage(kNoInsertionConnection, MB_ICONERROR);
            return;
          }
        }
      }
      int choice = 0;
      if (picker.CollectFittingItems(object->GetTypeMatch(), choice, false) == 1) {
        choice = static_cast<int>(picker.DoModal());
      }
      if (choice > CItemSelectDlg::kChosen) {
        Vector3D facing = Vector3D::XAxis;
        Point3D point;
        Route.GetFittingPlacement(*object, facing, point);
        if (InsertFitting(nullptr, key, object->SegmentIndex, choice - CItemSelectDlg::kChosen,
                          picker.definitionIndex, facing, point, kind) == 1) {
          if (RouteObject* placed = FindRouteObject(key, &Route.ObjectLists.Objects); placed && placed->Entity) {
            placed->Entity->SetHidden(true);
            placed->HideValue = 1;
          }
        }
      }
    }
  }
  const bool noParts = Route.ObjectLists.Parts.GetCount() == 0;
  EnablePositionButtons(noParts && CurrentItemType == kRectangular);
  UpdateDuctNote();
  RepaintPreview();
  if (Route.DimensionsOnly) {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(noParts ? FALSE : TRUE);
  }
}

// ---- Insertion ---------------------------------------------------------------------------------------------------

const PartWizardLibrary* CQorRouteV::ActiveWizard() const {
  if (Wizard != nullptr) return Wizard;
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  return app != nullptr ? &app->PartWizard : nullptr;
}

RouteStage CQorRouteV::Stage() {
  Maker.Wizard = ActiveWizard();
  CString division;
  if (DivideCombo.m_hWnd != nullptr) DivideCombo.GetWindowText(division);
  Route.DivisionText = static_cast<LPCSTR>(division);
  return RouteStage(Route, Recordset, &Maker);
}

int CQorRouteV::InsertFitting(RoutePart* part, std::int32_t key, std::int32_t segmentIndex, int recordId,
                              int definition, Vector3D& facing, Point3D& point, std::int32_t kind) {
  const PartWizardLibrary* wizard = ActiveWizard();
  if (Recordset == nullptr || wizard == nullptr) return 0;
  RouteStage stage = Stage();
  RouteStage::Insertion insertion;
  insertion.recordId = recordId;
  insertion.definition = definition;
  insertion.positionKey = key;
  insertion.segmentIndex = segmentIndex;
  insertion.kind = kind;
  insertion.facing = facing;
  insertion.point = point;
  Parameters = std::make_unique<PartList>(Recordset, Route.Context());
  const int prepared = stage.PrepareInsertion(insertion, *Parameters, nullptr);
  if (prepared == RouteStage::kValuesNotStored) {
    ShowResMessage(m_hWnd, kPartValuesNotKept, MB_ICONERROR, Parameters->LastUsedPath(insertion.itemId).c_str());
    return 0;
  }
  if (prepared != RouteStage::kPrepared) return 0;

  const bool wizardMirror = UsesWizardMirror(kind, insertion.type, insertion.itemId);
  const std::int32_t mirroredBefore = part != nullptr && part->Mirrored ? 1 : 0;
  if (wizardMirror) wizard->SetMirror(part != nullptr ? &mirroredBefore : nullptr);
  int anchor = 0;
  FindConnectionByName(insertion.connections, "A", anchor);

  // The part's chains as the wizard returned them, taken as the dialog's own: placing the part may call the wizard
  // again (a transition at a branch), which frees what it returned before.
  ResbufChain entities;
  ResbufChain itemData;
  int result = 0;
  {
    WizardChains returned(wizard);
    auto* options = const_cast<unsigned char*>(kDialogOptions);
    // The wizard's dialog takes whole drawing units per metre (its interface is the outside library's).
    result = wizard->ShowDialog(m_hWnd, Recordset, definition, &returned.entities, &returned.itemData, options,
                                static_cast<int>(sizeof kDialogOptions),
                                static_cast<int>(std::lround(Route.UnitsPerMetre())), anchor, 0, 0, 0, 0, 0, 0, 0);
    if (returned.entities == nullptr) result = 2;
    wizard->SetData(0, 0, 0);
    entities = CopyChain(returned.entities);
    itemData = CopyChain(returned.itemData);
  }
  if (result != 1) return 0;
  bool mirrored = false;
  if (wizardMirror) {
    mirrored = wizard->GetMirror();
    wizard->SetMirror(reinterpret_cast<const void*>(-1));
  }
  const int placed = stage.PlaceMadePart(insertion, std::move(entities), std::move(itemData), mirrored, part);
  facing = insertion.facing;
  point = insertion.point;
  ShowLossTotals(Route.Sections.GetAt(segmentIndex));
  return placed;
}
