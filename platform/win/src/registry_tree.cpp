/*
 * Turns a tree of registry keys into line-based text and back. Format walks the tree depth first,
 * writing a bracketed path line for a key and then one line per value. Parse goes through the text
 * line by line: a header line selects the current key, and each value line is stored in that key.
 * The escapes written by KeyName and Quoted are undone by UnescapeKeyName and Cursor, so both
 * directions have to change together. Parse stops at the first malformed line and returns no
 * partial tree.
 */
#include "registry_tree.h"

#include <cstdint>
#include <cstdio>

namespace qor::win::registry {

// The result points into the values vector, so adding a value to this key can invalidate it.
Value* Key::FindValue(std::string_view name) {
  for (Value& value : values) {
    if (EqualNoCase(value.name, name)) return &value;
  }
  return nullptr;
}

Key* Key::FindSubkey(std::string_view name) {
  auto found = subkeys.find(name);
  return found == subkeys.end() ? nullptr : found->second.get();
}

// Each subkey is held through a unique_ptr, so the returned reference stays valid while siblings
// are added. A name that differs only in case finds the existing key, which keeps its first
// spelling.
Key& Key::Subkey(std::string_view name, bool* made) {
  auto found = subkeys.find(name);
  if (made != nullptr) *made = found == subkeys.end();
  if (found != subkeys.end()) return *found->second;
  return *subkeys.emplace(std::string(name), std::make_unique<Key>()).first->second;
}

// An empty path yields this key itself. Nothing is created on the way, unlike with Subkey.
Key* Key::Walk(const std::vector<std::string>& path) {
  Key* key = this;
  for (const std::string& name : path) {
    key = key->FindSubkey(name);
    if (key == nullptr) return nullptr;
  }
  return key;
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHexByte(std::string& out, unsigned char byte) {
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 15]);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The percent sign is escaped too, because it introduces the escapes: "50%" becomes "50%25".
std::string KeyName(std::string_view name) {
  std::string out;
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E || c == '%') {
      out.push_back('%');
      AppendHexByte(out, byte);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Control bytes are escaped, so a line break in the data becomes \x0a and the value stays on one
// line. An \x escape has exactly two digits, so a digit that follows it is read as plain text.
std::string Quoted(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte == 0) {
      out += "\\0";
    } else if (byte < 0x20 || byte > 0x7E) {
      out += "\\x";
      AppendHexByte(out, byte);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

std::string HexList(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out.push_back(',');
    AppendHexByte(out, static_cast<unsigned char>(bytes[i]));
  }
  return out;
}

const char* StringTypeName(DWORD type) {
  switch (type) {
    case REG_SZ:
      return "sz";
    case REG_EXPAND_SZ:
      return "expand_sz";
    case REG_MULTI_SZ:
      return "multi_sz";
    default:
      return nullptr;
  }
}

// A REG_DWORD whose data is not four bytes long falls through to the last form, "hex(4):", which
// keeps its exact bytes and type.
std::string ValueLine(const Value& value) {
  std::string line = value.name.empty() ? "@" : Quoted(value.name);
  line.push_back('=');
  if (const char* name = StringTypeName(value.type)) {
    line += name;
    line.push_back(':');
    line += Quoted(value.data);
  } else if (value.type == REG_DWORD && value.data.size() == 4) {
    DWORD number = 0;
    // The data is little-endian, so the loop starts at the last byte: 01 02 00 00 gives 0x201,
    // written as "00000201".
    for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value.data[i]);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(number));
    line += "dword:";
    line += digits;
  } else if (value.type == REG_BINARY) {
    line += "hex:" + HexList(value.data);
  } else {
    line += "hex(" + std::to_string(value.type) + "):" + HexList(value.data);
  }
  return line;
}

void FormatKey(const Key& key, const std::string& path, std::string& out) {
  // The root gets a header, "[]", only when it has values. Every other key gets one even without
  // values, or empty keys would be lost on reading back.
  if (!path.empty() || !key.values.empty()) out += "[" + path + "]\n";
  for (const Value& value : key.values) out += ValueLine(value) + "\n";
  for (const auto& [name, subkey] : key.subkeys) {
    FormatKey(*subkey, path.empty() ? KeyName(name) : path + "\\" + KeyName(name), out);
  }
}

// Reads one line of the file from left to right; every read answers false when the text is not as expected.
class Cursor {
 public:
  explicit Cursor(std::string_view line) : rest_(line) {}

  bool AtEnd() const { return rest_.empty(); }
  // Both forms of Take consume text only on a match, so a caller can try one alternative after
  // another at the same position.
  bool Take(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }
  bool Take(std::string_view word) {
    if (!rest_.starts_with(word)) return false;
    rest_.remove_prefix(word.size());
    return true;
  }
  bool Byte(char& out) {
    if (rest_.size() < 2) return false;
    int high = HexDigit(rest_[0]);
    int low = HexDigit(rest_[1]);
    if (high < 0 || low < 0) return false;
    out = static_cast<char>(high * 16 + low);
    rest_.remove_prefix(2);
    return true;
  }
  bool QuotedText(std::string& out) {
    out.clear();
    if (!Take('"')) return false;
    while (!rest_.empty()) {
      char c = rest_.front();
      rest_.remove_prefix(1);
      if (c == '"') return true;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (rest_.empty()) return false;
      char escaped = rest_.front();
      rest_.remove_prefix(1);
      if (escaped == '"' || escaped == '\\') {
        out.push_back(escaped);
      } else if (escaped == '0') {
        out.push_back('\0');
      } else if (escaped == 'x') {
        char byte;
        if (!Byte(byte)) return false;
        out.push_back(byte);
      } else {
        return false;
      }
    }
    return false;
  }
  // No text at all is valid and means empty data. After a comma another byte must follow, so
  // "01,02" is accepted and "01," is not.
  bool HexBytes(std::string& out) {
    out.clear();
    if (AtEnd()) return true;
    do {
      char byte;
      if (!Byte(byte)) return false;
      out.push_back(byte);
    } while (Take(','));
    return AtEnd();
  }
  bool Decimal(DWORD& out) {
    std::uint64_t number = 0;
    size_t digits = 0;
    // Ten digits are enough for 4294967295, the largest value allowed, and keep the 64-bit sum
    // from overflowing. An eleventh digit stays unread and makes the caller's next Take fail.
    while (digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9' && digits < 10) {
      number = number * 10 + static_cast<unsigned>(rest_[digits] - '0');
      ++digits;
    }
    if (digits == 0 || number > 0xFFFFFFFFu) return false;
    rest_.remove_prefix(digits);
    out = static_cast<DWORD>(number);
    return true;
  }

 private:
  std::string_view rest_;
};

// A key name of a "[...]" line, with its %HH escapes undone; false for an empty or malformed name.
bool UnescapeKeyName(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
    int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<char>(high * 16 + low));
    // Skips the two digits; the loop's own increment steps past the percent sign.
    i += 2;
  }
  return !out.empty();
}

// Keys are created along the path, so a parent needs no header line of its own. On failure some
// may already exist and current may have moved; Parse then drops the whole tree.
bool ParseHeader(std::string_view line, Key& root, Key*& current) {
  // Only the last character is tested, so a key name may itself contain a closing bracket.
  if (line.size() < 2 || line.back() != ']') return false;
  std::string_view path = line.substr(1, line.size() - 2);
  current = &root;
  if (path.empty()) return true;
  size_t at = 0;
  for (;;) {
    size_t slash = path.find('\\', at);
    std::string name;
    // An empty name between two separators, or after a trailing one, is refused by
    // UnescapeKeyName.
    if (!UnescapeKeyName(path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at),
                         name)) {
      return false;
    }
    current = &current->Subkey(name);
    if (slash == std::string_view::npos) return true;
    at = slash + 1;
  }
}

// The value is built apart from the key and stored only once the whole line has been accepted.
bool ParseValue(std::string_view line, Key& key) {
  Cursor cursor(line);
  Value value;
  if (!cursor.Take('@')) {
    // The default value is written as @, so a quoted empty name is refused.
    if (!cursor.QuotedText(value.name) || value.name.empty()) return false;
  }
  if (!cursor.Take('=')) return false;
  if (cursor.Take("sz:")) {
    value.type = REG_SZ;
  } else if (cursor.Take("expand_sz:")) {
    value.type = REG_EXPAND_SZ;
  } else if (cursor.Take("multi_sz:")) {
    value.type = REG_MULTI_SZ;
  }
  // A type still at zero means that none of the text prefixes matched.
  if (value.type != 0) {
    if (!cursor.QuotedText(value.data) || !cursor.AtEnd()) return false;
  } else if (cursor.Take("dword:")) {
    value.type = REG_DWORD;
    std::string big;
    for (int i = 0; i < 4; ++i) {
      char byte;
      if (!cursor.Byte(byte)) return false;
      big.push_back(byte);
    }
    if (!cursor.AtEnd()) return false;
    // The digits come with the highest byte first and are reversed for storage: "00000201" becomes
    // 01 02 00 00.
    value.data.assign(big.rbegin(), big.rend());
  } else if (cursor.Take("hex:")) {
    value.type = REG_BINARY;
    if (!cursor.HexBytes(value.data)) return false;
  } else if (cursor.Take("hex(")) {
    if (!cursor.Decimal(value.type) || !cursor.Take("):") || !cursor.HexBytes(value.data)) return false;
  } else {
    return false;
  }
  // A repeated name, compared without regard to case, replaces the earlier value at its old
  // position.
  if (Value* old = key.FindValue(value.name)) {
    *old = std::move(value);
  } else {
    key.values.push_back(std::move(value));
  }
  return true;
}

}  // namespace

// The title is written unescaped and must be a single line for Parse to skip it as a comment.
std::string Format(const Key& root, std::string_view title) {
  std::string out = "; " + std::string(title) + "\n";
  FormatKey(root, std::string(), out);
  return out;
}

std::optional<Key> Parse(std::string_view text) {
  Key root;
  // Stays null until the first header, so a value line before any header fails the parse.
  Key* current = nullptr;
  size_t at = 0;
  while (at < text.size()) {
    size_t newline = text.find('\n', at);
    std::string_view line = text.substr(at, newline == std::string_view::npos ? std::string_view::npos : newline - at);
    at = newline == std::string_view::npos ? text.size() : newline + 1;
    // Accepts files with CRLF line ends as well.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == ';') continue;
    if (line.front() == '[') {
      if (!ParseHeader(line, root, current)) return std::nullopt;
    } else if (current == nullptr || !ParseValue(line, *current)) {
      return std::nullopt;
    }
  }
  return root;
}

}  // namespace qor::win::registry
