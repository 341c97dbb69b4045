// The parameter table's conversion (see parameter_conversion.h) and the export that stores it, ModifyDBParam
// (wizard/part_wizard_exports.h).
#include "parameter_conversion.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host_api/item_recordset.h"
#include "wizard/part_wizard_exports.h"

#define WIZARD_EXPORT extern "C" __attribute__((visibility("default")))

namespace qor::wizard {

// The edit code of a record's fields, the parameter table among them.
constexpr int kFieldsTable = 1;

namespace {

std::string MarkSizeFields(std::string_view line) {
  std::string marked;
  bool fieldStart = true;
  for (char c : line) {
    if (fieldStart && c != '/') marked += '#';
    marked += c;
    fieldStart = c == '/';
  }
  return marked;
}

}  // namespace

std::string ConvertParameterBlock(const std::string& table, int definition) {
  // The lines with their ends, so that the text is put back together exactly.
  std::vector<std::string_view> lines;
  std::string_view rest(table);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const size_t length = end == std::string_view::npos ? rest.size() : end + 1;
    lines.push_back(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  std::string converted;
  size_t line = 0;
  for (int block = 0; block < 4 && line < lines.size(); ++block) {
    const int count = std::max(0, std::atoi(std::string(lines[line]).c_str()));
    converted += lines[line++];
    for (int parameter = 0; parameter < count && line < lines.size(); ++parameter) {
      for (int field = 0; field < 4 && line < lines.size(); ++field, ++line) {
        std::string_view text = lines[line];
        if (block != definition || field != 0) {
          converted += text;
          continue;
        }
        size_t body = text.size();
        while (body > 0 && (text[body - 1] == '\n' || text[body - 1] == '\r')) --body;
        converted += MarkSizeFields(text.substr(0, body));
        converted += text.substr(body);
      }
    }
  }
  for (; line < lines.size(); ++line) converted += lines[line];
  return converted;
}

}  // namespace qor::wizard

// Converts the current item's parameter table (block `definition`) and stores it. Fails (nonzero) for a definition
// outside 0..3, without a current item, for an item without a part-wizard record, or when the database refuses.
WIZARD_EXPORT int ModifyDBParam(ItemRecordset* database, int definition) {
  if (database == nullptr || definition < 0 || definition > 3) return kItemDbInvalidArgument;
  if (database->LacksWizardRecord() != 0) return kItemDbNotFound;
  BSTR text = nullptr;
  if (const int result = database->GetParameterTable(&text); result != kItemDbOk) return result;
  std::string table;
  if (text != nullptr) table.assign(reinterpret_cast<const char*>(text), SysStringByteLen(text));
  SysFreeString(text);
  const std::string converted = qor::wizard::ConvertParameterBlock(table, definition);
  if (converted == table) return kItemDbOk;
  if (const int result = database->Edit(qor::wizard::kFieldsTable); result != kItemDbOk) return result;
  if (const int result = database->SetParameterTable(converted.c_str()); result != kItemDbOk) {
    database->Rollback();
    return result;
  }
  return database->Update(qor::wizard::kFieldsTable);
}
