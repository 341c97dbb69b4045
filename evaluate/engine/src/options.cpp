// The option classes: defaults, their lines in the last-settings file, and their registry values.
#include "evaluate/options.h"

#include "evaluate/number_text.h"
#include "last_fields.h"
#include "settings/reg_key_helper.h"

using qor::evaluate::ReadLastRecord;
using qor::evaluate::WriteLastRecord;

const int CQvDatFont::m_settingFileVersion = 1;
const int CQvDatOptionFont::m_settingFileVersion = 1;
const int CQvDatOptionEntDwg::m_settingFileVersion = 1;
// Raised together with a new field in kTabDwgFields; see kSwitchCVersion for the field that
// carries version 2.
const int CQvDatOptionTabDwg::m_settingFileVersion = 2;
const int CQvDatProjectDataRow::m_settingFileVersion = 1;

namespace {

// The seven fonts with the names of their registry values, in member order.
struct NamedFont {
  // The name is the prefix of the font's registry values, so renaming an entry makes values saved
  // earlier unreachable.
  const char* name;
  // A pointer to member lets one loop reach the same font in whichever options object is being
  // saved, loaded or reset.
  CQvDatFont CQvDatOptionFont::*font;
};
// The order here is also the order of the fonts in the last-settings record, because
// kOptionFontFields walks this table. Moving an entry would make older files load into the wrong
// fonts.
constexpr NamedFont kFonts[] = {
    {"PageHeader", &CQvDatOptionFont::PageHeader}, {"PageFooter", &CQvDatOptionFont::PageFooter},
    {"ProjectData", &CQvDatOptionFont::ProjectData}, {"Title", &CQvDatOptionFont::Title},
    {"ColumnName", &CQvDatOptionFont::ColumnName}, {"Content", &CQvDatOptionFont::Content},
    {"Total", &CQvDatOptionFont::Total},
};

// Joins font and member with a dot: "Title" and "m_bold" give "Title.m_bold".
std::string ValueName(const char* font, const char* member) { return std::string(font) + "." + member; }

// The fields of each class's record in the last-settings file, in file order (last_fields.h).
constexpr auto kFontFields = [](auto& f, auto& font) {
  // The same list serves saving and loading, so the two directions cannot drift apart. The object
  // is taken as auto& because it is const when saved and writable when loaded.
  f.Double(font.m_size);
  f.Bool(font.m_bold);
  f.Bool(font.m_italic);
};
constexpr auto kOptionFontFields = [](auto& f, auto& fonts) {
  // Each font goes in as a nested entry rather than as three loose fields.
  for (const NamedFont& entry : kFonts) f.Nested(fonts.*entry.font);
};
constexpr auto kEntDwgFields = [](auto& f, auto& part) {
  f.Double(part.m_height);
  f.Int(part.m_color);
  f.Int(part.m_lineWeight);
  f.Bool(part.m_use);
};
constexpr int kSwitchCVersion = 2;
constexpr auto kTabDwgFields = [](auto& f, auto& options) {
  // The parts come first, in the order in which m_parts holds them; the scalar fields follow.
  for (auto& part : options.m_parts) f.Nested(part);
  f.Bool(options.m_switchA);
  f.Bool(options.m_switchB);
  f.Int(options.m_paperFormat);
  f.Double(options.m_valueA);
  f.Double(options.m_valueB);
  f.Double(options.m_valueC);
  f.Double(options.m_paperWidth);
  f.Double(options.m_paperHeight);
  f.Double(options.m_factor);
  // The one field here that is given a version of its own. It stands last, so the fields before it
  // keep their places in the record.
  f.Int(options.m_switchC, kSwitchCVersion);
};
constexpr auto kProjectRowFields = [](auto& f, auto& row) {
  f.Text(row.m_name);
  f.Text(row.m_value);
};

}  // namespace

// CQvDatFont

CQvDatFont::~CQvDatFont() = default;

// A default-constructed object is the single source of the defaults, so a new member needs its
// default only in the class itself.
void CQvDatFont::SetDefault() { *this = CQvDatFont(); }

bool CQvDatFont::SaveLastToFile(std::ostream& out) const {
  // The class's version goes into the record here; loading passes only the object and the field
  // list.
  return WriteLastRecord(out, m_settingFileVersion, *this, kFontFields);
}

bool CQvDatFont::LoadLastFromFile(std::istream& in) { return ReadLastRecord(in, *this, kFontFields); }

// CQvDatOptionFont

CQvDatOptionFont::~CQvDatOptionFont() = default;

void CQvDatOptionFont::SetDefault() {
  // Walks the table instead of assigning a fresh object, so a font is reset only if it is listed
  // in kFonts.
  for (const NamedFont& entry : kFonts) (this->*entry.font).SetDefault();
}

bool CQvDatOptionFont::SaveLastToFile(std::ostream& out) const {
  return WriteLastRecord(out, m_settingFileVersion, *this, kOptionFontFields);
}

bool CQvDatOptionFont::LoadLastFromFile(std::istream& in) { return ReadLastRecord(in, *this, kOptionFontFields); }

// Writes three values per font, 21 in all, under one key. The result is false if the key cannot be
// opened or if a single write fails.
bool CQvDatOptionFont::SaveLastToReg(const char* path) const {
  RegKeyHelper key(path, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (!key.Open("CQvDatOptionFont")) return false;
  bool written = true;
  // The &= does not short-circuit: after a failed write the remaining values are still attempted,
  // and the failure stays recorded in the result.
  for (const NamedFont& entry : kFonts) {
    const CQvDatFont& font = this->*entry.font;
    // The size is stored as text with at most six decimals: 2.5 is written as "2.5" and 3.0 as
    // "3".
    written &= key.WriteString(ValueName(entry.name, "m_size").c_str(), DoubleToText(font.m_size));
    written &= key.WriteDword(ValueName(entry.name, "m_bold").c_str(), font.m_bold ? 1 : 0);
    written &= key.WriteDword(ValueName(entry.name, "m_italic").c_str(), font.m_italic ? 1 : 0);
  }
  key.Close();
  return written;
}

// Counterpart of SaveLastToReg. If the key cannot be opened the fonts stay as they are, so a
// caller that wants defaults for missing settings calls SetDefault first.
void CQvDatOptionFont::LoadLastFromReg(const char* path) {
  RegKeyHelper key(path, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (!key.Open("CQvDatOptionFont")) return;
  for (const NamedFont& entry : kFonts) {
    CQvDatFont& font = this->*entry.font;
    std::string size;
    // The size changes only when its text was read; otherwise the font keeps the one it had.
    if (key.ReadString(ValueName(entry.name, "m_size").c_str(), size, 300)) font.m_size = TextToDouble(size.c_str());
    // Preloaded with the present setting and read without checking the result: a value that is not
    // delivered leaves the flag as it was.
    DWORD bold = font.m_bold ? 1 : 0;
    key.ReadDword(ValueName(entry.name, "m_bold").c_str(), &bold);
    // A number other than 0 counts as true, not just the 1 that saving writes.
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
  return WriteLastRecord(out, m_settingFileVersion, *this, kEntDwgFields);
}

bool CQvDatOptionEntDwg::LoadLastFromFile(std::istream& in) { return ReadLastRecord(in, *this, kEntDwgFields); }

// CQvDatOptionTabDwg

CQvDatOptionTabDwg::~CQvDatOptionTabDwg() = default;

void CQvDatOptionTabDwg::SetDefault() { *this = CQvDatOptionTabDwg(); }

bool CQvDatOptionTabDwg::SaveLastToFile(std::ostream& out) const {
  return WriteLastRecord(out, m_settingFileVersion, *this, kTabDwgFields);
}

bool CQvDatOptionTabDwg::LoadLastFromFile(std::istream& in) { return ReadLastRecord(in, *this, kTabDwgFields); }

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

// Both texts become empty, the same state that the constructor gives for two null pointers.
void CQvDatProjectDataRow::SetDefault() {
  m_name.clear();
  m_value.clear();
}

bool CQvDatProjectDataRow::SaveLastToFile(std::ostream& out) const {
  return WriteLastRecord(out, m_settingFileVersion, *this, kProjectRowFields);
}

bool CQvDatProjectDataRow::LoadLastFromFile(std::istream& in) {
  return ReadLastRecord(in, *this, kProjectRowFields);
}

namespace {

// Gives each row a key of its own: row 3 yields "DataRow3" followed by one backslash.
std::string RowKeyName(int row) { return "DataRow" + std::to_string(row) + "\\"; }

}  // namespace

// The row number is not stored in the values; it lives only in the key name, so a row must be
// loaded with the number it was saved under.
bool CQvDatProjectDataRow::SaveLastToReg(const char* path, int row) const {
  RegKeyHelper key(path, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (!key.Open(RowKeyName(row).c_str())) return false;
  // Here the && does stop early: if the name cannot be written, the value is not attempted.
  const bool written = key.WriteString("Name", m_name.c_str()) && key.WriteString("Value", m_value.c_str());
  key.Close();
  return written;
}

void CQvDatProjectDataRow::LoadLastFromReg(const char* path, int row) {
  RegKeyHelper key(path, HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (!key.Open(RowKeyName(row).c_str())) return;
  // The results are ignored on purpose of the void signature: name and value are read
  // independently, and one that is absent does not prevent reading the other.
  key.ReadString("Name", m_name, 300);
  key.ReadString("Value", m_value, 300);
  key.Close();
}
