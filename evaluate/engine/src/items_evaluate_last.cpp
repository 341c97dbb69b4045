// The last settings of an evaluation: the "stab" file, the automatic "LastSetting.stab" with "lastSeting.ini",
// and the start-up loading with the tables' templates.
#include <sstream>

#include "byte_stream.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/library_functions.h"
#include "file_io.h"
#include "text_lines.h"
#include "win/file_system.h"

using qor::evaluate::LineReader;
using qor::evaluate::LineWriter;
using qor::evaluate::StreamUsable;

namespace {

using T = QvDatTableType;

constexpr const char* kSettingHeader = "QvItemsEvaluate: Setting last table";
// Files of this version or older hold nothing that is read.
constexpr int kOldestReadVersion = 10;
// The direct-merge flag is in files from this version on.
constexpr int kDirectMergeVersion = 11;

bool IsBuildingServices(T::QvItemsEvaluateType type) {
  return type == T::evalBuildingServices || type == T::evalBuildingServicesSeparate;
}

// Reads `count` project rows from the file, keeping at most the evaluation's five.
void ReadProjectRows(std::istream& in, int count, CQvDatProjectDataRow (&rows)[CQvDatItemsEvaluate::kProjectRows]) {
  for (int i = 0; i < count && in.good(); ++i) {
    if (i < CQvDatItemsEvaluate::kProjectRows) {
      rows[i].LoadLastFromFile(in);
    } else {
      CQvDatProjectDataRow surplus;  // read and dropped, so the rest of the file stays in step
      surplus.LoadLastFromFile(in);
    }
  }
}

}  // namespace

bool CQvDatItemsEvaluate::SaveLastToFile(std::ostream& out) {
  if (!StreamUsable(out)) return false;
  LineWriter lines(out);
  lines.Text(kSettingHeader);
  lines.Int(m_settingFileVersion);
  lines.Int(kProjectRows);
  for (const CQvDatProjectDataRow& row : m_projectDataLeft) row.SaveLastToFile(out);
  lines.Int(kProjectRows);
  for (const CQvDatProjectDataRow& row : m_projectDataRight) row.SaveLastToFile(out);
  m_fonts.SaveLastToFile(out);
  lines.Bool(m_usePageHeader);
  lines.Text(m_pageHeader);
  lines.Bool(m_usePageFooter);
  lines.Text(m_pageFooter);
  lines.Double(m_lenAdditionalPercent);
  lines.Int(m_exportKind);
  m_dwgOptions.SaveLastToFile(out);
  lines.Bool(m_useFloorName);
  lines.Text(m_floorName);
  lines.Bool(m_exportFlag);
  lines.Bool(m_saveToItab);
  lines.Char(m_decimalSeparator);
  lines.Double(m_dwgNumberD);
  lines.Int(m_dwgSwitch);
  lines.Bool(m_sortBySequence);
  m_separateSets.setFrom(this);
  m_separateSets.SaveLastToFile(out);
  lines.Bool(m_mergeDirectItems);
  return !out.fail();
}

bool CQvDatItemsEvaluate::LoadLastFromFile(std::istream& in) {
  if (!StreamUsable(in)) return false;
  LineReader lines(in);
  std::string header;
  if (!lines.Text(header) || header != kSettingHeader) return false;
  int version = 0;
  if (!lines.Int(version)) return true;
  if (version < kOldestReadVersion) return true;
  int rows = 0;
  if (lines.Int(rows)) ReadProjectRows(in, rows, m_projectDataLeft);
  rows = 0;
  if (LineReader(in).Int(rows)) ReadProjectRows(in, rows, m_projectDataRight);
  m_fonts.LoadLastFromFile(in);
  LineReader fields(in);
  fields.Bool(m_usePageHeader);
  fields.Text(m_pageHeader);
  fields.Bool(m_usePageFooter);
  fields.Text(m_pageFooter);
  fields.Double(m_lenAdditionalPercent);
  int exportKind = m_exportKind;
  if (fields.Int(exportKind)) m_exportKind = static_cast<QvTabExport>(exportKind);
  m_dwgOptions.LoadLastFromFile(in);
  LineReader more(in);
  more.Bool(m_useFloorName);
  more.Text(m_floorName);
  more.Bool(m_exportFlag);
  more.Bool(m_saveToItab);
  more.Char(m_decimalSeparator);
  more.Double(m_dwgNumberD);
  more.Int(m_dwgSwitch);
  more.Bool(m_sortBySequence);
  m_separateSets.LoadLastFromFile(in);
  m_separateSets.setTo(this);
  if (version >= kDirectMergeVersion) LineReader(in).Bool(m_mergeDirectItems);
  return true;
}

bool CQvDatItemsEvaluate::SaveLastToFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  std::ostringstream bytes;
  if (!SaveLastToFile(bytes)) return false;
  return qor::evaluate::ReplaceWholeFile(path, bytes.str());
}

bool CQvDatItemsEvaluate::LoadLastFromFile(const char* path) {
  std::string bytes;
  if (path == nullptr || path[0] == '\0' || !qor::evaluate::ReadWholeFile(path, bytes)) return false;
  std::istringstream in(bytes);
  return LoadLastFromFile(in);
}

std::string CQvDatItemsEvaluate::SettingsFolder() const {
  std::string folder = m_settingsPath + m_pathSeting;
  CreateDirectoryPath(folder.c_str());
  return folder;
}

bool CQvDatItemsEvaluate::SaveLastToFile() {
  const std::string folder = SettingsFolder();
  m_lastTemp.saveLastFilesName(folder.c_str());
  const std::string file = folder + m_fileNameSaveSeting;
  if (m_lastTemp.m_saveLast) return SaveLastToFile(file.c_str());
  if (qor::evaluate::FileExists(file.c_str())) DeleteFileA(file.c_str());
  return true;
}

void CQvDatItemsEvaluate::ReloadFirstTableTemplate() {
  if (IsBuildingServices(m_type)) return;
  CQvDatTable* first = GetTable(0);
  if (first != nullptr && !first->m_templatePath.empty()) first->LoadTemplate(first->m_templatePath.c_str());
}

bool CQvDatItemsEvaluate::LoadLastFromFile() {
  const std::string folder = SettingsFolder();
  m_lastTemp.loadLastFilesName(folder.c_str());
  if (!m_lastTemp.m_selectedPath.empty()) {
    LoadLastFromFile(m_lastTemp.m_selectedPath.c_str());
    ReloadFirstTableTemplate();
  }
  const std::string file = folder + m_fileNameSaveSeting;
  if (qor::evaluate::FileExists(file.c_str())) {
    LoadLastFromFile(file.c_str());
    m_lastTemp.m_saveLast = true;
    ReloadFirstTableTemplate();
  } else {
    m_lastTemp.m_saveLast = false;
  }
  return true;
}

bool CQvDatItemsEvaluate::LoadInital() {
  for (const auto& table : m_tables) {
    if (table != nullptr && table->m_sort.GetSortCount() == 0) table->m_sort.SetDefault();
  }
  LoadInitalTemplate();
  LoadLastFromFile();
  const std::string folderName = GetDirectoryTemplate();
  for (const auto& table : m_tables) {
    if (table != nullptr) table->LoadTemplateLast(m_filePath.c_str(), folderName.c_str());
  }
  SetEnableColumnWithoutTemplate();
  return true;
}

void CQvDatItemsEvaluate::LoadInitalTemplate() {
  const std::string folderName = GetDirectoryTemplate();
  for (const auto& table : m_tables) {
    if (table != nullptr) table->LoadInitalTemplate(m_filePath.c_str(), folderName.c_str());
  }
}

bool CQvDatItemsEvaluate::SaveTemplateLast() {
  const std::string folderName = GetDirectoryTemplate();
  for (const auto& table : m_tables) {
    if (table != nullptr) table->SaveTemplateLast(m_filePath.c_str(), folderName.c_str());
  }
  return true;
}
