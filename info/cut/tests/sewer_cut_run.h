// The cut run by the host program on a generated sewer network, and what it made of it read back from the saved
// drawing and the run's transcript: the picked items as they stand in the plan, the profile's items, its texts and
// the messages it opened with.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/generators/placement.h"
#include "support/generators/sewer_network.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace cut_test {

struct SewerCutResult {
  qor::test::ProgramRun run;
  std::string script;
  int result = 0;  // the cut's result: 1 OK, 2 cancelled
  std::vector<std::string> messages;  // the texts of the message boxes, in order
  // The items of the plan by label: their item data as pairs (the ID first), before the cut and after it.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> before;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> after;
  // The profile's references by label: where each stands from the profile's start point (metres).
  std::map<std::string, std::pair<double, double>> drawn;
  // The profile's texts in the order written, with where each stands from the start point (metres).
  struct Text {
    std::string text;
    double x = 0;
    double y = 0;
  };
  std::vector<Text> texts;
  // The message that names the items of an outcome; empty when none was shown.
  std::string Message(qor::test::SewerNetworkItem::Outcome outcome) const;
  // The value of a key of an item after the cut; null when it holds none.
  const std::string* After(const std::string& label, const std::string& key) const;
};

// Cuts the network drawn so, its items picked in `order` (labels; the POINT first), confirming the window when the
// network makes a line, else cancelling it (OK is greyed), after answering the messages the network is to bring.
// The profile has its table with the length and slope rows and its stationing, on the base level 250.000.
SewerCutResult CutSewerNetwork(const qor::test::SewerNetwork& network, const qor::test::Placement& placement,
                               bool drawnBackwards, const std::vector<std::string>& order,
                               const qor::test::TempDir& temp);

// The labels of the network's items in the order drawn.
std::vector<std::string> DrawnOrder(const qor::test::SewerNetwork& network);

}  // namespace cut_test
