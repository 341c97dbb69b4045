// The sewer cut's rules over generated sewer networks (support/generators/sewer_network.h), each run through the host
// program as a user runs the cut: one network gives one profile whatever is picked first, wherever it lies and in
// whichever order it was drawn, with the levels worked out by hand; every picked item is in the profile or named
// with why it is not; the cut writes the keys it computes and keeps every other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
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

// The cut as run: its transcript for a counterexample's report.
void Log(const SewerCutResult& cut) {
  RC_LOG() << "script:\n" << cut.script << "transcript:\n" << cut.run.out << cut.run.err << "\n";
}

// The picked items in an order of their own (the POINT stays first).
std::vector<std::string> Shuffled(std::vector<std::string> labels, unsigned seed) {
  std::mt19937 random(seed);
  std::shuffle(labels.begin(), labels.end(), random);
  return labels;
}

double Number(const std::string* text) { return text == nullptr ? std::nan("") : std::stod(*text); }

// A placement in millimetres (the units the sample catalogue's symbols are drawn in), far from 0, turned, mirrored.
Placement PlacementInMillimetres() {
  Placement placement = *qor::test::gen::placement();
  placement.unit = qor::test::kMillimetres;
  placement.offset.z = 0;
  return placement;
}

// The profile the cut made, to compare two runs: each profile item's levels as written into the plan and where its
// reference stands in the profile, and the profile's texts with where each stands.
void ExpectSameProfile(const SewerNetwork& network, const SewerCutResult& a, const SewerCutResult& b) {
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

// P1: the same network picked in any order, placed anywhere (far from 0, turned, mirrored) and drawn in either order
// gives the same profile, whose items start and end at the levels worked out by hand.
QOR_PROPERTY(SewerCut, OneNetworkGivesOneProfileWhateverIsPickedFirst, 10, ()) {
  const SewerNetwork network = *qor::test::gen::sewerNetwork();
  const Placement placement = PlacementInMillimetres();
  const bool backwards = *rc::gen::arbitrary<bool>();
  const unsigned seed = *rc::gen::arbitrary<unsigned>();
  const qor::test::TempDir temp;
  const SewerCutResult plain = CutSewerNetwork(network, Placement{}, false, cut_test::DrawnOrder(network), temp);
  Log(plain);
  RC_ASSERT(plain.run.exitCode == 0);
  for (const std::string& label : network.profile) {
    const SewerNetworkItem& item = *network.Find(label);
    RC_LOG() << label << " by hand " << item.start << " -> " << item.end << "\n";
    RC_ASSERT(std::fabs(Number(plain.After(label, "_HEIGHT_START")) - item.start) < 2e-6);
    RC_ASSERT(std::fabs(Number(plain.After(label, "_HEIGHT_END")) - item.end) < 2e-6);
  }
  const qor::test::TempDir other;
  const SewerCutResult moved =
      CutSewerNetwork(network, placement, backwards, Shuffled(cut_test::DrawnOrder(network), seed), other);
  Log(moved);
  RC_ASSERT(moved.run.exitCode == 0);
  ExpectSameProfile(network, plain, moved);
}

// P2: every picked item is in the profile, or named in a message as left out with why: joining the line, not
// connected to it (only when it is not), heading it without an inlet; a pick that makes no line says so, and its
// window can only be cancelled, which leaves the drawing as it was.
QOR_PROPERTY(SewerCut, EveryPickedItemIsInTheProfileOrNamedWithWhy, 12, ()) {
  const SewerNetwork network = *qor::test::gen::sewerNetwork();
  const Placement placement = PlacementInMillimetres();
  const unsigned seed = *rc::gen::arbitrary<unsigned>();
  const qor::test::TempDir temp;
  const SewerCutResult cut =
      CutSewerNetwork(network, placement, false, Shuffled(cut_test::DrawnOrder(network), seed), temp);
  Log(cut);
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
    const std::string name = item.spec.label + " (" + item.id + ")";
    RC_LOG() << name << "\n";
    int named = 0;
    for (auto outcome : {SewerNetworkItem::kNotConnected, SewerNetworkItem::kJoining, SewerNetworkItem::kNoInlet}) {
      const bool here = cut.Message(outcome).find(name) != std::string::npos;
      named += here ? 1 : 0;
      RC_ASSERT(here == (item.outcome == outcome));
    }
    if (item.outcome == SewerNetworkItem::kInProfile) {
      RC_ASSERT(named == 0);
      RC_ASSERT(cut.After(item.spec.label, "_HEIGHT_START") != nullptr);
      RC_ASSERT(cut.drawn.contains(item.spec.label));
    } else {
      RC_ASSERT(named == 1);
      RC_ASSERT(cut.after.at(item.spec.label) == cut.before.at(item.spec.label));
      RC_ASSERT(!cut.drawn.contains(item.spec.label));
    }
  }
}

// P3: the cut writes the keys it computes (the levels and their flags, and the slope the item is laid at: "_SLOPE"
// through its B, "_SLOPE_C" through a side inlet) and leaves every other key of every item as it was.
QOR_PROPERTY(SewerCut, TheCutWritesTheKeysItComputesAndKeepsEveryOther, 12, ()) {
  const SewerNetwork network = *qor::test::gen::sewerNetwork();
  const Placement placement = PlacementInMillimetres();
  const unsigned seed = *rc::gen::arbitrary<unsigned>();
  const qor::test::TempDir temp;
  const SewerCutResult cut =
      CutSewerNetwork(network, placement, false, Shuffled(cut_test::DrawnOrder(network), seed), temp);
  Log(cut);
  RC_ASSERT(cut.run.exitCode == 0);
  const std::set<std::string> levels = {"_HEIGHT_START", "_HEIGHT_END", "_FIXED_LO", "_FIXED_HI"};
  for (const SewerNetworkItem& item : network.items) {
    const std::string& label = item.spec.label;
    RC_LOG() << label << "\n";
    const auto& before = cut.before.at(label);
    const auto& after = cut.after.at(label);
    if (item.outcome != SewerNetworkItem::kInProfile) {
      RC_ASSERT(after == before);
      continue;
    }
    std::set<std::string> computed = levels;
    computed.insert(item.spec.entry == 'B' ? "_SLOPE" : "_SLOPE_C");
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

}  // namespace
