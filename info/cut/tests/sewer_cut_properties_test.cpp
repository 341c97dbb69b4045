// The sewer cut's rules over generated sewer networks (support/generators/sewer_network.h), each run through the host
// program as a user runs the cut: one network gives one profile whatever is picked first, wherever it lies and in
// whichever order it was drawn, with the levels worked out by hand; every picked item is in the profile or named
// with why it is not; the cut writes the keys it computes and keeps every other.
//
// Each property's case (the network, where it lies, the order it is picked in) is logged as the text of a kept case:
// a counterexample goes as that text into tests/data/counterexamples/<Property>/, where KeptCounterexamples runs the
// property's check on every file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sewer_cut_run.h"
#include "support/generators/placement.h"
#include "support/generators/sewer_network.h"
#include "support/property.h"
#include "support/temp_dir.h"

namespace {

using cut_test::CutSewerNetwork;
using cut_test::SewerCutResult;
using qor::test::Placement;
using qor::test::SewerNetwork;
using qor::test::SewerNetworkItem;

// One case of a property: the network, where it lies, whether it was drawn from its end, the order it is picked in
// (the labels in drawing order shuffled by the seed; 0 keeps the drawing's order).
struct PropertyCase {
  SewerNetwork network;
  Placement placement;
  bool backwards = false;
  unsigned seed = 0;
};

// The drawing units a case may be drawn in: those a whole number of make a metre, as the cut is handed its units per
// metre as a whole number (an inch drawing's 39.37 cannot be handed).
constexpr qor::test::DrawingUnit kWholeUnits[] = {qor::test::kMillimetres, qor::test::kCentimetres, qor::test::kMetres};

std::string CaseText(const PropertyCase& c) {
  char line[256];
  std::snprintf(line, sizeof line, "placement unit=%d turn=%.17g mirrored=%d x=%.17g y=%.17g\npicks seed=%u backwards=%d\n",
                c.placement.unit.insunits, c.placement.turnDegrees, c.placement.mirrored ? 1 : 0, c.placement.offset.x,
                c.placement.offset.y, c.seed, c.backwards ? 1 : 0);
  return qor::test::SewerNetworkText(c.network) + line;
}

std::optional<PropertyCase> ReadCase(const std::string& text) {
  PropertyCase c;
  std::string network;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    int unit = 0;
    int mirrored = 0;
    int backwards = 0;
    if (std::sscanf(line.c_str(), "placement unit=%d turn=%lf mirrored=%d x=%lf y=%lf", &unit,
                    &c.placement.turnDegrees, &mirrored, &c.placement.offset.x, &c.placement.offset.y) == 5) {
      const auto* found = std::find_if(std::begin(kWholeUnits), std::end(kWholeUnits),
                                       [&](const qor::test::DrawingUnit& u) { return u.insunits == unit; });
      if (found == std::end(kWholeUnits)) return std::nullopt;
      c.placement.unit = *found;
      c.placement.mirrored = mirrored != 0;
    } else if (std::sscanf(line.c_str(), "picks seed=%u backwards=%d", &c.seed, &backwards) == 2) {
      c.backwards = backwards != 0;
    } else {
      network += line + "\n";
    }
  }
  std::optional<SewerNetwork> read = qor::test::ReadSewerNetworkText(network);
  if (!read) return std::nullopt;
  c.network = std::move(*read);
  return c;
}

// A case generated: a network placed in millimetres, centimetres or metres, far from 0, turned and mirrored, drawn in
// either order, picked in an order of its own.
PropertyCase GeneratedCase() {
  PropertyCase c;
  c.network = *qor::test::gen::sewerNetwork();
  c.placement = *qor::test::gen::placement();
  c.placement.unit = *rc::gen::element(kWholeUnits[0], kWholeUnits[0], kWholeUnits[1], kWholeUnits[2]);
  c.placement.offset.z = 0;
  c.backwards = *rc::gen::arbitrary<bool>();
  c.seed = *rc::gen::arbitrary<unsigned>();
  RC_LOG() << "as a kept case:\n" << CaseText(c) << "\n";
  return c;
}

std::vector<std::string> PickOrder(const PropertyCase& c) {
  std::vector<std::string> labels = cut_test::DrawnOrder(c.network);
  if (c.seed != 0) {
    std::mt19937 random(c.seed);
    std::shuffle(labels.begin(), labels.end(), random);
  }
  return labels;
}

// The cut as run: its transcript for a counterexample's report.
void Log(const SewerCutResult& cut) {
  RC_LOG() << "script:\n" << cut.script << "transcript:\n" << cut.run.out << cut.run.err << "\n";
}

// The case cut as placed and picked, logged.
SewerCutResult CutCase(const PropertyCase& c, const qor::test::TempDir& temp) {
  SewerCutResult cut = CutSewerNetwork(c.network, c.placement, c.backwards, PickOrder(c), temp);
  Log(cut);
  return cut;
}

// Whether the message names the item among those it lists (an entry of its list: after ": " or ", "), not as the
// item another joins at.
bool Names(const std::string& message, const std::string& name) {
  for (std::size_t at = message.find(name); at != std::string::npos; at = message.find(name, at + 1)) {
    if (at >= 2 && (message.compare(at - 2, 2, ": ") == 0 || message.compare(at - 2, 2, ", ") == 0)) return true;
  }
  return false;
}

double Number(const std::string* text) { return text == nullptr ? std::nan("") : std::stod(*text); }

// P1: the same network picked in any order, placed anywhere (far from 0, turned, mirrored) and drawn in either order
// gives the same profile as it gives drawn plainly and picked as drawn: the same items at the same levels, standing
// at the same places of the profile, and the same texts (levels, stationing, table) at the same places. The plain
// run's levels are those worked out by hand.
void CheckOneProfile(const PropertyCase& c) {
  const SewerNetwork& network = c.network;
  const qor::test::TempDir temp;
  const SewerCutResult a = CutSewerNetwork(network, Placement{}, false, cut_test::DrawnOrder(network), temp);
  Log(a);
  RC_ASSERT(a.run.exitCode == 0);
  for (const std::string& label : network.profile) {
    const SewerNetworkItem& item = *network.Find(label);
    RC_LOG() << label << " by hand " << item.start << " -> " << item.end << "\n";
    RC_ASSERT(std::fabs(Number(a.After(label, "_HEIGHT_START")) - item.start) < 2e-6);
    RC_ASSERT(std::fabs(Number(a.After(label, "_HEIGHT_END")) - item.end) < 2e-6);
  }
  const qor::test::TempDir other;
  const SewerCutResult b = CutCase(c, other);
  RC_ASSERT(b.run.exitCode == 0);
  RC_ASSERT(a.result == b.result);
  for (const std::string& label : network.profile) {
    RC_LOG() << label << "\n";
    RC_ASSERT(std::fabs(Number(a.After(label, "_HEIGHT_START")) - Number(b.After(label, "_HEIGHT_START"))) < 2e-6);
    RC_ASSERT(std::fabs(Number(a.After(label, "_HEIGHT_END")) - Number(b.After(label, "_HEIGHT_END"))) < 2e-6);
    RC_ASSERT(a.drawn.contains(label));
    RC_ASSERT(b.drawn.contains(label));
    RC_ASSERT(std::fabs(a.drawn.at(label).first - b.drawn.at(label).first) < 1e-6);
    RC_ASSERT(std::fabs(a.drawn.at(label).second - b.drawn.at(label).second) < 1e-6);
  }
  RC_ASSERT(a.drawn.size() == b.drawn.size());
  RC_ASSERT(a.texts.size() == b.texts.size());
  for (std::size_t i = 0; i < a.texts.size(); ++i) {
    RC_LOG() << "text " << i << ": " << a.texts[i].text << " / " << b.texts[i].text << "\n";
    RC_ASSERT(a.texts[i].text == b.texts[i].text);
    RC_ASSERT(std::fabs(a.texts[i].x - b.texts[i].x) < 1e-5);
    RC_ASSERT(std::fabs(a.texts[i].y - b.texts[i].y) < 1e-5);
  }
}

// P2: every picked item is in the profile, or named in a message as left out with why: joining the line, not
// connected to it (only when it is not), heading it without an inlet; a pick that makes no line says so, and its
// window can only be cancelled, which leaves every item as it was.
void CheckEveryItemAccountedFor(const PropertyCase& c) {
  const SewerNetwork& network = c.network;
  const qor::test::TempDir temp;
  const SewerCutResult cut = CutCase(c, temp);
  RC_ASSERT(cut.run.exitCode == 0);
  if (network.profile.empty()) {
    RC_ASSERT(!cut.Message(SewerNetworkItem::kNoLine).empty());
    RC_ASSERT(cut.result == 2);
    RC_ASSERT(cut.after == cut.before);
    RC_ASSERT(cut.drawn.empty());
    return;
  }
  RC_ASSERT(cut.result == 1);
  RC_ASSERT(cut.Message(SewerNetworkItem::kNoLine).empty());
  for (const SewerNetworkItem& item : network.items) {
    const std::string name = item.plan.label + " (" + item.id + ")";
    RC_LOG() << name << "\n";
    int named = 0;
    for (auto outcome : {SewerNetworkItem::kNotConnected, SewerNetworkItem::kJoining, SewerNetworkItem::kNoInlet}) {
      const bool here = Names(cut.Message(outcome), name);
      named += here ? 1 : 0;
      RC_ASSERT(here == (item.outcome == outcome));
    }
    if (item.outcome == SewerNetworkItem::kInProfile) {
      RC_ASSERT(named == 0);
      RC_ASSERT(cut.After(item.plan.label, "_HEIGHT_START") != nullptr);
      RC_ASSERT(cut.drawn.contains(item.plan.label));
    } else {
      RC_ASSERT(named == 1);
      RC_ASSERT(cut.after.at(item.plan.label) == cut.before.at(item.plan.label));
      RC_ASSERT(!cut.drawn.contains(item.plan.label));
    }
  }
}

// P3: the cut writes the keys it computes (the levels and their flags, and the slope the item is laid at: "_SLOPE"
// through its B, "_SLOPE_C" through a side inlet) and leaves every other key of every item as it was.
void CheckOnlyComputedKeysWritten(const PropertyCase& c) {
  const SewerNetwork& network = c.network;
  const qor::test::TempDir temp;
  const SewerCutResult cut = CutCase(c, temp);
  RC_ASSERT(cut.run.exitCode == 0);
  const std::set<std::string> levels = {"_HEIGHT_START", "_HEIGHT_END", "_FIXED_LO", "_FIXED_HI"};
  for (const SewerNetworkItem& item : network.items) {
    const std::string& label = item.plan.label;
    RC_LOG() << label << "\n";
    RC_ASSERT(cut.before.contains(label));
    RC_ASSERT(cut.after.contains(label));
    const auto& before = cut.before.at(label);
    const auto& after = cut.after.at(label);
    if (item.outcome != SewerNetworkItem::kInProfile) {
      RC_ASSERT(after == before);
      continue;
    }
    std::set<std::string> computed = levels;
    computed.insert(item.plan.entry == 'B' ? "_SLOPE" : "_SLOPE_C");
    auto kept = [&](const std::vector<std::pair<std::string, std::string>>& pairs) {
      std::multiset<std::pair<std::string, std::string>> left;
      for (const auto& pair : pairs) {
        if (!computed.contains(pair.first)) left.insert(pair);
      }
      return left;
    };
    RC_ASSERT(kept(after) == kept(before));
    for (const std::string& key : levels) RC_ASSERT(cut.After(label, key) != nullptr);
  }
}

QOR_PROPERTY(SewerCut, OneNetworkGivesOneProfileWhateverIsPickedFirst, 10, ()) { CheckOneProfile(GeneratedCase()); }

QOR_PROPERTY(SewerCut, EveryPickedItemIsInTheProfileOrNamedWithWhy, 12, ()) {
  CheckEveryItemAccountedFor(GeneratedCase());
}

QOR_PROPERTY(SewerCut, TheCutWritesTheKeysItComputesAndKeepsEveryOther, 12, ()) {
  CheckOnlyComputedKeysWritten(GeneratedCase());
}

// The counterexamples the properties found, each kept as a case of its property and checked again.
TEST(SewerCutKeptCases, KeptCounterexamples) {
  const struct {
    const char* property;
    void (*check)(const PropertyCase&);
  } properties[] = {
      {"OneNetworkGivesOneProfileWhateverIsPickedFirst", CheckOneProfile},
      {"EveryPickedItemIsInTheProfileOrNamedWithWhy", CheckEveryItemAccountedFor},
      {"TheCutWritesTheKeysItComputesAndKeepsEveryOther", CheckOnlyComputedKeysWritten},
  };
  for (const auto& property : properties) {
    for (const std::string& file :
         qor::test::KeptCases(std::string("info/cut/tests/data/counterexamples/") + property.property)) {
      SCOPED_TRACE(file);
      std::ifstream in(file, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::optional<PropertyCase> c = ReadCase(text);
      ASSERT_TRUE(c) << "not a kept sewer case";
      try {
        property.check(*c);
      } catch (const rc::detail::CaseResult& result) {
        ADD_FAILURE() << result.description;
      }
    }
  }
}

}  // namespace
