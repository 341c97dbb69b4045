// The evaluation file ("itab"): the evaluation record with its tables.
#include <sstream>

#include "evaluate/items_evaluate.h"
#include "file_io.h"
#include "record_stream.h"

using qor::evaluate::ByteReader;
using qor::evaluate::ByteWriter;
using qor::evaluate::StreamUsable;

namespace {

constexpr std::int32_t kMagicFirst = 12345;
constexpr std::int32_t kMagicSecond = 54321;

// The fields of an evaluation record, read before any of them is taken over.
struct EvaluationRecord {
  std::vector<std::unique_ptr<CQvDatTable>> tables;
  std::string pageHeader;
  bool usePageHeader;
  std::string pageFooter;
  bool usePageFooter;
  double lenAdditionalPercent;
  std::string professionCode;
  bool useFloorName;
  std::string name;
  std::string note;
  std::int32_t type;
  bool mergeDirectItems;
};

}  // namespace

bool CQvDatItemsEvaluate::SaveObj(std::ostream& out) const {
  if (!StreamUsable(out)) return false;
  ByteWriter writer(out);
  writer.Int(kMagicFirst);
  writer.Int(kMagicSecond);
  writer.Int(m_objFileVersion);
  std::int32_t tables = 0;
  for (const auto& table : m_tables) {
    if (table != nullptr) ++tables;
  }
  writer.Int(tables);
  for (const auto& table : m_tables) {
    if (table != nullptr) qor::evaluate::WriteTableRecord(writer, *table);
  }
  writer.String(m_pageHeader);
  writer.Bool(m_usePageHeader);
  writer.String(m_pageFooter);
  writer.Bool(m_usePageFooter);
  writer.Double(m_lenAdditionalPercent);
  writer.String(m_professionCode);
  writer.Bool(m_useFloorName);
  writer.String(m_name);
  writer.String(m_note);
  writer.Int(m_type);
  writer.Bool(m_mergeDirectItems);
  return writer.ok();
}

bool CQvDatItemsEvaluate::LoadObj(std::istream& in) {
  if (!StreamUsable(in)) return false;
  ByteReader reader(in);
  std::int32_t first = 0;
  std::int32_t second = 0;
  if (!reader.Int(first) || !reader.Int(second) || first != kMagicFirst || second != kMagicSecond) return false;
  std::int32_t version = 0;
  if (!reader.Int(version) || version < 0 || version > m_objFileVersion) return false;

  EvaluationRecord record{{},         m_pageHeader, m_usePageHeader, m_pageFooter, m_usePageFooter,
                          m_lenAdditionalPercent, m_professionCode, m_useFloorName, m_name, m_note, m_type,
                          m_mergeDirectItems};
  if (version >= 1) {
    std::int32_t tables = 0;
    if (!reader.Count(tables, 4)) return false;
    for (std::int32_t i = 0; i < tables; ++i) {
      auto table = std::make_unique<CQvDatTable>();
      if (!qor::evaluate::ReadTableRecord(reader, *table)) return false;
      record.tables.push_back(std::move(table));
    }
    if (!reader.String(record.pageHeader) || !reader.Bool(record.usePageHeader) ||
        !reader.String(record.pageFooter) || !reader.Bool(record.usePageFooter) ||
        !reader.Double(record.lenAdditionalPercent) || !reader.String(record.professionCode)) {
      return false;
    }
  }
  if (version >= 2) {
    if (!reader.Bool(record.useFloorName) || !reader.String(record.name) || !reader.String(record.note) ||
        !reader.Int(record.type)) {
      return false;
    }
  }
  if (version >= 3 && !reader.Bool(record.mergeDirectItems)) return false;

  for (auto& table : record.tables) m_tables.push_back(std::move(table));
  m_pageHeader = std::move(record.pageHeader);
  m_usePageHeader = record.usePageHeader;
  m_pageFooter = std::move(record.pageFooter);
  m_usePageFooter = record.usePageFooter;
  m_lenAdditionalPercent = record.lenAdditionalPercent;
  m_professionCode = std::move(record.professionCode);
  m_useFloorName = record.useFloorName;
  m_name = std::move(record.name);
  m_note = std::move(record.note);
  m_type = static_cast<QvItemsEvaluateType>(record.type);
  m_mergeDirectItems = record.mergeDirectItems;
  return true;
}

bool CQvDatItemsEvaluate::SaveObj(const char* path) const {
  if (path == nullptr) return false;
  std::ostringstream bytes;
  if (!SaveObj(bytes)) return false;
  return qor::evaluate::ReplaceWholeFile(path, bytes.str());
}

bool CQvDatItemsEvaluate::LoadObj(const char* path) {
  std::string bytes;
  if (path == nullptr || !qor::evaluate::ReadWholeFile(path, bytes)) return false;
  std::istringstream in(bytes);
  return LoadObj(in);
}
