/*
 * Converts text between single-byte Windows-1250, UTF-16 and UTF-8, and folds case byte by byte.
 * The code-page lookups and case rules read one shared table, built on first use and constant from
 * then on. UTF-8 and UTF-16 convert into each other by bit arithmetic alone, without the table.
 * Conversions between the code page and UTF-8 go through UTF-16, joining the two halves.
 */
#include "resources/code_page.h"

#include <iconv.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The code page's table is built once from iconv; the five bytes Windows-1250 leaves undefined map to the C1
// controls of the same value, as the system's own platform does, so that every byte round-trips.
struct CodePageTable {
  std::array<char16_t, 256> toWide{};
  // The byte of each UTF-16 unit the code page has, by the unit's high byte, then its low byte: a block of 256 for
  // each high byte one of the code page's characters has (a handful), the others none. kNoByte where it has none.
  static constexpr std::int16_t kNoByte = -1;
  // Indexed by the unit's high byte. The constructor must fill it with kNoByte before the first
  // AddByte, because 0 is a valid block number.
  std::array<std::int16_t, 256> blockOf{};  // the block of a high byte, or kNoByte
  std::vector<std::array<std::int16_t, 256>> blocks;
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};

  // Two lookups: the euro sign, U+20AC, takes the block of high byte 0x20, then entry 0xAC, which
  // holds 0x80.
  std::int16_t ByteOf(char16_t unit) const {
    const std::int16_t block = blockOf[unit >> 8];
    return block == kNoByte ? kNoByte : blocks[static_cast<std::size_t>(block)][unit & 0xFF];
  }
  void AddByte(char16_t unit, unsigned char byte) {
    std::int16_t& block = blockOf[unit >> 8];
    if (block == kNoByte) {
      block = static_cast<std::int16_t>(blocks.size());
      blocks.emplace_back().fill(kNoByte);
    }
    // Taken only after a new block may have been appended, since growing the vector moves the
    // blocks and would leave an earlier reference dangling.
    std::int16_t& entry = blocks[static_cast<std::size_t>(block)][unit & 0xFF];
    if (entry == kNoByte) entry = byte;  // the first byte of a unit stays its byte
  }

  CodePageTable() {
    blockOf.fill(kNoByte);
    // Naming the byte order keeps iconv from writing a byte order mark, so a converted character
    // is exactly two bytes.
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1250");
    for (int b = 0; b < 256; ++b) {
      char in = static_cast<char>(b);
      unsigned char out[4] = {};
      char* inPtr = &in;
      char* outPtr = reinterpret_cast<char*>(out);
      size_t inLeft = 1;
      size_t outLeft = sizeof out;
      // Stands when iconv can't be opened or rejects the byte, which is how the undefined bytes
      // keep their own value.
      char16_t w = static_cast<char16_t>(b);
      if (cd != reinterpret_cast<iconv_t>(-1) && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
          outLeft == 2) {
        // Assembled low byte first whatever the host's byte order: 0xAC, 0x20 gives 0x20AC.
        w = static_cast<char16_t>(out[0] | (out[1] << 8));
      }
      toWide[b] = w;
      AddByte(w, static_cast<unsigned char>(b));
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);

    // Each byte starts as its own upper and lower case, so those without a partner, such as digits
    // or 0xDF, fold to themselves.
    for (int b = 0; b < 256; ++b) {
      upper[b] = lower[b] = static_cast<unsigned char>(b);
    }
    auto pair = [this](int up, int low) {
      upper[low] = static_cast<unsigned char>(up);
      lower[up] = static_cast<unsigned char>(low);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // The letters of Windows-1250 above 0x7F with both cases.
    const int pairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA3, 0xB3},
                            {0xA5, 0xB9}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xBC, 0xBE}};
    for (const auto& p : pairs) pair(p[0], p[1]);
    for (int c = 0xC0; c <= 0xDE; ++c) {
      // 0xD7 is the multiplication sign and 0xF7 the division sign; pairing them would make two
      // different signs compare equal.
      if (c != 0xD7) pair(c, c + 32);
    }
  }
};

const CodePageTable& Table() {
  // Built at the first call, so static initialisers elsewhere can use it too; the language makes
  // this initialisation thread-safe.
  static const CodePageTable table;
  return table;
}

}  // namespace

namespace qor::res {

// The lead byte gives the sequence's length and top bits, and each continuation byte adds six
// more. Empty text succeeds and appends nothing.
bool Utf8ToUtf16(std::string_view s, std::u16string& out) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      n = 4;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text counts as malformed; this also keeps the loop
    // below within bounds.
    if (i + n > s.size()) return false;
    for (int k = 1; k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and lower ten bits 0x200 give
      // 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return true;
}

std::string Utf16ToUtf8(std::u16string_view w) {
  std::string out;
  for (size_t i = 0; i < w.size(); ++i) {
    char32_t cp = w[i];
    // Joins a high surrogate with the low one after it; the length test comes before the reads of
    // the next unit.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (w[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // U+0160 becomes 0xC5 0xA0: 5 from the upper bits, 0x20 from the lower six.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

char16_t ToUtf16(unsigned char c) { return Table().toWide[c]; }

std::u16string ToUtf16(std::string_view text) {
  const auto& toWide = Table().toWide;
  std::u16string out(text.size(), u'\0');
  // The cast matters where char is signed: bytes from 0x80 up would otherwise become negative
  // indexes.
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = toWide[static_cast<unsigned char>(text[i])];
  return out;
}

std::optional<char> ByteOf(char16_t unit) {
  const std::int16_t byte = Table().ByteOf(unit);
  if (byte == CodePageTable::kNoByte) return std::nullopt;
  return static_cast<char>(byte);
}

std::string FromUtf16(std::u16string_view text) {
  const CodePageTable& table = Table();
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::int16_t byte = table.ByteOf(text[i]);
    out[i] = byte == CodePageTable::kNoByte ? '?' : static_cast<char>(byte);
  }
  return out;
}

std::string ToUtf8(std::string_view text) { return Utf16ToUtf8(ToUtf16(text)); }

// Text from the first malformed sequence on is dropped; what came before it is converted.
std::string FromUtf8(std::string_view text) {
  std::u16string wide;
  Utf8ToUtf16(text, wide);
  return FromUtf16(wide);
}

char ToUpper(char c) { return static_cast<char>(Table().upper[static_cast<unsigned char>(c)]); }
char ToLower(char c) { return static_cast<char>(Table().lower[static_cast<unsigned char>(c)]); }

// The texts below look the table up once, not once a character.
std::string ToUpper(std::string_view text) {
  const auto& upper = Table().upper;
  std::string out(text);
  for (char& c : out) c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
  return out;
}

std::string ToLower(std::string_view text) {
  const auto& lower = Table().lower;
  std::string out(text);
  for (char& c : out) c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
  return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const auto& lower = Table().lower;
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    // Folded bytes compare as unsigned, so those from 0x80 up sort after ASCII. Folding to lower
    // case also fixes the order: "A_" comes before "ab", as '_' (0x5F) is below 'b' (0x62), though
    // it is above 'B' (0x42).
    unsigned char x = lower[static_cast<unsigned char>(a[i])];
    unsigned char y = lower[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  // With the common length equal, the shorter text sorts first.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Folding maps one byte to one byte, so texts of different lengths can't be equal and skip the
// comparison.
bool EqualNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

}  // namespace qor::res
