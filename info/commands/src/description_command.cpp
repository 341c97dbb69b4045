#include "info/drawn_settings.h"
#include "info/description_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "host_api/command_words.h"
#include "host_api/host_binding.h"
#include "host_api/item_data_nodes.h"
#include "info/desc_entry.h"
#include "info/desc_mask.h"
#include "info/entity_chain.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/item_desc_dialog.h"
#include "info/item_info.h"
#include "info/item_number.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/pick_items.h"
#include "info/plane_geometry.h"
#include "info/setting_number.h"
#include "info/settings_not_written.h"
#include "info/text_writer.h"
#include "info/texts.h"
#include "info/unusable_input.h"
#include "win/codepage.h"
#include "win/profile.h"

namespace {

constexpr UINT kEmptyDescription = 51;
constexpr UINT kInsulationFormat = 83;
constexpr UINT kSelectPrompt = 86;
constexpr UINT kFirstPointPrompt = 87;
constexpr UINT kSecondPointPrompt = 88;
constexpr UINT kRakeLayer = 95;
constexpr UINT kNothingDescribed = 99;
constexpr UINT kItemWithoutId = 101;
constexpr UINT kNoLabelUnderKey = 102;
constexpr UINT kRakeNotWritten = 118;
constexpr UINT kUnreadableCableTables = 404;
// The name of the current layer in the "LAYER" setting, as stored (Windows-1250).
constexpr const char* kCurrentLayer = "Aktu\xe1ln\xed";

std::string Desc(const char* key, const char* fallback, std::size_t size = 256) {
  return ReadSetting("DESC", key, fallback, theModuleContext.iniPath, size);
}

// Numbers of section DESC as the command draws with them (info/drawn_settings.h): `metresPerUnit` is what one unit
// spans in the world (see DrawnSetting).
double DescNumber(const qor::OutsideValue& value, double metresPerUnit) {
  return DrawnSetting(value, theModuleContext.iniPath, metresPerUnit);
}
// A whole number of section DESC (a switch, a mode, a colour number); one that is none is told (WholeSetting).
int DescInt(const char* key, int fallback) { return WholeSetting("DESC", key, fallback, theModuleContext.iniPath); }

InfoPoint PointOf(const resbuf_16* node) {
  return node != nullptr ? InfoPoint{node->value.point[0], node->value.point[1], node->value.point[2]} : InfoPoint{};
}

InfoPoint Plus(const InfoPoint& a, const InfoPoint& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
InfoPoint Times(const InfoPoint& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
bool SamePoint(const InfoPoint& a, const InfoPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool SameEntity(const resbuf_16* a, const resbuf_16* b) {
  if (a == b) return true;
  const std::string handle = ResbufEntityHandle(a);
  return !handle.empty() && handle == ResbufEntityHandle(b);
}

std::string LayerThroughKeys(const char* key) {
  const Export2D* host = GetHostExports();
  if (key == nullptr) return "";
  char layer[100] = {};
  if (host == nullptr || host->LayerFromKey == nullptr || host->LayerFromKey(key, layer, sizeof layer, 0) == 0) {
    return key;
  }
  return layer;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? separator : "") + parts[i];
  return text;
}

// Line `index` of the item text: lines end at line feeds, carriage returns are dropped.
std::string ItemTextLine(const std::string& text, int index) {
  std::string clean;
  for (char c : text) {
    if (c != '\r') clean += c;
  }
  const std::vector<std::string> lines = Split(clean, '\n');
  return index >= 0 && static_cast<std::size_t>(index) < lines.size() ? lines[static_cast<std::size_t>(index)] : "";
}

std::string TextStyle() {
  const Export2D* host = GetHostExports();
  const char* style = host != nullptr && host->GetVarText != nullptr ? host->GetVarText("TEXTSTYLE") : nullptr;
  return style != nullptr ? style : "";
}

const char* StyleOrNull(const std::string& style) { return style.empty() ? nullptr : style.c_str(); }

void Erase() {
  if (theModuleContext.ext_send != nullptr) theModuleContext.ext_send(kEraseLast);
}

// A crossing of the guide line with a route line, with the repeat count and duplicate flag of electric rakes.
struct Crossing : DescEntry {
  using DescEntry::DescEntry;
  int count = 1;
  bool duplicate = false;
};

// What the walk collects for a rake, and why a crossed line gave nothing.
struct Rake {
  DescEntryArray crossings;
  char letter = 0;
  int itemTextLine = 0;
  // A crossed route line had no label under this key (QOR_SET.DAT [INFO] "_DIM"); empty when none was missed.
  std::string missedKey;
  // Values of the crossed lines' item data read as missing (info/item_number.h), to be told.
  std::vector<std::string> unusable;
  // Crossed lines whose cable table's marker cannot be read (each its handle and marker), left out and told.
  std::vector<std::string> unreadable;
};

void CollectRakeLine(const resbuf_16* guide, const resbuf_16* line, const CInfoModuleApp& app, Rake& rake) {
  // The item ID, or the marker of a cable table.
  const std::string id = ItemDataFirstString(line);
  const std::string& itemText = app.m_itemText;
  const bool fromData = !id.empty() && !theItemInfo.missingDimension;
  if (!fromData && itemText.empty()) return;
  if (itemText.empty() || !id.empty()) {
    if (rake.letter == 0 && !id.empty()) rake.letter = id[0];
    if (id.empty() || id[0] != rake.letter) return;
  }
  double x = 0, y = 0, t = 0;
  if (LineCrossesPolyline(guide, line, &x, &y, &t) != 1) return;

  std::string text;
  if (itemText.empty() || fromData) {
    if (id.size() > 1 && id[1] == '@') {
      if (ReadTableMarker(id).kind == TableMarker::kUnreadable) {
        rake.unreadable.push_back(ResbufEntityHandle(line) + " \"" + id + "\"");
        return;
      }
      text = CableTableText(line, DescInt("ONLY_NUMBER", 0));
      if (text.empty()) return;
      if (rake.letter != 'E') {
        std::vector<std::string> rows = Split(text, '|');
        for (std::string& row : rows) row = UniqueCommaList(row);
        text = Join(rows, "|");
      }
    } else {
      const std::string key = ReadSetting("INFO", "_DIM", ".", theModuleContext.setPath);
      if (ItemDataGetValue(line, key.c_str(), text) != 1) {
        rake.missedKey = key;
        return;
      }
      // The insulation's thickness, a whole number; one that is no number is read as missing, and told.
      std::string insulation;
      const bool found = ItemDataGetValue(line, "_NUM_ISOL_THICKNESS", insulation) == 1;
      if (const ItemNumber thickness = ReadItemWhole(found, insulation); thickness.usable()) {
        text += FormatMessageArg(static_cast<const char*>(ResourceText(kInsulationFormat)),
                                 static_cast<int>(thickness.value), 255);
      } else if (thickness.state == ItemNumber::kUnusable) {
        rake.unusable.push_back(UnusableItemValue(line, "_NUM_ISOL_THICKNESS", insulation));
      }
    }
  } else {
    text = ItemTextLine(itemText, rake.itemTextLine++);
  }
  const InfoPoint point{x, y, 0.0};
  for (const std::string& part : Split(text, '|')) {
    rake.crossings.push_back(std::make_unique<Crossing>(point, t, part.c_str()));
  }
}

// Whether a picked entity carries item data ("QOR_DATA") without an item ID of a discipline: an item that nothing
// describes.
bool PickedItemWithoutId() {
  const AltEntNextFn next = theModuleContext.alt_entnext;
  for (const resbuf_16* entity = next != nullptr ? next(1) : nullptr; entity != nullptr; entity = next(0)) {
    const char* type = ResbufEntityType(entity);
    if (type == nullptr || !qor::win::EqualNoCase(type, "INSERT")) continue;
    const resbuf_16* data = entity;
    if (ItemEntityKind(entity, false) == 0 && ResbufFindApp(data, "QOR_DATA") == 1) return true;
  }
  return false;
}

std::string TextOf(const DescEntry& entry) { return entry.text.value_or(""); }

Crossing& CrossingAt(const Rake& rake, std::size_t i) { return static_cast<Crossing&>(*rake.crossings[i]); }

// Sorts the crossings and marks their repeated texts: an electric text equal to an earlier one counts at the first
// and is marked a duplicate; other rakes whose texts are all one keep it once. The number of rows.
std::size_t MarkRepeats(Rake& rake) {
  DescEntryArray& crossings = rake.crossings;
  SortEntriesByKey(crossings);
  if (rake.letter != 'E') {
    if (!EntriesShareText(crossings)) return crossings.size();
    ClearRepeatedTexts(crossings);
    return 1;
  }
  std::size_t rows = 0;
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    Crossing& later = CrossingAt(rake, i);
    for (std::size_t j = 0; j < i; ++j) {
      Crossing& first = CrossingAt(rake, j);
      if (!first.duplicate && qor::win::EqualNoCase(TextOf(first), TextOf(later))) {
        ++first.count;
        later.duplicate = true;
        break;
      }
    }
    if (!later.duplicate) ++rows;
  }
  return rows;
}

// The length of a fixed leader before its fixed part, in drawing units: the room of the rows (text height and
// gaps, or the characters of one electric line of text).
double FixedLeaderLength(const Rake& rake, bool rowPerText, std::size_t rows, double gap, double height,
                         double paperHeight) {
  const double n = static_cast<double>(rows) - 1;
  if (rake.letter != 'E') return theModuleContext.units * (paperHeight + 0.0006) * theModuleContext.scale * n;
  if (rowPerText) return (2 * gap + height) * n;
  double characters = 0;
  for (std::size_t i = 0; i < rake.crossings.size(); ++i) {
    const Crossing& crossing = CrossingAt(rake, i);
    if (crossing.duplicate) continue;
    characters += static_cast<double>(TextOf(crossing).size()) + 2;
    if (crossing.count >= 2) characters += 2;
    if (crossing.count >= 10) characters += 1;
  }
  return (characters - 2) * height * 0.68;
}

// The rake of the crossings along the guide line A -> B, in one text batch.
void DrawRake(Rake& rake, InfoPoint a, InfoPoint b, const char* callerLayer, const std::string& style) {
  ModuleContext& host = theModuleContext;
  const double paper = 0.001 * host.units * host.scale;
  std::string layer = ReadSetting("DESC", "DESC_LAYER", static_cast<const char*>(ResourceText(kRakeLayer)),
                                  host.setPath);
  if (layer == "*") layer = callerLayer != nullptr ? callerLayer : "";
  const double sheet = SheetMillimetreMetres();
  const double h = DescNumber(drawn_settings::kDescTextHeight, sheet) * 0.001;
  const double widthFactor = DescNumber(drawn_settings::kDescTextWidth, h * host.scale);
  const bool rowPerText = DescInt("RAKE", 0) != 0;
  const int lineColour = DescInt("LineColorLinDesc", 0);
  const int crossColour = DescInt("CrossColorLinDesc", 0);
  const double height = host.units * host.scale * h;  // the text height in the drawing

  const std::size_t rows = MarkRepeats(rake);
  const bool electric = rake.letter == 'E';
  const double gap = DescNumber(drawn_settings::kTextBound, sheet) * paper;
  const char* separator = rowPerText ? "\n" : ", ";
  const InfoPoint d{b.x - a.x, b.y - a.y, b.z - a.z};
  double theta = std::atan2(d.y, d.x);
  NormalizeAngle(theta);
  const double tickAngle = rowPerText ? theta - std::numbers::pi / 4 : theta + std::numbers::pi / 4;
  const double halfTick =
      DrawnSetting(drawn_settings::kObliqueLength, host.setPath, sheet) * 0.5 *
      paper;
  const InfoPoint tick{halfTick * std::cos(tickAngle), halfTick * std::sin(tickAngle), 0.0};
  const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const InfoPoint unit = length > 0 ? Times(d, 1.0 / length) : InfoPoint{1.0, 0.0, 0.0};
  if (SettingNumber("DESC", "USE_FIXED_LINE", "0", host.iniPath, SettingDecimals::kPointOnly) != 0) {
    const double fixed = DescNumber(drawn_settings::kFixedLine, sheet) * paper;
    b = Plus(a, Times(unit, FixedLeaderLength(rake, rowPerText, rows, gap, height, h) + fixed));
  }

  if (host.DXF_HEADER != nullptr) host.DXF_HEADER();
  WriteLine(layer.c_str(), a, b, lineColour);
  double phi = rowPerText ? theta - std::numbers::pi / 2 : theta;
  const bool turned = ReadableTextAngle(phi);
  const InfoPoint back = Times(unit, -1.0);
  InfoPoint across{-unit.y, unit.x, 0.0};
  if (std::fabs(unit.x) < 1.0 / 64 && std::fabs(unit.y) < 1.0 / 64) across = {unit.z, 0.0, -unit.x};
  const double acrossLength = std::sqrt(across.x * across.x + across.y * across.y + across.z * across.z);
  if (acrossLength > 0) across = Times(across, 1.0 / acrossLength);
  const InfoPoint side = turned ? across : Times(across, -1.0);
  const InfoPoint rowStep = Times(back, gap);

  // "3x" before an electric text counted three times.
  auto prefixOf = [&](const Crossing& crossing) {
    if (!electric || crossing.count < 2) return std::string();
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%i%c", crossing.count, 'x');
    return std::string(prefix);
  };
  auto written = [&](const Crossing& crossing) {
    return !(electric && crossing.duplicate) && !TextOf(crossing).empty();
  };
  std::size_t longest = 0;
  for (std::size_t i = 0; i < rake.crossings.size(); ++i) {
    const Crossing& crossing = CrossingAt(rake, i);
    if (written(crossing)) longest = std::max(longest, prefixOf(crossing).size() + TextOf(crossing).size());
  }

  InfoPoint lastTick{1e40, 1e40, 1e40};
  // Set so that the first row written starts at B.
  InfoPoint rowOrigin = Plus(b, Times(Plus(Times(rowStep, 2.0), Times(back, height)), -1.0));
  std::string lineText;
  for (std::size_t i = 0; i < rake.crossings.size(); ++i) {
    const Crossing& crossing = CrossingAt(rake, i);
    const InfoPoint& point = crossing.point;
    if (!SamePoint(point, lastTick)) {
      WriteLine(layer.c_str(), Plus(point, Times(tick, -1.0)), Plus(point, tick), crossColour);
      lastTick = point;
    }
    if (!written(crossing)) continue;
    const std::string text = prefixOf(crossing) + TextOf(crossing);
    if (rowPerText) {
      rowOrigin = Plus(rowOrigin, Plus(Times(rowStep, 2.0), Times(back, height)));
      const InfoPoint rowEnd = Plus(rowOrigin, Times(side, static_cast<double>(longest) * height * 0.72));
      WriteLine(layer.c_str(), rowOrigin, rowEnd, lineColour);
      InfoPoint at = Plus(rowOrigin, {gap * std::cos(phi), gap * std::sin(phi), 0.0});
      at = turned ? Plus(at, rowStep) : Plus(Plus(at, Times(rowStep, -1.0)), Times(side, height * 0.24));
      WriteText(layer.c_str(), text.c_str(), at, AngleOf(rowOrigin, rowEnd), h, widthFactor, 0, 0.0,
                StyleOrNull(style), -1, false);
    } else if (lineText.empty()) {
      lineText = text;
    } else {
      lineText = turned ? lineText + separator + text : text + separator + lineText;
    }
  }
  if (!rowPerText) {
    InfoPoint at = b;
    OffsetPerpendicular(at, phi, gap);
    WriteText(layer.c_str(), lineText.c_str(), at, phi, h, widthFactor, turned ? 0 : 2, 0.0,
              turned ? StyleOrNull(style) : nullptr, -1, false);
  }
  if (host.DXF_EOF != nullptr) host.DXF_EOF(1);
}

// The single label of the item along the guide line A -> B: 1 written (or the empty text told), 0 cancelled.
int WriteSingleLabel(HWND owner, const resbuf_16* item, const InfoPoint& a, const InfoPoint& b,
                     const std::string& style) {
  ModuleContext& host = theModuleContext;
  std::string id;
  std::vector<std::string> unusable;
  std::string text = BuildItemDescText(item, item, &id, nullptr, 0, nullptr, &unusable);
  if (!unusable.empty()) TellUnusableValues(owner, Join(unusable, ", "));
  double height = 0.0;
  double widthFactor = 0.8;
  if (DescInt("DIALOG", 1) == 1) {
    CItemDescDlg dialog(CWnd::FromHandle(owner));
    dialog.m_text = text.c_str();
    dialog.m_typeEntity = item;
    dialog.m_valueEntity = item;
    dialog.m_letter = id.empty() ? '\0' : id[0];
    if (dialog.DoModal() != IDOK) return 0;
    text = static_cast<const char*>(dialog.m_text);
    height = dialog.m_height;
  } else {
    height = DescNumber(drawn_settings::kHeight, SheetMillimetreMetres()) * 0.001;
    widthFactor = DescNumber(drawn_settings::kWidthFactor, height * host.scale);
  }
  std::replace(text.begin(), text.end(), '\\', '\n');

  if (host.DXF_HEADER_BIN != nullptr) host.DXF_HEADER_BIN();
  if (text.empty()) {
    ShowMessage(owner, ResourceText(kEmptyDescription), nullptr, 1);
  } else {
    const DescLayer layer = DescLayerRule(item);
    WriteTextAlong(layer.EntityLayer().c_str(), text.c_str(), a, b, height, widthFactor, DescInt("CENTRED", 0),
                   StyleOrNull(style), layer.colour, true);
  }
  if (host.DXF_EOF_BIN != nullptr) host.DXF_EOF_BIN(1);
  return 1;
}

}  // namespace

DescLayer DescLayerRule(const resbuf_16* entity) {
  DescLayer rule;
  rule.suffix = ReadSetting("TEXT_BEHIND", "HISTORY0", "", theModuleContext.iniPath, 21);
  rule.colour = DescInt("TEXT_BEHIND_COLOR", 4);
  if (DescInt("READLAYFROMENT", 0) == 1) {
    const resbuf_16* layer = ResbufFindInEntity(entity, 8);
    rule.layer = LayerThroughKeys(layer != nullptr && layer->value.text != nullptr ? layer->value.text : "");
    return rule;
  }
  rule.layer = Desc("LAYER", "");
  if (rule.layer == kCurrentLayer) {
    const Export2D* host = GetHostExports();
    const char* current = host != nullptr && host->GetVarText != nullptr ? host->GetVarText("CLAYER") : nullptr;
    rule.layer = LayerThroughKeys(current != nullptr ? current : "0");
  }
  rule.suffix.clear();
  rule.colour = -1;
  return rule;
}

std::string TransposeRows(const std::string& text, int groups) {
  if (groups <= 1) return text;
  const std::vector<std::string> cells = Split(text, '|');
  const std::size_t rows = cells.size() / static_cast<std::size_t>(groups);
  std::vector<std::string> out;
  for (std::size_t row = 0; row < rows; ++row) {
    std::vector<std::string> line;
    for (std::size_t group = 0; group < static_cast<std::size_t>(groups); ++group) {
      line.push_back(cells[group * rows + row]);
    }
    out.push_back(Join(line, ","));
  }
  return Join(out, "|");
}

std::string UniqueCommaList(const std::string& cells) {
  std::vector<std::string> kept;
  for (const std::string& cell : Split(cells, ',')) {
    const bool seen = std::any_of(kept.begin(), kept.end(),
                                  [&cell](const std::string& earlier) { return qor::win::EqualNoCase(earlier, cell); });
    if (!seen) kept.push_back(cell);
  }
  return Join(kept, ",");
}

std::string CableTableText(const resbuf_16* line, int mode) {
  struct Column {
    int column;
    int withNext;
  };
  std::vector<Column> columns;
  if (mode <= 0) {
    columns = {{3, 2}};
  } else if (mode == 1) {
    columns = {{2, 0}};
  } else if (mode == 2) {
    columns = {{2, 0}, {3, 2}, {6, 0}};
  } else {
    columns = {{2, 0}, {6, 0}};
  }
  std::vector<std::string> groups;
  for (const Column& column : columns) {
    std::string text;
    if (TableColumnText(line, column.column, text, column.withNext) <= 0) return "";
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == '|' || c == ' '; });
    if (columns.size() == 1 || !blank) groups.push_back(text);
  }
  if (groups.empty()) return "";
  return TransposeRows(Join(groups, "|"), static_cast<int>(groups.size()));
}

namespace {

// The command within its settings batch (RunDescription).
int RunDescriptionBatched(HWND owner, ItemRecordset* database, double units, double scale, const char* layer,
                          bool userDrawn) {
  ModuleContext& host = theModuleContext;
  host.ownerWindow = owner;
  host.units = units;
  host.scale = scale;
  const std::string style = TextStyle();
  if (database == nullptr) return -1;
  if (!DrawingUnitsUsable(owner, units) || !DrawingScaleUsable(owner, scale)) {
    database->Release();
    return -1;
  }
  // The guide line, the item beside it and the route lines it crosses are lines and lightweight polylines.
  TellPickedCurvesNotOf(owner, {"LINE", "LWPOLYLINE"});
  CInfoModuleApp* app = CInfoModuleApp::Current();
  int result = -1;
  if (app != nullptr && host.alt_entnext != nullptr) {
    const bool routeLines = app->m_commandMode == 5;
    const resbuf_16* item = nullptr;
    int countOrFlag = routeLines ? 0 : 1;
    const int items = PickItems(&item, &countOrFlag, routeLines);
    Rake rake;
    const resbuf_16* guide = nullptr;
    InfoPoint a, b;
    int number = 0;
    for (const resbuf_16* entity = host.alt_entnext(1); entity != nullptr;
         entity = host.alt_entnext(0), ++number) {
      const char* type = ResbufEntityType(entity);
      if (type == nullptr) continue;
      if (guide == nullptr) {
        if (qor::win::EqualNoCase(type, "LINE")) {
          guide = entity;
          a = PointOf(ResbufFindInEntity(entity, 10));
          b = PointOf(ResbufFindInEntity(entity, 11));
          if (userDrawn) Erase();
        }
        continue;
      }
      if (items == 1 && item != nullptr && SameEntity(entity, item)) {
        result = WriteSingleLabel(owner, entity, a, b, style);
        break;
      }
      if (number > 0 && qor::win::EqualNoCase(type, "LWPOLYLINE")) CollectRakeLine(guide, entity, *app, rake);
    }
    if (result == -1 && !rake.crossings.empty()) {
      DrawRake(rake, a, b, layer, style);
      result = 1;
    }
    if (!rake.unusable.empty()) TellUnusableValues(owner, Join(rake.unusable, ", "));
    if (!rake.unreadable.empty()) {
      const std::string text = FormatMessageArg(static_cast<const char*>(ResourceText(kUnreadableCableTables)),
                                                Join(rake.unreadable, ", ").c_str(), 1023);
      ShowMessage(owner, text.c_str(), nullptr, 1);
    }
    // Say why nothing came of the command: an item picked beside the guide line that has no ID, route lines crossed
    // without a label under the settings' key, or no guide line, no item beside it and no route line crossed.
    if (result == -1) {
      if (guide != nullptr && PickedItemWithoutId()) {
        ShowMessage(owner, ResourceText(kItemWithoutId), nullptr, 1);
      } else if (!rake.missedKey.empty()) {
        const std::string text = FormatMessageArg(static_cast<const char*>(ResourceText(kNoLabelUnderKey)),
                                                  rake.missedKey.c_str(), 1023);
        ShowMessage(owner, text.c_str(), nullptr, 1);
      } else {
        ShowMessage(owner, ResourceText(kNothingDescribed), nullptr, 1);
      }
    }
  }
  database->Release();
  theItemInfo.missingDimension = false;
  return result;
}

}  // namespace

int RunDescription(HWND owner, ItemRecordset* database, double units, double scale, const char* layer,
                   bool userDrawn) {
  // The description reads its masks, layers and text settings for every line it labels, and its dialog its
  // histories: each settings file is read once and written once, when the command ends (win/settings_batch.h).
  qor::win::SettingsWriteBatch settings;
  const int result = RunDescriptionBatched(owner, database, units, scale, layer, userDrawn);
  CommitCommandSettings(settings, owner);
  return result;
}

int DescribeRepeatedly(int argc, char** argv) {
  Export2D* host = GetHostExports();
  CInfoModuleApp* app = CInfoModuleApp::Current();
  if (host == nullptr || app == nullptr || host->Select == nullptr || host->GetPoint == nullptr ||
      host->EntNext == nullptr || host->DrawTemp == nullptr) {
    return 0;
  }
  // The words, read through their declarations: a letter that is no discipline's, or a mode that is neither 1 nor
  // 2, refuses the command before anything is asked.
  const auto word = [&](int place, const qor::OutsideValue& declared) {
    const bool given = argc > place && argv != nullptr && argv[place] != nullptr;
    return qor::ReadOutsideAt(declared, "QOR_DESC_MULTIPLE",
                              given ? std::optional<std::string_view>(argv[place]) : std::nullopt);
  };
  const qor::OutsideReading letterWord = word(0, qor::command_words::kDescribeLetter);
  const qor::OutsideReading modeWord = word(1, qor::command_words::kRakeMode);
  for (const qor::OutsideReading* read : {&letterWord, &modeWord}) {
    if (!read->refused()) continue;
    TellRefusedWord(host->HostWindow != nullptr ? host->HostWindow() : nullptr, read->Message());
    return -1;
  }
  const char letter = letterWord.taken() ? qor::win::ToUpper(letterWord.text[0]) : '\0';
  unsigned infoMode = 3;
  int selectMode = 1;
  if (modeWord.taken()) {
    // Each pass reads the mode back from the settings: one not written would describe by another.
    const char* rake = modeWord.text == "1" ? "0" : "1";
    if (!WritePrivateProfileStringA("DESC", "RAKE", rake, theModuleContext.iniPath.c_str())) {
      TellSettingsNotWritten(host->HostWindow != nullptr ? host->HostWindow() : nullptr, kRakeNotWritten);
      return -1;
    }
    infoMode = 5;
    selectMode = 2;
  }
  // Every pass labels at the drawing's scale: a drawing without one is refused before anything is asked.
  if (!DrawingScaleUsable(host->HostWindow != nullptr ? host->HostWindow() : nullptr,
                          host->DrawingScale != nullptr ? host->DrawingScale() : 0.0)) {
    return -1;
  }
  const std::string prompt = static_cast<const char*>(ResourceText(kSelectPrompt));
  const std::string firstPrompt = static_cast<const char*>(ResourceText(kFirstPointPrompt));
  const std::string secondPrompt = static_cast<const char*>(ResourceText(kSecondPointPrompt));
  for (;;) {
    double first[3] = {};
    double second[3] = {};
    if (host->Select(prompt.c_str(), selectMode, 0, 0) != kHostOk ||
        host->Select(prompt.c_str(), 0, 3, 0) != kHostOk ||
        host->GetPoint(nullptr, firstPrompt.c_str(), first) != kHostOk ||
        host->GetPoint(first, secondPrompt.c_str(), second) != kHostOk) {
      return 0;
    }
    if (host->TransPoint != nullptr) {
      host->TransPoint(first, 0);
      host->TransPoint(second, 0);
    }
    std::vector<ResbufChain> picked;
    for (const resbuf_16* entity = host->EntNext(1); entity != nullptr; entity = host->EntNext(0)) {
      picked.emplace_back(CopyResbufs(entity));
    }
    if (picked.empty()) return 0;
    ResbufChain guide(MakeLineChain("0", {first[0], first[1], first[2]}, {second[0], second[1], second[2]}, 256));
    if (host->Redraw != nullptr) host->Redraw();
    host->DrawTemp(guide.get());
    guide.reset();
    for (ResbufChain& chain : picked) {
      host->DrawTemp(chain.get());
      chain.reset();
    }
    host->DrawTemp(nullptr);

    const HWND window = host->HostWindow != nullptr ? host->HostWindow() : nullptr;
    const bool wasQuiet = theItemInfo.quiet;
    theItemInfo.quiet = true;
    const int read = ReadItemInfo(*app, window, infoMode);
    theItemInfo.quiet = wasQuiet;
    if (read != 0) return -1;

    const char* current = host->GetVarText != nullptr ? host->GetVarText("CLAYER") : nullptr;
    const std::string layer = current != nullptr ? current : "0";
    const double scale = host->DrawingScale != nullptr ? host->DrawingScale() : 0.0;
    const double units = host->UnitsPerMetre != nullptr ? host->UnitsPerMetre() : 0.0;
    // The core releases the database of every pass: each pass opens its own.
    ItemRecordset* database =
        letter != '\0' && host->OpenItemDatabase != nullptr ? host->OpenItemDatabase(letter) : nullptr;
    if (RunDescription(window, database, units, scale, layer.c_str(), false) != 1) return 0;
  }
}
