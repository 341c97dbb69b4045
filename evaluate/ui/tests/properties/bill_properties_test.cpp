// The rules of the bills as properties over generated item sets (support/generators/item_set.h), each run through
// cadhost as a user runs a table command:
//  - conservation: in every table command, each item's count, length and area (by hand, from its own geometry) are
//    in exactly one row, and the sum row is the sum of the rows shown; also after the table definition of another
//    drawing was changed and kept as the last template, and for bubbles paired left and right;
//  - history: a run after a run on another drawing gives what a run in a fresh profile gives, but for what the user
//    set there (a caption).
// A counterexample is kept as a fixed case under tests/data/counterexamples/<Property>/ (its item set as
// WriteItemSet writes it, the command on the first line) and run by the plain tests at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bill_conservation.h"
#include "support/program_run.h"
#include "support/property.h"
#include "support/temp_dir.h"

namespace {

using qor::evaluate::ui::test::Bill;
using qor::evaluate::ui::test::Conserved;
using qor::evaluate::ui::test::ReadBill;
using qor::evaluate::ui::test::RowsPer;
using qor::evaluate::ui::test::TakenItems;
using qor::test::ItemSet;

constexpr const char* kPickAll = "pick window -1000000 -1000000 1000000 1000000\n";

// The table commands and how their tables lay out the items.
struct TableCommand {
  const char* name;
  RowsPer rows;
  bool countsOnly;
};
const std::vector<TableCommand>& TableCommands() {
  static const std::vector<TableCommand> commands = {
      {"TABS_QOR_V", RowsPer::kMergedItems, false},       {"TABS_QOR_T", RowsPer::kMergedItems, false},
      {"TABS_QOR_Z", RowsPer::kMergedItems, false},       {"TABS_QOR_E", RowsPer::kMergedItems, false},
      {"TABS_BUBBLE_EX", RowsPer::kMergedItems, false},   {"TABS_BLOCKS_EX", RowsPer::kMergedItems, true},
      {"TABS_LINTEL_EX", RowsPer::kMergedItems, false},   {"TABS_CEILING_BEAM", RowsPer::kMergedItems, false},
      {"TABS_CEILING_FILLING", RowsPer::kMergedItems, false}, {"TABS_CEILING_PANEL", RowsPer::kMergedItems, false},
      {"TABS_CEILING_EX", RowsPer::kMergedItems, false},  {"TABS_ROOM_EX", RowsPer::kEntity, false},
      {"TABS_FLOOR_STRUCT_EX", RowsPer::kEntity, false},  {"TABS_MARKER_POINTS_EX", RowsPer::kEntity, false},
      {"TABS_FACING_EX", RowsPer::kEntity, false},        {"TABS_2DCONCRETE_EX", RowsPer::kEntity, false},
  };
  return commands;
}

const TableCommand& CommandNamed(const std::string& name) {
  for (const TableCommand& command : TableCommands()) {
    if (name == command.name) return command;
  }
  return TableCommands().front();
}

// The building-services command of an item's database.
std::string ServicesCommand(const qor::test::SetItem& item) {
  return std::string("TABS_QOR_") + qor::test::ItemDatabaseOf(item.id);
}

// Runs table commands through cadhost in one profile, as one user does one after another.
class Cadhost {
 public:
  // Runs the command on the set's drawing with the steps given the dialog (after the pick); a fresh profile unless
  // `again`. The exported bill, or the empty text with what cadhost printed in `out`.
  std::string Run(const std::string& command, const ItemSet& set, const std::string& steps, bool again = false) {
    if (!again) std::filesystem::remove_all(temp_ / "profile");
    std::filesystem::remove(temp_ / "profile/DAT/Evaluation.txt");
    const std::string dialog = command.rfind("TABS_QOR", 0) == 0 ? "14000" : "14007";
    const std::string script = std::string(kPickAll) + "dialog " + dialog + "\n" + steps + "click IDOK\nmessagebox OK\n";
    const qor::test::ProgramRun run = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", temp_ / "profile", "--script", temp_.Write("script.txt", script),
         temp_.Write("items.dxf", set.Dxf()), "QvItemsEvaluateLoader.crx", command},
        temp_);
    out = run.out + run.err;
    if (run.exitCode != 0) return std::string();
    std::string shown;
    for (char ch : temp_.Read(temp_ / "profile/DAT/Evaluation.txt")) {
      if (ch == '\t') shown += '|';
      else if (ch != '\r') shown += ch;
    }
    return shown;
  }

  std::string out;

 private:
  qor::test::TempDir temp_;
};

// The steps that open the table definition and give the Count column the caption "Pieces": the grid's rows are 16
// pixels high under a header of 20, the caption cell from x = 150; Count follows the ID and the keys.
std::string RenameCount(std::size_t keys) {
  return "click 14008\ndialog 14003\nclick 14021 190 " + std::to_string(28 + 16 * (1 + keys)) +
         "\nset 14000 Pieces\nkey 14000 ENTER\nclick IDOK\ndialog 14000\n";
}

// What breaks the conservation law in one run's bill, with the command and what cadhost printed; the empty text
// where it holds.
std::string Broken(const Cadhost& cadhost, const std::string& command, const ItemSet& set, const std::string& bill,
                   const std::map<std::string, std::string>& captions = {}) {
  if (bill.empty()) return command + ": no bill\n" + cadhost.out;
  const TableCommand& rules = CommandNamed(command);
  const std::string broken = Conserved(ReadBill(bill, captions), TakenItems(set, command), rules.rows, rules.countsOnly);
  return broken.empty() ? broken : command + "\n" + broken + cadhost.out;
}

// A bill's rows, each as its fields named by their columns' titles (the captions given back) in the order of the
// titles, the rows sorted: what two runs must agree on, whatever order a template gave the columns and the rows.
std::vector<std::string> RowsOf(const std::string& bill, const std::map<std::string, std::string>& captions) {
  std::vector<std::vector<std::string>> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = bill.find('\n', at)) != std::string::npos; at = end + 1) {
    std::vector<std::string> fields;
    const std::string line = bill.substr(at, end - at);
    for (std::size_t from = 0;;) {
      const std::size_t bar = line.find('|', from);
      fields.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    lines.push_back(fields);
  }
  std::vector<std::string> rows;
  if (lines.size() < 2) return rows;
  std::vector<std::string> titles = lines[1];
  for (std::string& title : titles) {
    if (const auto given = captions.find(title); given != captions.end()) title = given->second;
  }
  for (std::size_t r = 2; r < lines.size(); ++r) {
    std::map<std::string, std::string> named;
    for (std::size_t c = 0; c < lines[r].size() && c < titles.size(); ++c) named[titles[c]] = lines[r][c];
    std::string row;
    for (const auto& [title, value] : named) row += title + "=" + value + "; ";
    rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// ---- P1: conservation ----

// Every table command, on a set of items of every database and drawn kind, untouched dialog.
QOR_PROPERTY(Evaluate, EveryItemIsCountedOnceInEveryTable, 16, ()) {
  const ItemSet set = *qor::test::gen::itemSet(8);
  const std::size_t pick = *rc::gen::inRange<std::size_t>(0, set.items.size());
  const TableCommand& command = *rc::gen::elementOf(TableCommands());
  const std::string name =
      std::string(command.name).rfind("TABS_QOR_", 0) == 0 ? ServicesCommand(set.items[pick]) : command.name;
  Cadhost cadhost;
  const std::string broken = Broken(cadhost, name, set, cadhost.Run(name, set, ""));
  RC_LOG() << broken;
  RC_ASSERT(broken.empty());
}

// The table definition changed on another drawing (its Count captioned "Pieces") and kept as the last template:
// the next drawing's bill still counts every item once, whatever keys the first drawing had, in whatever database.
std::string BrokenAfterTemplate(const std::string& firstCommand, const ItemSet& first,
                                const std::string& secondCommand, const ItemSet& second) {
  Cadhost cadhost;
  const std::size_t keys = ItemSet{first.unit, TakenItems(first, firstCommand)}.Keys().size();
  if (cadhost.Run(firstCommand, first, RenameCount(keys)).empty()) return firstCommand + ": no bill\n" + cadhost.out;
  return Broken(cadhost, secondCommand, second, cadhost.Run(secondCommand, second, "", true), {{"Pieces", "Count"}});
}

QOR_PROPERTY(Evaluate, ATemplateOfAnotherDrawingCountsEveryItem, 8, ()) {
  const ItemSet first = *qor::test::gen::itemSet(4);
  const ItemSet second = *qor::test::gen::itemSet(6);
  const std::string broken = BrokenAfterTemplate(ServicesCommand(first.items.front()), first,
                                                 ServicesCommand(*rc::gen::elementOf(second.items)), second);
  RC_LOG() << broken;
  RC_ASSERT(broken.empty());
}

// Bubbles paired left and right ("O1/L" with "O1/P" or "O1/R"): every bubble's count and figure in one row, the sum
// row the sum of the rows.
QOR_PROPERTY(Evaluate, PairedBubblesAreEachCountedOnce, 10, ()) {
  const ItemSet set = *qor::test::gen::bubbleSet(8);
  Cadhost cadhost;
  const std::string broken = Broken(cadhost, "TABS_BUBBLE_EX", set, cadhost.Run("TABS_BUBBLE_EX", set, ""));
  RC_LOG() << broken;
  RC_ASSERT(broken.empty());
}

// ---- P2: history ----

// A run after a run on another drawing whose table definition the user changed gives the bill of a fresh profile,
// but for what the user set (the caption) and what the template keeps on purpose (the order of its columns).
QOR_PROPERTY(Evaluate, ARunAfterAnotherDrawingGivesAFreshRunsBill, 5, ()) {
  const ItemSet first = *qor::test::gen::itemSet(4);
  const ItemSet second = *qor::test::gen::itemSet(6);
  const std::string firstCommand = ServicesCommand(first.items.front());
  const std::string secondCommand = ServicesCommand(*rc::gen::elementOf(second.items));
  Cadhost cadhost;
  const std::string fresh = cadhost.Run(secondCommand, second, "");
  const std::size_t keys = ItemSet{first.unit, TakenItems(first, firstCommand)}.Keys().size();
  RC_ASSERT_FALSE(cadhost.Run(firstCommand, first, RenameCount(keys)).empty());
  const std::string after = cadhost.Run(secondCommand, second, "", true);
  RC_LOG() << "fresh:\n" << fresh << "after " << firstCommand << ":\n" << after;
  RC_ASSERT(RowsOf(after, {{"Pieces", "Count"}}) == RowsOf(fresh, {}));
}

// ---- the kept counterexamples ----

// The kept cases of a property: each file holds runs separated by a line "--", each run its command on a line and
// the item set after it (WriteItemSet); `broken` tells what breaks the property's rule on them.
void RunKeptCases(const std::string& property,
                  const std::function<std::string(const std::vector<std::pair<std::string, ItemSet>>&)>& broken) {
  for (const std::string& path : qor::test::KeptCases("evaluate/ui/tests/data/counterexamples/" + property)) {
    SCOPED_TRACE(path);
    qor::test::TempDir scratch;
    const std::string text = scratch.Read(path) + "--\n";
    std::vector<std::pair<std::string, ItemSet>> runs;
    for (std::size_t at = 0, end; (end = text.find("--\n", at)) != std::string::npos; at = end + 3) {
      const std::string run = text.substr(at, end - at);
      const std::size_t line = run.find('\n');
      ItemSet set;
      ASSERT_TRUE(line != std::string::npos && qor::test::ReadItemSet(run.substr(line + 1), set)) << run;
      runs.emplace_back(run.substr(0, line), set);
    }
    EXPECT_EQ(broken(runs), "");
  }
}

std::string BrokenSingleRun(const std::vector<std::pair<std::string, ItemSet>>& runs) {
  Cadhost cadhost;
  return Broken(cadhost, runs[0].first, runs[0].second, cadhost.Run(runs[0].first, runs[0].second, ""));
}

TEST(EvaluateKeptCases, EveryItemIsCountedOnceInEveryTable) {
  RunKeptCases("EveryItemIsCountedOnceInEveryTable", BrokenSingleRun);
}

TEST(EvaluateKeptCases, PairedBubblesAreEachCountedOnce) {
  RunKeptCases("PairedBubblesAreEachCountedOnce", BrokenSingleRun);
}

TEST(EvaluateKeptCases, ATemplateOfAnotherDrawingCountsEveryItem) {
  RunKeptCases("ATemplateOfAnotherDrawingCountsEveryItem", [](const auto& runs) {
    return runs.size() == 2 ? BrokenAfterTemplate(runs[0].first, runs[0].second, runs[1].first, runs[1].second)
                            : std::string("a kept case of two runs wanted");
  });
}

}  // namespace
