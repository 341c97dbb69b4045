// The evaluation file ("itab"): the evaluation record with its tables.

#include <cstdint>
#include <string>

#include "evaluate/items_evaluate.h"
#include "evaluation_file.h"
#include "file_io.h"
#include "record_stream.h"

using qor::evaluate::ByteReader;
using qor::evaluate::ByteWriter;
using qor::evaluate::EvaluationFileFault;
using qor::evaluate::StreamUsable;

namespace {

constexpr std::int32_t kMagicFirst = 12345;
constexpr std::int32_t kMagicSecond = 54321;

// The first bytes of every evaluation file: the two magic numbers as they are written.
std::string MagicBytes() {
  std::string bytes;
  for (const std::int32_t magic : {kMagicFirst, kMagicSecond}) {
    // Lowest byte first: 12345 is 0x3039 and gives the bytes 39 30 00 00, and 54321 is 0xD431 and
    // gives 31 D4 00 00.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((static_cast<std::uint32_t>(magic) >> (8 * i)) & 0xFFu);
  }
  return bytes;
}

// The fields of an evaluation record, read before any of them is taken over.
struct EvaluationRecord {
  // The tables read so far belong to the record, so a read that fails later frees them along with
  // it. ReadEvaluationRecord fills this struct by position, so the order of the fields must match
  // the initializer there.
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

// The record as it is saved into a stream or a file.
void WriteEvaluationRecord(ByteWriter& writer, const CQvDatItemsEvaluate& evaluation) {
  // The order of these writes is the file format, and ReadEvaluationRecord reads in the same
  // order. A new field belongs at the end, with a higher m_objFileVersion and a version test of
  // its own in the reader.
  writer.Int(kMagicFirst);
  writer.Int(kMagicSecond);
  writer.Int(CQvDatItemsEvaluate::m_objFileVersion);
  // The count goes ahead of the tables, so the null entries have to be left out of it first: three
  // entries with one null are written as 2 and two records follow.
  std::int32_t tables = 0;
  for (const auto& table : evaluation.m_tables) {
    if (table != nullptr) ++tables;
  }
  writer.Int(tables);
  for (const auto& table : evaluation.m_tables) {
    if (table != nullptr) qor::evaluate::WriteTableRecord(writer, *table);
  }
  writer.String(evaluation.m_pageHeader);
  writer.Bool(evaluation.m_usePageHeader);
  writer.String(evaluation.m_pageFooter);
  writer.Bool(evaluation.m_usePageFooter);
  writer.Double(evaluation.m_lenAdditionalPercent);
  writer.String(evaluation.m_professionCode);
  writer.Bool(evaluation.m_useFloorName);
  writer.String(evaluation.m_name);
  writer.String(evaluation.m_note);
  writer.Int(evaluation.m_type);
  writer.Bool(evaluation.m_mergeDirectItems);
}

// Reads the record into the evaluation, which is changed only when the whole record was read (and, when `whole`,
// nothing follows it in the reader's span).
EvaluationFileFault ReadEvaluationRecord(ByteReader& reader, CQvDatItemsEvaluate& evaluation, bool whole) {
  constexpr EvaluationFileFault kDamaged = EvaluationFileFault::kDamaged;
  std::int32_t first = 0;
  std::int32_t second = 0;
  // A source that ends inside the two numbers is reported as no evaluation as well, which is why
  // ReadEvaluationFile sorts out very short files before it gets here.
  if (!reader.Int(first) || !reader.Int(second) || first != kMagicFirst || second != kMagicSecond) {
    return EvaluationFileFault::kNotAnEvaluation;
  }
  std::int32_t version = 0;
  if (!reader.Int(version) || version < 0) return kDamaged;
  // Refused before anything more is read, since the layout of a later version is not known here.
  if (version > CQvDatItemsEvaluate::m_objFileVersion) return EvaluationFileFault::kNewerVersion;

  const CQvDatItemsEvaluate& e = evaluation;
  // Starts from the evaluation's present values, so a field that the file's version lacks keeps
  // its value. A version 1 file leaves the floor name flag, the name, the note, the type and
  // m_mergeDirectItems alone, and a version 0 file changes nothing.
  EvaluationRecord record{{},        e.m_pageHeader,     e.m_usePageHeader,        e.m_pageFooter,
                          e.m_usePageFooter,          e.m_lenAdditionalPercent, e.m_professionCode,
                          e.m_useFloorName,           e.m_name,                 e.m_note,
                          e.m_type,                   e.m_mergeDirectItems};
  if (version >= 1) {
    std::int32_t tables = 0;
    if (!reader.Count(tables, 4)) return kDamaged;
    for (std::int32_t i = 0; i < tables; ++i) {
      auto table = std::make_unique<CQvDatTable>();
      if (!qor::evaluate::ReadTableRecord(reader, *table)) return kDamaged;
      record.tables.push_back(std::move(table));
    }
    if (!reader.String(record.pageHeader) || !reader.Bool(record.usePageHeader) ||
        !reader.String(record.pageFooter) || !reader.Bool(record.usePageFooter) ||
        !reader.Double(record.lenAdditionalPercent) || !reader.String(record.professionCode)) {
      return kDamaged;
    }
  }
  if (version >= 2) {
    if (!reader.Bool(record.useFloorName) || !reader.String(record.name) || !reader.String(record.note) ||
        !reader.Int(record.type)) {
      return kDamaged;
    }
  }
  if (version >= 3 && !reader.Bool(record.mergeDirectItems)) return kDamaged;
  if (whole && !reader.SpanRead()) return kDamaged;

  // From here on nothing can be refused, so the evaluation is never left half read. The tables are
  // added to those already present: an evaluation with 2 tables that loads a file with 3 ends up
  // with 5. Load into an evaluation without tables to get only the file's own.
  for (auto& table : record.tables) evaluation.m_tables.push_back(std::move(table));
  evaluation.m_pageHeader = std::move(record.pageHeader);
  evaluation.m_usePageHeader = record.usePageHeader;
  evaluation.m_pageFooter = std::move(record.pageFooter);
  evaluation.m_usePageFooter = record.usePageFooter;
  evaluation.m_lenAdditionalPercent = record.lenAdditionalPercent;
  evaluation.m_professionCode = std::move(record.professionCode);
  evaluation.m_useFloorName = record.useFloorName;
  evaluation.m_name = std::move(record.name);
  evaluation.m_note = std::move(record.note);
  evaluation.m_type = static_cast<QvDatTableType::QvItemsEvaluateType>(record.type);
  evaluation.m_mergeDirectItems = record.mergeDirectItems;
  return EvaluationFileFault::kNone;
}

}  // namespace

namespace qor::evaluate {

EvaluationFileFault ReadEvaluationFile(const char* path, CQvDatItemsEvaluate& evaluation) {
  std::string bytes;
  if (path == nullptr || !ReadWholeFile(path, bytes)) return EvaluationFileFault::kCannotOpen;
  if (bytes.empty()) return EvaluationFileFault::kEmpty;
  // A file shorter than the two magic numbers is an evaluation file cut short when it starts as one.
  const std::string magic = MagicBytes();
  if (bytes.size() < magic.size()) {
    // Compares only as many bytes as the file has. A file holding just 39 30 00 matches the start
    // and counts as damaged, while three bytes of other content are no evaluation.
    return magic.compare(0, bytes.size(), bytes) == 0 ? EvaluationFileFault::kDamaged
                                                      : EvaluationFileFault::kNotAnEvaluation;
  }
  ByteReader reader(bytes);
  // A file must hold the one record and nothing else, so bytes left over after it make the file
  // damaged.
  return ReadEvaluationRecord(reader, evaluation, true);
}

}  // namespace qor::evaluate

bool CQvDatItemsEvaluate::SaveObj(std::ostream& out) const {
  return qor::evaluate::WriteRecordTo(out, [this](ByteWriter& writer) { WriteEvaluationRecord(writer, *this); });
}

bool CQvDatItemsEvaluate::LoadObj(std::istream& in) {
  if (!StreamUsable(in)) return false;
  ByteReader reader(in);
  // The record may be followed by other data in the stream, so what comes after it is not checked.
  // The kind of fault is lost here; false covers them all.
  return ReadEvaluationRecord(reader, *this, false) == EvaluationFileFault::kNone;
}

bool CQvDatItemsEvaluate::SaveObj(const char* path) const {
  return qor::evaluate::ReplaceFileWith(path, [this](ByteWriter& writer) { WriteEvaluationRecord(writer, *this); });
}

bool CQvDatItemsEvaluate::LoadObj(const char* path) {
  // A caller that has to tell the user why a file was refused should use ReadEvaluationFile, which
  // returns the fault itself.
  return qor::evaluate::ReadEvaluationFile(path, *this) == EvaluationFileFault::kNone;
}
