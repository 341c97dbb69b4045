// The evaluation files: the first byte picks "itab" (an evaluation), "ttab" (a table template) or "stab" (the
// last settings). What a reader accepts it writes; read again, that writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "fuzz_check.h"
#include "fuzz_profile.h"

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0:
      RoundTrip(bytes, false, [](CQvDatItemsEvaluate& e, std::istream& in) { return e.LoadObj(in); },
                [](CQvDatItemsEvaluate& e, std::ostream& out) { return e.SaveObj(out); });
      break;
    case 1:
      RoundTrip(bytes, true, [](CQvDatItemsEvaluate& e, std::istream& in) { return e.GetTable(0)->LoadTemplate(in); },
                [](CQvDatItemsEvaluate& e, std::ostream& out) { return e.GetTable(0)->SaveTemplate(out); });
      break;
    default:
      RoundTrip(bytes, true, [](CQvDatItemsEvaluate& e, std::istream& in) { return e.LoadLastFromFile(in); },
                [](CQvDatItemsEvaluate& e, std::ostream& out) { return e.SaveLastToFile(out); });
      break;
  }
  return 0;
}
