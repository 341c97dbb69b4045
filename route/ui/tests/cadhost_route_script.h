// What the route tests' host runs share: the run itself, the script's first steps and the calculation table's report.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::test {

// The script's pick of a drawing's lines by their handles (0x40 on, in order), no source entities, and the route
// dialog opened.
inline std::string PickedRouteLines(std::size_t count) {
  std::ostringstream out;
  out << "pick handles";
  for (std::size_t k = 0; k < count; ++k) out << " " << std::hex << std::uppercase << 0x40 + k;
  return out.str() + "\npick none\ndialog 1050\n";
}

// The table module's report of one total ("(missing KEY)" when the report has none).
inline std::string TableTotal(const std::string& report, const std::string& key) {
  const std::size_t at = report.find(key + "=");
  if (at == std::string::npos) return "(missing " + key + ")";
  const std::size_t from = at + key.size() + 1;
  return report.substr(from, report.find(';', from) - from);
}

// A row of the calculation table: its cells as (key, value), in the order reported.
using TableRow = std::vector<std::pair<std::string, std::string>>;

// The rows of the table's tab with the title ("tab 0 Sections"), from the table module's report of the table.
inline std::vector<TableRow> TableRows(const std::string& report, const std::string& title) {
  std::vector<TableRow> rows;
  const std::size_t box = report.find("messagebox qor_ItemsEvaluate.crx \"");
  if (box == std::string::npos) return rows;
  const std::string text = report.substr(box, report.find('\n', box) - box);
  std::size_t at = text.find(title + "\\n");
  if (at == std::string::npos) return rows;
  at += title.size() + 2;
  while (text.compare(at, 2, "  ") == 0) {
    const std::size_t end = text.find("\\n", at);
    std::istringstream cells(text.substr(at + 2, end - at - 2));
    TableRow row;
    std::string cell;
    while (std::getline(cells, cell, ';')) {
      cell.erase(0, cell.find_first_not_of(' '));
      const std::size_t equals = cell.find('=');
      if (equals != std::string::npos) row.emplace_back(cell.substr(0, equals), cell.substr(equals + 1));
    }
    rows.push_back(row);
    at = end + 2;
  }
  return rows;
}

// The row's value of the key ("(missing KEY)" when it has none).
inline std::string Cell(const TableRow& row, const std::string& key) {
  for (const auto& [name, value] : row) {
    if (name == key) return value;
  }
  return "(missing " + key + ")";
}

// A section as a route run wrote it: its axis's flow and size ("3000 400", "700 500x100": _QSEGMENT and Dimenze of
// its item data) and its velocity in the calculation table (COLUMN_WS, m/s; -1 without a table).
struct WrittenSection {
  std::string flowAndSize;
  double velocity = -1.0;
};

// The sections the run's report shows written, in their order.
inline std::vector<WrittenSection> WrittenSections(const std::string& report) {
  std::vector<WrittenSection> written;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  + LINE ", 0) != 0 || line.find(" _QSEGMENT ") == std::string::npos) continue;
    const auto value = [&line](const std::string& key) {
      const std::size_t at = line.find(" " + key + " ");
      if (at == std::string::npos) return std::string("(missing " + key + ")");
      const std::size_t from = at + key.size() + 2;
      return line.substr(from, line.find(' ', from) - from);
    };
    written.push_back({value("_QSEGMENT") + " " + value("Dimenze")});
  }
  const std::vector<TableRow> rows = TableRows(report, "tab 0 Sections");
  for (std::size_t k = 0; k < written.size() && k < rows.size(); ++k) {
    written[k].velocity = std::strtod(Cell(rows[k], "COLUMN_WS").c_str(), nullptr);
  }
  return written;
}

// Each section as the run wrote it against the hand figures: the same flow and size, the velocity within 1e-4 m/s
// (the hand figures' last digit).
inline void ExpectWrittenSections(const std::string& report, const std::vector<WrittenSection>& expected) {
  const std::vector<WrittenSection> written = WrittenSections(report);
  ASSERT_EQ(written.size(), expected.size()) << report;
  for (std::size_t k = 0; k < written.size(); ++k) {
    SCOPED_TRACE("section " + std::to_string(k + 1));
    EXPECT_EQ(written[k].flowAndSize, expected[k].flowAndSize);
    EXPECT_NEAR(written[k].velocity, expected[k].velocity, 1e-4);
  }
}

// The report's transcript holds each line whole ("control 1156 COMBOBOX 25 enabled"), one after another in the order
// given (others may stand between them).
inline void ExpectLinesInOrder(const std::string& report, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    at = report.find("  " + line + "\n", at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << report;
  }
}

// A command of the route module run by cadhost on the drawing (DXF text) with the script, on the profile folder
// (made by cadhost when it is missing); `name` names the run's files in `temp`, the drawing written to <name>.dxf.
inline ProgramRun RunRouteCommand(const TempDir& temp, const std::string& name, const std::string& profile,
                                  const std::string& drawing, const std::string& command, const std::string& script) {
  return RunProgram(BinDir() + "/cadhost",
                    {"--profile", profile, "--script", temp.Write(name + ".txt", script), "-o",
                     temp / (name + ".dxf"), temp.Write(name + "-in.dxf", drawing), "QOR_ROUTEV.crx", command},
                    temp);
}

}  // namespace qor::test
