/*
 * Runs the cut in the host program on a generated network and turns the saved drawing and the
 * transcript into a SewerCutResult. CutSewerNetwork writes the drawing, a copy of the sample
 * profile folder and a script into the temp folder, runs the program, then takes the result and
 * the message texts from its output. ReadDrawing then reads the input drawing before the saved
 * one, as the first read hands over the start point through result.texts. Places are at last made
 * relative to that point and in metres, so that runs with different placements can be compared.
 */
#include "sewer_cut_run.h"

#include <filesystem>
#include <sstream>

#include "host/chain.h"
#include "host/dxf.h"
#include "info/item_data.h"

namespace cut_test {
namespace {

using qor::test::SewerNetworkItem;

// The pairs of an entity's "QOR_DATA": its first string (the ID) with an empty value, then key and value.
std::vector<std::pair<std::string, std::string>> DataPairs(const resbuf_16* chain) {
  std::vector<std::pair<std::string, std::string>> pairs;
  const resbuf_16* node = chain;
  // Group 1001 opens an application's data, so the walk stops at the node that opens this one; a
  // chain without it gives no pairs.
  while (node != nullptr && !(node->code == 1001 && node->value.text != nullptr &&
                              std::string(node->value.text) == "QOR_DATA")) {
    node = node->next;
  }
  if (node == nullptr) return pairs;
  std::vector<std::string> strings;
  // The next 1001 starts another application's data, whose strings must not be mixed with these.
  for (node = node->next; node != nullptr && node->code != 1001; node = node->next) {
    if (node->code == 1000) strings.emplace_back(node->value.text != nullptr ? node->value.text : "");
  }
  if (strings.empty()) return pairs;
  pairs.emplace_back(strings[0], "");
  // A key without a value at the end is dropped: of ID, k1, v1, k2 the loop takes k1 with v1 at i
  // = 1 and stops at i = 3, as 4 < 4 fails.
  for (std::size_t i = 1; i + 1 < strings.size(); i += 2) pairs.emplace_back(strings[i], strings[i + 1]);
  return pairs;
}

// An empty result makes ReadDrawing pass the INSERT over, so a reference without a label is in
// none of the maps.
std::string LabelOf(const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (const auto& [key, value] : pairs) {
    if (key == "_LABEL") return value;
  }
  return "";
}

// The plan's labelled items of a drawing file, by label; the profile's references and texts when `drawn` is given.
void ReadDrawing(const std::string& path, SewerCutResult& result, bool before, double perMetre) {
  const qor::host::DxfReadResult read = qor::host::ReadDxf(path);
  // A drawing that cannot be read leaves the result untouched; after a failed first read the
  // caller takes 0, 0 as the start.
  if (!read) return;
  const resbuf_16* point = nullptr;
  for (const qor::host::Entity& entity : read.drawing->entities()) {
    if (entity.type() == "POINT" && point == nullptr) point = qor::host::FindInRecord(entity.chain(), 10);
  }
  // After the cut the POINT is gone: the profile's first reference stands where it stood.
  double x0 = 0;
  double y0 = 0;
  if (point != nullptr) {
    x0 = point->value.point[0];
    y0 = point->value.point[1];
  }
  for (const qor::host::Entity& entity : read.drawing->entities()) {
    const resbuf_16* chain = entity.chain();
    // Texts are collected from the saved drawing only, as the first read uses result.texts to
    // carry the start point.
    if (entity.type() == "TEXT" && !before) {
      const resbuf_16* at = qor::host::FindInRecord(chain, 10);
      result.texts.push_back({std::string(qor::host::TextOf(qor::host::FindInRecord(chain, 1))),
                              at != nullptr ? at->value.point[0] : 0.0, at != nullptr ? at->value.point[1] : 0.0});
      continue;
    }
    if (entity.type() != "INSERT") continue;
    auto pairs = DataPairs(chain);
    const std::string label = LabelOf(pairs);
    if (label.empty()) continue;
    // The block name tells the profile's references from the plan's items, since both carry the
    // label. In each map a repeated label keeps the last one read.
    if (qor::host::TextOf(qor::host::FindInRecord(chain, 2)).starts_with("*UZBJ")) {
      const resbuf_16* at = qor::host::FindInRecord(chain, 10);
      result.drawn[label] = {at->value.point[0], at->value.point[1]};
    } else {
      (before ? result.before : result.after)[label] = std::move(pairs);
    }
  }
  if (before) {
    result.drawn.clear();
    // Where the profile starts, for the other read.
    result.texts.push_back({"", x0, y0});
    return;
  }
  (void)perMetre;
}

}  // namespace

// Outcomes are told apart by how their message opens, and the first match is returned. An outcome
// without a message gets a control character as its opening, because an empty opening would match
// every message.
std::string SewerCutResult::Message(SewerNetworkItem::Outcome outcome) const {
  const char* opening = outcome == SewerNetworkItem::kNotConnected ? "Items not connected"
                        : outcome == SewerNetworkItem::kJoining    ? "Items of lines that join"
                        : outcome == SewerNetworkItem::kNoInlet    ? "Items that cannot be entered"
                        : outcome == SewerNetworkItem::kNoLine     ? "The picked items make no sewer line"
                                                                   : "\x01";
  for (const std::string& message : messages) {
    if (message.starts_with(opening)) return message;
  }
  return "";
}

// The pointer leads into `after`, so it holds only as long as the result lives and that map is not
// changed.
const std::string* SewerCutResult::After(const std::string& label, const std::string& key) const {
  const auto item = after.find(label);
  if (item == after.end()) return nullptr;
  for (const auto& [k, value] : item->second) {
    if (k == key) return &value;
  }
  return nullptr;
}

std::vector<std::string> DrawnOrder(const qor::test::SewerNetwork& network) {
  std::vector<std::string> labels;
  for (const SewerNetworkItem& item : network.items) labels.push_back(item.plan.label);
  return labels;
}

SewerCutResult CutSewerNetwork(const qor::test::SewerNetwork& network, const qor::test::Placement& placement,
                               bool drawnBackwards, const std::vector<std::string>& order,
                               const qor::test::TempDir& temp) {
  SewerCutResult result;
  const qor::test::SewerDrawing drawing = qor::test::SewerNetworkDxf(network, placement, drawnBackwards);
  const std::string in = temp.Write("network.dxf", drawing.text);
  // A folder left by an earlier run in the same temp folder must go first: the recursive copy does
  // not overwrite and would throw on the first file already there.
  std::filesystem::remove_all(temp / "profile");
  std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp / "profile",
                        std::filesystem::copy_options::recursive);
  // The old text is read before Write is called, so the section is added to the end of the
  // sample's settings.
  temp.Write("profile/DAT/QOR.INI",
             temp.Read("profile/DAT/QOR.INI") +
                 "[CUT]\r\nHEIGHT1=250.000\r\nIS_TAB=1\r\nIS_DNO_POTRUBI=1\r\nIS_RELATIVE_HEIGHT=1\r\nIS_STANICENI=1\r\n"
                 "STANICENI_PRECISION=0.00\r\nIS_TAB_LENGTH=1\r\nIS_TAB_SLOPE=1\r\n");
  std::string script = "selected handles " + drawing.pointHandle;
  // at() throws for a label the drawing has no handle for, so a wrong order stops here instead of
  // picking fewer items.
  for (const std::string& label : order) script += " " + drawing.handles.at(label);
  script += "\n";
  const bool line = !network.profile.empty();
  int messages = 0;
  // The script needs one answer for each message box, placed before the window's own lines. A
  // network with no line brings one message; one with items both joining and not connected, but
  // none without an inlet, brings two.
  if (!line) {
    messages = 1;
  } else {
    for (auto outcome : {SewerNetworkItem::kNotConnected, SewerNetworkItem::kJoining, SewerNetworkItem::kNoInlet}) {
      if (network.Tells(outcome)) ++messages;
    }
  }
  for (int i = 0; i < messages; ++i) script += "messagebox OK\n";
  script += line ? "dialog 5000\nclick IDOK\n" : "dialog 5000\nclick IDCANCEL\n";
  result.script = script;
  const std::string units = std::to_string(static_cast<int>(std::lround(placement.unit.perMetre)));
  result.run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", temp / "profile", "--script", temp.Write("cut.txt", script), "-o", temp / "out.dxf", in,
       "QOR_INFO.crx", "QOR_CUT", "Z", units, "50", "KAN"},
      temp);
  // The 8 skips "result: " itself. Without that text the result stays 0, which is neither OK nor
  // cancelled.
  if (const std::size_t at = result.run.out.find("result: "); at != std::string::npos) {
    result.result = std::atoi(result.run.out.c_str() + at + 8);
  }
  std::istringstream lines(result.run.out);
  for (std::string text; std::getline(lines, text);) {
    const std::size_t box = text.find("messagebox \"");
    if (box == std::string::npos) continue;
    // The text is the second quoted string: in messagebox "A" "Hi" [OK] the mark between the
    // strings is at 13, the text starts at 16 and its end is at 18, which gives 2 characters.
    // Without an end mark the rest of the line is taken.
    const std::size_t open = text.find("\" \"", box);
    if (open == std::string::npos) continue;
    const std::size_t close = text.find("\" [", open + 3);
    result.messages.push_back(text.substr(open + 3, close == std::string::npos ? std::string::npos : close - open - 3));
  }
  ReadDrawing(in, result, true, placement.unit.perMetre);
  // The start point has to be taken out and the list cleared before the second read, or it would
  // stand among the profile's texts.
  const double x0 = result.texts.empty() ? 0.0 : result.texts.back().x;
  const double y0 = result.texts.empty() ? 0.0 : result.texts.back().y;
  result.texts.clear();
  ReadDrawing(temp / "out.dxf", result, false, placement.unit.perMetre);
  const double perMetre = placement.unit.perMetre;
  // With 1000 units per metre and the start at x = 5000, a reference at x = 8000 ends up at 3.
  for (auto& [label, at] : result.drawn) at = {(at.first - x0) / perMetre, (at.second - y0) / perMetre};
  for (SewerCutResult::Text& text : result.texts) {
    text.x = (text.x - x0) / perMetre;
    text.y = (text.y - y0) / perMetre;
  }
  return result;
}

}  // namespace cut_test
