/*
 * Writes the levels of an item's top, axis and bottom as a text along a guide line.
 * WriteHeightMark expects the guide line as the first picked entity, reads its ends, erases it and
 * goes on through the picks to the item. There the stored axis level and the size from
 * ItemVerticalSize go into HeightMarkText. Each way out returns 0, so the result does not tell a
 * refusal from a written mark.
 */
#include "info/drawn_settings.h"
#include "info/height_marks.h"

#include <cstring>
#include <vector>

#include "host_api/host_binding.h"
#include "info/item_data.h"
#include "info/item_info.h"
#include "info/item_number.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/setting_number.h"
#include "info/pick_items.h"
#include "info/text_writer.h"
#include "info/unusable_input.h"
#include "mfc/string.h"
#include "win/codepage.h"
#include "win/profile.h"

namespace {

constexpr UINT kTopFormat = 16;
constexpr UINT kBottomFormat = 31;
constexpr UINT kAxisFormat = 82;
constexpr UINT kOneItemOnly = 48;
constexpr UINT kNoItem = 49;

std::string Formatted(UINT formatId, double value) {
  CString format;
  format.LoadString(formatId);
  char text[128];
  // snprintf ends the text inside the buffer, after 127 characters at most.
  std::snprintf(text, sizeof text, static_cast<const char*>(format), value);
  return text;
}

std::string HandleOf(const resbuf_16* entity) {
  for (const resbuf_16* node = entity; node != nullptr; node = node->next) {
    if (node->code == 5 && node->value.text != nullptr) return node->value.text;
    // Extended data starts at group 1001; a group 5 behind it would not be the entity's handle.
    if (node->code == 1001) break;
  }
  return {};
}

InfoPoint PointOf(const resbuf_16* node) {
  return node != nullptr ? InfoPoint{node->value.point[0], node->value.point[1], node->value.point[2]} : InfoPoint{};
}

void EraseGuideLine() {
  if (theModuleContext.ext_send != nullptr) theModuleContext.ext_send(kEraseLast);
}

void Unlink() {
  if (theModuleContext.unlink_DXF != nullptr) theModuleContext.unlink_DXF();
}

}  // namespace

// Gives metres: "400/250" and "250" both make 0.25. A missing connector A and an unusable size
// both give 0.0, and the unusable flag tells them apart.
double ItemVerticalSize(const resbuf_16* item, std::string* sizeText, bool* unusable) {
  if (unusable != nullptr) *unusable = false;
  std::vector<ItemConnector> connectors;
  ReadItemConnectors(item, connectors, nullptr);
  ItemConnector a;
  if (ConnectorCopyByLetter(connectors, a, 'A') < 0) {
    if (sizeText != nullptr) sizeText->clear();
    return 0.0;
  }
  // The field need not end in a zero when the size fills it, hence the bounded length.
  const std::string size(a.size, strnlen(a.size, sizeof a.size));
  if (sizeText != nullptr) *sizeText = size;
  // The vertical size is the one after "/" ("400/250": 250 mm high), or the only one: a whole number above 0 that
  // can be drawn. Any other ("25O", "abc", "-250") is none, as for an item without a size.
  const std::size_t slash = size.find('/');
  const ItemNumber number = ReadItemReal(true, slash == std::string::npos ? size : size.substr(slash + 1));
  if (!number.usable() || number.value <= 0.0 || !WithinDrawnExtent(number.value * 0.001)) {
    if (unusable != nullptr) *unusable = true;
    return 0.0;
  }
  return number.value * 0.001;
}

// lines is a set of bits, 1 for top, 2 for bottom and 4 for axis, yet the axis is written between
// the other two. With z = 3, d = 0.4 and lines = 3 the values are 3.2 and, below it, 2.8.
std::string HeightMarkText(double z, double d, int lines) {
  std::string text;
  auto add = [&](const std::string& line) { text += (text.empty() ? "" : "\n") + line; };
  if (lines & 1) add(Formatted(kTopFormat, z + d / 2));
  if (lines & 4) add(Formatted(kAxisFormat, z));
  if (lines & 2) add(Formatted(kBottomFormat, z - d / 2));
  return text;
}

int WriteHeightMark(HWND owner, int units, double scale) {
  ModuleContext& host = theModuleContext;
  host.ownerWindow = owner;
  host.units = units;
  host.scale = scale;
  if (!DrawingUnitsUsable(owner, units) || !DrawingScaleUsable(owner, scale)) return 0;
  // The guide line is a line; the item an INSERT.
  TellPickedCurvesNotOf(owner, {"LINE"});
  const Export2D* record = GetHostExports();
  const char* style = record != nullptr && record->GetVarText != nullptr ? record->GetVarText("TEXTSTYLE") : nullptr;
  // An empty name means that the host gave no style; WriteTextAlong then gets null in its place.
  const std::string textStyle = style != nullptr ? style : "";

  const resbuf_16* item = nullptr;
  const int picked = PickItems(&item, nullptr, false);
  // The mark stands along a guide line picked first. A refused pick leaves the drawing as it was: without a
  // guide line among the picks the drawing's last entity is someone else's, and it is not erased.
  const resbuf_16* first = picked == 1 && host.alt_entnext != nullptr ? host.alt_entnext(1) : nullptr;
  const char* firstType = first != nullptr ? ResbufEntityType(first) : nullptr;
  if (firstType == nullptr || !qor::win::EqualNoCase(firstType, "LINE")) {
    CString text;
    text.LoadString(picked > 1 ? kOneItemOnly : kNoItem);
    ShowMessage(owner, text, nullptr, 1);
    Unlink();
    return 0;
  }
  const std::string itemHandle = HandleOf(item);
  InfoPoint start, end;
  int number = 0;
  // alt_entnext(1) starts again from the first pick, which the check above has already fetched.
  // number is 0 just for that one, the guide line.
  for (const resbuf_16* entity = host.alt_entnext(1); entity != nullptr; entity = host.alt_entnext(0), ++number) {
    const char* type = ResbufEntityType(entity);
    if (number == 0 && type != nullptr && qor::win::EqualNoCase(type, "LINE")) {
      start = PointOf(ResbufFindInEntity(entity, 10));
      end = PointOf(ResbufFindInEntity(entity, 11));
      // Erased only once its two ends are copied into start and end.
      EraseGuideLine();
      continue;
    }
    if (number == 0 || type == nullptr || !qor::win::EqualNoCase(type, "INSERT")) continue;
    // The item is known by its pointer or, failing that, by its handle. An empty handle matches
    // nothing, so two entities without one are not confused.
    if (entity != item && (itemHandle.empty() || HandleOf(entity) != itemHandle)) continue;

    // A level that is no number, or none the mark can be drawn with, is read as missing (0), and told.
    ItemNumber level = ItemDataReal(entity, "_ZLEVEL");
    // Marking the level unusable makes the next test tell the user about it too.
    if (level.usable() && !WithinDrawnExtent(level.value)) level.state = ItemNumber::kUnusable;
    if (level.state == ItemNumber::kUnusable) {
      TellUnusableValues(owner, UnusableItemValue(entity, "_ZLEVEL", level.text));
    }
    const double z = level.Or(0.0);
    std::string size;
    bool unusableSize = false;
    const double d = ItemVerticalSize(entity, &size, &unusableSize);
    if (unusableSize) TellUnusableValues(owner, UnusableItemValue(entity, "_PTS", size));
    // A size without a slash has one dimension and a lines setting of its own. Both settings
    // default to 3, top and bottom.
    const char* linesKey = size.find('/') == std::string::npos ? "ZLEVEL_ONE_DIM" : "ZLEVEL";
    if (host.DXF_HEADER != nullptr) host.DXF_HEADER();
    const double height =
        DrawnSetting(drawn_settings::kHeight, theModuleContext.iniPath, SheetMillimetreMetres()) * 0.001;
    const double widthFactor = DrawnSetting(drawn_settings::kWidthFactor, theModuleContext.iniPath, height * scale);
    const std::string layer = TextSetting(drawn_settings::kMarkLayer, host.iniPath);
    const int lines = WholeSetting("DESC", linesKey, 3, host.iniPath);
    const InfoPoint middle{(start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2};
    WriteTextAlong(layer.c_str(), HeightMarkText(z, d, lines).c_str(), middle, end, height, widthFactor, 1,
                   textStyle.empty() ? nullptr : textStyle.c_str(), -1, false);
    if (host.DXF_EOF != nullptr) host.DXF_EOF(1);
  }
  Unlink();
  return 0;
}
