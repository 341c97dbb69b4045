// The option classes: defaults, their lines in the last-settings file, and their registry values.
#include "evaluate/options.h"

#include "byte_stream.h"
#include "evaluate/number_text.h"
#include "settings/reg_key_helper.h"
#include "text_lines.h"

using qor::evaluate::LineReader;
using qor::evaluate::LineWriter;
using qor::evaluate::StreamUsable;

const int CQvDatFont::m_settingFileVersion = 1;
const int CQvDatOptionFont::m_settingFileVersion = 1;
const int CQvDatOptionEntDwg::m_settingFileVersion = 1;
const int CQvDatOptionTabDwg::m_settingFileVersion = 2;
const int CQvDatProjectDataRow::m_settingFileVersion = 1;

namespace {

// The seven fonts with the names of their registry values, in member order.
struct NamedFont {
  const char* name;
  CQvDatFont CQvDatOptionFont::*font;
};
constexpr NamedFont kFonts[] = {
    {"PageHeader", &CQvDatOptionFont::PageHeader}, {"PageFooter", &CQvDatOptionFont::PageFooter},
    {"ProjectData", &CQvDatOptionFont::ProjectData}, {"Title", &CQvDatOptionFont::Title},
    {"ColumnName", &CQvDatOptionFont::ColumnName}, {"Content", &CQvDatOptionFont::Content},
    {"Total", &CQvDatOptionFont::Total},
};

std::string ValueName(const char* font, const char* member) { return std::string(font) + "." + member; }

}  // namespace

// CQvDatFont

CQvDatFont::~CQvDatFont() = default;

void CQvDatFont::SetDefault() { *this = CQvDatFont(); }

bool CQvDatFont::SaveLastToFile(std::ostream& out) const {
  if (!StreamUsable(out)) return false;
  LineWriter lines(out);
  lines.Int(m_settingFileVersion);
  lines.Double(m_size);
  lines.Bool(m_bold);
  lines.Bool(m_italic);
  return true;
}

bool CQvDatFont::LoadLastFromFile(std::istream& in) {
  if (!StreamUsable(in)) return false;
  LineReader lines(in);
  int version = 0;
  lines.Int(version);
  lines.Double(m_size);
  lines.Bool(m_bold);
  lines.Bool(m_italic);
  return true;
}

// CQvDatOptionFont

CQvDatOptionFont::~CQvDatOptionFont() = default;

void CQvDatOptionFont::SetDefault() {
  for (const NamedFont& entry : kFonts) (this->*entry.font).SetDefault();
}

bool CQvDatOptionFont::SaveLastToFile(std::ostream& out) const {
  if (!StreamUsable(out)) return false;
  LineWriter(out).Int(m_settingFileVersion);
  for (const NamedFont& entry : kFonts) (this->*entry.font).SaveLastToFile(out);
  return true;
}

bool CQvDatOptionFont::LoadLastFromFile(std::istream& in) {
  if (!StreamUsable(in)) return false;
  int version = 0;
  LineReader(in).Int(version);
  for (const NamedFont& entry : kFonts) (this->*entry.font).LoadLastFromFile(in);
  return true;
}

void CQvDatOptionFont::SaveLastToReg(const char* path) const {
  RegKeyHelper key(path, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (!key.Open("CQvDatOptionFont")) return;
  for (const NamedFont& entry : kFonts) {
    const CQvDatFont& font = this->*entry.font;
    key.WriteString(ValueName(entry.name, "m_size").c_str(), DoubleToText(font.m_size));
    key.WriteDword(ValueName(entry.name, "m_bold").c_str(), font.m_bold ? 1 : 0);
    key.WriteDword(ValueName(entry.name, "m_italic").c_str(), font.m_italic ? 1 : 0);
  }
  key.Close();
}

void CQvDatOptionFont::LoadLastFromReg(const char* path) {
  RegKeyHelper key(path, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (!key.Open("CQvDatOptionFont")) return;
  for (const NamedFont& entry : kFonts) {
    CQvDatFont& font = this->*entry.font;
    std::string size;
    if (key.ReadString(ValueName(entry.name, "m_size").c_str(), size, 300)) font.m_size = TextToDouble(size.c_str());
    DWORD bold = font.m_bold ? 1 : 0;
    key.ReadDword(ValueName(entry.name, "m_bold").c_str(), &bold);
    font.m_bold = bold != 0;
    DWORD italic = font.m_italic ? 1 : 0;
    key.ReadDword(ValueName(entry.name, "m_italic").c_str(), &italic);
    font.m_italic = italic != 0;
  }
  key.Close();
}

// CQvDatOptionEntDwg

CQvDatOptionEntDwg::~CQvDatOptionEntDwg() = default;

void CQvDatOptionEntDwg::SetDefault() { *this = CQvDatOptionEntDwg(); }

bool CQvDatOptionEntDwg::SaveLastToFile(std::ostream& out) const {
  if (!StreamUsable(out)) return false;
  LineWriter lines(out);
  lines.Int(m_settingFileVersion);
  lines.Double(m_height);
  lines.Int(m_color);
  lines.Int(m_lineWeight);
  lines.Bool(m_use);
  return true;
}

bool CQvDatOptionEntDwg::LoadLastFromFile(std::istream& in) {
  if (!StreamUsable(in)) return false;
  LineReader lines(in);
  int version = 0;
  lines.Int(version);
  lines.Double(m_height);
  lines.Int(m_color);
  lines.Int(m_lineWeight);
  lines.Bool(m_use);
  return true;
}

// CQvDatOptionTabDwg

CQvDatOptionTabDwg::~CQvDatOptionTabDwg() = default;

void CQvDatOptionTabDwg::SetDefault() { *this = CQvDatOptionTabDwg(); }

bool CQvDatOptionTabDwg::SaveLastToFile(std::ostream& out) const {
  if (!StreamUsable(out)) return false;
  LineWriter(out).Int(m_settingFileVersion);
  for (const CQvDatOptionEntDwg& part : m_parts) part.SaveLastToFile(out);
  LineWriter lines(out);
  lines.Bool(m_switchA);
  lines.Bool(m_switchB);
  lines.Int(m_paperFormat);
  lines.Double(m_valueA);
  lines.Double(m_valueB);
  lines.Double(m_valueC);
  lines.Double(m_paperWidth);
  lines.Double(m_paperHeight);
  lines.Double(m_factor);
  lines.Int(m_switchC);
  return true;
}

bool CQvDatOptionTabDwg::LoadLastFromFile(std::istream& in) {
  if (!StreamUsable(in)) return false;
  int version = 0;
  LineReader(in).Int(version);
  for (CQvDatOptionEntDwg& part : m_parts) part.LoadLastFromFile(in);
  LineReader lines(in);
  lines.Bool(m_switchA);
  lines.Bool(m_switchB);
  lines.Int(m_paperFormat);
  lines.Double(m_valueA);
  lines.Double(m_valueB);
  lines.Double(m_valueC);
  lines.Double(m_paperWidth);
  lines.Double(m_paperHeight);
  lines.Double(m_factor);
  if (version >= 2) lines.Int(m_switchC);
  return true;
}

void CQvDatOptionTabDwg::SaveLastToReg(const char* path) const {
  RegKeyHelper key(path, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  key.Open("CQvDatOptionTabDwg");
  key.Close();
}

void CQvDatOptionTabDwg::LoadLastFromReg(const char* path) {
  RegKeyHelper key(path, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  key.Open("CQvDatOptionTabDwg");
  key.Close();
}

// CQvDatProjectDataRow

CQvDatProjectDataRow::CQvDatProjectDataRow(const char* name, const char* value)
    : m_name(name != nullptr ? name : ""), m_value(value != nullptr ? value : "") {}

CQvDatProjectDataRow::~CQvDatProjectDataRow() = default;

void CQvDatProjectDataRow::SetDefault() {
  m_name.clear();
  m_value.clear();
}

bool CQvDatProjectDataRow::SaveLastToFile(std::ostream& out) const {
  if (!StreamUsable(out)) return false;
  LineWriter lines(out);
  lines.Int(m_settingFileVersion);
  lines.Text(m_name);
  lines.Text(m_value);
  return true;
}

bool CQvDatProjectDataRow::LoadLastFromFile(std::istream& in) {
  if (!StreamUsable(in)) return false;
  LineReader lines(in);
  int version = 0;
  lines.Int(version);
  lines.Text(m_name);
  lines.Text(m_value);
  return true;
}

namespace {

std::string RowKeyName(int row) { return "DataRow" + std::to_string(row) + "\\"; }

}  // namespace

void CQvDatProjectDataRow::SaveLastToReg(const char* path, int row) const {
  RegKeyHelper key(path, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (!key.Open(RowKeyName(row).c_str())) return;
  key.WriteString("Name", m_name.c_str());
  key.WriteString("Value", m_value.c_str());
  key.Close();
}

void CQvDatProjectDataRow::LoadLastFromReg(const char* path, int row) {
  RegKeyHelper key(path, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (!key.Open(RowKeyName(row).c_str())) return;
  key.ReadString("Name", m_name, 300);
  key.ReadString("Value", m_value, 300);
  key.Close();
}
