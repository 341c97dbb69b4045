/*
 * Writes an item's description on a leader's shelf. The picked entities become records, from which
 * one with item data and one polyline without it are chosen; the text built from the data, perhaps
 * edited in a dialog, is then drawn as a stack of texts beside two lines. Units, scale and owner
 * window go into theModuleContext first, because the size conversions and the setting messages
 * read them there. The lines are written between DXF_HEADER and DXF_EOF, the texts between the BIN
 * pair. One settings batch spans the whole run.
 */
#include "info/drawn_settings.h"
#include "info/shelf_description.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "host_api/host_binding.h"
#include "info/desc_record.h"
#include "info/entity_chain.h"
#include "info/entity_plane.h"
#include "info/description_command.h"
#include "info/item_data.h"
#include "info/item_desc_dialog.h"
#include "info/item_info.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/setting_number.h"
#include "info/settings_not_written.h"
#include "info/text_writer.h"
#include "info/texts.h"
#include "info/unusable_input.h"

namespace {

constexpr UINT kThreePicks = 29;
constexpr UINT kNoItem = 103;
constexpr UINT kNoLeader = 104;
constexpr UINT kEmptyDescription = 51;
constexpr UINT kUnreadableCableTables = 404;

// The first three vertices of the polyline in the world (read in its plane at its elevation); those it lacks stay
// at the origin.
std::vector<InfoPoint> LeaderVertices(const resbuf_16* polyline) {
  const EntityPlane plane = EntityPlane::Of(polyline);
  // Group 38 holds the elevation of a polyline whose vertices have only x and y; without it they
  // lie at z 0 of its plane.
  const resbuf_16* elevation = ResbufFindInEntity(polyline, 38);
  std::vector<InfoPoint> points(3);
  std::size_t found = 0;
  for (const resbuf_16* node = polyline; node != nullptr && found < points.size(); node = node->next) {
    if (node->code != 10) continue;
    points[found++] = plane.ToWorld(
        {node->value.point[0], node->value.point[1], elevation != nullptr ? elevation->value.real : 0.0});
  }
  return points;
}

// The host's function changes the three doubles in place; without a function the point stays as it
// is.
void Transform(HostTransformFn transform, InfoPoint& point) {
  if (transform == nullptr) return;
  double value[3] = {point.x, point.y, point.z};
  transform(value, 0);
  point = {value[0], value[1], value[2]};
}

}  // namespace

// Writes each line of the text as a TEXT entity of its own and returns how many the host took.
// `height` becomes drawing units here: 0.0025 with 1000 units and scale 50 gives 125.
int WriteShelfText(const char* layer, const char* text, double height, double widthFactor, const InfoPoint& start,
                   const InfoPoint& end, bool leftward, const char* style, int colour) {
  const ModuleContext& host = theModuleContext;
  // Starting with one line means that a null or empty text still gives one, empty, line.
  std::vector<std::string> lines(1);
  for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
    if (*c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += *c;
    }
  }
  const double h = height * host.units * host.scale;
  const double gap = host.units * (height / 3) * host.scale;
  const double step = h + gap;
  double angle = std::atan2(end.y - start.y, end.x - start.x);
  // The half turn also flips `across`: a shelf running to -x has angle pi, and only after the turn
  // does `across` point to +y, above the shelf.
  if (leftward) angle += std::numbers::pi;
  // Across the shelf, upwards as the text reads: the lines stand over its start, each a step below the one before,
  // the last the gap above the shelf.
  const InfoPoint across{-std::sin(angle), std::cos(angle), 0.0};
  // With h 3 and gap 1 the step is 4, so three lines are lifted by 9, 5 and 1.
  double lift = gap + static_cast<double>(lines.size() - 1) * step;
  int written = 0;
  for (const std::string& line : lines) {
    const InfoPoint at{start.x + lift * across.x, start.y + lift * across.y, start.z};
    // On a leftward shelf the start is the right-hand end of the text, hence alignment 2, which
    // sets it right-aligned there.
    ResbufChain chain(MakeTextChain(layer, line.c_str(), at, angle, h, widthFactor, leftward ? 2 : 0, style, colour));
    if (chain != nullptr && host.alt_entmake_bin != nullptr && host.alt_entmake_bin(chain.get(), 0) == 5100) ++written;
    lift -= step;
  }
  return written;
}

namespace {

// The command within its settings batch (DescribeOnShelf).
int DescribeOnShelfBatched(HWND owner, int units, double scale) {
  ModuleContext& host = theModuleContext;
  const Export2D* record = GetHostExports();
  const char* styleText =
      record != nullptr && record->GetVarText != nullptr ? record->GetVarText("TEXTSTYLE") : nullptr;
  const std::string style = styleText != nullptr ? styleText : "";
  host.ownerWindow = owner;
  host.units = units;
  host.scale = scale;
  // Checked before the picks are read, but after ownerWindow is set. A refusal returns -1; a
  // cancelled dialog or an empty text returns 1, as a finished command does.
  if (!DrawingUnitsUsable(owner, units) || !DrawingScaleUsable(owner, scale)) return -1;

  std::vector<std::unique_ptr<DescRecord>> records;
  if (host.alt_entnext != nullptr) {
    for (const resbuf_16* entity = host.alt_entnext(1); entity != nullptr; entity = host.alt_entnext(0)) {
      records.push_back(std::make_unique<DescRecord>());
      records.back()->Read(entity);
    }
  }
  // Both point into `records`, which must outlive the last use of either.
  const DescRecord* data = nullptr;
  const DescRecord* leader = nullptr;
  bool userLeader = false;
  for (const auto& entry : records) {
    // Asked before the `continue`, so that a polyline picked after the item counts here too;
    // `leader` is taken only from the picks before the item.
    if (entry->IsPolyline() && !entry->HasData()) userLeader = true;
    if (data != nullptr) continue;
    if (entry->HasData()) {
      data = entry.get();
    } else if (leader == nullptr && entry->IsPolyline()) {
      leader = entry.get();
    }
  }
  // Tells the reason, then sends kEraseLast only when a polyline without data was among the picks.
  auto refuse = [&](UINT message) {
    ShowMessage(owner, ResourceText(message), nullptr, 1);
    if (userLeader && host.ext_send != nullptr) host.ext_send(kEraseLast);
    return -1;
  };
  if (data == nullptr) return refuse(kNoItem);
  if (data->UnreadableTable()) {
    // A cable table whose marker cannot be read has no values to describe: told, naming the line.
    const std::string line = ResbufEntityHandle(data->chain()) + " \"" + data->ItemId() + "\"";
    const std::string text =
        FormatMessageArg(static_cast<const char*>(ResourceText(kUnreadableCableTables)), line.c_str(), 1023);
    ShowMessage(owner, text.c_str(), nullptr, 1);
    if (userLeader && host.ext_send != nullptr) host.ext_send(kEraseLast);
    return -1;
  }
  if (leader == nullptr) return refuse(kNoLeader);
  // With an item and a leader both found there are at least two records, so past this line there
  // are exactly two.
  if (records.size() >= 3) return refuse(kThreePicks);

  // The leader is known to be there, so userLeader need not be asked. Its vertices still come from
  // the record, and the two lines written below take its place.
  if (host.ext_send != nullptr) host.ext_send(kEraseLast);
  std::string text = BuildRecordDescText(*data);
  double height = 0.0;
  double widthFactor = 0.8;
  // A missing or unreadable DIALOG counts as 1 and opens the dialog; 0 takes the height and width
  // factor from the settings instead.
  if (WholeSetting("DESC", "DIALOG", 1, host.iniPath) != 0) {
    const std::string id = data->ItemId();
    CItemDescDlg dialog(CWnd::FromHandle(owner));
    dialog.m_text = text.c_str();
    dialog.m_record = data;
    dialog.m_letter = id.empty() ? '\0' : id[0];
    if (dialog.DoModal() != IDOK) return 1;
    text = static_cast<const char*>(dialog.m_text);
    height = dialog.m_height;
  } else {
    // The setting is in sheet millimetres, and WriteShelfText wants metres: 2.5 becomes 0.0025.
    height = DrawnSetting(drawn_settings::kHeight, host.iniPath, SheetMillimetreMetres()) * 0.001;
    // Must follow the height, which goes into the scale this reading is given.
    widthFactor = DrawnSetting(drawn_settings::kWidthFactor, host.iniPath, height * host.scale);
  }
  // One closing backslash goes first, or it would become a line break with an empty line after it:
  // "A\B\" gives the two lines A and B.
  if (!text.empty() && text.back() == '\\') text.pop_back();
  for (char& c : text) {
    if (c == '\\') c = '\n';
  }
  // Asked after the backslash is dropped, so that a text of a single backslash counts as empty
  // too.
  if (text.empty()) {
    ShowMessage(owner, ResourceText(kEmptyDescription), nullptr, 1);
    return 1;
  }

  std::vector<InfoPoint> points = LeaderVertices(leader->chain());
  for (InfoPoint& point : points) Transform(record != nullptr ? record->TransVector : nullptr, point);
  // A text reads from the bottom or from the right of the sheet: on a shelf running leftward, or straight down, it is
  // turned over and stands right-aligned at the shelf's start.
  const double dx = points[2].x - points[1].x;
  const double dy = points[2].y - points[1].y;
  // The limit is relative to dy, so a tiny sideways rest does not decide the side: dx -1e-12 with
  // dy 5 is upright and reads rightward. A shelf of no length is upright as well, and not
  // leftward.
  const bool upright = std::fabs(dx) <= 1e-9 * std::fabs(dy);
  const bool leftward = upright ? dy < 0 : dx < 0;
  // The direction had to be taken before this step, from the points as TransVector left them; the
  // points drawn have passed through both.
  for (InfoPoint& point : points) Transform(record != nullptr ? record->TransPoint : nullptr, point);

  const DescLayer layer = DescLayerRule(data->chain());
  const std::string entityLayer = layer.EntityLayer();
  // Without a colour of its own the line gets 256, by layer, while the text gets -1, for which
  // MakeTextChain leaves group 62 out.
  const int lineColour = layer.colour == -1 ? 256 : layer.colour;
  if (host.DXF_HEADER != nullptr) host.DXF_HEADER();
  WriteLine(entityLayer.c_str(), points[0], points[1], lineColour);
  WriteLine(entityLayer.c_str(), points[1], points[2], lineColour);
  if (host.DXF_EOF != nullptr) host.DXF_EOF(1);
  if (host.DXF_HEADER_BIN != nullptr) host.DXF_HEADER_BIN();
  WriteShelfText(entityLayer.c_str(), text.c_str(), height, widthFactor, points[1], points[2], leftward,
                 style.empty() ? nullptr : style.c_str(), layer.colour);
  if (host.DXF_EOF_BIN != nullptr) host.DXF_EOF_BIN(1);
  return 1;
}

}  // namespace

// The commit follows every result, refusals included; when it fails the user is told and the
// command's result stays the same.
int DescribeOnShelf(HWND owner, int units, double scale) {
  // The description's settings and its dialog's histories: each settings file is read once and written once, when
  // the command ends (win/settings_batch.h).
  qor::win::SettingsWriteBatch settings;
  const int result = DescribeOnShelfBatched(owner, units, scale);
  CommitCommandSettings(settings, owner);
  return result;
}
