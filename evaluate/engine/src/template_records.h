// The records of a table template ("ttab") as read from the file, before they are applied to a table. A template is
// read whole first and applied only when it is complete, so a cut or foreign template changes nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "evaluate/column.h"
#include "evaluate/sort.h"
#include "evaluate/table.h"
#include "text_lines.h"

namespace qor::evaluate {

constexpr const char* kTemplateHeader = "QvItemsEvaluate: Template table";

// A column record; titles are unescaped.
struct ColumnTemplateRecord {
  int version = 0;
  bool enabled = true;
  std::string title;
  std::string caption;
  bool widthSet = false;
  double width = 0.0;
  int columnUnit = 0;
  bool sum = false;
  std::string sumRowLabel;
  std::vector<std::string> sumGroupBy;
  std::vector<std::string> sumShown;
  std::vector<std::string> sumAdded;
  int alignment = 0;
  int columnDimDec = 0;
  double columnDimRnd = 0.0;
  std::string groupName;
  std::string mergeName;
};

// A sort record: per level the column's title and the direction.
using SortTemplateRecord = std::vector<std::pair<std::string, int>>;

// False when the record ends early or its version is newer than the column's template version.
bool ReadColumnTemplate(LineReader& in, ColumnTemplateRecord& record);
// The record's fields (those of its version) into `column`; sum-list titles become the IDs of `table`'s columns
// with those titles (titles without a column are skipped).
void ApplyColumnTemplate(const ColumnTemplateRecord& record, const CQvDatTable& table, CQvDatTableColumn& column);
bool ReadSortTemplate(LineReader& in, SortTemplateRecord& record);
// Replaces the levels by those whose title names a column of `table`.
void ApplySortTemplate(const SortTemplateRecord& record, const CQvDatTable& table, CQvDatSort& sort);

}  // namespace qor::evaluate
