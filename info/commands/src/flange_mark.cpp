/*
 * Writes the size of an item's connection as a text beside it, on a leader drawn towards a guide
 * line. WriteFlangeMark picks the item and takes the last picked entity as the guide line, whose
 * start chooses the connector and whose end chooses the side. FlangeLabel turns the connector's
 * size into the label, and LongestLineLength gives the leader its length. Refusals return -1
 * before anything is erased or written; a missing size ends with 0, also with the guide line still
 * there.
 */
#include "info/drawn_settings.h"
#include "info/flange_mark.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "host_api/resbuf_chain.h"
#include "info/item_data.h"
#include "info/item_info.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/setting_number.h"
#include "info/pick_items.h"
#include "info/plane_geometry.h"
#include "info/text_writer.h"
#include "info/unusable_input.h"
#include "mfc/string.h"
#include "win/codepage.h"
#include "win/profile.h"

namespace {

constexpr UINT kOneItemOnly = 48;
constexpr UINT kNoGuideLine = 49;
constexpr UINT kNoSize = 53;
constexpr UINT kNoItemPicked = 129;
constexpr UINT kRouteLinePicked = 130;

void Tell(HWND owner, UINT id) {
  CString text;
  text.LoadString(id);
  ShowMessage(owner, text, nullptr, 1);
}

// A number of the settings as the command draws with it (info/drawn_settings.h); `metresPerUnit` is what one unit of
// it spans in the world (see DrawnSetting).
double Number(const qor::OutsideValue& value, double metresPerUnit) {
  return DrawnSetting(value, theModuleContext.iniPath, metresPerUnit);
}

InfoPoint Along(const InfoPoint& from, const InfoPoint& u, double distance) {
  return {from.x + distance * u.x, from.y + distance * u.y, from.z};
}

}  // namespace

// Cuts in place from a point up to the next slash or the end: "400.0/250.5" becomes "400/250". At
// most the first 255 characters are treated.
void StripDecimals(char* text) {
  if (text == nullptr) return;
  const std::size_t length = strnlen(text, 255);
  std::size_t to = 0;
  bool decimals = false;
  for (std::size_t from = 0; from < length; ++from) {
    const char c = text[from];
    if (c == '.') decimals = true;
    if (c == '/') decimals = false;
    if (!decimals) text[to++] = c;
  }
  // Closes the gap and brings the terminator along; memmove because the two ranges may overlap.
  std::memmove(text + to, text + length, std::strlen(text + length) + 1);
}

std::string FlangeLabel(const ItemConnector& connector) {
  // One byte more than the field, so a size that fills it completely still ends in a zero.
  char size[sizeof connector.size + 1] = {};
  std::memcpy(size, connector.size, sizeof connector.size);
  StripDecimals(size);
  std::string label = size;
  // "250.0" becomes "%%C250", where %%C is the drawing code for the diameter sign; "400/250"
  // becomes two lines.
  if (label.find('/') == std::string::npos) return "%%C" + label;
  std::replace(label.begin(), label.end(), '/', '\n');
  return label;
}

int LongestLineLength(const std::string& text) {
  int longest = 0;
  int length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      length = 0;
      continue;
    }
    // A code such as %%C is drawn as one sign and counts as one character, so "%%C250" has length
    // 4.
    if (c == '%' && i + 2 < text.size() && text[i + 1] == '%' &&
        std::strchr("cdpCDP", text[i + 2]) != nullptr) {
      i += 2;
    }
    longest = std::max(longest, ++length);
  }
  return longest;
}

int WriteFlangeMark(HWND owner, int units, double scale, const char* layerText) {
  ModuleContext& host = theModuleContext;
  // The running command's values come first, so that its messages have their owner.
  host.ownerWindow = owner;
  host.units = units;
  host.scale = scale;
  if (!DrawingUnitsUsable(owner, units) || !DrawingScaleUsable(owner, scale)) return -1;
  // The guide line is a line; the item an INSERT or an item's polyline.
  TellPickedCurvesNotOf(owner, {"LINE", "LWPOLYLINE"});

  // The user picks the item, then the guide line drawn last (the last picked entity), which the mark erases. A
  // refused pick leaves the drawing as it was: nothing is erased before the mark is written.
  const resbuf_16* item = nullptr;
  // A pick without the item is told as what it lacks: no item at all, or a route line where the item was meant.
  const int picked = PickItems(&item, nullptr, false);
  if (picked != 1) {
    Tell(owner, picked > 1 ? kOneItemOnly : picked == -2 ? kRouteLinePicked : kNoItemPicked);
    return -1;
  }
  const resbuf_16* last = nullptr;
  if (host.alt_entnext != nullptr) {
    for (const resbuf_16* entity = host.alt_entnext(1); entity != nullptr; entity = host.alt_entnext(0)) {
      last = entity;
    }
  }
  const char* lastType = last != nullptr ? ResbufEntityType(last) : nullptr;
  if (item == nullptr || lastType == nullptr || !qor::win::EqualNoCase(lastType, "LINE")) {
    Tell(owner, kNoGuideLine);
    return -1;
  }
  const resbuf_16* start = ResbufFindCode(last, 10);
  const resbuf_16* endNode = ResbufFindCode(last, 11);
  const InfoPoint g = start != nullptr ? InfoPoint{start->value.point[0], start->value.point[1], start->value.point[2]}
                                       : InfoPoint{};

  std::vector<ItemConnector> connectors;
  ReadItemConnectors(item, connectors, nullptr);
  const ItemConnector* chosen = nullptr;
  double nearest = 999999999999.9;
  // The connector nearest to the start of the guide line wins, the first one on a tie. Those
  // without a size are passed over, as there would be nothing to write.
  for (const ItemConnector& connector : connectors) {
    if (connector.size[0] == '\0') continue;
    const double distance = Distance3D(connector.point, g);
    if (distance < nearest) {
      nearest = distance;
      chosen = &connector;
    }
  }
  if (chosen == nullptr) {
    Tell(owner, kNoSize);
    return 0;
  }

  if (host.ext_send != nullptr) host.ext_send(kEraseLast);
  if (host.DXF_HEADER != nullptr) host.DXF_HEADER();
  const double sheet = SheetMillimetreMetres();
  // The setting is in millimetres on the sheet and h in metres: 2.5 gives 0.0025, which at scale
  // 100 and units 1 makes 0.25 in the drawing.
  const double h = Number(drawn_settings::kHeight, sheet) * 0.001;
  const double widthFactor = Number(drawn_settings::kWidthFactor, h * scale);
  const double gap = Number(drawn_settings::kFlangeSpacing, 2 * sheet) * 0.002;
  std::string layer = TextSetting(drawn_settings::kMarkLayer, host.iniPath);
  char shipped[64] = {};
  GetPrivateProfileStringA("DESC_LAYERS", "0", "POP1", shipped, sizeof shipped, host.setPath.c_str());
  // A layer setting that differs from the shipped one wins over the caller's layer; an unchanged
  // one gives way to it.
  if (layer == shipped && layerText != nullptr) layer = layerText;

  const InfoPoint c = chosen->point;
  // direction is used as a second point on the connector's axis, not as a vector. The quarter turn
  // added below sets the text across that axis.
  const InfoPoint r = chosen->direction;
  double angle = AngleOf(c, r) + std::acos(-1.0) / 2;
  ReadableTextAngle(angle);
  const std::string text = FlangeLabel(*chosen);
  const double u = host.units;
  InfoPoint p = c;
  if (endNode != nullptr) {
    const InfoPoint end{endNode->value.point[0], endNode->value.point[1], endNode->value.point[2]};
    const InfoPoint axis{r.x - c.x, r.y - c.y, 0};
    const InfoPoint face{axis.y, -axis.x, 0};
    InfoPoint foot;
    // foot is the guide line's end moved along the axis onto the face line through c. With c =
    // (0,0), r = (1,0) and end = (3,5) it is (0,5).
    IntersectPointDirection(c, face, end, axis, foot);
    const InfoPoint offset{foot.x - c.x, foot.y - c.y, 0};
    // Without an offset no side is given and its length could not be divided by, so the label is
    // then placed from c without a leader.
    if (!(AlmostEqual(offset.x, 0) && AlmostEqual(offset.y, 0))) {
      // The leader starts at the connection on the face line farthest out towards the side of the guide line.
      const InfoPoint far{c.x + 1e6 * offset.x, c.y + 1e6 * offset.y, c.z};
      const double axisLength = std::hypot(axis.x, axis.y);
      const ItemConnector* base = chosen;
      double farthest = Distance3D(chosen->point, far);
      for (const ItemConnector& connector : connectors) {
        const double along = ((connector.point.x - c.x) * axis.x + (connector.point.y - c.y) * axis.y) /
                             (axisLength > 0 ? axisLength : 1.0);
        if (!AlmostEqual(along, 0)) continue;
        const double distance = Distance3D(connector.point, far);
        if (distance < farthest) {
          farthest = distance;
          base = &connector;
        }
      }
      const double length = std::hypot(offset.x, offset.y);
      const InfoPoint unit{offset.x / length, offset.y / length, 0};
      // Counts each character as wide as the text is high. The label is later placed from the
      // middle of the leader, at shift + textLength / 2.
      const double textLength = LongestLineLength(text) * u * h * scale;
      const double shift = Number(drawn_settings::kFlangeShift, sheet) * u * scale * 0.001;
      resbuf_16* leader = MakeLineChain(layer.c_str(), Along(base->point, unit, shift + textLength),
                                        Along(base->point, unit, shift), 256);
      if (leader != nullptr && host.alt_entmake_txt != nullptr) host.alt_entmake_txt(leader, 0);
      ReleaseResbufs(leader);
      p = Along(base->point, unit, shift + textLength / 2);
    }
  }
  OffsetLabelPoint(p, angle, u * h * scale, u * gap * scale);
  WriteText(layer.c_str(), text.c_str(), p, angle, h, widthFactor, 1, gap, nullptr, -1, false);
  if (host.DXF_EOF != nullptr) host.DXF_EOF(1);
  return 0;
}
