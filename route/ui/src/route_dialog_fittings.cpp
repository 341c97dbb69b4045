// Placing fittings from the route dialog: the preview's pick dispatch, the insertion of a chosen item through the
// part wizard's dialog, and the placement of the part on the route.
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
constexpr UINT kFittingDoesNotFit = 40;
constexpr UINT kPartValuesNotKept = 136;
constexpr UINT kPartValueMissing = 142;
constexpr UINT kDuctAcrossFamilies = 144;
constexpr std::int32_t kRectangular = RouteDimensions::kRectangular;
constexpr std::int32_t kRound = RouteDimensions::kRoundDuct;
constexpr int kPartColour = 7;
constexpr std::int32_t kBendType = 899;
constexpr std::int32_t kTransitionType = 8579;
constexpr std::int32_t kEndType = 33155;
constexpr std::int32_t kBranchType = 1411;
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

double Parameter(const resbuf_16* itemData, const std::string& name) {
  std::string text;
  return RouteDesign::GetPartParameter(itemData, name, text) ? qor::route::TextToDouble(text) : 0.0;
}

}  // namespace

// ---- The pick ----------------------------------------------------------------------------------------------------

void CQorRouteV::OnSelectionChanged(std::int32_t index) {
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

int CQorRouteV::InsertFitting(RoutePart* part, std::int32_t key, std::int32_t segmentIndex, int recordId,
                              int definition, Vector3D& facing, Point3D& point, std::int32_t kind) {
  const PartWizardLibrary* wizard = ActiveWizard();
  if (Recordset == nullptr || wizard == nullptr || Recordset->GoToRecord(recordId) != kItemDbOk) return 0;
  int type = 0;
  Recordset->GetType(&type);

  PartPlacement request;
  if (!ReadPartConnections(Recordset, definition, nullptr, request.connections)) return 0;
  BSTR id = nullptr;
  Recordset->GetItemId(&id);
  request.itemId = qor::route::TakeText(id);

  // A straight duct at a joint lies on the section beyond it: a duct of another family than that section's would
  // leave the section with a part it cannot have.
  if (const RouteObject* position = FindRouteObject(key, &Route.ObjectLists.Objects);
      type == RouteDesign::kStraightDuct && position) {
    if (RouteSegment* beyond = Route.SectionBeyondJoint(segmentIndex, position->Side, kind)) {
      Route.BuildFamilyFilter(*beyond);
      const std::string& family = beyond->Dimensions->TypeMatch;
      if (family != position->GetTypeMatch()) {
        const std::string families = position->GetTypeMatch() + " / " + family;
        ShowResMessage(m_hWnd, kDuctAcrossFamilies, MB_ICONEXCLAMATION, families.c_str());
        return 0;
      }
    }
  }

  // The part's parameters for this position.
  RouteSegment* segment = Route.Sections.GetAt(segmentIndex);
  Parameters = std::make_unique<PartList>(Recordset, Route.Context());
  CString division;
  if (DivideCombo.m_hWnd != nullptr) DivideCombo.GetWindowText(division);
  const int collected = Route.CollectPartParameters(*Parameters, Recordset, key, segmentIndex, request.side,
                                                    request.pipeType, request.typeMatch, request.connections,
                                                    request.itemId, static_cast<LPCSTR>(division), &request.signY);
  if (collected == RouteDesign::kPartValuesNotStored) {
    ShowResMessage(m_hWnd, kPartValuesNotKept, MB_ICONERROR, Parameters->LastUsedPath(request.itemId).c_str());
    return 0;
  }
  if (collected == 0) {
    // A fitting with two branches finds no branches to take its sizes from, or the part's ranges refuse a value
    // the route gives it.
    ShowMessage(kFittingDoesNotFit, MB_ICONEXCLAMATION);
    return 0;
  }

  if (UsesWizardMirror(kind, type, request.itemId)) {
    const std::int32_t mirrored = part != nullptr && part->Mirrored ? 1 : 0;
    wizard->SetMirror(part != nullptr ? &mirrored : nullptr);
  }
  int insertion = 0;
  FindConnectionByName(request.connections, "A", insertion);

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
                                static_cast<int>(std::lround(Route.UnitsPerMetre())), insertion, 0, 0, 0, 0, 0, 0, 0);
    if (returned.entities == nullptr) result = 2;
    wizard->SetData(0, 0, 0);
    entities = CopyChain(returned.entities);
    itemData = CopyChain(returned.itemData);
  }
  if (result != 1) return 0;
  if (insertion == 0) {
    ShowMessage(kNoInsertionConnection, MB_ICONEXCLAMATION);
    return 0;
  }

  if (part != nullptr) {
    Route.TakeItemOffRoute(*part, true, false);
    part = nullptr;
    Route.GetFittingPlacementByKey(key, facing, point, &Route.ObjectLists.Objects);
  }

  // A branch fitting on a position gives the position the size it has at "A".
  RouteObject* position = FindRouteObject(key, &Route.ObjectLists.Objects);
  if (type == kBranchType && position != nullptr) {
    std::string size;
    const std::string name = ConnectionParameterName(request.connections, "A", request.pipeType, 0);
    if (RouteDesign::GetPartParameter(itemData.get(), name, size)) {
      if (request.pipeType == kRectangular) {
        position->SetWidthText(size);
      } else {
        position->SetDiameterText(size);
      }
      Route.GetFittingPlacementByKey(key, facing, point, &Route.ObjectLists.Objects);
    }
  }

  // At an open end a part stands in the route with its "A" the route's open end, facing out of it; an end piece
  // (drawn mirrored) faces into the route with its "A" instead. A part that is not aligned by its ends there stands
  // off the end by half its "B" size and faces the other way round.
  if (kind == RouteDesign::kNodeOpenEnd) {
    const bool standsOff = SkipsEndAlignment(kind, type, request.itemId);
    if (standsOff) {
      const double half =
          Parameter(itemData.get(), ConnectionParameterName(request.connections, "B", request.pipeType, 0)) / 2.0 *
          Route.UnitsPerMetre() * 0.001;
      point.x += facing.x * half;
      point.y += facing.y * half;
    }
    if ((type == kEndType) != standsOff) facing *= -1.0;
  }

  request.connections.Clear();
  if (!ReadPartConnections(Recordset, definition, entities.get(), request.connections)) return 0;
  request.facing = facing;
  request.routePoint = &point;
  request.positionKey = key;
  request.partChain = entities.get();
  request.itemData = itemData.get();
  request.segment = segment;
  request.connectionVariant = definition;
  request.insertionConnection = insertion;
  request.recordId = recordId;
  request.type = type;
  request.nodeKind = kind;
  request.segmentIndex = segmentIndex;
  const std::int32_t partKey = PartKeyCounter;
  int placed = PlacePart(request);
  if (placed == 1) {
    if (auto* made = dynamic_cast<RoutePart*>(FindRouteObject(partKey, &Route.ObjectLists.Parts))) {
      // A part whose data lack the value its loss is booked by does not stand: the route would go on without it.
      if (segment != nullptr && !Route.AddPartLoss(*made, segment, itemData.get(), request.itemId, type)) {
        const std::string missing =
            std::string(type == RouteDesign::kStraightDuct ? "\"L\"" : "\"VO\"") + " (" + request.itemId + ")";
        Route.TakeItemOffRoute(*made, true, true);
        ShowResMessage(m_hWnd, kPartValueMissing, MB_ICONEXCLAMATION, missing.c_str());
        placed = 0;
      }
    }
  }
  ShowLossTotals(segment);
  return placed;
}

// ---- Placement ---------------------------------------------------------------------------------------------------

int CQorRouteV::PlacePart(PartPlacement& request) {
  auto made = std::make_unique<RoutePart>();
  RoutePart& part = *made;
  part.Side = request.side;
  Point3D& routePoint = *request.routePoint;

  if (UsesWizardMirror(request.nodeKind, request.type, request.itemId)) {
    if (const PartWizardLibrary* wizard = ActiveWizard()) {
      part.Mirrored = wizard->GetMirror();
      if (part.Mirrored) MirrorSignsOfWizard(request.connections, request.itemId, request.signX, request.signY);
      wizard->SetMirror(reinterpret_cast<const void*>(-1));
    }
  }
  // The part's orienting connections laid onto the segments there.
  Vector3D offset;
  Vector3D shift;
  RouteObject* position = FindRouteObject(request.positionKey, &Route.ObjectLists.Objects);
  const char* second = nullptr;
  switch (request.type) {
    case kBendType:
      second = "B";
      break;
    case kEndType:
      if (!SkipsEndAlignment(request.nodeKind, request.type, request.itemId)) second = "B";
      break;
    case kTransitionType:
      if (request.positionKey < Route.AutoPositionCount && request.nodeKind != RouteDesign::kNodeOpenEnd) second = "B";
      break;
    case 3459:
    case 1073807489:
      second = "C";
      break;
    default:
      if (IsBranchFittingType(request.type)) second = "c";
      break;
  }
  if (second != nullptr) {
    Route.AlignPartToRoute(request.type, request.segmentIndex, request.connections, "A", second, request.signX,
                           request.signY, offset, shift, request.side);
    // A fitting with two branches mirrored about its run (its branches exchanged) takes the offset mirrored with
    // it: the node, where the run meets the first branch's axis, stays where it is along the run.
    if ((request.type == 3459 || request.type == 1073807489) && request.signY == -1.0) offset.y = -offset.y;
  }
  Point3D base;
  GetConnectionPoint(request.partChain, request.insertionConnection, base);
  base = MirroredBasePoint(base, offset, request.nodeKind, request.type, request.itemId, request.signX,
                           request.signY);
  part.DirectionSignX = request.signX;
  part.DirectionSignY = request.signY;
  part.MirrorMatrix = PartMirrorMatrix(request.signX, request.signY);

  // Turned so that the insertion connection, as the mirrored part shows it, points the way the position asks.
  Vector3D insertion;
  if (request.insertionConnection >= 1 &&
      static_cast<std::size_t>(request.insertionConnection) <= request.connections.GetCount()) {
    const PartConnection& connection = request.connections[static_cast<std::size_t>(request.insertionConnection - 1)];
    insertion = connection.end - connection.start;
    insertion.Transform(part.MirrorMatrix);
  }
  const double angle = insertion.Length() > 0.0 && request.facing.Length() > 0.0
                           ? PartRotation(request.facing, insertion)
                           : 0.0;
  part.SegmentIndex = request.segmentIndex;
  part.Key = PartKeyCounter;
  part.ItemId = request.itemId;
  part.RecordId = request.recordId;
  const double k = Route.UnitsPerMetre() * 0.001;
  part.Placement = PartPlacementMatrix(k, angle);
  part.Direction = Vector3D(1.0, 0.0, 0.0);
  part.Direction.Transform(part.Placement);
  part.TypeCode = request.nodeKind;
  part.InsertionConnection = request.insertionConnection;
  part.OwnerList = &Route.ObjectLists.Objects;
  part.DefinitionChain = CopyChain(request.partChain);
  part.DataChain = CopyChain(request.itemData);
  part.ConnectionVariant = request.connectionVariant;
  part.Dimensions->PipeType = request.pipeType;
  part.Dimensions->TypeMatch = request.typeMatch;
  part.Position = position;

  Point3D placedBase(base.x - offset.x, base.y - offset.y, base.z - offset.z);
  placedBase.Transform(part.Placement);
  routePoint = Point3D(routePoint.x - placedBase.x + shift.x, routePoint.y - placedBase.y + shift.y,
                       routePoint.z - placedBase.z + shift.z);
  part.StartPoint = routePoint;
  part.Placement.SetTranslation(routePoint);

  // The key counter grows before the route is continued at the part's other connections; the part keeps its key.
  ++PartKeyCounter;
  const int result = ContinueAtConnections(request.connections, request.partChain, request.itemData, part,
                                           request.type, request.segmentIndex, part.MirrorMatrix, true);
  if (result != 1) {
    // The part does not stand: the sections get back what it took of them; its connection positions go with it.
    Route.GiveBackPartReach(part);
  } else {
    Preview.LineWidth = 1.0f;
    if (Preview.GetScene() != nullptr) {
      Preview.AddEntitiesMirrored(part, part.DefinitionChain.get(), part.Key, kPartColour);
    }
    Route.ObjectLists.Parts.AddTail(std::move(made));
    part.MoveBy(part.Displacement);
    part.Displacement = Vector3D();
  }
  RepaintPreview();
  return result;
}
