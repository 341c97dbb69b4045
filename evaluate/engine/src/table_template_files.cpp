// A table's last template ("TemplateLast.ttab" in its template folder) and its initial template (the key
// "template" of "templateInital.ini").
#include <optional>

#include "evaluate/items_evaluate.h"
#include "evaluate/library_functions.h"
#include "evaluate/table.h"
#include "file_io.h"
#include "stored_path.h"
#include "win/file_system.h"
#include "win/profile.h"

namespace {

// `dir` + "Template\".
std::string TemplateRoot(const char* dir) { return std::string(dir) + CQvDatLastTemp::m_dir_TemplateInital; }

// The folder of the last template: the template root, then the name or the table's own name.
std::string LastTemplateFolder(const char* dir, const char* name, const std::string& tableName) {
  const std::string sub = name != nullptr && name[0] != '\0' ? std::string(name) : tableName;
  return TemplateRoot(dir) + sub + "\\";
}

std::string Section(const char* name, const std::string& tableName) {
  return name != nullptr && name[0] != '\0' ? std::string(name) : tableName;
}

}  // namespace

bool CQvDatTable::SaveTemplateLast(const char* dir, const char* name) {
  if (dir == nullptr) return false;
  const std::string folder = LastTemplateFolder(dir, name, m_name);
  CreateDirectoryPath(folder.c_str());
  const std::string file = folder + CQvDatItemsEvaluate::m_suffixFileNameLastSave;
  if (m_templateModified) return SaveTemplate(file.c_str());
  // A last template left behind would be read back at the next start as the table's own modification.
  return !qor::evaluate::FileExists(file.c_str()) || DeleteFileA(file.c_str());
}

bool CQvDatTable::LoadTemplateLast(const char* dir, const char* name, std::string* unusable) {
  if (dir == nullptr) return false;
  const std::string folder = LastTemplateFolder(dir, name, m_name);
  CreateDirectoryPath(folder.c_str());
  const std::string file = folder + CQvDatItemsEvaluate::m_suffixFileNameLastSave;
  if (!qor::evaluate::FileExists(file.c_str())) {
    m_templateModified = false;
    return true;
  }
  if (LoadTemplate(file.c_str())) {
    m_templateModified = true;
  } else if (unusable != nullptr) {
    *unusable = file;
  }
  return true;
}

bool CQvDatTable::SaveInitalTemplate(const char* dir, const char* name) const {
  if (dir == nullptr) return false;
  if (m_columns.empty()) return true;
  if (!m_templatePath.empty()) CreateDirectoryPath(m_templatePath.c_str());
  const std::string root = TemplateRoot(dir);
  CreateDirectoryPath(root.c_str());
  const std::string ini = root + CQvDatLastTemp::m_file_TemplateInital;
  const std::string section = Section(name, m_name);
  const std::string masked = convertPathFullToMask(m_templatePath.c_str(), root.c_str());
  const bool templateWritten = WritePrivateProfileStringA(section.c_str(), "template", masked.c_str(), ini.c_str());
  return m_lastTemp.savePathArray(dir, section.c_str()) && templateWritten;
}

bool CQvDatTable::LoadInitalTemplate(const char* dir, const char* name, std::string* unusable) {
  if (dir == nullptr) return false;
  if (m_columns.empty()) return true;
  const std::string root = TemplateRoot(dir);
  CreateDirectoryPath(root.c_str());
  const std::string ini = root + CQvDatLastTemp::m_file_TemplateInital;
  const std::string section = Section(name, m_name);
  // Read whole: a path cut to a buffer would name another file.
  const std::string value =
      qor::win::ProfileFileReader(ini).Value(section.c_str(), "template").value_or(std::string());
  if (!value.empty()) {
    if (std::optional<std::string> path = qor::evaluate::StoredPathToFull(value, root)) {
      if (LoadTemplate(path->c_str())) {
        m_templatePath = *path;
      } else if (unusable != nullptr) {
        *unusable = *path;
      }
    } else if (unusable != nullptr) {
      *unusable = value;
    }
  }
  m_lastTemp.loadPathArray(dir, section.c_str());
  return true;
}
