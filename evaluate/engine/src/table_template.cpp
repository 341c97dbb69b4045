// Table templates ("ttab"): the table, column and sort records, written line by line and read whole before they
// are applied.
#include <algorithm>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "byte_stream.h"
#include "evaluate/library_functions.h"
#include "file_io.h"
#include "template_records.h"

using qor::evaluate::ColumnTemplateRecord;
using qor::evaluate::LineReader;
using qor::evaluate::LineWriter;
using qor::evaluate::SortTemplateRecord;
using qor::evaluate::StreamUsable;

// Saves table, column and sort settings as a versioned text record, one value per line, and loads
// them back. Loading has two steps: the Read functions fill a plain record and can fail, then the
// Apply functions copy it into the live objects, so a short or refused template leaves those
// unchanged. Each record starts from its version, and a reader takes just the lines that version
// had, so the order of writes and reads must agree exactly. Columns are referred to by title in
// the text and by ID in memory, which makes every lookup depend on the columns the table holds at
// that moment.
const int CQvDatTable::m_templateFileVersion = 12;
// Each column record carries this number itself, apart from the table's. A new column field needs
// it raised, its line written last in WriteColumnTemplate, and a matching version test in both
// ReadColumnTemplate and ApplyColumnTemplate.
const int CQvDatTableColumn::m_templateFileVersion = 5;

namespace {

// Suffix that tells LoadTemplate it may create the column when the table lacks it. Its length of
// two is also written out in EndsWithMark and where LoadTemplate cuts it off.
constexpr const char* kUserColumnMark = "$$";

// A title holding a line break would otherwise take two lines and shift every value after it.
std::string Escaped(const std::string& text) {
  std::string escaped;
  EscapeNewlines(text.c_str(), escaped);
  return escaped;
}

// Leaves `text` as it was when no line can be read.
bool ReadEscaped(LineReader& in, std::string& text) {
  std::string line;
  if (!in.Text(line)) return false;
  UnescapeNewlines(line.c_str(), text);
  return true;
}

bool EndsWithMark(const std::string& text) {
  // The size test comes first because size() - 2 would wrap around for a text shorter than the
  // mark.
  return text.size() >= 2 && text.compare(text.size() - 2, 2, kUserColumnMark) == 0;
}

// The escaped titles of the columns of `table` that the IDs name.
void WriteTitleList(LineWriter& out, const std::vector<unsigned int>& ids, const CQvDatTable& table) {
  std::vector<std::string> titles;
  for (unsigned int id : ids) {
    // IDs that no longer name a column are dropped before the count is written: for 3, 9 and 4
    // with 9 unknown, the list is a 2 and two titles.
    if (const CQvDatTableColumn* column = table.GetPtrFromColumnID(id)) titles.push_back(Escaped(column->m_title));
  }
  out.Int(static_cast<int>(titles.size()));
  for (const std::string& title : titles) out.Text(title);
}

bool ReadTitleList(LineReader& in, std::vector<std::string>& titles) {
  titles.clear();
  int count = 0;
  if (!in.Int(count)) return false;
  // A zero or negative count gives an empty list and reads no further lines.
  for (int i = 0; i < count; ++i) {
    std::string title;
    if (!ReadEscaped(in, title)) return false;
    titles.push_back(std::move(title));
  }
  return true;
}

// Titles without a column are skipped silently, so the result can be shorter than the list.
// Calling this before all columns exist loses entries, which is why LoadTemplate matches the sum
// lists a second time.
std::vector<unsigned int> IdsOfTitles(const std::vector<std::string>& titles, const CQvDatTable& table) {
  std::vector<unsigned int> ids;
  for (const std::string& title : titles) {
    if (const CQvDatTableColumn* column = table.GetPtrFromStrTitle(title.c_str())) ids.push_back(column->m_columnID);
  }
  return ids;
}

void WriteColumnTemplate(LineWriter& out, const CQvDatTableColumn& column, const CQvDatTable& table) {
  out.Int(CQvDatTableColumn::m_templateFileVersion);
  out.Bool(column.m_enabled);
  std::string title = Escaped(column.m_title);
  // A user column "Area" is written as "Area$$"; a title that already ends in the mark gets no
  // second one. The sum lists and sort levels write the bare title, which matches again once
  // loading has cut the mark off.
  if (column.m_columnType == QvDatTableType::colUser && !EndsWithMark(title)) title += kUserColumnMark;
  out.Text(title);
  out.Text(Escaped(column.m_caption));
  out.Bool(column.m_widthSet);
  out.Double(column.m_width);
  out.Int(column.m_columnUnit);
  out.Bool(column.m_sum);
  out.Text(column.m_sumRowLabel);
  WriteTitleList(out, column.m_sumGroupBy, table);
  WriteTitleList(out, column.m_sumShown, table);
  WriteTitleList(out, column.m_sumAdded, table);
  out.Int(column.m_alignment);
  out.Int(static_cast<int>(column.m_columnDimDec));
  out.Double(column.m_columnDimRnd);
  out.Text(Escaped(column.m_groupName));
  out.Text(Escaped(column.m_mergeName));
}

void WriteSortTemplate(LineWriter& out, const CQvDatSort& sort, const CQvDatTable& table) {
  std::vector<const CQvDatSortItem*> levels;
  for (const auto& level : sort.m_items) {
    // Empty entries are left out before counting, so the count equals the number of title and
    // direction pairs that follow.
    if (level != nullptr) levels.push_back(level.get());
  }
  out.Int(static_cast<int>(levels.size()));
  for (const CQvDatSortItem* level : levels) {
    const CQvDatTableColumn* column = table.GetPtrFromColumnID(level->m_columnID);
    // A level whose column is gone still writes its two lines, with an empty title, to keep the
    // count true.
    out.Text(column != nullptr ? Escaped(column->m_title) : std::string());
    out.Int(level->m_sortType);
  }
}

}  // namespace

namespace qor::evaluate {

bool ReadColumnTemplate(LineReader& in, ColumnTemplateRecord& record) {
  if (!in.Int(record.version)) return false;
  // A newer version may hold lines this reader cannot place, and reading on would take them for
  // the next record's values.
  if (record.version < 0 || record.version > CQvDatTableColumn::m_templateFileVersion) return false;
  // The tests add up: a version 3 record reads the groups for 1, 2 and 3 and stops after the
  // alignment. Version 0 has nothing beyond its version line.
  const int v = record.version;
  if (v >= 1) {
    if (!in.Bool(record.enabled) || !ReadEscaped(in, record.title) || !ReadEscaped(in, record.caption) ||
        !in.Bool(record.widthSet) || !in.Double(record.width) || !in.Int(record.columnUnit) ||
        !in.Bool(record.sum) || !in.Text(record.sumRowLabel) || !ReadTitleList(in, record.sumGroupBy) ||
        !ReadTitleList(in, record.sumShown)) {
      return false;
    }
  }
  if (v >= 2 && !ReadTitleList(in, record.sumAdded)) return false;
  if (v >= 3 && !in.Int(record.alignment)) return false;
  if (v >= 4 && (!in.Int(record.columnDimDec) || !in.Double(record.columnDimRnd))) return false;
  if (v >= 5 && (!ReadEscaped(in, record.groupName) || !ReadEscaped(in, record.mergeName))) return false;
  return true;
}

void ApplyColumnTemplate(const ColumnTemplateRecord& record, const CQvDatTable& table, CQvDatTableColumn& column) {
  // Fields newer than the record's version are not touched, so the column keeps what it held for
  // them.
  const int v = record.version;
  if (v >= 1) {
    column.m_enabled = record.enabled;
    column.m_title = record.title;
    column.m_caption = record.caption;
    column.m_widthSet = record.widthSet;
    column.m_width = record.width;
    column.m_columnUnit = static_cast<QvDatTableType::QvColumnUnit>(record.columnUnit);
    column.m_sum = record.sum;
    column.m_sumRowLabel = record.sumRowLabel;
    column.m_sumGroupBy = IdsOfTitles(record.sumGroupBy, table);
    column.m_sumShown = IdsOfTitles(record.sumShown, table);
  }
  if (v >= 2) column.m_sumAdded = IdsOfTitles(record.sumAdded, table);
  if (v >= 3) column.m_alignment = record.alignment;
  if (v >= 4) {
    column.m_columnDimDec = static_cast<unsigned int>(record.columnDimDec);
    column.m_columnDimRnd = record.columnDimRnd;
  }
  if (v >= 5) {
    column.m_groupName = record.groupName;
    column.m_mergeName = record.mergeName;
  }
}

bool ReadSortTemplate(LineReader& in, SortTemplateRecord& record) {
  // Cleared first, so a reused record does not keep levels from an earlier read.
  record.clear();
  int count = 0;
  if (!in.Int(count)) return false;
  for (int i = 0; i < count; ++i) {
    std::string title;
    int direction = 0;
    if (!ReadEscaped(in, title) || !in.Int(direction)) return false;
    record.emplace_back(std::move(title), direction);
  }
  return true;
}

void ApplySortTemplate(const SortTemplateRecord& record, const CQvDatTable& table, CQvDatSort& sort) {
  // The template's levels replace the present ones rather than add to them; a record without
  // levels leaves the sort empty.
  sort.RemoveAll();
  for (const auto& [title, direction] : record) {
    // A level whose title the table does not know is dropped and the remaining levels still apply.
    if (const CQvDatTableColumn* column = table.GetPtrFromStrTitle(title.c_str())) {
      sort.AddSortItem(std::make_unique<CQvDatSortItem>(column->m_columnID,
                                                        static_cast<CQvDatSortItem::QvSortType>(direction)));
    }
  }
}

}  // namespace qor::evaluate

// Columns.

bool CQvDatTableColumn::SaveTemplate(std::ostream& out, const CQvDatTable* table) const {
  if (!StreamUsable(out) || table == nullptr) return false;
  LineWriter writer(out);
  WriteColumnTemplate(writer, *this, *table);
  return !out.fail();
}

bool CQvDatTableColumn::LoadTemplate(std::istream& in, const CQvDatTable* table) {
  if (!StreamUsable(in) || table == nullptr) return false;
  LineReader reader(in);
  ColumnTemplateRecord record;
  // Reading goes into a local record, so a failure here leaves this column unchanged.
  if (!qor::evaluate::ReadColumnTemplate(reader, record)) return false;
  qor::evaluate::ApplyColumnTemplate(record, *table, *this);
  return true;
}

// Sort levels.

bool CQvDatSort::SaveTemplate(std::ostream& out) const {
  // The sort holds only column IDs, so without its table it could not look up the titles to write.
  if (!StreamUsable(out) || m_table == nullptr) return false;
  LineWriter writer(out);
  WriteSortTemplate(writer, *this, *m_table);
  return !out.fail();
}

bool CQvDatSort::LoadTemplate(std::istream& in) {
  if (!StreamUsable(in) || m_table == nullptr) return false;
  LineReader reader(in);
  SortTemplateRecord record;
  if (!qor::evaluate::ReadSortTemplate(reader, record)) return false;
  qor::evaluate::ApplySortTemplate(record, *m_table, *this);
  return true;
}

// Tables.

bool CQvDatTable::SaveTemplate(std::ostream& out) const {
  if (!StreamUsable(out)) return false;
  LineWriter writer(out);
  writer.Text(qor::evaluate::kTemplateHeader);
  // From here the lines must follow the order in ReadTableTemplate. A new setting goes at the end,
  // with the version raised and a test for it in both reading and applying.
  writer.Int(m_templateFileVersion);
  writer.Text(m_name);
  std::vector<const CQvDatTableColumn*> columns;
  for (const auto& column : m_columns) {
    if (column != nullptr) columns.push_back(column.get());
  }
  writer.Int(static_cast<int>(columns.size()));
  for (const CQvDatTableColumn* column : columns) WriteColumnTemplate(writer, *column, *this);
  const CQvDatTableColumn* sortColumn = GetPtrFromColumnID(m_sortByColumnID);
  // An empty line stands for no sort column, since the reader expects a line here in any case.
  writer.Text(sortColumn != nullptr ? Escaped(sortColumn->m_title) : std::string());
  writer.Bool(m_mergeByLeader);
  writer.Text(m_lintelFilter);
  writer.Text(m_filterMask);
  writer.Int(m_filterMode);
  writer.Int(m_kindFilter);
  writer.Bool(m_optionFlag);
  WriteSortTemplate(writer, m_sort, *this);
  writer.Text(Escaped(m_separator));
  writer.Bool(m_enableByContent);
  writer.Bool(m_hideEmptyColumns);
  writer.Bool(m_filterBlockAttrib);
  writer.Bool(m_coordinateMultiply);
  writer.Bool(m_joinBySpace);
  return !out.fail();
}

namespace {

// A whole table record as read from a template.
struct TableTemplateRecord {
  // Set by LoadTemplate before ReadTableTemplate runs, which relies on it to know which lines
  // follow.
  int version = 0;
  std::vector<ColumnTemplateRecord> columns;
  std::string sortTitle;
  bool mergeByLeader = false;
  std::string lintelFilter;
  std::string filterMask;
  int filterMode = 0;
  int kindFilter = 0;
  bool optionFlag = true;
  SortTemplateRecord sort;
  std::string separator;
  bool enableByContent = false;
  bool hideEmptyColumns = false;
  bool filterBlockAttrib = false;
  bool coordinateMultiply = false;
  bool joinBySpace = false;
};

// Reads the rest of a record whose header and name matched; false when it ends early.
bool ReadTableTemplate(LineReader& in, TableTemplateRecord& record) {
  const int v = record.version;
  if (v >= 1) {
    int count = 0;
    if (!in.Int(count)) return false;
    for (int k = 0; k < count; ++k) {
      ColumnTemplateRecord column;
      // One unreadable column fails the whole table, because without its end the start of the next
      // value is unknown.
      if (!qor::evaluate::ReadColumnTemplate(in, column)) return false;
      record.columns.push_back(std::move(column));
    }
    if (!ReadEscaped(in, record.sortTitle)) return false;
  }
  if (v >= 2 && !in.Bool(record.mergeByLeader)) return false;
  if (v >= 3 && !in.Text(record.lintelFilter)) return false;
  if (v >= 4 && (!in.Text(record.filterMask) || !in.Int(record.filterMode))) return false;
  if (v >= 5 && !in.Int(record.kindFilter)) return false;
  if (v >= 6 && !in.Bool(record.optionFlag)) return false;
  if (v >= 7 && !qor::evaluate::ReadSortTemplate(in, record.sort)) return false;
  if (v >= 8 && !ReadEscaped(in, record.separator)) return false;
  if (v >= 9 && !in.Bool(record.enableByContent)) return false;
  if (v >= 10 && (!in.Bool(record.hideEmptyColumns) || !in.Bool(record.filterBlockAttrib))) return false;
  if (v >= 11 && !in.Bool(record.coordinateMultiply)) return false;
  if (v >= 12 && !in.Bool(record.joinBySpace)) return false;
  return true;
}

}  // namespace

bool CQvDatTable::LoadTemplate(std::istream& in) {
  if (!StreamUsable(in)) return false;
  LineReader reader(in);
  std::string header;
  if (!reader.Text(header) || header != qor::evaluate::kTemplateHeader) return false;
  TableTemplateRecord record;
  // The version has to be known and accepted before anything after the name is read.
  if (!reader.Int(record.version) || record.version < 0 || record.version > m_templateFileVersion) return false;
  std::string name;
  // A template made for a table of another name is refused before any setting changes.
  if (!reader.Text(name) || name != m_name) return false;
  if (!ReadTableTemplate(reader, record)) return false;

  // The template is whole and is this table's: apply it.
  m_enableByContent = false;
  m_hideEmptyColumns = false;
  m_filterBlockAttrib = false;
  m_coordinateMultiply = false;

  // Every column starts as a candidate not named by the template: behind every template column, shown as it was.
  // A template holds the columns of the table it was made on; a column it does not know (a key of this drawing
  // that the other lacked, an area where the other had none) is new to it, not hidden by the user, so it stays as
  // the table module made it: shown, and so compared when equal items merge. Only a column the template names is
  // shown or hidden as it says.
  std::map<CQvDatTableColumn*, int> orders;
  std::map<CQvDatTableColumn*, bool> shownBefore;
  for (size_t i = 0; i < m_columns.size(); ++i) {
    CQvDatTableColumn* column = m_columns[i].get();
    if (column == nullptr) continue;
    // The column at index 4 gets 20004, while template columns count up from 1, so the unnamed
    // ones sort last and keep their order among themselves.
    orders[column] = 20000 + static_cast<int>(i);
    // Remembered because every column is switched off next; the last loop gives the unnamed ones
    // their state back.
    shownBefore[column] = column->m_enabled;
    column->m_enabled = false;
    column->m_noTemplate = false;
  }
  std::vector<CQvDatTableColumn*> named;
  const auto applyOrders = [&orders]() {
    for (const auto& [column, order] : orders) column->m_order = order;
  };
  applyOrders();

  int k = 0;
  std::vector<std::pair<CQvDatTableColumn*, const ColumnTemplateRecord*>> applied;
  for (const ColumnTemplateRecord& columnRecord : record.columns) {
    // Counts every record, matched or not: if the second of three has no column, the others get 1
    // and 3. Gaps do no harm, as only the order matters.
    ++k;
    // A scratch column takes the record first, so the title can be matched, and its mark removed,
    // before a real column is changed.
    CQvDatTableColumn templ(0, 0);
    qor::evaluate::ApplyColumnTemplate(columnRecord, *this, templ);
    CQvDatTableColumn* column = GetPtrFromStrTitle(templ.m_title.c_str());
    // The full title is tried first; the mark is cut off only when that finds nothing.
    if (column == nullptr && EndsWithMark(templ.m_title)) {
      templ.m_title.resize(templ.m_title.size() - 2);
      const int before = GetColumnCount();
      column = AddUserColumn(templ.m_title.c_str());
      // Adding a column renumbers the order numbers; the numbers given so far are put back.
      if (GetColumnCount() != before) applyOrders();
    }
    if (column == nullptr) continue;
    column->m_enabled = false;
    orders[column] = k;
    column->m_order = k;
    column->SetFromTemplate(&templ);
    named.push_back(column);
    // The pointer stays valid because `record.columns` no longer changes after reading.
    applied.emplace_back(column, &columnRecord);
  }
  // The sum lists may name user columns the template adds further on (or the column itself): they are matched
  // again once every column is there.
  for (const auto& [column, columnRecord] : applied) {
    if (columnRecord->version >= 1) {
      column->m_sumGroupBy = IdsOfTitles(columnRecord->sumGroupBy, *this);
      column->m_sumShown = IdsOfTitles(columnRecord->sumShown, *this);
    }
    if (columnRecord->version >= 2) column->m_sumAdded = IdsOfTitles(columnRecord->sumAdded, *this);
  }

  if (record.version >= 1) {
    const CQvDatTableColumn* sortColumn = GetPtrFromStrTitle(record.sortTitle.c_str());
    // Unnamed columns are still switched off at this point, so the sort column must be one the
    // template names and shows. Otherwise the table keeps its present one.
    if (sortColumn != nullptr && sortColumn->m_enabled) m_sortByColumnID = sortColumn->m_columnID;
  }
  const int v = record.version;
  if (v >= 2) m_mergeByLeader = record.mergeByLeader;
  if (v >= 3) m_lintelFilter = record.lintelFilter;
  if (v >= 4) {
    m_filterMask = record.filterMask;
    m_filterMode = record.filterMode;
  }
  if (v >= 5) m_kindFilter = record.kindFilter;
  if (v >= 6) m_optionFlag = record.optionFlag;
  // Runs after the column loop so that levels on user columns just added find their titles.
  if (v >= 7) qor::evaluate::ApplySortTemplate(record.sort, *this, m_sort);
  if (v >= 8) m_separator = record.separator;
  if (v >= 9) m_enableByContent = record.enableByContent;
  if (v >= 10) {
    m_hideEmptyColumns = record.hideEmptyColumns;
    m_filterBlockAttrib = record.filterBlockAttrib;
  }
  if (v >= 11) m_coordinateMultiply = record.coordinateMultiply;
  if (v >= 12) m_joinBySpace = record.joinBySpace;

  for (const auto& column : m_columns) {
    if (column != nullptr && std::find(named.begin(), named.end(), column.get()) == named.end()) {
      column->m_noTemplate = true;
      const auto before = shownBefore.find(column.get());
      // A column that was not there before the load and is not named has no earlier state, so it
      // stays hidden.
      column->m_enabled = before != shownBefore.end() && before->second;
    }
  }
  // Must follow the loops above, which settle the final order numbers.
  SortTableColumnsByOrder();
  checkColumnsOrder();
  return true;
}

bool CQvDatTable::SaveTemplate(const char* path) const {
  if (path == nullptr) return false;
  // The record is built in memory, so a failed save never reaches the file already at `path`.
  std::ostringstream bytes;
  if (!SaveTemplate(bytes)) return false;
  return qor::evaluate::ReplaceWholeFile(path, bytes.str());
}

bool CQvDatTable::LoadTemplate(const char* path) {
  std::string bytes;
  if (path == nullptr || !qor::evaluate::ReadWholeFile(path, bytes)) return false;
  std::istringstream in(bytes);
  return LoadTemplate(in);
}
