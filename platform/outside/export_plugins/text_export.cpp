// The text export plug-in (see text_export.h).
#include "text_export.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "evaluate/export_base.h"
#include "evaluate/items_evaluate.h"
#include "table_rows.h"
#include "win/message_box.h"
#include "win/path.h"

// Writes an evaluation's tables to a text file and tells the user how it went. The host gets an
// exporter from NewExportBase, calls DoExport and gives it back through DelExportBase. DoExport
// picks the path, has EvaluationText build the whole text in memory and writes it in one go.
#define QOR_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace qor::outside {
namespace {

void AppendRows(const TableRows& rows, bool aligned, std::string& out) {
  std::vector<std::size_t> widths(rows.columns(), 0);
  if (aligned) {
    for (std::size_t r = 0; r < rows.rows(); ++r) {
      for (std::size_t i = 0; i < rows.columns(); ++i) widths[i] = std::max(widths[i], rows.Field(r, i).size());
    }
  }
  // The longest the lines can be: aligned, every field as wide as its column and two blanks; else a TAB each.
  std::size_t line = 2;
  // Starts from 2 for the line break. A TAB is counted for the last column too, so the estimate is
  // never too small.
  for (std::size_t width : widths) line += aligned ? width + 2 : 1;
  out.reserve(out.size() + (aligned ? rows.rows() * line : rows.text_size() + rows.rows() * line));
  for (std::size_t r = 0; r < rows.rows(); ++r) {
    for (std::size_t i = 0; i < rows.columns(); ++i) {
      const std::string_view field = rows.Field(r, i);
      out += field;
      if (i + 1 == rows.columns()) break;
      if (aligned) {
        // Fills up to the column's width, counted in bytes, plus two blanks: a field of 3 in a
        // column of 5 gets 4.
        out.append(widths[i] - field.size() + 2, ' ');
      } else {
        out += '\t';
      }
    }
    // An empty last field would leave the padding before it at the line's end. The loop stops at
    // the latest at the previous line break.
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
  // "/data/set" gives a slash; "C:\set", a mixed path or an empty one gives a backslash.
  const char separator = folder.find('\\') == std::string::npos && folder.find('/') != std::string::npos ? '/' : '\\';
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += separator;
  return folder + "DAT" + separator + "Evaluation.txt";
}

bool WriteFile(const std::string& path, const std::string& text) {
  const std::filesystem::path file(qor::win::HostPath(path));
  std::error_code error;
  // The error is not looked at here: without the folder the file cannot be opened, and that is
  // reported.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closed before the result is read, because buffered text may fail to reach the disk only now.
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
  // A reference, so the evaluation must live as long as the exporter.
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
    // Mode 1 lines the columns up with blanks; any other mode puts TABs between them.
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
  // Deleting null does nothing, and the pointer is cleared afterwards, so a second call with the
  // same variable has no effect.
  delete *object;
  *object = nullptr;
}
