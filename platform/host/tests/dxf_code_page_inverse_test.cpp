// The writer is the inverse of the reader in every code page a file may name: each code a page has for a character
// is read as that character and written back as it stood, and each character a text of the host holds (a letter of
// Windows-1250, or the escape "\U+XXXX" of any other) is written as the page's one code for it, or as its escape
// where the page has no single code for it, so that it reads back as it was. A byte the page gives no character
// is told with its line, and only it is read as "?".
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/dxf.h"
#include "support/raw_drawing.h"

namespace qor::host {
namespace {

using test::FileGroup;
using test::GroupsOf;

// The code pages a file may name ($DWGCODEPAGE), each with the name glibc's converter gives it.
struct CodePage {
  const char* name;
  const char* converter;
};
constexpr CodePage kCodePages[] = {
    {"ANSI_874", "CP874"},       {"ANSI_932", "CP932"},       {"ANSI_936", "CP936"},
    {"ANSI_949", "CP949"},       {"ANSI_950", "CP950"},       {"ANSI_1250", "CP1250"},
    {"ANSI_1251", "CP1251"},     {"ANSI_1252", "CP1252"},     {"ANSI_1253", "CP1253"},
    {"ANSI_1254", "CP1254"},     {"ANSI_1255", "CP1255"},     {"ANSI_1256", "CP1256"},
    {"ANSI_1257", "CP1257"},     {"ANSI_1258", "CP1258"},     {"ANSI_1361", "CP1361"},
    {"DOS437", "CP437"},         {"DOS850", "CP850"},         {"DOS852", "CP852"},
    {"DOS855", "CP855"},         {"DOS857", "CP857"},         {"DOS860", "CP860"},
    {"DOS861", "CP861"},         {"DOS863", "CP863"},         {"DOS864", "CP864"},
    {"DOS865", "CP865"},         {"DOS866", "CP866"},         {"DOS869", "CP869"},
    {"DOS932", "CP932"},         {"ISO8859-1", "ISO-8859-1"}, {"ISO8859-2", "ISO-8859-2"},
    {"ISO8859-3", "ISO-8859-3"}, {"ISO8859-4", "ISO-8859-4"}, {"ISO8859-5", "ISO-8859-5"},
    {"ISO8859-6", "ISO-8859-6"}, {"ISO8859-7", "ISO-8859-7"}, {"ISO8859-8", "ISO-8859-8"},
    {"ISO8859-9", "ISO-8859-9"}, {"ISO8859-10", "ISO-8859-10"}, {"MACINTOSH", "MACINTOSH"},
    {"BIG5", "BIG5"},            {"GB2312", "GB2312"},        {"KSC5601", "CP949"},
    {"JOHAB", "JOHAB"}};
static_assert(std::size(kCodePages) == 43);

// glibc's converter between a page and UTF-16, one way.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole input converted, or none where the converter refuses it.
  std::optional<std::string> operator()(std::string_view input) const {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string in(input);
    std::string out(input.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

std::string Utf16Of(char16_t c) { return std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)}; }

// A release 2000 drawing in the code page with a TEXT for each text.
std::string DrawingOfTexts(std::string_view codePage, const std::vector<std::string>& texts) {
  std::string dxf = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\n" +
                    std::string(codePage) + "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  for (const std::string& text : texts) dxf += "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\n" + text + "\n";
  return dxf + "  0\nENDSEC\n  0\nEOF\n";
}

// The values of the TEXTs' group 1 of a drawing file.
std::vector<std::string> TextValues(const std::string& file) {
  std::vector<std::string> values;
  std::string type;
  for (const FileGroup& group : GroupsOf(file)) {
    if (group.code == 0) type = group.value;
    if (type == "TEXT" && group.code == 1) values.push_back(group.value);
  }
  return values;
}

// Where two texts part, for a failure's message: the place and a few bytes of each from there.
std::string WhereTheyPart(const std::string& a, const std::string& b) {
  const auto parted = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  const std::size_t at = static_cast<std::size_t>(parted.first - a.begin());
  return "they part at byte " + std::to_string(at) + ": \"" + a.substr(at, 24) + "\" / \"" + b.substr(at, 24) + "\"";
}

std::vector<std::string> HostTexts(const Drawing& drawing) {
  std::vector<std::string> texts;
  for (const Entity& entity : drawing.entities()) texts.emplace_back(TextOf(FindInRecord(entity.chain(), 1)));
  return texts;
}

// The codes of the page that read as one character each, alone: every byte from 0x20 on, and after each byte that
// begins a longer code, every byte from 0x21 on.
struct PageCode {
  std::string bytes;
  char16_t letter;
};
std::vector<PageCode> CodesOf(const Converter& read) {
  std::vector<PageCode> codes;
  auto add = [&](const std::string& bytes) {
    const std::optional<std::string> wide = read(bytes);
    if (!wide || wide->size() != 2) return false;
    codes.push_back({bytes, static_cast<char16_t>(static_cast<unsigned char>((*wide)[0]) |
                                                  static_cast<unsigned char>((*wide)[1]) << 8)});
    return true;
  };
  for (int lead = 0x20; lead <= 0xFF; ++lead) {
    const std::string first(1, static_cast<char>(lead));
    if (add(first) || lead < 0x80) continue;
    for (int trail = 0x21; trail <= 0xFF; ++trail) add(first + static_cast<char>(trail));
  }
  return codes;
}

// Each code of every page, read and written back: as it stood, but for a code that is the second the page has for
// its character (glibc's Japanese page has 398 of them, the NEC and IBM forms of one letter; its traditional
// Chinese pages 10), which is written as the page's own code for that character, the one its converter writes: the
// letter stays the letter. No code is told as one the page lacks.
TEST(DxfCodePageInverse, EveryCodeOfEveryPageIsWrittenBackAsItWasRead) {
  for (const CodePage& page : kCodePages) {
    SCOPED_TRACE(page.name);
    Converter read("UTF-16LE", page.converter);
    Converter write(page.converter, "UTF-16LE");
    ASSERT_TRUE(read.ok() && write.ok());
    const std::vector<PageCode> codes = CodesOf(read);
    ASSERT_GE(codes.size(), 95u);
    std::vector<std::string> texts, expected;
    for (std::size_t at = 0; at < codes.size(); at += 64) {
      std::string text, back;
      for (std::size_t i = at; i < std::min(codes.size(), at + 64); ++i) {
        text += codes[i].bytes;
        const std::optional<std::string> own = write(Utf16Of(codes[i].letter));
        ASSERT_TRUE(own.has_value());
        back += *own == codes[i].bytes ? codes[i].bytes : *own;
      }
      texts.push_back(text);
      expected.push_back(back);
    }
    DxfReadResult parsed = ParseDxf(DrawingOfTexts(page.name, texts));
    ASSERT_TRUE(parsed) << parsed.error.ToString();
    EXPECT_TRUE(parsed.warnings.empty()) << parsed.warnings.front().ToString();
    std::string written;
    ASSERT_FALSE(FormatDxf(*parsed.drawing, written));
    const std::vector<std::string> values = TextValues(written);
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_TRUE(values[i] == expected[i]) << "text " << i << ": " << WhereTheyPart(values[i], expected[i]);
    }
  }
}

// Every character from U+0020 to U+FFFF (the halves of UTF-16 pairs left out) as its escape, in a drawing of each
// page: the host holds each as its Windows-1250 byte or its escape, and the drawing written in the page reads back
// to the very same texts. Where the page has a single code for a character that code is written, else the escape:
// a Vietnamese letter the page only composes (U+1ED1, o with circumflex and acute) comes back whole, never as o
// with circumflex and a combining acute.
TEST(DxfCodePageInverse, EveryCharacterTheHostHoldsIsWrittenSoThatItReadsBackTheSame) {
  std::vector<std::string> texts;
  std::string text;
  for (unsigned c = 0x20; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\U+%04X", c);
    text += escape;
    if (text.size() >= 7 * 256) texts.push_back(std::exchange(text, std::string()));
  }
  texts.push_back(text);
  for (const CodePage& page : kCodePages) {
    SCOPED_TRACE(page.name);
    DxfReadResult first = ParseDxf(DrawingOfTexts(page.name, texts));
    ASSERT_TRUE(first) << first.error.ToString();
    EXPECT_TRUE(first.warnings.empty()) << first.warnings.front().ToString();
    std::string written;
    ASSERT_FALSE(FormatDxf(*first.drawing, written));
    DxfReadResult again = ParseDxf(written);
    ASSERT_TRUE(again) << again.error.ToString();
    EXPECT_TRUE(again.warnings.empty()) << again.warnings.front().ToString();
    const std::vector<std::string> before = HostTexts(*first.drawing), after = HostTexts(*again.drawing);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_TRUE(after[i] == before[i]) << "text " << i << ": " << WhereTheyPart(after[i], before[i]);
    }
  }
  // The host holds U+1ED1 as its escape, and the Vietnamese page writes it so.
  DxfReadResult vietnamese = ParseDxf(DrawingOfTexts("ANSI_1258", {"\\U+1ED1"}));
  ASSERT_TRUE(vietnamese);
  std::string written;
  ASSERT_FALSE(FormatDxf(*vietnamese.drawing, written));
  EXPECT_EQ(TextValues(written), std::vector<std::string>{"\\U+1ED1"});
}

}  // namespace
}  // namespace qor::host
