// The evaluation files: the first byte picks "itab" (an evaluation), "ttab" (a table template) or "stab" (the
// last settings), whose reader accepts what it writes and, read again, writes the same bytes (a "stab" file read
// from its file whole or not at all: the evaluation as the stream reads it, or unchanged); or the filter history
// "TabsBubble.ini" as the table setup's filter box loads it: no entry twice (letter case ignored), each as the file
// holds it, and the history saved and loaded into an empty box is the same list.
// reads: evaluate/engine/src/byte_stream.cpp
// reads: evaluate/engine/src/byte_stream.h
// reads: evaluate/engine/src/cell.cpp
// reads: evaluate/engine/src/cell_convert.cpp
// reads: evaluate/engine/src/cell_graphic.cpp
// reads: evaluate/engine/src/file_io.cpp
// reads: evaluate/engine/src/file_io.h
// reads: evaluate/engine/src/items_evaluate_last.cpp
// reads: evaluate/engine/src/items_evaluate_stream.cpp
// reads: evaluate/engine/src/last_fields.h
// reads: evaluate/engine/src/record_objects.cpp
// reads: evaluate/engine/src/record_stream.cpp
// reads: evaluate/engine/src/record_stream.h
// reads: evaluate/engine/src/table_template.cpp
// reads: evaluate/engine/src/table_template_files.cpp
// reads: evaluate/ui/src/filter_combo.cpp
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <cctype>
#include <string>
#include <vector>

#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "evaluate/ui/filter_combo.h"
#include "fuzz_check.h"
#include "fuzz_combo.h"
#include "fuzz_profile.h"
#include "mfc/wnd.h"
#include "win/codepage.h"

namespace {

// An evaluation; with one empty table for the readers that fill a table of the evaluation (the evaluation file
// appends the tables it reads).
std::unique_ptr<CQvDatItemsEvaluate> NewEvaluation(bool withTable) {
  auto evaluate = std::make_unique<CQvDatItemsEvaluate>(QvDatTableType::evalBuildingServices, "V",
                                                        "Software\\Qor\\Tabs\\", "Software\\Qor\\List\\",
                                                        "C:\\Templates\\", "C:\\", "Filter");
  if (withTable) evaluate->AddTable(std::make_unique<CQvDatTable>("Items"));
  return evaluate;
}

template <typename Load, typename Save>
void RoundTrip(const std::string& bytes, bool withTable, Load load, Save save) {
  std::istringstream in(bytes);
  std::string first;
  {
    auto evaluate = NewEvaluation(withTable);
    if (!load(*evaluate, in)) return;
    std::ostringstream out;
    if (!save(*evaluate, out)) return;
    first = out.str();
  }
  auto again = NewEvaluation(withTable);
  std::istringstream back(first);
  FUZZ_CHECK(load(*again, back));
  std::ostringstream out;
  FUZZ_CHECK(save(*again, out));
  FUZZ_CHECK(out.str() == first);
}

using qor::evaluate::ui::CFilterCombo;

std::string scratch;  // a folder of this run's own, with a closing "/"
CWnd* parent = nullptr;  // the filter boxes' parent, made once

std::unique_ptr<CFilterCombo> NewFilterBox() {
  auto box = std::make_unique<CFilterCombo>("Filter", nullptr, 0);
  FUZZ_CHECK(box->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(0, 0, 100, 200), parent, 1001));
  return box;
}

void FilterHistory(const std::string& bytes) {
  qor::fuzz::PutFile(scratch + CFilterCombo::kIniFile, bytes);
  const auto box = NewFilterBox();
  FUZZ_CHECK(box->LoadFromIni(scratch.c_str()));
  const std::vector<std::string> loaded = ComboEntries(*box);
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    for (std::size_t j = i + 1; j < loaded.size(); ++j) FUZZ_CHECK(!qor::win::EqualNoCase(loaded[i], loaded[j]));
  }
  // Saved, the history loads again as it was, once no entry begins with a blank (which the save takes off) and
  // none is empty or ends with one (which the INI file does not keep).
  for (const std::string& entry : loaded) {
    if (entry.empty() || entry.front() == ' ' || std::isspace(static_cast<unsigned char>(entry.back())) ||
        entry.front() == '"' || entry.front() == '\'') {
      box->DestroyWindow();
      return;
    }
  }
  FUZZ_CHECK(box->SaveToIni(scratch.c_str()));
  box->DestroyWindow();
  const auto again = NewFilterBox();
  again->LoadFromIni(scratch.c_str());
  FUZZ_CHECK(ComboEntries(*again) == loaded);
  again->DestroyWindow();
}

// A last-settings file read from its file: where it is taken, the evaluation is the one the stream form reads;
// where it is not, the evaluation is as it was.
void LastSettingsWholeOrNothing(const std::string& bytes) {
  const std::string path = scratch + "last.stab";
  qor::fuzz::PutFile(path, bytes);
  const auto settings = [](CQvDatItemsEvaluate& e) {
    std::ostringstream out;
    FUZZ_CHECK(e.SaveLastToFile(out));
    return out.str();
  };
  auto fromFile = NewEvaluation(true);
  const std::string before = settings(*fromFile);
  CQvDatItemsEvaluate::LastSettingsFault fault = CQvDatItemsEvaluate::LastSettingsFault::kNone;
  if (!fromFile->LoadLastFromFile(path.c_str(), fault)) {
    FUZZ_CHECK(fault != CQvDatItemsEvaluate::LastSettingsFault::kNone);
    FUZZ_CHECK(settings(*fromFile) == before);
    return;
  }
  auto fromStream = NewEvaluation(true);
  std::istringstream in(bytes);
  FUZZ_CHECK(fromStream->LoadLastFromFile(in));
  FUZZ_CHECK(settings(*fromFile) == settings(*fromStream));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("evaluate");
  parent = new CWnd;  // lives as long as the process
  FUZZ_CHECK(parent->CreateEx(0, nullptr, "Table setup", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0:
      RoundTrip(bytes, false, [](CQvDatItemsEvaluate& e, std::istream& in) { return e.LoadObj(in); },
                [](CQvDatItemsEvaluate& e, std::ostream& out) { return e.SaveObj(out); });
      break;
    case 1:
      RoundTrip(bytes, true, [](CQvDatItemsEvaluate& e, std::istream& in) { return e.GetTable(0)->LoadTemplate(in); },
                [](CQvDatItemsEvaluate& e, std::ostream& out) { return e.GetTable(0)->SaveTemplate(out); });
      break;
    case 2:
      RoundTrip(bytes, true, [](CQvDatItemsEvaluate& e, std::istream& in) { return e.LoadLastFromFile(in); },
                [](CQvDatItemsEvaluate& e, std::ostream& out) { return e.SaveLastToFile(out); });
      if (!scratch.empty()) LastSettingsWholeOrNothing(bytes);
      break;
    default:
      if (!scratch.empty()) FilterHistory(bytes);
      break;
  }
  return 0;
}
