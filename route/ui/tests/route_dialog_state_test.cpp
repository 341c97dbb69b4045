// The route dialog as a state machine over generated routes (tests/support/generators/route_drawing.h): any
// sequence of picks (one section, Select all), duct types chosen and flows typed (own flows, persons; a value equal
// to what its box shows as likely as any other), ending in OK, gives each section exactly the values last given to
// it, the figures a fresh dialog computes from those values, and OK either writes them all or says why it cannot:
// greyed while an air terminal has no flow, naming every section without a duct type.
//
// RapidCheck's state testing (rapidcheck/state.h) generates and shrinks the sequence against a model of what the
// user gave each section. The system under test is the cadhost script the commands write: the sequence runs as one
// dialog, the model's expectation is then checked on what OK wrote, and a second, fresh run gives each section its
// final values one by one: its figures (flow, size, velocity) are the oracle for the first run's.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cadhost_route_script.h"
#include "route/route_messages.h"
#include "support/generators/route_drawing.h"
#include "support/program_run.h"
#include "support/property.h"
#include "support/temp_dir.h"

namespace route_dialog_state {

using qor::test::RouteDrawing;

// The Type box's entries the sequence chooses (rectangular ducts left out: their size waits for a side given on the
// dimensions page).
constexpr int kNoType = -1;
constexpr int kRound = 1;
constexpr int kSpiral = 2;
// The air methods (entries of box 1129).
constexpr int kNoMethod = -1;
constexpr int kPersons = 1;
constexpr int kOwnFlow = 3;

struct SectionModel {
  int family = kNoType;
  int method = kNoMethod;
  std::string ownFlow;
  std::string persons;
  std::string perPerson;
  bool HasFlow() const {
    return (method == kOwnFlow && !ownFlow.empty()) || (method == kPersons && !persons.empty() && !perPerson.empty());
  }
};

// What the user gave the route so far, as the dialog must hold it.
struct DialogModel {
  std::vector<SectionModel> sections;
  std::vector<bool> terminal;  // the sections where air enters the route (own flows, persons)
  std::vector<int> lit;
  int typeBox = kNoType;         // the Type box's entry
  bool selectAllEnabled = true;  // Select all is for rectangular ducts: until a type other is applied
  int pageMethod = 0;            // the method the air page shows (a fresh profile: the room)
  std::vector<std::string> told; // messages the run must show, in order
};

// The steps of the one dialog run the sequence makes.
struct DialogScript {
  std::string steps;
};

using Command = rc::state::Command<DialogModel, DialogScript>;

std::string Typed(const char* box, const std::string& value, const char* next) {
  return std::string("focus ") + box + "\nset " + box + " " + value + "\nfocus " + next + "\n";
}

struct Pick : Command {
  int section = 0;
  explicit Pick(const DialogModel& m) : section(*rc::gen::inRange<int>(0, static_cast<int>(m.sections.size()))) {}
  void checkPreconditions(const DialogModel& m) const override {
    RC_PRE(section < static_cast<int>(m.sections.size()));
  }
  void apply(DialogModel& m) const override {
    m.lit = {section};
    SectionModel& s = m.sections[section];
    // Picked, a section without a type takes the Type box's entry; one with a type shows it there.
    if (s.family == kNoType && m.typeBox != kNoType) {
      s.family = m.typeBox;
      m.selectAllEnabled = false;
    } else if (s.family != kNoType) {
      m.typeBox = s.family;
    }
    // The air page shows the section's method; a terminal without one takes the page's.
    if (m.terminal[section]) {
      if (s.method == kNoMethod) s.method = m.pageMethod;
      m.pageMethod = s.method;
    }
  }
  void run(const DialogModel&, DialogScript& script) const override {
    script.steps += "pickname 1020 " + std::to_string(section + 1) + "\n";
  }
  void show(std::ostream& os) const override { os << "pick section " << section + 1; }
};

struct SelectAll : Command {
  void checkPreconditions(const DialogModel& m) const override { RC_PRE(m.selectAllEnabled); }
  void apply(DialogModel& m) const override {
    m.lit.clear();
    for (std::size_t k = 0; k < m.sections.size(); ++k) m.lit.push_back(static_cast<int>(k));
    // The Type box shows the type the lit sections with one share, none where they differ; with none typed it
    // stays.
    int shared = kNoType;
    bool differ = false;
    for (const SectionModel& s : m.sections) {
      if (s.family == kNoType) continue;
      if (shared != kNoType && s.family != shared) differ = true;
      shared = s.family;
    }
    if (shared != kNoType) m.typeBox = differ ? kNoType : shared;
  }
  void run(const DialogModel&, DialogScript& script) const override { script.steps += "click 1037\n"; }
  void show(std::ostream& os) const override { os << "Select all"; }
};

struct ChooseType : Command {
  int family = *rc::gen::element(kRound, kSpiral);
  void checkPreconditions(const DialogModel& m) const override { RC_PRE(family != m.typeBox); }
  void apply(DialogModel& m) const override {
    m.typeBox = family;
    for (int k : m.lit) m.sections[k].family = family;
    if (!m.lit.empty()) m.selectAllEnabled = false;
  }
  void run(const DialogModel&, DialogScript& script) const override {
    script.steps += "select 1113 #" + std::to_string(family) + "\n";
  }
  void show(std::ostream& os) const override { os << "type #" << family; }
};

bool AnyLitTerminal(const DialogModel& m) {
  return std::any_of(m.lit.begin(), m.lit.end(), [&m](int k) { return m.terminal[k]; });
}

struct GiveOwnFlow : Command {
  std::string flow = *rc::gen::element<std::string>("100", "200", "300", "500");
  void apply(DialogModel& m) const override {
    for (int k : m.lit) {
      if (!m.terminal[k]) continue;
      m.sections[k].method = kOwnFlow;
      m.sections[k].ownFlow = flow;
    }
    m.pageMethod = kOwnFlow;
    // Typed where no lit section takes an own flow, it is refused, naming them.
    if (!m.lit.empty() && !AnyLitTerminal(m)) m.told.push_back("carry the air of the sections before them");
  }
  void run(const DialogModel& m, DialogScript& script) const override {
    script.steps += "select 1129 #1\nselect 1129 #3\n" + Typed("1173", flow, "1129");
    if (!m.lit.empty() && !AnyLitTerminal(m)) script.steps += "messagebox OK\n";
  }
  void show(std::ostream& os) const override { os << "own flow " << flow; }
};

struct GivePersons : Command {
  std::string persons = *rc::gen::element<std::string>("2", "3", "8");
  std::string perPerson = *rc::gen::element<std::string>("25", "30", "50");
  void apply(DialogModel& m) const override {
    for (int k : m.lit) {
      if (!m.terminal[k]) continue;
      m.sections[k].method = kPersons;
      m.sections[k].persons = persons;
      m.sections[k].perPerson = perPerson;
    }
    m.pageMethod = kPersons;
  }
  void run(const DialogModel&, DialogScript& script) const override {
    script.steps += "select 1129 #3\nselect 1129 #1\n" + Typed("1104", persons, "1106") +
                    Typed("1106", perPerson, "1129");
  }
  void show(std::ostream& os) const override { os << "persons " << persons << " x " << perPerson; }
};

// A route of the generator, its first sections only (a parent comes before its children, so any first sections are
// a route), of at most four sections.
RouteDrawing SmallRoute() {
  RouteDrawing route = *qor::test::gen::routeDrawing(qor::test::RouteKind::kAir);
  if (route.sections.size() > 4) route.sections.resize(4);
  return route;
}

DialogModel Start(const RouteDrawing& route) {
  DialogModel m;
  m.sections.resize(route.sections.size());
  m.terminal.assign(route.sections.size(), false);
  for (int k : route.Terminals()) m.terminal[static_cast<std::size_t>(k)] = true;
  // As the dialog opens, the first section where air enters is lit and shown: it takes the air page's method.
  const auto first = std::find(m.terminal.begin(), m.terminal.end(), true);
  if (first != m.terminal.end()) {
    const int k = static_cast<int>(first - m.terminal.begin());
    m.lit = {k};
    m.sections[static_cast<std::size_t>(k)].method = m.pageMethod;
  }
  return m;
}

// The xdata of the axes OK wrote, one text per section in order ("" where none was written).
std::vector<std::string> WrittenAxes(const std::string& report) {
  std::vector<std::string> axes;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  + LINE ", 0) == 0 && line.find(" _QSEGMENT ") != std::string::npos) axes.push_back(line + " ");
  }
  return axes;
}

// The values the model gave a section, as its axis holds them.
std::vector<std::string> ExpectedValues(const SectionModel& s, bool terminal) {
  std::vector<std::string> values = {" _TYPEPIPE " + std::string(s.family == kRound ? "38" : "54") + " "};
  if (!terminal) return values;
  if (s.method == kOwnFlow) {
    values.push_back(" _QBY 3 _OWNQ " + s.ownFlow + " ");
  } else {
    values.push_back(" _QBY 1 _NPER " + s.persons + " _QPER " + s.perPerson + " ");
  }
  return values;
}

std::string OwnFlowSteps(const std::string& flow) {
  return "select 1129 #1\nselect 1129 #3\n" + Typed("1173", flow, "1129");
}

std::string PersonsSteps(const std::string& persons, const std::string& perPerson) {
  return "select 1129 #3\nselect 1129 #1\n" + Typed("1104", persons, "1106") + Typed("1106", perPerson, "1129");
}

// The fresh dialog: each section picked, given its type and (a terminal) its air, in order; the table; OK.
std::string FreshScript(const DialogModel& m) {
  std::string steps;
  int box = kNoType;
  for (std::size_t k = 0; k < m.sections.size(); ++k) {
    const SectionModel& s = m.sections[k];
    steps += "pickname 1020 " + std::to_string(k + 1) + "\n";
    if (box != s.family) steps += "select 1113 #" + std::to_string(s.family) + "\n";
    box = s.family;
    if (!m.terminal[k]) continue;
    steps += s.method == kOwnFlow ? OwnFlowSteps(s.ownFlow) : PersonsSteps(s.persons, s.perPerson);
  }
  return steps + "click 1168\nmessagebox OK\nclick IDOK\n";
}

qor::test::ProgramRun RunDialog(const qor::test::TempDir& temp, const std::string& name, const std::string& drawing,
                                std::size_t lines, const std::string& steps) {
  return qor::test::RunRouteCommand(temp, name, temp / (name + "-profile"), drawing, "RouteV",
                                    qor::test::PickedRouteLines(lines) + steps);
}

}  // namespace route_dialog_state

namespace {

using namespace route_dialog_state;

QOR_PROPERTY(RouteDialog, EachSectionHoldsTheValuesLastGivenIt, 8, ()) {
  const RouteDrawing route = SmallRoute();
  const DialogModel start = Start(route);
  const auto commands = *rc::state::gen::commands(
      start, rc::state::gen::execOneOfWithArgs<Pick, Pick, Pick, SelectAll, ChooseType, ChooseType, GiveOwnFlow,
                                            GiveOwnFlow, GivePersons, GivePersons>());
  DialogScript script;
  rc::state::runAll(commands, start, script);
  DialogModel model = start;
  rc::state::applyAll(commands, model);

  const bool flows = [&] {
    for (std::size_t k = 0; k < model.sections.size(); ++k) {
      if (model.terminal[k] && !model.sections[k].HasFlow()) return false;
    }
    return true;
  }();
  std::vector<bool> untyped;
  for (const SectionModel& s : model.sections) untyped.push_back(s.family == kNoType);
  const std::string withoutType = SectionNumbers(untyped);

  qor::test::TempDir temp;
  const std::string drawing = qor::test::RouteDrawingDxf(route);
  std::string steps = script.steps + "controls\n";
  if (!flows) {
    steps += "click IDCANCEL\n";
  } else if (!withoutType.empty()) {
    steps += "click IDOK\nmessagebox OK\nclick IDCANCEL\n";
  } else {
    steps += "click 1168\nmessagebox OK\nclick IDOK\n";
  }
  const qor::test::ProgramRun run = RunDialog(temp, "sequence", drawing, route.sections.size(), steps);
  RC_LOG() << drawing << steps << run.out;
  RC_ASSERT(run.exitCode == 0);
  // Each message the sequence must show, in order.
  std::size_t at = 0;
  for (const std::string& told : model.told) {
    at = run.out.find(told, at);
    RC_ASSERT(at != std::string::npos);
  }
  RC_TAG(!flows ? "OK greyed" : !withoutType.empty() ? "sections without a type named" : "written");
  if (!flows) {
    // OK stays greyed while a terminal has no flow.
    RC_ASSERT(run.out.find("  control 1 BUTTON OK disabled\n") != std::string::npos);
    return;
  }
  RC_ASSERT(run.out.find("  control 1 BUTTON OK enabled\n") != std::string::npos);
  if (!withoutType.empty()) {
    RC_ASSERT(run.out.find("messagebox Route \"Sections without a duct type: " + withoutType + ". ") !=
              std::string::npos);
    RC_ASSERT(run.out.find("result: 2 ") != std::string::npos);
    return;
  }
  // Written: each section holds what was last given to it.
  RC_ASSERT(run.out.find("result: 1 ") != std::string::npos);
  const std::vector<std::string> axes = WrittenAxes(run.out);
  RC_ASSERT(axes.size() == model.sections.size());
  for (std::size_t k = 0; k < axes.size(); ++k) {
    for (const std::string& value : ExpectedValues(model.sections[k], model.terminal[k])) {
      RC_LOG() << "section " << k + 1 << ":" << value << "\n";
      RC_ASSERT(axes[k].find(value) != std::string::npos);
    }
  }
  // ... and the figures a fresh dialog computes from those values.
  const qor::test::ProgramRun fresh = RunDialog(temp, "fresh", drawing, route.sections.size(), FreshScript(model));
  RC_LOG() << FreshScript(model) << fresh.out;
  RC_ASSERT(fresh.exitCode == 0);
  const std::vector<qor::test::WrittenSection> expected = qor::test::WrittenSections(fresh.out);
  const std::vector<qor::test::WrittenSection> written = qor::test::WrittenSections(run.out);
  RC_ASSERT(expected.size() == written.size());
  for (std::size_t k = 0; k < written.size(); ++k) {
    RC_ASSERT(written[k].flowAndSize == expected[k].flowAndSize);
    RC_ASSERT(written[k].velocity == expected[k].velocity);
  }
}

}  // namespace
