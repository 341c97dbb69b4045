// CQvDatLastTemp: a list of recently used files, with the chosen one and the save-last switch.
//
// An evaluation keeps the recent last-settings files in one ("lastSeting.ini" in its settings folder
// "SetingAllTabs\"); every table keeps its recent templates in one ("templateInital.ini" in the "Template\" folder
// below the template root, one section per table or template folder). In both files a path that lies below the
// INI file's own folder is stored as "?" followed by the rest of the path, and expanded again when read.
//
// INI and file-system failures are ignored.
#pragma once

#include <string>
#include <vector>

#include "evaluate/export.h"

class QV_EXPORT CQvDatLastTemp {
 public:
  // The INI names.
  static const char* const m_dir_TemplateInital;     // "Template\"
  static const char* const m_file_TemplateInital;    // "templateInital.ini"
  static const char* const m_file_LastSetingIni;     // "lastSeting.ini"
  static const char* const m_key_CommonLastSeting;   // "CommonLastSeting" (the section)
  static const char* const m_key_LastSetingAc;       // "lastSeting"
  static const char* const m_key_LastSeting_Count;   // "lastSeting_Count"
  static const char* const m_key_LastSetingN;        // "lastSeting_%d"
  static const char* const m_key_TemplateLast_Count; // "templateLast_Count"
  static const char* const m_key_TemplateLastN;      // "templateLast_%d"

  CQvDatLastTemp() = default;
  CQvDatLastTemp(const CQvDatLastTemp&) = default;
  CQvDatLastTemp& operator=(const CQvDatLastTemp&) = default;
  virtual ~CQvDatLastTemp();

  int GetPathCount() const { return static_cast<int>(m_paths.size()); }
  // Null outside 0 .. count-1.
  const char* GetPath(int index) const;
  void AddPath(const char* path);  // null counts as empty
  void RemovePathAt(int index);    // other indices are ignored

  // The recent templates in `dir` + "Template\templateInital.ini", section `section`: "templateLast_Count" and
  // "templateLast_1" .. "templateLast_N", masked against `dir` + "Template\". False for a null folder or section,
  // and when a value was not written (the others are).
  [[nodiscard]] bool savePathArray(const char* dir, const char* section) const;
  // Empties the list, then reads the entries 1 .. count that are there and not empty.
  void loadPathArray(const char* dir, const char* section);
  // The recent last-settings files in `folder` + "lastSeting.ini", section "CommonLastSeting":
  // "lastSeting_Count" and "lastSeting_1" .. "lastSeting_N", masked against `folder`. False for a null folder, and
  // when a value was not written (the others are).
  [[nodiscard]] bool savePathLastArray(const char* folder) const;
  void loadPathLastArray(const char* folder);
  // "lastSeting" (the chosen file, masked; empty when none), then the recent list. False for a null folder, and when
  // a value was not written (the others are).
  [[nodiscard]] bool saveLastFilesName(const char* folder) const;
  // Reads "lastSeting" (a non-empty value replaces m_selectedPath), then the recent list. False for a null folder.
  bool loadLastFilesName(const char* folder);

  std::vector<std::string> m_paths;  // recent paths, in order
  std::string m_selectedPath;        // the chosen last-settings file
  bool m_saveLast = false;           // "LastSetting.stab" is written when the dialog is confirmed
};
