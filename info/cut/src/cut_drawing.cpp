#include "cut/cut_drawing.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cut/borrowed_chain.h"
#include "cut/cut_dlg.h"
#include "cut/cut_item.h"
#include "info/entity_chain.h"
#include "cut/cut_pages.h"
#include "cut/qor_ini_keys.h"
#include "cut/settings_file.h"
#include "info/text_writer.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "win/codepage.h"
#include "win/window.h"

namespace {

// The message for a profile drawn without its foundation strip (the extension module missing).
constexpr int kNoFoundationStrip = 126;
// The keys the cut writes: the slopes (per cent), then the levels and their flags.
constexpr const char* kCutKeys[] = {"_SLOPE", "_SLOPE_C", "_HEIGHT_START", "_HEIGHT_END", "_FIXED_LO", "_FIXED_HI"};
constexpr std::span<const char* const> kAllCutKeys{kCutKeys};
constexpr std::span<const char* const> kLevelKeys = kAllCutKeys.subspan(2);

bool IsKeyOf(const resbuf_16* node, std::span<const char* const> keys) {
  // Every key begins with '_': most texts are told apart by their first character.
  if (node->code != 1000 || node->value.text == nullptr || node->value.text[0] != '_') return false;
  for (const char* key : keys) {
    if (qor::win::EqualNoCase(node->value.text, key)) return true;
  }
  return false;
}

bool IsApplication(const resbuf_16* node, const char* name) {
  return node->code == 1001 && node->value.text != nullptr && qor::win::EqualNoCase(node->value.text, name);
}

// Whether a copy of a chain (CopyResbufChain) stops before the node: its group code is of no known kind.
bool EndsACopy(const resbuf_16* node) { return ResbufKindOf(DxfValueType(node->code)) == kResbufUnknown; }

// One entity of a chain: the nodes from its group-0 node up to the next one, up to where a copy would stop.
void AddEntity(const resbuf_16* entity, BorrowedChain& chain) {
  for (const resbuf_16* node = entity; node != nullptr && (node == entity || node->code != 0); node = node->next) {
    if (EndsACopy(node)) break;
    chain.Add(*node);
  }
}

// The chain's nodes up to where a copy would stop, without the keys and the node after each.
void AddWithoutKeys(const resbuf_16* chain, std::span<const char* const> keys, BorrowedChain& out) {
  for (const resbuf_16* node = chain; node != nullptr && !EndsACopy(node); node = node->next) {
    if (!IsKeyOf(node, keys)) {
      out.Add(*node);
      continue;
    }
    if (node->next == nullptr || EndsACopy(node->next)) break;
    node = node->next;
  }
}

// The item's plan connector of the first letter found.
const ItemConnector* PlanConnector(const CutItem& item, std::initializer_list<char> letters) {
  for (char letter : letters) {
    if (const ItemConnector* found = ConnectorFind(letter, item.connectors)) return found;
  }
  return nullptr;
}

constexpr const char* kPlusMinus = "\xB1";  // Windows-1250

InfoPoint Minus(const InfoPoint& a, const InfoPoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

ResbufChain StripCutKeys(const resbuf_16* chain) {
  BorrowedChain stripped;
  AddWithoutKeys(chain, kAllCutKeys, stripped);
  return CopyChain(stripped.Link());
}

bool RewriteCutItem(const CutItem& item, BorrowedChain& chain) {
  chain.Clear();
  const resbuf_16* entity = item.entity != nullptr ? item.entity : item.entityData;
  if (entity != nullptr && entity->code == -1) entity = entity->next;
  if (entity == nullptr) return false;
  // A bend (a drop's vertical piece, an item entered through its side that turns) falls by its shape, not by a
  // slope: what the profile holds for it is a height in millimetres, which is no slope. Its slopes stay as the item
  // holds them, so that its label shows what it showed before the cut.
  // The cut writes the keys it computes and keeps every other as the item holds it: an item entered through its B
  // keeps its slope at C, one entered through its C its own slope.
  const bool bend = item.bend != 0;
  const bool enteredAtC = item.entryLetter == 'C' || item.entryLetter == 'c';
  const char* const slopeKey = enteredAtC ? "_SLOPE_C" : "_SLOPE";
  const char* const computed[] = {slopeKey, "_HEIGHT_START", "_HEIGHT_END", "_FIXED_LO", "_FIXED_HI"};
  AddWithoutKeys(entity, bend ? kLevelKeys : std::span<const char* const>(computed), chain);
  std::size_t section = 0;
  while (section < chain.Size() && !IsApplication(&chain.At(section), "QOR_DATA")) ++section;
  if (section == chain.Size()) return !chain.Empty();
  // The section ends before the next application's 1001 node; the keys are put there, before what follows.
  std::size_t end = section + 1;
  while (end < chain.Size() && chain.At(end).code != 1001) ++end;
  const std::size_t added = chain.Size();

  auto add = [&chain](const char* key, std::string value) {
    chain.AddText(1000, key);
    chain.AddOwnText(1000, std::move(value));
  };
  if (!bend) add(slopeKey, FormattedNumber("%f", item.slope));
  add("_HEIGHT_START", FormattedNumber("%f", item.startLevel));
  add("_HEIGHT_END", FormattedNumber("%f", item.endLevel));
  add("_FIXED_LO", item.fixedLow ? "1" : "0");
  add("_FIXED_HI", item.fixedHigh ? "1" : "0");
  chain.MoveTailTo(added, end);
  return true;
}

int CQorCutDlg::DrawProfile() {
  ModuleContext& host = theModuleContext;
  if (items.currentIndex >= items.Count()) {
    if (host.unlink_DXF != nullptr) host.unlink_DXF();
    return -1;
  }
  HWND owner = host.ownerWindow;
  if (owner != nullptr) ::EnableWindow(owner, TRUE);
  if (host.DXF_HEADER != nullptr) host.DXF_HEADER();
  // The picks leave the drawing when they are read inside a batch: before any item is written anew, so that the
  // rewritten items, which keep the picked handles, stay.
  if (host.alt_entnext != nullptr) {
    for (const resbuf_16* chain = host.alt_entnext(1); chain != nullptr; chain = host.alt_entnext(0)) {
    }
  }
  const double x0 = items.startPoint.x;
  const double y0 = items.startPoint.y;
  const double z0 = items.startPoint.z;
  const double toProfile[3] = {x0, y0, z0};
  int mode = 1;
  ResbufChain profileMarker(BuildResbufs(&mode, 5020, "TRANSFORM", 1, "WCS", 2, "UCS_2D", 10, toProfile, 15,
                                         toProfile, 0));
  ResbufChain planMarker(BuildResbufs(&mode, 5020, "TRANSFORM", 1, "WCS", 2, "WCS", 0));
  auto write = [&](const resbuf_16* chain) {
    if (chain != nullptr && host.alt_entmake_txt != nullptr) host.alt_entmake_txt(chain, 0);
  };
  write(profileMarker.get());
  const double units = host.units;
  const bool firstOrientation = page3_ != nullptr && page3_->m_hWnd != nullptr && page3_->Checked(CPage3::kOrientation0);
  double startStation = 0.0;
  std::vector<double> strip;
  BorrowedChain rewritten;
  BorrowedChain records;
  for (int i = 0; i < items.Count(); ++i) {
    const CutItem& item = *items.At(i);
    const InfoPoint start{x0 + units * startStation * 0.001, y0 + units * item.startLevel, z0};
    const InfoPoint end{x0 + units * item.endStation * 0.001, y0 + units * item.endLevel, z0};
    AppendStripValues(item, start, end, strip);
    if (!item.IsReplacement() && RewriteCutItem(item, rewritten)) {
      write(planMarker.get());
      write(rewritten.Link());
      write(profileMarker.get());
    }
    WriteProfileBlock(item, start, firstOrientation, records);
    startStation = item.endStation;
  }
  if (page3_ != nullptr && page3_->m_hWnd != nullptr && items.Count() > 0) {
    const ProfileTexts texts = ProfileTexts::Read(ProfileLayer(ReadKey(kDescLayerBranch)),
                                                  ProfileLayer(page3_->LayerText().substr(0, 127)));
    const double k = units * host.scale * 0.001;
    ProfileFrame frame{x0, y0, z0};
    // The comparison level (metres) and the table's spacing (millimetres on the sheet) as drawn.
    frame.yBase = y0 - units * page3_->DrawnNumber(CPage3::kHeight2, 1.0);
    frame.xEnd = x0 + units * items.At(items.Count() - 1)->endStation * 0.001;
    frame.hT = k * texts.height;
    frame.hB = k * texts.branchHeight;
    frame.tb = page3_->DrawnNumber(CPage3::kTableSpace, host.scale * 0.001) * 0.001 * units * host.scale;
    ProfileLegend legend;
    if (items.tableRowMask != 0) {
      WriteLine(texts.layerB.c_str(), {x0, frame.yBase, z0}, {frame.xEnd, frame.yBase, z0}, descriptionColour);
      WriteColumns(frame, texts, legend);
      if (page3_->Checked(CPage3::kTitleOn) || page3_->Checked(CPage3::kStation)) {
        WriteProfileEnds(frame, texts, legend);
      }
      WriteTable(frame, texts, legend);
    }
    if (page3_->Checked(CPage3::kAltitude)) WriteLevelMark(items.startPoint, firstOrientation, texts);
    if (page3_->Checked(CPage3::kLegend)) WriteLegend(frame, texts, legend);
  }
  if (host.DXF_EOF != nullptr) host.DXF_EOF(1);
  if (host.PAINT_STRIP_FOUNDATION != nullptr) {
    if (host.DXF_HEADER_BIN != nullptr) host.DXF_HEADER_BIN();
    if (host.alt_entmake_bin != nullptr) host.alt_entmake_bin(profileMarker.get(), 0);
    host.PAINT_STRIP_FOUNDATION(strip.data(), static_cast<int>(strip.size()), items.At(0)->startLevel, 1);
    if (host.DXF_EOF_BIN != nullptr) host.DXF_EOF_BIN(1);
  } else {
    Tell(kNoFoundationStrip, "");
  }
  if (owner != nullptr) ::EnableWindow(owner, FALSE);
  return 0;
}

void CQorCutDlg::WriteProfileBlock(const CutItem& item, const InfoPoint& start, bool firstOrientation,
                                   BorrowedChain& chain) {
  ModuleContext& host = theModuleContext;
  if (host.alt_blkmake == nullptr || host.alt_entmake_txt == nullptr) return;
  char name[32] = "*UZBJ";  // "*UZBJ%d" of the module's next block number
  *std::to_chars(name + 5, name + sizeof name - 1, host.anonymousBlockCounter++).ptr = '\0';
  ItemConnector entry;
  const bool hasEntry = ConnectorCopyByLetter(item.definitionConnectors, entry, item.entryLetter) >= 0;
  const InfoPoint base = hasEntry ? entry.point : InfoPoint{};
  host.alt_blkmake(0, name, 1, base.x, base.y, base.z);
  const resbuf_16* cursor = item.definition.get();
  while (cursor != nullptr && cursor->code != 0) cursor = cursor->next;
  while (cursor != nullptr) {
    const resbuf_16* entity = cursor;
    do cursor = cursor->next;
    while (cursor != nullptr && cursor->code != 0);
    if (IsOnDefpoints(entity)) continue;
    chain.Clear();
    AddEntity(entity, chain);
    if (!chain.Empty()) host.alt_blkmake(1, chain.Link());
  }
  host.alt_blkmake(2, name);

  const double units = host.units;
  const double mirrored = (item.typeFlags & 0x80) != 0 && firstOrientation ? -1.0 : 1.0;
  const double scale = units * item.mirror * 0.001;
  // The reference: the block's INSERT record, the connections and the item data.
  chain.Clear();
  chain.AddText(0, "INSERT");
  chain.AddText(100, "AcDbEntity");
  chain.AddText(8, item.layer.c_str());
  chain.AddText(100, "AcDbBlockReference");
  chain.AddText(2, name);
  chain.AddPoint(10, start);
  chain.AddReal(41, scale * mirrored);
  chain.AddReal(42, std::fabs(scale));
  chain.AddReal(43, std::fabs(scale));
  chain.AddReal(50, item.rotation);
  if (hasEntry && !item.definitionConnectors.empty()) {
    chain.AddText(1001, "QOR_INSPT");
    chain.AddInt(1070, item.definitionChoice);
    for (const ItemConnector& connector : item.definitionConnectors) {
      chain.AddPoint(1010, Minus(connector.point, entry.point));
      chain.AddPoint(1010, Minus(connector.direction, entry.point));
    }
  }
  // The item data: the extended data of the item's data chain (a replacement's chain also holds its entities).
  const resbuf_16* data = item.derivedData.get();
  while (data != nullptr && data->code != 1001) data = data->next;
  chain.AddChain(data);
  host.alt_entmake_txt(chain.Link(), 0);
}

void AppendStripValues(const CutItem& item, const InfoPoint& start, const InfoPoint& end, std::vector<double>& strip) {
  const ItemConnector* a = PlanConnector(item, {'A', 'a'});
  const ItemConnector* entry = item.EntryConnector();
  if (entry == nullptr) entry = PlanConnector(item, {'B', 'b', 'C', 'c'});
  if (a == nullptr || entry == nullptr) return;
  strip.insert(strip.end(), {entry->point.x, entry->point.y, start.x, start.y, a->point.x, a->point.y, end.x, end.y});
}

std::string CQorCutDlg::ProfileLayer(const std::string& layer) const {
  // The default description layer of the product data stands for the command's layer.
  const std::string standard = QorSetDat().Text("DESC_LAYERS", "0", "POP1", 256);
  return layer == standard ? layerName : layer;
}

void CQorCutDlg::WriteLevelMark(const InfoPoint& start, bool firstOrientation, const ProfileTexts& texts) {
  ModuleContext& host = theModuleContext;
  if (host.alt_blkmake == nullptr || host.alt_entmake_txt == nullptr || page3_ == nullptr) return;
  const double base = page3_->Number(CPage3::kHeight1);
  std::string text = page3_->FormatNumber(base, 2);
  if (base > 0) {
    text = "+" + text;
  } else if (base == 0) {
    text = kPlusMinus + text;
  }
  if (page3_->Checked(CPage3::kAbsolute)) {
    text += "=" + page3_->FormatNumber(page3_->Number(CPage3::kAbsoluteLevel), 2);
  }
  const std::string& layer = texts.layerB;
  const double size = host.units * host.scale;
  const double o = (firstOrientation ? -1.0 : 1.0) * size;
  const InfoPoint left{start.x - 0.02 * o, start.y, start.z};
  const InfoPoint right{start.x - 0.01 * o, start.y, start.z};
  const InfoPoint middle{(left.x + right.x) / 2, start.y, start.z};

  char name[32];
  std::snprintf(name, sizeof name, "*UZBJ%d", host.anonymousBlockCounter++);
  host.alt_blkmake(0, name, 1, 0.0, 0.0, 0.0);
  const double n = static_cast<double>(text.size());
  const InfoPoint marks[][2] = {{{0, 0, 0}, {0, 1, 0}},
                                {{0.27 * n, 1, 0}, {0, 1, 0}},
                                {{0, 0, 0}, {-0.3, 0.3, 0}},
                                {{0.3, 0.3, 0}, {-0.3, 0.3, 0}}};
  for (const auto& [from, to] : marks) {
    if (ResbufChain line{MakeLineChain(layer.c_str(), from, to, descriptionColour)}) host.alt_blkmake(1, line.get());
  }
  host.alt_blkmake(2, name);
  const double scale = size * 0.005;
  if (ResbufChain reference{MakeInsertChain(name, layer.c_str(), middle, scale, scale, scale, 0.0)}) {
    host.alt_entmake_txt(reference.get(), 0);
  }
  WriteLine(layer.c_str(), left, right, descriptionColour);
  WriteText(layer.c_str(), text.c_str(), {middle.x, start.y + size * 0.0055, start.z}, 0.0, texts.height * 0.001,
            texts.width, 0, 0.0, nullptr, -1, false);
}
