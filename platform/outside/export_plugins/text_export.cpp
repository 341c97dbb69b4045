// The text export plug-in (see text_export.h).
#include "text_export.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "evaluate/export_base.h"
#include "evaluate/items_evaluate.h"
#include "win/message_box.h"
#include "win/path.h"

#define QOR_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace qor::outside {
namespace {

using Row = std::vector<std::string>;

std::string CellText(const CQvDatTableCell* cell, const CQvDatTableColumn& column, char decimalSeparator) {
  if (cell == nullptr) return std::string();
  const QvDatTableType::QvCellVal& value = cell->m_val;
  char text[64];
  switch (value.m_type) {
    case QvDatTableType::cellText: return value.m_str;
    case QvDatTableType::cellInt: std::snprintf(text, sizeof text, "%d", value.m_int); return text;
    case QvDatTableType::cellReal: {
      const int decimals = static_cast<int>(column.GetColumnDimDec() > 9 ? 9 : column.GetColumnDimDec());
      std::snprintf(text, sizeof text, "%.*f", decimals, value.m_real);
      std::string real(text);
      const std::size_t point = real.find('.');
      if (point != std::string::npos) real[point] = decimalSeparator;
      return real;
    }
    default: return std::string();
  }
}

const CQvDatTableCell* CellOfColumn(const CQvDatTableItem& item, unsigned int columnID) {
  for (const auto& cell : item.m_cells) {
    if (cell != nullptr && cell->m_columnID == columnID) return cell.get();
  }
  return nullptr;
}

// The header row and the item rows of a table.
std::vector<Row> TableRows(const CQvDatTable& table, char decimalSeparator) {
  std::vector<const CQvDatTableColumn*> columns;
  for (const auto& column : table.m_columns) {
    if (column != nullptr && column->m_enabled) columns.push_back(column.get());
  }
  std::vector<Row> rows;
  Row header;
  for (const CQvDatTableColumn* column : columns) header.push_back(column->m_title);
  rows.push_back(header);
  for (const auto& item : table.m_items) {
    if (item == nullptr) continue;
    Row row;
    for (const CQvDatTableColumn* column : columns) {
      row.push_back(CellText(CellOfColumn(*item, column->m_columnID), *column, decimalSeparator));
    }
    rows.push_back(row);
  }
  return rows;
}

void AppendRows(const std::vector<Row>& rows, bool aligned, std::string& out) {
  std::vector<std::size_t> widths;
  for (const Row& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      out += row[i];
      if (i + 1 == row.size()) break;
      if (aligned) {
        out.append(widths[i] - row[i].size() + 2, ' ');
      } else {
        out += '\t';
      }
    }
    if (aligned) {
      while (!out.empty() && out.back() == ' ') out.pop_back();
    }
    out += "\r\n";
  }
}

std::string OutputPath(const CQvDatItemsEvaluate& evaluation) {
  const char* named = std::getenv("QOR_EXPORT_TEXT");
  if (named != nullptr && *named != '\0') return named;
  // The separator of the settings folder, backslash unless it is written with slashes only.
  std::string folder = evaluation.m_settingsPath;
  const char separator = folder.find('\\') == std::string::npos && folder.find('/') != std::string::npos ? '/' : '\\';
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += separator;
  return folder + "DAT" + separator + "Evaluation.txt";
}

bool WriteFile(const std::string& path, const std::string& text) {
  const std::filesystem::path file(qor::win::HostPath(path));
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  return static_cast<bool>(out);
}

class TextExport final : public QvExportBase {
 public:
  explicit TextExport(const CQvDatItemsEvaluate& evaluation) : m_evaluation(evaluation) {}

  int DoExport(HWND parent, int mode) override {
    const std::string path = OutputPath(m_evaluation);
    const std::string title = m_evaluation.m_messageTitle.empty() ? "Text export" : m_evaluation.m_messageTitle;
    if (!WriteFile(path, EvaluationText(m_evaluation, mode))) {
      const std::string text = "The text export cannot write the file:\n" + path;
      MessageBoxA(parent, text.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
      return -1;
    }
    const std::string text = "The evaluation was written to:\n" + path;
    MessageBoxA(parent, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
    return 1;
  }

 private:
  const CQvDatItemsEvaluate& m_evaluation;
};

}  // namespace

std::string EvaluationText(const CQvDatItemsEvaluate& evaluation, int mode) {
  std::string out;
  bool first = true;
  for (const auto& table : evaluation.m_tables) {
    if (table == nullptr) continue;
    if (!first) out += "\r\n";
    first = false;
    out += (table->m_title.empty() ? table->m_name : table->m_title) + "\r\n";
    AppendRows(TableRows(*table, evaluation.m_decimalSeparator), mode == 1, out);
  }
  return out;
}

}  // namespace qor::outside

QOR_PLUGIN_EXPORT void NewExportBase(QvExportBase** out, CQvDatItemsEvaluate* evaluation) {
  if (out == nullptr) return;
  *out = evaluation != nullptr ? new qor::outside::TextExport(*evaluation) : nullptr;
}

QOR_PLUGIN_EXPORT void DelExportBase(QvExportBase** object) {
  if (object == nullptr) return;
  delete *object;
  *object = nullptr;
}
