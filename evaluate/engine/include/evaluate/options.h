// The formatting and output settings of an evaluation that the dialogs edit and the export plug-ins read: the fonts
// of the seven parts of a table, the options of a table drawn into the drawing, and the rows of project data
// printed with the tables.
//
// Each class writes its lines to the last-settings file and reads them back (SaveLastToFile / LoadLastFromFile:
// false, doing nothing, when the stream is not good); the fonts, the drawing options and the project rows also
// keep themselves in the registry below HKEY_CURRENT_USER, under a path that the caller passes ending with a
// backslash. The registry operations ignore every failure.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "evaluate/export.h"

class QV_EXPORT CQvDatFont {
 public:
  static const int m_settingFileVersion;  // 1

  CQvDatFont() = default;
  CQvDatFont(double size, bool bold, bool italic) : m_size(size), m_bold(bold), m_italic(italic) {}
  CQvDatFont(const CQvDatFont&) = default;
  CQvDatFont& operator=(const CQvDatFont&) = default;
  virtual ~CQvDatFont();
  void SetDefault();

  [[nodiscard]] bool SaveLastToFile(std::ostream& out) const;
  bool LoadLastFromFile(std::istream& in);

  double m_size = 10.0;
  bool m_bold = false;
  bool m_italic = false;
};

// The fonts of the seven parts of a table: page header and footer, project data block, table title, column
// names, table content and total rows.
class QV_EXPORT CQvDatOptionFont {
 public:
  static const int m_settingFileVersion;  // 1

  CQvDatOptionFont() = default;
  CQvDatOptionFont(const CQvDatOptionFont&) = default;
  CQvDatOptionFont& operator=(const CQvDatOptionFont&) = default;
  virtual ~CQvDatOptionFont();
  void SetDefault();

  [[nodiscard]] bool SaveLastToFile(std::ostream& out) const;
  bool LoadLastFromFile(std::istream& in);
  // The key is `path` followed by "CQvDatOptionFont"; per font three values named after it: "PageHeader.m_size"
  // (a string, as DoubleToText writes it), "PageHeader.m_bold" and "PageHeader.m_italic" (DWORD 0 or 1). A value
  // that is missing leaves its setting unchanged. Saving answers false when the key or a value was not written.
  [[nodiscard]] bool SaveLastToReg(const char* path) const;
  void LoadLastFromReg(const char* path);

  CQvDatFont PageHeader;
  CQvDatFont PageFooter;
  CQvDatFont ProjectData;
  CQvDatFont Title;
  CQvDatFont ColumnName;
  CQvDatFont Content;
  CQvDatFont Total;
};

// The options of one part of a table drawn into the drawing.
class QV_EXPORT CQvDatOptionEntDwg {
 public:
  static const int m_settingFileVersion;  // 1

  CQvDatOptionEntDwg() = default;
  CQvDatOptionEntDwg(const CQvDatOptionEntDwg&) = default;
  CQvDatOptionEntDwg& operator=(const CQvDatOptionEntDwg&) = default;
  virtual ~CQvDatOptionEntDwg();
  void SetDefault();

  [[nodiscard]] bool SaveLastToFile(std::ostream& out) const;
  bool LoadLastFromFile(std::istream& in);

  double m_height = 2.5;   // text height
  int m_color = 256;       // colour index of the CAD (256: by layer)
  int m_lineWeight = -1;   // line weight of the CAD (-1: by layer)
  bool m_use = true;       // the part is drawn
};

// A sheet's width and height in millimetres.
struct QvSheetSize {
  double width = 0.0;
  double height = 0.0;
};

// The size of a standard sheet format: 1 210 x 297, 2 and 4 297 x 210, 3 400 x 297; none for 0 (a custom size) and
// any other value.
inline std::optional<QvSheetSize> StandardSheetSize(int format) {
  constexpr QvSheetSize kSizes[] = {{210, 297}, {297, 210}, {400, 297}, {297, 210}};
  if (format < 1 || format > 4) return std::nullopt;
  return kSizes[format - 1];
}

// The options of the table drawn into the drawing. Parts 0 to 5 are text parts (page header, project data, title,
// column names, content, total), 6 to 10 line parts (outer frame, header lines, column lines, row lines, all lines).
class QV_EXPORT CQvDatOptionTabDwg {
 public:
  static const int m_settingFileVersion;  // 2
  static constexpr int kPartCount = 11;

  CQvDatOptionTabDwg() = default;
  CQvDatOptionTabDwg(const CQvDatOptionTabDwg&) = default;
  CQvDatOptionTabDwg& operator=(const CQvDatOptionTabDwg&) = default;
  virtual ~CQvDatOptionTabDwg();
  void SetDefault();

  [[nodiscard]] bool SaveLastToFile(std::ostream& out) const;
  bool LoadLastFromFile(std::istream& in);
  // Open and close the key `path` followed by "CQvDatOptionTabDwg"; nothing is stored or read.
  void SaveLastToReg(const char* path) const;
  void LoadLastFromReg(const char* path);

  // The sheet: the standard format's size, or for any other format the stored width and height.
  QvSheetSize SheetSize() const {
    return StandardSheetSize(m_paperFormat).value_or(QvSheetSize{m_paperWidth, m_paperHeight});
  }

  CQvDatOptionEntDwg m_parts[kPartCount];
  bool m_switchA = true;
  bool m_switchB = false;
  double m_factor = 0.8;
  double m_valueA = 10.0;
  double m_valueB = 10.0;
  double m_valueC = 10.0;
  int m_paperFormat = 1;  // 0 custom, 1 210 x 297, 2 and 4 297 x 210, 3 400 x 297 (millimetres)
  double m_paperWidth = 0.0;
  double m_paperHeight = 0.0;
  int m_switchC = 1;
};

// One row of project data: a name and a value.
class QV_EXPORT CQvDatProjectDataRow {
 public:
  static const int m_settingFileVersion;  // 1

  CQvDatProjectDataRow() = default;
  CQvDatProjectDataRow(const char* name, const char* value);
  CQvDatProjectDataRow(const CQvDatProjectDataRow&) = default;
  CQvDatProjectDataRow& operator=(const CQvDatProjectDataRow&) = default;
  virtual ~CQvDatProjectDataRow();
  void SetDefault();

  [[nodiscard]] bool SaveLastToFile(std::ostream& out) const;
  bool LoadLastFromFile(std::istream& in);
  // The key is `path` followed by "DataRow<row>\"; its strings "Name" and "Value" (at most 299 bytes are read; a
  // missing or longer value leaves the text unchanged). Saving answers false when the key or a value was not
  // written.
  [[nodiscard]] bool SaveLastToReg(const char* path, int row) const;
  void LoadLastFromReg(const char* path, int row);

  std::string m_name;
  std::string m_value;
};
