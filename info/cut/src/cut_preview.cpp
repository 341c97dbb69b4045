// The cut window's preview: the profile laid out item after item (each item's rotation, mirror, exit point, end
// station and label anchor, which the drawing uses too) and the items' profile symbols shown in page 1's preview;
// or the plan view of the picked block references as they lie in the drawing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cut/cut_dlg.h"
#include "cut/cut_pages.h"
#include "host_api/resbuf_chain.h"
#include "info/entity_chain.h"
#include "info/entity_plane.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "info/plane_geometry.h"
#include "scene/gl_scene.h"
#include "scene/gl_text_style.h"
#include "win/codepage.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kMenu = 1022;
constexpr int kPanCursor = 1013;
constexpr int kZoomCursor = 1014;
constexpr int kIdleCursor = 1015;
constexpr int kDrawLabelAtExit = 0x40;
constexpr int kLabelAtStart = 1;
constexpr int kLabelAtEnd = 2;
constexpr double kAnchorDrop = 100.0;
// How far (mm) a symbol's exit may lie above its entry and still count as level.
constexpr double kLevelTolerance = 1e-6;

double Wrapped(double angle) {
  NormalizeAngle(angle);
  return angle;
}

double Real(const resbuf_16* entity, int code, double fallback) {
  const resbuf_16* node = ResbufFindInEntity(entity, code);
  return node != nullptr ? node->value.real : fallback;
}

InfoPoint PointAt(const resbuf_16* node) {
  return node != nullptr ? InfoPoint{node->value.point[0], node->value.point[1], node->value.point[2]} : InfoPoint{};
}

Point3D Transformed(const InfoPoint& point, const Matrix4x4& transform) {
  InfoPoint out;
  TransformPoint(out, point, transform);
  return {out.x, out.y, out.z};
}

// The angle brought into -π .. π.
double SignedAngle(double angle) {
  angle = Wrapped(angle);
  return angle > kPi ? angle - 2 * kPi : angle;
}

// How an item's symbol is placed in the profile: mirrored (x scale -1) or not, then turned.
struct SymbolPlacement {
  double rotation = 0.0;
  double mirror = 1.0;

  // The symbol's transform: scaled by the mirror, turned, then moved so that its entry point lands on `at`.
  Matrix4x4 Transform(const InfoPoint& entry, const InfoPoint& at) const {
    Matrix4x4 transform;
    Matrix4x4 step;
    MatrixScaling(transform, mirror, 1.0, 1.0);
    MatrixRotationZ(step, rotation);
    transform.Multiply(step);
    InfoPoint placedEntry;
    TransformPoint(placedEntry, entry, transform);
    MatrixTranslation(step, at.x - placedEntry.x, at.y - placedEntry.y, at.z - placedEntry.z);
    transform.Multiply(step);
    return transform;
  }
};

// A bend-like item drawn from the level run: its entry's outward direction (at `entryAngle` in the symbol) turned
// onto the level run, the symbol mirrored first when `turn` is set.
SymbolPlacement FromLevelRun(double entryAngle, double level, bool turn) {
  return turn ? SymbolPlacement{level - (kPi - entryAngle), -1.0} : SymbolPlacement{level - entryAngle, 1.0};
}

// An arc of a symbol (its centre and radius in the symbol, from the angle `start` through `sweep` radians, positive
// counter-clockwise) through a transform that may take it out of the plan, as an item in a tilted plane lies: as
// short lines, each at most 1/64 of a turn.
void AddArcThrough(PreviewPickWnd& preview, const InfoPoint& centre, double radius, double start, double sweep,
                   const Matrix4x4& transform, int colour, int part) {
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 32))));
  auto at = [&](int step) {
    const double angle = start + sweep * step / steps;
    return Transformed({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z},
                       transform);
  };
  Point3D from = at(0);
  for (int step = 1; step <= steps; ++step) {
    const Point3D to = at(step);
    preview.AddLine(from, to, colour, part);
    from = to;
  }
}

// One entity through the transform, with the part name. In the plan (`inPlan`: the transform keeps the plan, turning
// and scaling it) the mirror factor's size scales radii and its sign turns arcs; otherwise arcs are drawn through the
// transform point by point.
void AddShape(PreviewPickWnd& preview, const resbuf_16* entity, const Matrix4x4& transform, double rotation,
              double mirror, int part, bool inPlan = true) {
  const char* type = ResbufEntityType(entity);
  if (type == nullptr) return;
  const int colour = GetEntityColor(entity);
  const std::string kind = type;
  if (kind == "LINE") {
    preview.AddLine(Transformed(PointAt(ResbufFindInEntity(entity, 10)), transform),
                    Transformed(PointAt(ResbufFindInEntity(entity, 11)), transform), colour, part);
  } else if ((kind == "CIRCLE" || kind == "ARC") && !inPlan) {
    const double start = kind == "ARC" ? Real(entity, 50, 0.0) : 0.0;
    const double end = kind == "ARC" ? Real(entity, 51, 0.0) : 2 * kPi;
    AddArcThrough(preview, PointAt(ResbufFindInEntity(entity, 10)), Real(entity, 40, 0.0), start,
                  kind == "ARC" ? Wrapped(end - start) : end, transform, colour, part);
  } else if (kind == "CIRCLE" || kind == "ARC") {
    const Point3D centre = Transformed(PointAt(ResbufFindInEntity(entity, 10)), transform);
    const double radius = Real(entity, 40, 0.0) * std::fabs(mirror);
    if (kind == "CIRCLE") {
      preview.AddCircle(centre, radius, colour, part);
      return;
    }
    const double start = Real(entity, 50, 0.0);
    const double end = Real(entity, 51, 0.0);
    if (mirror > 0) {
      preview.AddArc(centre, radius, start + rotation, end + rotation, colour, part);
    } else {
      preview.AddArc(centre, radius, kPi - Wrapped(end - rotation), kPi - Wrapped(start - rotation), colour, part);
    }
  } else if (kind == "LWPOLYLINE") {
    std::vector<std::pair<Point3D, double>> vertices;
    std::vector<InfoPoint> own;  // the vertices in the symbol
    for (const resbuf_16* node = entity->next; node != nullptr && node->code != 0; node = node->next) {
      if (node->code == 10) {
        own.push_back(PointAt(node));
        vertices.emplace_back(Transformed(own.back(), transform), 0.0);
      }
      if (node->code == 42 && !vertices.empty()) vertices.back().second = node->value.real;
    }
    const resbuf_16* flags = ResbufFindInEntity(entity, 70);
    const bool closed = flags != nullptr && flags->value.int32 == 1;
    const std::size_t segments = closed ? vertices.size() : vertices.size() - (vertices.empty() ? 0 : 1);
    for (std::size_t i = 0; i < segments; ++i) {
      const auto& [from, bulge] = vertices[i];
      const Point3D& to = vertices[(i + 1) % vertices.size()].first;
      if (bulge != 0.0 && !inPlan) {
        const InfoPoint& a = own[i];
        InfoPoint centre = a;
        ArcCentreFromBulge(centre, a, own[(i + 1) % own.size()], bulge);
        AddArcThrough(preview, centre, std::hypot(a.x - centre.x, a.y - centre.y),
                      std::atan2(a.y - centre.y, a.x - centre.x), 4.0 * std::atan(bulge), transform, colour, part);
      } else if (bulge != 0.0) {
        preview.AddBulgeArc(from, to, mirror < 0 ? -bulge : bulge, colour, part);
      } else {
        preview.AddLine(from, to, colour, part);
      }
    }
  }
}

// Calls `visit(entity)` for each entity of the item's symbol in order, leaving out the construction on
// "DEFPOINTS".
template <class Visit>
void ForEachSymbolEntity(const CutItem& item, Visit visit) {
  const resbuf_16* cursor = item.definition.get();
  ResbufSkipToType(cursor);
  while (cursor != nullptr) {
    const resbuf_16* entity = cursor;
    cursor = cursor->next;
    ResbufSkipToType(cursor);
    if (!IsOnDefpoints(entity)) visit(entity);
  }
}

// An item with drawing flag 0x20 takes its label anchor 20 mm under its symbol's circle (the last circle off
// "DEFPOINTS").
void AnchorUnderCircle(CutItem& item, const Matrix4x4& transform, double mirror) {
  if ((item.typeFlags & 0x20) == 0) return;
  ForEachSymbolEntity(item, [&](const resbuf_16* entity) {
    const char* type = ResbufEntityType(entity);
    if (type != nullptr && std::string(type) == "CIRCLE") {
      const Point3D centre = Transformed(PointAt(ResbufFindInEntity(entity, 10)), transform);
      item.labelAnchorX = centre.x;
      item.labelHeight = centre.y - 20.0 - Real(entity, 40, 0.0) * std::fabs(mirror);
    }
  });
}

// The symbol's entities through the transform, with the part name.
void AddSymbol(PreviewPickWnd& preview, const CutItem& item, const Matrix4x4& transform, double rotation, double mirror,
               int part) {
  ForEachSymbolEntity(item, [&](const resbuf_16* entity) {
    AddShape(preview, entity, transform, rotation, mirror, part);
  });
}

// The plan view: each item's block definition as its reference places it in the drawing (base point, scales,
// rotation, insertion point, in the reference's own plane, taken into the world), part names numbered from 1 in
// list order.
void AddPlan(PreviewPickWnd& preview, const CutItemArray& items) {
  const AltBlkNextFn next = theModuleContext.alt_blknext;
  for (int i = 0; i < items.Count(); ++i) {
    const CutItem& item = *items.At(i);
    const resbuf_16* reference = item.entity != nullptr ? item.entity : item.entityData;
    if (reference != nullptr && reference->code == -1) reference = reference->next;
    const resbuf_16* name = ResbufFindInEntity(reference, 2);
    if (name == nullptr || name->value.text == nullptr || next == nullptr) continue;
    InfoPoint base;
    if (FindBlockDefinition(base, name->value.text) == nullptr) continue;
    const double sx = Real(reference, 41, 1.0);
    const double rotation = Real(reference, 50, 0.0);
    const InfoPoint at = PointAt(ResbufFindInEntity(reference, 10));
    Matrix4x4 transform;
    Matrix4x4 step;
    MatrixTranslation(transform, -base.x, -base.y, -base.z);
    MatrixScaling(step, sx, Real(reference, 42, 1.0), Real(reference, 43, 1.0));
    transform.Multiply(step);
    MatrixRotationZ(step, rotation);
    transform.Multiply(step);
    MatrixTranslation(step, at.x, at.y, at.z);
    transform.Multiply(step);
    // The insertion point and the rotation are the reference's own plane's (its extrusion): into the world.
    const EntityPlane plane = EntityPlane::Of(reference);
    const bool inPlan = plane.IsWorld();
    if (!inPlan) {
      MatrixIdentity(step);
      const InfoPoint axes[3] = {plane.ToWorld({1, 0, 0}), plane.ToWorld({0, 1, 0}), plane.ToWorld({0, 0, 1})};
      for (int c = 0; c < 3; ++c) {
        step.At(0, c) = axes[c].x;
        step.At(1, c) = axes[c].y;
        step.At(2, c) = axes[c].z;
      }
      transform.Multiply(step);
    }
    for (const resbuf_16* entity = next(0); entity != nullptr; entity = next(0)) {
      const char* type = ResbufEntityType(entity);
      if (type != nullptr && (qor::win::EqualNoCase(type, "ENDBLK") || qor::win::EqualNoCase(type, "BLOCK"))) break;
      if (IsOnDefpoints(entity)) continue;
      AddShape(preview, entity, transform, rotation, sx, i + 1, inPlan);
    }
  }
}

}  // namespace

void CQorCutDlg::SetUpPreview() {
  if (page1_ == nullptr || page1_->m_hWnd == nullptr) return;
  PreviewPickWnd& preview = page1_->preview();
  preview.Clear(false);
  // The preview's text style: the scene's first style, its height corrected so that capitals are as high as asked;
  // without styles a new Arial style.
  GLScene* scene = preview.GetScene();
  GLTextStyle* style = nullptr;
  for (std::int32_t i = 0; scene != nullptr && style == nullptr && i < scene->GetTextStyleCount(); ++i) {
    style = scene->GetTextStyle(i);
    if (style != nullptr) items.textStyle = i;
  }
  if (style != nullptr) {
    items.textHeight = PreviewViewWnd::CapitalHeight(*style, items.textHeight);
  } else {
    items.textStyle = preview.AddFont(items.textHeight, "Arial", 400);
  }
  preview.EnableMouseNavigation(true);
  preview.SetPopupMenu(kMenu, 0);
  preview.SetPanCursors(kPanCursor, kPanCursor);
  preview.SetDefaultCursor(kIdleCursor);
  preview.SetZoomCursors(kZoomCursor, kZoomCursor);
  // The levels need the profile laid out; the preview is filled once, with the levels.
  LayOutProfile();
  items.ComputeLevels(0, LevelEdit::kStartLevel, 1);
  if (page2_ != nullptr && page2_->m_hWnd != nullptr) page2_->Refill();
  if (page3_ != nullptr) page3_->Refresh();
  BuildPreview(1, 0);
  preview.ZoomExtents(true, 1.0);
}

void CQorCutDlg::LayOutProfile() {
  PreviewPickWnd* window = page1_ != nullptr && page1_->m_hWnd != nullptr ? &page1_->preview() : nullptr;
  LayOut(window != nullptr, nullptr, 0);
}

void CQorCutDlg::BuildPreview(int mode, int fit) {
  PreviewPickWnd* window = page1_ != nullptr && page1_->m_hWnd != nullptr ? &page1_->preview() : nullptr;
  if (mode != 1) {
    if (window != nullptr) {
      window->Clear(false);
      {
        const PreviewViewWnd::SceneBatch batch(*window);
        AddPlan(*window, items);
      }
      window->ZoomExtents(true, 1.0);
    }
    return;
  }
  // While the window initialises (its preview's set-up fills the preview) and once OK closes it, the profile is
  // only laid out.
  PreviewPickWnd* preview = initialising_ || closing_ ? nullptr : window;
  if (preview != nullptr) preview->Clear(false);
  LayOut(window != nullptr, preview, fit);
}

void CQorCutDlg::LayOut(bool symbolAnchors, PreviewPickWnd* preview, int fit) {
  dirty = 0;
  if (items.currentIndex >= items.Count()) return;
  const int orientation = page3_ != nullptr && page3_->m_hWnd != nullptr && page3_->Checked(CPage3::kOrientation0);
  // The level run: the direction in which an item's entry points back upstream, level along the profile (π where the
  // profile runs to +X, orientation 0; 0 where it runs to -X). Every item is drawn from it, whatever the item before
  // it, so that what an item falls is its own.
  const double level = orientation == 0 ? kPi : 0.0;
  InfoPoint exit{0.0, 0.0, 0.0};
  // The symbols go into the preview together; the labels below measure the scene with them in it.
  std::optional<PreviewViewWnd::SceneBatch> batch;
  if (preview != nullptr) batch.emplace(*preview);
  for (int i = 0; i < items.Count(); ++i) {
    CutItem& item = *items.At(i);
    double rotation = 0.0;
    double mirror = 1.0;
    ItemConnector a;
    ItemConnector entry;
    const bool hasA = ConnectorCopyByLetter(item.definitionConnectors, a, 'A') >= 0;
    const bool hasEntry = ConnectorCopyByLetter(item.definitionConnectors, entry, item.entryLetter) >= 0;
    if (hasEntry && item.bend == 0) {
      rotation = (orientation == 0 ? 0.0 : kPi) - AngleOf(entry.point, entry.direction);
      if (item.entryLetter != 'A' && item.entryLetter != 'a') rotation += kPi;
      const double fall = std::atan2(item.slope, 100.0);
      rotation += orientation == 0 ? -fall : fall;
    } else if (hasEntry && hasA) {
      // A bend, a drop's piece or an item entered through its side: its entry points back along the level run, and
      // its exit turns away from it by the angle between the two, downwards.
      const double entryAngle = AngleOf(entry.point, entry.direction);
      const double delta = SignedAngle(AngleOf(a.point, a.direction) - entryAngle);
      bool turn = (delta < 0 && orientation == 0) || (delta > 0 && orientation == 1);
      // Nothing rises along the flow: a symbol whose exit would lie above its entry is drawn the other way round.
      InfoPoint turnedExit;
      TransformPoint(turnedExit, a.point, FromLevelRun(entryAngle, level, turn).Transform(entry.point, exit));
      if (turnedExit.y > exit.y + kLevelTolerance) turn = !turn;
      const SymbolPlacement placed = FromLevelRun(entryAngle, level, turn);
      rotation = placed.rotation;
      mirror = placed.mirror;
    }
    const Matrix4x4 transform = SymbolPlacement{rotation, mirror}.Transform(hasEntry ? entry.point : InfoPoint{}, exit);
    CurrentTransform = transform;
    item.rotation = rotation;
    item.mirror = mirror;
    InfoPoint itemExit = exit;
    if (hasA) TransformPoint(itemExit, a.point, transform);
    if (item.bend != 0) item.slope = exit.y - itemExit.y;
    InfoPoint anchor{(exit.x + itemExit.x) / 2, itemExit.y, 0.0};
    if ((item.typeFlags & kDrawLabelAtExit) != 0) {
      anchor = itemExit;
    } else if ((item.bounceGroupCode & kLabelAtStart) != 0) {
      anchor = exit;
    } else if ((item.bounceGroupCode & kLabelAtEnd) != 0) {
      anchor = itemExit;
    }
    item.labelAnchorX = anchor.x;
    item.labelHeight = anchor.y - kAnchorDrop;
    item.endStation = itemExit.x;
    exit = itemExit;
    if (symbolAnchors) AnchorUnderCircle(item, transform, mirror);
    if (preview != nullptr) AddSymbol(*preview, item, transform, rotation, mirror, i + 1);
  }
  batch.reset();
  if (preview == nullptr) return;
  if (fit != 0) preview->ZoomExtents(false, 1.0);
  AddPreviewLabels(*preview);
  if (fit != 0) preview->ZoomExtents(true, 1.0);
}
