// The last settings of an evaluation: the "stab" file, the automatic "LastSetting.stab" with "lastSeting.ini",
// and the start-up loading with the tables' templates.
#include <sstream>
#include <utility>

#include "byte_stream.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/items_evaluate_app.h"
#include "evaluate/library_functions.h"
#include "file_io.h"
#include "last_fields.h"
#include "mfc/string.h"
#include "resource_text.h"
#include "text_lines.h"
#include "warning_box.h"
#include "win/file_system.h"

using qor::evaluate::LastFieldChecker;
using qor::evaluate::LastFieldReader;
using qor::evaluate::LastFieldWriter;
using qor::evaluate::LineReader;
using qor::evaluate::StreamUsable;

namespace {

using T = QvDatTableType;

constexpr const char* kSettingHeader = "QvItemsEvaluate: Setting last table";
// A last-settings file that cannot be read: the message (the file, why, what is done instead), the three reasons
// and what is done instead for the file chosen last, for "LastSetting.stab" moved aside and for one left as it is.
constexpr UINT kStringUnreadableSettings = 1400;
constexpr UINT kStringSettingsNotRead = 1401;
constexpr UINT kStringNotSettings = 1402;
constexpr UINT kStringDamagedSettings = 1403;
constexpr UINT kStringChosenNotTaken = 1404;
constexpr UINT kStringLastKeptAs = 1405;
constexpr UINT kStringLastLeft = 1406;
// The most names tried for a "LastSetting.stab" moved aside.
constexpr int kMostKeptFiles = 100;
// Files of this version or older hold nothing that is read.
constexpr int kOldestReadVersion = 10;
// The direct-merge flag is in files from this version on.
constexpr int kDirectMergeVersion = 11;

bool IsBuildingServices(T::QvItemsEvaluateType type) {
  return type == T::evalBuildingServices || type == T::evalBuildingServicesSeparate;
}

// The evaluation's fields after the file's header and version, in file order (last_fields.h). The settings per type
// and profession code are taken from the evaluation before they are written and given to it after they are read.
constexpr auto kEvaluationFields = [](auto& f, auto& e) {
  f.List(e.m_projectDataLeft);
  f.List(e.m_projectDataRight);
  f.Nested(e.m_fonts);
  f.Bool(e.m_usePageHeader);
  f.Text(e.m_pageHeader);
  f.Bool(e.m_usePageFooter);
  f.Text(e.m_pageFooter);
  f.Double(e.m_lenAdditionalPercent);
  f.Number(e.m_exportKind);
  f.Nested(e.m_dwgOptions);
  f.Bool(e.m_useFloorName);
  f.Text(e.m_floorName);
  f.Bool(e.m_exportFlag);
  f.Bool(e.m_saveToItab);
  f.Char(e.m_decimalSeparator);
  f.Double(e.m_dwgNumberD);
  f.Int(e.m_dwgSwitch);
  f.Bool(e.m_sortBySequence);
  f.Nested(e.m_separateSets);
  f.Bool(e.m_mergeDirectItems, kDirectMergeVersion);
};

}  // namespace

bool CQvDatItemsEvaluate::SaveLastToFile(std::ostream& out) {
  if (!StreamUsable(out)) return false;
  m_separateSets.setFrom(this);
  LastFieldWriter fields(out);
  fields.Text(kSettingHeader);
  fields.Int(m_settingFileVersion);
  kEvaluationFields(fields, std::as_const(*this));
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
  LastFieldReader fields(in, version);
  kEvaluationFields(fields, *this);
  m_separateSets.setTo(this);
  return true;
}

bool CQvDatItemsEvaluate::SaveLastToFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  std::ostringstream bytes;
  if (!SaveLastToFile(bytes)) return false;
  return qor::evaluate::ReplaceWholeFile(path, bytes.str());
}

bool CQvDatItemsEvaluate::LoadLastFromFile(const char* path) {
  LastSettingsFault fault = LastSettingsFault::kNone;
  return LoadLastFromFile(path, fault);
}

bool CQvDatItemsEvaluate::LoadLastFromFile(const char* path, LastSettingsFault& fault) {
  std::string bytes;
  if (path == nullptr || path[0] == '\0' || !qor::evaluate::ReadWholeFile(path, bytes)) {
    fault = LastSettingsFault::kCannotRead;
    return false;
  }
  // The file is read once into scratch values: only a file that reads whole is then read into the evaluation.
  std::istringstream check(bytes);
  LineReader lines(check);
  std::string header;
  int version = 0;
  if (!lines.Text(header) || header != kSettingHeader) {
    fault = LastSettingsFault::kNotSettings;
    return false;
  }
  if (lines.Int(version) && version >= kOldestReadVersion) {
    LastFieldChecker fields(check, version);
    kEvaluationFields(fields, *this);
  }
  if (check.fail()) {
    fault = LastSettingsFault::kDamaged;
    return false;
  }
  fault = LastSettingsFault::kNone;
  std::istringstream in(bytes);
  return LoadLastFromFile(in);
}

void CQvDatItemsEvaluate::TellUnreadableSettings(HWND owner, const std::string& path, LastSettingsFault fault,
                                                 UINT instead, const std::string& insteadArg) const {
  CString text;
  {
    qor::evaluate::ScopedLibraryResources resources;
    const UINT why = fault == LastSettingsFault::kNotSettings ? kStringNotSettings
                     : fault == LastSettingsFault::kDamaged   ? kStringDamagedSettings
                                                              : kStringSettingsNotRead;
    CString then;
    then.Format(qor::evaluate::ResourceText(instead), insteadArg.c_str());
    text.Format(qor::evaluate::ResourceText(kStringUnreadableSettings), path.c_str(),
                qor::evaluate::ResourceText(why).GetString(), then.GetString());
  }
  qor::evaluate::ShowWarningBox(owner, text, m_messageTitle.c_str());
}

std::string CQvDatItemsEvaluate::SettingsFolder() const {
  std::string folder = m_settingsPath + m_pathSeting;
  CreateDirectoryPath(folder.c_str());
  return folder;
}

bool CQvDatItemsEvaluate::SaveLastToFile() {
  const std::string folder = SettingsFolder();
  const bool namesWritten = m_lastTemp.saveLastFilesName(folder.c_str());
  const std::string file = folder + m_fileNameSaveSeting;
  if (m_lastSettingsFileKept) return namesWritten;
  if (m_lastTemp.m_saveLast) return SaveLastToFile(file.c_str()) && namesWritten;
  // A last-settings file left behind would be read back at the next start, as if kept on purpose.
  if (qor::evaluate::FileExists(file.c_str()) && !DeleteFileA(file.c_str())) return false;
  return namesWritten;
}

void CQvDatItemsEvaluate::ReloadFirstTableTemplate() {
  if (IsBuildingServices(m_type)) return;
  CQvDatTable* first = GetTable(0);
  if (first != nullptr && !first->m_templatePath.empty() && !first->LoadTemplate(first->m_templatePath.c_str())) {
    TellUnusableTemplate(nullptr, first->m_templatePath);
  }
}

bool CQvDatItemsEvaluate::LoadLastFromFile() {
  const std::string folder = SettingsFolder();
  m_lastTemp.loadLastFilesName(folder.c_str());
  LastSettingsFault fault = LastSettingsFault::kNone;
  if (!m_lastTemp.m_selectedPath.empty()) {
    if (LoadLastFromFile(m_lastTemp.m_selectedPath.c_str(), fault)) {
      ReloadFirstTableTemplate();
    } else {
      // The choice stays recorded, to be read again next time.
      TellUnreadableSettings(nullptr, m_lastTemp.m_selectedPath, fault, kStringChosenNotTaken);
    }
  }
  const std::string file = folder + m_fileNameSaveSeting;
  if (!qor::evaluate::FileExists(file.c_str())) {
    m_lastTemp.m_saveLast = false;
    return true;
  }
  m_lastTemp.m_saveLast = true;
  if (LoadLastFromFile(file.c_str(), fault)) {
    ReloadFirstTableTemplate();
    return true;
  }
  // The file the evaluation keeps for the user is not written over: it goes beside, under a name of its own.
  for (int n = 1; n <= kMostKeptFiles; ++n) {
    const std::string kept = file + (n == 1 ? std::string() : "." + std::to_string(n)) + ".bad";
    if (qor::evaluate::FileExists(kept.c_str())) continue;
    if (MoveFileA(file.c_str(), kept.c_str())) {
      TellUnreadableSettings(nullptr, file, fault, kStringLastKeptAs, kept);
      return true;
    }
    break;
  }
  m_lastSettingsFileKept = true;
  TellUnreadableSettings(nullptr, file, fault, kStringLastLeft);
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
    std::string unusable;
    if (table != nullptr) table->LoadTemplateLast(m_filePath.c_str(), folderName.c_str(), &unusable);
    if (!unusable.empty()) TellUnusableTemplate(nullptr, unusable);
  }
  SetEnableColumnWithoutTemplate();
  return true;
}

void CQvDatItemsEvaluate::LoadInitalTemplate() {
  const std::string folderName = GetDirectoryTemplate();
  for (const auto& table : m_tables) {
    std::string unusable;
    if (table != nullptr) table->LoadInitalTemplate(m_filePath.c_str(), folderName.c_str(), &unusable);
    if (!unusable.empty()) TellUnusableTemplate(nullptr, unusable);
  }
}

bool CQvDatItemsEvaluate::SaveTemplateLast() {
  const std::string folderName = GetDirectoryTemplate();
  bool written = true;
  for (const auto& table : m_tables) {
    if (table != nullptr) written = table->SaveTemplateLast(m_filePath.c_str(), folderName.c_str()) && written;
  }
  return written;
}
