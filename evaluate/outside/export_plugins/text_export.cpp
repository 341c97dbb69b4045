// The text export plug-in (see text_export.h).
#include "text_export.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "evaluate/export_base.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"
#include "host_api/text_letters.h"
#include "table_fields.h"
#include "table_rows.h"
#include "win/atomic_file.h"
#include "win/file_system.h"
#include "win/message_box.h"
#include "win/path.h"

#define QOR_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace qor::outside {
namespace {

// The line above a table's lines: its title, its name when it has none.
const std::string& TitleOf(const CQvDatTable& table) { return table.m_title.empty() ? table.m_name : table.m_title; }

// The text as it is made: bytes put at the end, the string grown to twice its length when they do not fit.
class TextBuffer {
 public:
  // Room for `size` bytes at the end, to be claimed by Advance.
  char* Room(std::size_t size) {
    if (text_.size() - used_ < size) text_.resize(std::max(2 * text_.size(), used_ + size));
    return text_.data() + used_;
  }
  void Advance(std::size_t size) { used_ += size; }
  void Put(std::string_view bytes) {
    if (bytes.empty()) return;  // an empty field's view may have no bytes at all
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  // A field: its bytes put with their separators blanked.
  void PutField(std::string_view bytes) {
    if (bytes.empty()) return;
    char* const at = Room(bytes.size());
    std::memcpy(at, bytes.data(), bytes.size());
    BlankSeparators(at, at + bytes.size());
    used_ += bytes.size();
  }
  void Put(char byte) {
    *Room(1) = byte;
    ++used_;
  }
  std::string Take() {
    text_.resize(used_);
    return std::move(text_);
  }

 private:
  std::string text_;
  std::size_t used_ = 0;
};

// TAB-separated: the fields are put as the items are read, the table read once.
void PutTabbed(const CQvDatTable& table, char decimalSeparator, TextBuffer& out) {
  TableFields fields(table, decimalSeparator);
  const auto line = [&](auto field) {
    for (std::size_t i = 0; i < fields.columns(); ++i) {
      if (i > 0) out.Put('\t');
      out.PutField(field(i));
    }
    out.Put("\r\n");
  };
  line([&](std::size_t i) { return fields.Header(i); });
  fields.ForEachRow([&] { line([&](std::size_t i) { return fields.Field(i); }); });
  for (std::size_t r = 0; r < fields.sumRows(); ++r) {
    fields.ReadSumRow(r);
    line([&](std::size_t i) { return fields.Field(i); });
  }
}

// Aligned: the widths of the columns wait for the last row, so the rows are kept (the table read once) and put
// into room for every field as wide as its column and two blanks.
void PutAligned(const CQvDatTable& table, char decimalSeparator, TextBuffer& out) {
  const TableRows rows(table, decimalSeparator);
  // Widths in letters: a letter the code page lacks, held as its escape, is one letter wide (host_api/text_letters.h).
  std::vector<std::size_t> letters(rows.rows() * rows.columns());
  std::vector<std::size_t> widths(rows.columns(), 0);
  std::size_t bytes = 0;
  for (std::size_t r = 0; r < rows.rows(); ++r) {
    for (std::size_t i = 0; i < rows.columns(); ++i) {
      const std::string_view field = rows.Field(r, i);
      letters[r * rows.columns() + i] = qor::host_api::LetterCount(field);
      widths[i] = std::max(widths[i], letters[r * rows.columns() + i]);
      bytes += field.size() - letters[r * rows.columns() + i];
    }
  }
  std::size_t line = 2;
  for (std::size_t width : widths) line += width + 2;
  char* const begin = out.Room(rows.rows() * line + bytes);
  char* end = begin;
  for (std::size_t r = 0; r < rows.rows(); ++r) {
    char* const start = end;
    for (std::size_t i = 0; i < rows.columns(); ++i) {
      const std::string_view field = rows.Field(r, i);
      BlankSeparators(end, std::copy(field.begin(), field.end(), end));
      end += field.size();
      if (i + 1 < rows.columns()) end = std::fill_n(end, widths[i] - letters[r * rows.columns() + i] + 2, ' ');
    }
    while (end != start && end[-1] == ' ') --end;
    *end++ = '\r';
    *end++ = '\n';
  }
  out.Advance(static_cast<std::size_t>(end - begin));
}

bool HoldsATable(const CQvDatItemsEvaluate& evaluation) {
  return std::any_of(evaluation.m_tables.begin(), evaluation.m_tables.end(),
                     [](const auto& table) { return table != nullptr; });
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

// The text written as a new file beside the old one, which it then replaces (the platform's atomic replacement): a
// write that fails leaves the old file as it was. A folder, or a file nobody may write, is not replaced.
bool WriteFile(const std::string& path, const std::string& text) {
  const std::string host = qor::win::HostPath(path);
  const std::filesystem::path file(host);
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    return false;
  }
  return qor::win::atomic_file::Replace(host, text) == ERROR_SUCCESS;
}

class TextExport final : public QvExportBase {
 public:
  explicit TextExport(const CQvDatItemsEvaluate& evaluation) : m_evaluation(evaluation) {}

  int DoExport(HWND parent, int mode) override {
    const std::string path = OutputPath(m_evaluation);
    const std::string title = m_evaluation.m_messageTitle.empty() ? "Text export" : m_evaluation.m_messageTitle;
    if (!HoldsATable(m_evaluation)) {
      MessageBoxA(parent, kNothingToExport, title.c_str(), MB_OK | MB_ICONWARNING);
      return -1;
    }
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
  TextBuffer out;
  bool first = true;
  for (const auto& table : evaluation.m_tables) {
    if (table == nullptr) continue;
    if (!first) out.Put("\r\n");
    first = false;
    out.PutField(TitleOf(*table));
    out.Put("\r\n");
    if (mode == 1) {
      PutAligned(*table, evaluation.m_decimalSeparator, out);
    } else {
      PutTabbed(*table, evaluation.m_decimalSeparator, out);
    }
  }
  return out.Take();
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
