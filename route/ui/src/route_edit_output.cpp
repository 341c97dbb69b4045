// The route editor's output: the edited route written into the drawing as block references of its pieces and
// fittings, and the dimension texts at its ends.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "host_api/item_recordset.h"
#include "route/item_data.h"
#include "route/item_ids.h"
#include "route/label_style.h"
#include "route/number_text.h"
#include "route/resbuf_chain.h"
#include "route/route_design.h"
#include "route/route_edit_dlg.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "win/message_box.h"

using qor::route::TextToDouble;

namespace {

std::string Millimetres(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// The "_POSITION" value of a straight piece's alignment: 2 for the first edge, 0 for the second, 1 for the axis.
int PositionOf(std::int32_t alignment) { return alignment == 0 ? 2 : alignment == 1 ? 0 : 1; }

// The connectors of an item of the type that get dimension texts; straight pieces only at their open ends.
std::vector<int> DimensionedSlots(const RouteItem& item) {
  if (IsBranchFittingType(item.TypeCode)) {
    return {RouteItem::kA, RouteItem::kB, RouteItem::kBranch, RouteItem::kSecondBranch};
  }
  switch (item.TypeCode) {
    case RouteItem::kStraightDuct: {
      std::vector<int> slots;
      for (int slot : {RouteItem::kA, RouteItem::kB}) {
        if (item.Neighbour[slot] == nullptr) slots.push_back(slot);
      }
      return slots;
    }
    case RouteItem::kTransition:
    case 16771:
      return {RouteItem::kA, RouteItem::kB};
    case 33155:
      return {RouteItem::kA};
    default:
      return {};
  }
}

template <typename Fn>
void ForEachItem(NodeList& items, Fn fn) {
  for (NodeList* node = items.GetHead(); node != nullptr; node = node->GetNext()) {
    if (auto* item = dynamic_cast<RouteItem*>(node)) fn(*item);
  }
}

}  // namespace

bool CRouteEditDlg::WizardDrawsEveryItem() {
  CRouteModuleApp* app = CRouteModuleApp::Current();
  if (app == nullptr || !app->PartWizard.IsBound() || recordset == nullptr) return false;
  bool every = true;
  ForEachItem(routeItems, [&](RouteItem& item) {
    if (!every || item.DefinitionChain == nullptr) return;
    resbuf_16* geometry = nullptr;
    resbuf_16* itemData = nullptr;
    int options[5] = {0, 0, 0, 0, 1};
    every = recordset->GoToRecord(item.RecordId) == kItemDbOk &&
            app->PartWizard.GetResbufEx(recordset, item.InsertionMarker, &geometry, &itemData, options, 5,
                                        item.ParameterTags.c_str(), item.ParameterValues.c_str(), 0, nullptr,
                                        nullptr) != nullptr &&
            geometry != nullptr;
  });
  app->PartWizard.Free();
  return every;
}

void CRouteEditDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!layerCombo.GetValue(&layerKeyText, nullptr) || layerKeyText.IsEmpty()) {
    layerCombo.SetFocus();
    return;
  }
  // Without the wizard every block would be empty and the route lost: nothing is written.
  if (!WizardDrawsEveryItem()) {
    ShowResMessage(m_hWnd, kWizardMissing, MB_ICONEXCLAMATION);
    return;
  }
  routeLayer = std::string(static_cast<LPCSTR>(layerKeyText));

  RouteDesign writer(unitsPerMetre, &context);
  writer.Host = host;
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &writer.CreationStamp);

  long counter = 0;
  ForEachItem(routeItems, [&](RouteItem& item) {
    if (item.TypeCode != RouteItem::kStraightDuct) return;
    // A piece without a length cannot be divided: it goes back to the drawing as it was read.
    std::string length;
    XdataGetValue(item.DataChain.get(), "L", length);
    if (TextToDouble(length) > 0.0) {
      DivideAndWrite(item, writer, counter);
    } else {
      WriteBackAsRead(item);
    }
  });
  ForEachItem(routeItems, [&](RouteItem& item) {
    if (item.TypeCode == RouteItem::kStraightDuct || item.DefinitionChain == nullptr) return;
    const Point3D base = RouteDesign::InsertionBase(item.DefinitionChain.get(), item.AnchorLine);
    const std::string name = RouteDesign::PartBlockName(counter++);
    PartConnectionArray connections;
    writer.FilterDefpoints(name.c_str(), base, item.DefinitionChain.get(), connections);
    writer.WriteInsertionData(name.c_str(), base, connections, item.InsertionMarker, item, routeLayer->c_str());
  });
  // The texts read with the route tell it as it was read: while no size has changed they go back (a size text
  // written again at its connector takes the place of its old one); a resized route leaves them behind.
  const RouteDesign::LabelStyle style = ReadLabelStyle(host, drawingScale, unitsPerMetre, routeLayer.value_or(""));
  const std::vector<SizeText> sizeTexts = drawDim != 0 ? SizeTexts() : std::vector<SizeText>();
  if (!routeResized_) WriteBackTexts(sizeTexts, style);
  WriteDimensions(writer, sizeTexts, style);
  SavePlacement();
  EndDialog(IDOK);
}

void CRouteEditDlg::WriteBackAsRead(const RouteItem& item) {
  if (routeEntities == nullptr || host == nullptr || host->EntMake == nullptr) return;
  for (const auto& [key, index] : readEntities_) {
    if (key != item.Key) continue;
    if (const EntityData* read = routeEntities->GetAt(index)) host->EntMake(read->GetChain(), 0);
    return;
  }
}

void CRouteEditDlg::DivideAndWrite(RouteItem& item, RouteDesign& writer, long& counter) {
  CRouteModuleApp* app = CRouteModuleApp::Current();
  if (app == nullptr) return;
  const PartWizardLibrary& wizard = app->PartWizard;
  const double tolerance = context.VectorTolerance.equalVector();
  double division = 0.0;
  const int selected = divisionCombo.m_hWnd != nullptr ? divisionCombo.GetCurSel() : CB_ERR;
  if (selected != CB_ERR) {
    CString text;
    divisionCombo.GetLBText(selected, text);
    division = TextToDouble(static_cast<LPCSTR>(text));
  }
  std::string lengthText;
  XdataGetValue(item.DataChain.get(), "L", lengthText);
  const double length = TextToDouble(lengthText);
  if (!(length > 0.0)) return;

  int wholePieces = 0;
  double lastLength = length;
  Vector3D step = item.Direction;
  if (division > 0.0) {
    const int count = static_cast<int>(length / division);
    if (count > 0) {
      const double rest = length - count * division;
      wholePieces = std::fabs(rest) < tolerance ? count - 1 : count;
      lastLength = std::fabs(rest) < tolerance ? division : rest;
    }
    step *= count > 0 ? division : length;
  } else {
    step *= length;
  }

  // The geometry as read gives the block's base point; the layer is the layer combo's.
  const Point3D base = RouteDesign::InsertionBase(item.DefinitionChain.get(), item.AnchorLine);
  const std::string layer = routeLayer.value_or("0");
  const auto drawPiece = [&](double pieceLength, bool withOptions, PartConnectionArray& connections,
                             const std::string& name, bool last) {
    std::string value = Millimetres(pieceLength);
    item.ApplyDimensionText("L", value);
    recordset->GoToRecord(item.RecordId);
    resbuf_16* geometry = nullptr;
    resbuf_16* itemData = nullptr;
    int options[5] = {0, 0, 0, 0, 1};
    wizard.GetResbufEx(recordset, 0, &geometry, &itemData, withOptions ? options : nullptr, 5,
                       item.ParameterTags.c_str(), item.ParameterValues.c_str(), 0, nullptr, nullptr);
    const ResbufChain insert = CopyChain(item.DataChain.get());
    item.UpdatePointsXdata(insert.get(), itemData);
    if (last) {
      resbuf_16* tail = item.DataChain.get();
      while (tail != nullptr && tail->next != nullptr) tail = tail->next;
      if (tail != nullptr) XdataAppendInt(tail, "_POSITION", PositionOf(item.Alignment));
    }
    writer.FilterDefpoints(name.c_str(), base, geometry, connections);
  };

  PartConnectionArray connections;
  const std::string wholeName = RouteDesign::PartBlockName(counter++);
  drawPiece(division, true, connections, wholeName, false);
  for (int k = 0; k < wholePieces; ++k) {
    writer.WriteInsertionData(wholeName.c_str(), base, connections, 0, item, layer.c_str());
    item.MoveBy(AcGeVector3d(step.x, step.y, step.z));
    item.Placement.SetTranslation(item.StartPoint);
  }
  wizard.Free();

  connections.Clear();
  const std::string lastName = RouteDesign::PartBlockName(counter++);
  drawPiece(lastLength, false, connections, lastName, true);
  writer.WriteInsertionData(lastName.c_str(), base, connections, 0, item, layer.c_str());
  wizard.Free();
}

std::vector<CRouteEditDlg::SizeText> CRouteEditDlg::SizeTexts() {
  std::vector<SizeText> texts;
  ForEachItem(routeItems, [&](RouteItem& item) {
    for (const int slot : DimensionedSlots(item)) {
      if (const RouteConnector* connector = item.Connector[static_cast<std::size_t>(slot)].get()) {
        texts.push_back(SizeTextOf(*connector));
      }
    }
  });
  return texts;
}

CRouteEditDlg::SizeText CRouteEditDlg::SizeTextOf(const RouteConnector& connector) {
  const std::string first = connector.GetDimensionPart(false);
  const std::string second = connector.GetDimensionPart(true);
  char text[64];
  std::snprintf(text, sizeof text, "%s%.0f", second.empty() ? "%%c" : "", TextToDouble(first));
  char other[64] = "";
  if (!second.empty()) std::snprintf(other, sizeof other, "%.0f", TextToDouble(second));
  return {text, other, connector.GetAxisPoint(), connector.Direction};
}

void CRouteEditDlg::WriteDimensions(const RouteDesign& writer, const std::vector<SizeText>& texts,
                                    const RouteDesign::LabelStyle& style) {
  for (const SizeText& text : texts) WriteDimensionText(writer, text, style);
}

void CRouteEditDlg::WriteDimensionText(const RouteDesign& writer, const SizeText& text,
                                       const RouteDesign::LabelStyle& style) {
  writer.WriteSizeTexts(Point3D(text.at.x, text.at.y, 0.0), Vector3D(text.along.x, text.along.y, text.along.z),
                        text.first, text.second, style);
}

void CRouteEditDlg::WriteBackTexts(const std::vector<SizeText>& written, const RouteDesign::LabelStyle& style) {
  if (textEntities == nullptr || host == nullptr || host->EntMake == nullptr) return;
  for (int i = 0; i < textEntities->GetSize(); ++i) {
    const resbuf_16* chain = textEntities->GetAt(i)->GetChain();
    std::string content;
    AcGePoint3d at;
    bool aligned = false;
    for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
      if (node != chain && node->code == 0) break;
      if (node->code == 1 && node->value.text != nullptr) content = node->value.text;
      if (node->code == 10 && !aligned) at.set(node->value.point[0], node->value.point[1], 0.0);
      if (node->code == 11) {
        at.set(node->value.point[0], node->value.point[1], 0.0);
        aligned = true;
      }
    }
    const bool replaced = std::any_of(written.begin(), written.end(), [&](const SizeText& text) {
      const AcGePoint3d axis(text.at.x, text.at.y, 0.0);
      return (content == text.first || (!text.second.empty() && content == text.second)) &&
             at.distanceTo(axis) < style.Height;
    });
    if (!replaced) host->EntMake(chain, 0);
  }
}
