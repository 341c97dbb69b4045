/*
 * Remembers settings of an evaluation for each pair of type and profession code, so that they can
 * be given to another evaluation of the same pair. A set copies the values out of an evaluation
 * with setFrom and into one with setTo; the array finds the set of the pair, or makes it, and
 * passes the call on. Both are kept in the last-settings file: the array writes its version and
 * the number of sets, then each set writes its own record with its own version.
 */
#include "evaluate/separate_set.h"

#include "byte_stream.h"
#include "evaluate/items_evaluate.h"
#include "last_fields.h"
#include "text_lines.h"

using qor::evaluate::LineReader;
using qor::evaluate::LineWriter;
using qor::evaluate::StreamUsable;

// Equal to the highest version named in kSetFields. A new field goes to the end of that list with
// the next number, and this one rises with it.
const int CQvDatIESeparateSet::m_settingFileVersion = 6;
const int CQvDatIESeparateSetArray::m_settingFileVersion = 1;

namespace {

// The two building services types have no title and template kept here; for them only the manager
// and drawing values are carried over.
bool KeepsPerTableSettings(QvDatTableType::QvItemsEvaluateType type) {
  return type != QvDatTableType::evalBuildingServices && type != QvDatTableType::evalBuildingServicesSeparate;
}

std::string TemplateFolder(const CQvDatItemsEvaluate& evaluate) {
  return evaluate.m_filePath + CQvDatLastTemp::m_dir_TemplateInital;
}

}  // namespace

// Without a first table, or for a building services type, the title and the template mask keep
// what they held before.
void CQvDatIESeparateSet::setFrom(const CQvDatItemsEvaluate* evaluate) {
  if (evaluate == nullptr) return;
  m_type = evaluate->m_type;
  m_professionCode = evaluate->m_professionCode;
  const CQvDatTable* first = evaluate->GetTable(0);
  if (KeepsPerTableSettings(evaluate->m_type) && first != nullptr) {
    m_title = first->m_title;
    // The template is kept as a mask made against the evaluation's own template folder, so that
    // setTo can rebuild it against the folder of the evaluation it is given, which may be another
    // one.
    m_templateMask =
        CQvDatTable::convertPathFullToMask(first->m_templatePath.c_str(), TemplateFolder(*evaluate).c_str());
  }
  m_managerName = evaluate->m_tabManager.m_name;
  m_managerMode = evaluate->m_tabManager.m_mode;
  m_dwgNumberA = evaluate->m_dwgNumberA;
  m_dwgNumberB = evaluate->m_dwgNumberB;
  m_dwgNumberC = evaluate->m_dwgNumberC;
  m_dwgFlag = evaluate->m_dwgFlag;
  m_charCaseType = evaluate->m_charCaseType;
}

void CQvDatIESeparateSet::setTo(CQvDatItemsEvaluate* evaluate) const {
  if (evaluate == nullptr) return;
  CQvDatTable* first = evaluate->GetTable(0);
  // Goes by the type of the evaluation that receives the values, with the same test as setFrom.
  if (KeepsPerTableSettings(evaluate->m_type) && first != nullptr) {
    first->m_title = m_title;
    first->m_templatePath =
        CQvDatTable::convertPathMaskToFull(m_templateMask.c_str(), TemplateFolder(*evaluate).c_str());
  }
  evaluate->m_tabManager.m_name = m_managerName;
  evaluate->m_tabManager.m_mode = m_managerMode;
  evaluate->m_dwgNumberA = m_dwgNumberA;
  evaluate->m_dwgNumberB = m_dwgNumberB;
  evaluate->m_dwgNumberC = m_dwgNumberC;
  evaluate->m_dwgFlag = m_dwgFlag;
  evaluate->m_charCaseType = static_cast<QvDatTableType::QvCharCaseType>(m_charCaseType);
}

namespace {

// The fields of a set's record in the last-settings file, in file order, with the versions that brought them
// (last_fields.h).
constexpr auto kSetFields = [](auto& f, auto& set) {
  f.Int(set.m_type);
  f.Text(set.m_professionCode);
  f.Text(set.m_title);
  f.Text(set.m_managerName);
  f.Double(set.m_dwgNumberA);
  f.Double(set.m_dwgNumberB);
  f.Text(set.m_templateMask, 2);
  f.Int(set.m_managerMode, 3);
  f.Bool(set.m_dwgFlag, 4);
  f.Double(set.m_dwgNumberC, 5);
  f.Int(set.m_charCaseType, 6);
};

}  // namespace

// Writing and reading use the same field list, so their order cannot drift apart.
bool CQvDatIESeparateSet::SaveLastToFile(std::ostream& out) const {
  return qor::evaluate::WriteLastRecord(out, m_settingFileVersion, *this, kSetFields);
}

bool CQvDatIESeparateSet::LoadLastFromFile(std::istream& in) {
  return qor::evaluate::ReadLastRecord(in, *this, kSetFields);
}

CQvDatIESeparateSetArray::CQvDatIESeparateSetArray(const CQvDatIESeparateSetArray& other) { *this = other; }

// The copies are complete before the own sets are replaced, so an exception on the way leaves this
// array as it was. Null entries are dropped. Pointers got earlier from getSet on this array end
// here.
CQvDatIESeparateSetArray& CQvDatIESeparateSetArray::operator=(const CQvDatIESeparateSetArray& other) {
  if (this == &other) return *this;
  std::vector<std::unique_ptr<CQvDatIESeparateSet>> copies;
  for (const auto& set : other.m_sets) {
    if (set != nullptr) copies.push_back(std::make_unique<CQvDatIESeparateSet>(*set));
  }
  m_sets = std::move(copies);
  return *this;
}

CQvDatIESeparateSetArray::~CQvDatIESeparateSetArray() = default;

// Never null for an evaluation that is given: a pair not met before gets a new set, filled from
// that evaluation. The array keeps ownership; the pointer stays good when further sets are added,
// as the sets are held by pointer, but not after a load or an assignment.
CQvDatIESeparateSet* CQvDatIESeparateSetArray::getSet(const CQvDatItemsEvaluate* evaluate) {
  if (evaluate == nullptr) return nullptr;
  for (const auto& set : m_sets) {
    if (set != nullptr && set->m_type == evaluate->m_type && set->m_professionCode == evaluate->m_professionCode) {
      return set.get();
    }
  }
  auto set = std::make_unique<CQvDatIESeparateSet>();
  set->setFrom(evaluate);
  m_sets.push_back(std::move(set));
  return m_sets.back().get();
}

void CQvDatIESeparateSetArray::setFrom(const CQvDatItemsEvaluate* evaluate) {
  if (CQvDatIESeparateSet* set = getSet(evaluate)) set->setFrom(evaluate);
}

// For a pair without a set, getSet first makes one from this same evaluation, so the evaluation
// gets its own values back.
void CQvDatIESeparateSetArray::setTo(CQvDatItemsEvaluate* evaluate) {
  if (CQvDatIESeparateSet* set = getSet(evaluate)) set->setTo(evaluate);
}

bool CQvDatIESeparateSetArray::SaveLastToFile(std::ostream& out) const {
  if (!StreamUsable(out)) return false;
  // The null entries are sorted out first, because the count written ahead must match the number
  // of records that follow.
  std::vector<const CQvDatIESeparateSet*> sets;
  for (const auto& set : m_sets) {
    if (set != nullptr) sets.push_back(set.get());
  }
  LineWriter lines(out);
  lines.Int(m_settingFileVersion);
  lines.Int(static_cast<int>(sets.size()));
  // The stream's state, looked at once the whole file is written, tells a failed write.
  for (const CQvDatIESeparateSet* set : sets) static_cast<void>(set->SaveLastToFile(out));
  return true;
}

bool CQvDatIESeparateSetArray::LoadLastFromFile(std::istream& in) {
  if (!StreamUsable(in)) return false;
  // Cleared only once the stream has proved usable; before that a failed call leaves the sets as
  // they were.
  m_sets.clear();
  LineReader lines(in);
  int version = 0;
  int count = 0;
  lines.Int(version);
  lines.Int(count);
  // The count is only an upper limit: a file that claims 100 sets but holds 3 ends the loop
  // through the stream's state. Reaching the end without a failed read still keeps the set just
  // read, since end-of-file alone does not make fail() true.
  for (int i = 0; i < count && in.good(); ++i) {
    auto set = std::make_unique<CQvDatIESeparateSet>();
    set->LoadLastFromFile(in);
    // A set cut off by the end of the file is not taken.
    if (in.fail()) break;
    m_sets.push_back(std::move(set));
  }
  return true;
}
