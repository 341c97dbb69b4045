// Texts of drawings in every code page a file may name: read into the host's Windows-1250 letter for letter (what it
// lacks as the escape "\U+XXXX"), and written back as the file held them, save after save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/dxf.h"
#include "support/ezdxf.h"
#include "support/raw_drawing.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "win/codepage.h"

namespace qor::host {
namespace {

using test::FileGroup;
using test::GroupsOf;

const Entity* FirstOfKind(const Drawing& drawing, std::string_view type) {
  auto found = std::find_if(drawing.entities().begin(), drawing.entities().end(),
                            [&](const Entity& entity) { return entity.type() == type; });
  return found == drawing.entities().end() ? nullptr : &*found;
}

// Texts of files in other code pages, read into the host's Windows-1250; what it lacks stays an escape.
struct CodePageCase {
  const char* name;
  const char* version;   // $ACADVER, "" for no header
  const char* codePage;  // $DWGCODEPAGE, "" for none
  std::string inFile;
  std::string inHost;
  bool known = true;  // the reader knows the code page (else it warns)
};

std::string FileWithText(const CodePageCase& row) {
  std::string text;
  if (*row.version != '\0') {
    text += "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" + std::string(row.version) + "\n";
    if (*row.codePage != '\0') text += "  9\n$DWGCODEPAGE\n  3\n" + std::string(row.codePage) + "\n";
    text += "  0\nENDSEC\n";
  }
  return text + "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n" + row.inFile + "\n 10\n0\n 20\n0\n 40\n1\n  1\n" +
         row.inFile + "\n  0\nENDSEC\n  0\nEOF\n";
}

TEST(DxfCodePages, TextsAreReadIntoTheHostCodePage) {
  const CodePageCase rows[] = {
      {"Windows-1250 as it stands", "AC1015", "ANSI_1250", "Potrub\xED \xD8\xE8", "Potrub\xED \xD8\xE8"},
      {"no header: the host's code page", "", "", "Potrub\xED", "Potrub\xED"},
      {"Windows-1252: e acute is in both, n tilde only escaped", "AC1015", "ANSI_1252", "Jos\xE9 Pe\xF1" "a",
       "Jos\xE9 Pe\\U+00F1" "a"},
      {"Windows-1252 with the escape of a letter Windows-1250 has", "AC1015", "ansi_1252", "\\U+0158ada",
       "\xD8" "ada"},
      {"an escape of a letter Windows-1250 lacks stays", "AC1015", "ANSI_1250", "\\U+00F1", "\\U+00F1"},
      {"UTF-8 from release 2007 on", "AC1021", "ANSI_1252", "Potrub\xC3\xAD \xC5\x98", "Potrub\xED \xD8"},
      {"UTF-8: characters beyond Windows-1250 escaped", "AC1032", "", "\xE6\x97\xA5 \xF0\x9F\x98\x80",
       "\\U+65E5 \\U+D83D\\U+DE00"},
      {"UTF-8 that is not: the valid letters kept, the broken one replaced", "AC1027", "",
       "\xC5\x98" "ada Potrub\xED", "\xD8" "ada Potrub?"},
      {"Windows-1251 through the system's converter", "AC1015", "ANSI_1251", "\xC4\xE0", "\\U+0414\\U+0430"},
      {"a code page not known: the host's", "AC1015", "ANSI_9999", "Potrub\xED", "Potrub\xED", false},
  };
  for (const CodePageCase& row : rows) {
    DxfReadResult read = ParseDxf(FileWithText(row));
    ASSERT_TRUE(read) << row.name << ": " << read.error.ToString();
    const bool warned = std::any_of(read.warnings.begin(), read.warnings.end(), [](const DxfError& warning) {
      return warning.message.starts_with("the code page ");
    });
    EXPECT_EQ(warned, !row.known) << row.name;
    const Entity* text = FirstOfKind(*read.drawing, "TEXT");
    ASSERT_NE(text, nullptr) << row.name;
    EXPECT_EQ(TextOf(FindInRecord(text->chain(), 1)), row.inHost) << row.name;
    EXPECT_EQ(text->layer(), row.inHost) << row.name << ": names too";
  }
}

// A text of a UTF-8 file that is not valid UTF-8: each invalid byte sequence (a byte no character starts with, or
// the longest start of a character that breaks off) reads as one "?", the valid letters as they are, and a warning
// names the line of each such value: in the file FileWithText makes, the layer's is line 18 (after the header's
// 10 lines, SECTION, ENTITIES, TEXT and the layer's code) and the text's line 26 (after three points' and sizes'
// groups and its code).
TEST(DxfCodePages, InvalidUtf8IsReplacedSequenceBySequenceWithAWarning) {
  struct Row {
    const char* name;
    std::string inFile;
    std::string inHost;
  };
  const Row rows[] = {
      {"valid: no warning", "\xC5\x98" "ada \xF0\x9F\x98\x80", "\xD8" "ada \\U+D83D\\U+DE00"},
      {"a Latin-1 byte between letters", "\xC5\x98\xE9\xC5\x98", "\xD8?\xD8"},
      {"a continuation byte alone", "a\x80" "b", "a?b"},
      {"an overlong slash: two bytes, neither starts a character", "\xC0\xAF", "??"},
      {"a surrogate: its lead, then two bytes alone", "\xED\xA0\x80", "???"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"a character broken off by the text's end: one", "ok\xF0\x9F\x98", "ok?"},
      {"a character broken off by a letter: one, the letter kept", "\xE2\x82" "a", "?a"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DxfReadResult read = ParseDxf(FileWithText({"", "AC1032", "", row.inFile, ""}));
    ASSERT_TRUE(read) << read.error.ToString();
    const Entity* text = FirstOfKind(*read.drawing, "TEXT");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(TextOf(FindInRecord(text->chain(), 1)), row.inHost);
    EXPECT_EQ(text->layer(), row.inHost);
    if (row.inHost.find('?') == std::string::npos) {
      EXPECT_TRUE(read.warnings.empty());
      continue;
    }
    ASSERT_EQ(read.warnings.size(), 2u) << "the layer, then the text";
    EXPECT_EQ(read.warnings[0].line, 18);
    EXPECT_EQ(read.warnings[1].line, 26);
    EXPECT_NE(read.warnings[1].message.find("not valid UTF-8"), std::string::npos) << read.warnings[1].message;
  }
}

// ezdxf writes texts with letters outside the file's code page as escapes (ANSI files) or as UTF-8 (newer
// releases); read and written back in Windows-1250, every text is the same to ezdxf letter for letter.
const char kDrawTexts[] = R"PY(
import sys, ezdxf
doc = ezdxf.new(sys.argv[2])
for text in ("Potrubí 400x200", "Peña Řada", "日本 ✓"):
    doc.modelspace().add_text(text, dxfattribs={"layer": "Vrstva č. 1"})
doc.saveas(sys.argv[1])
)PY";

// ezdxf leaves the escapes in the texts it reads: the letters are compared with the escapes decoded.
const char kCompareTexts[] = R"PY(
import re, sys, ezdxf
def letters(text):
    text = re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
    return text.encode("utf-16", "surrogatepass").decode("utf-16")
def texts(path):
    return [(letters(e.dxf.text), letters(e.dxf.layer)) for e in ezdxf.readfile(path).modelspace().query("TEXT")]
a, b = texts(sys.argv[1]), texts(sys.argv[2])
sys.exit(0 if a == b and len(a) == 3 else "%r != %r" % (a, b))
)PY";

// Written back in the file's own encoding: Windows-1252 for ezdxf's release 2000 (n tilde a byte of it, R caron
// an escape), UTF-8 from release 2007 on.
TEST(DxfCodePages, TextsOfOtherProgramsSurviveTheRoundTripLetterForLetter) {
  struct Row {
    const char* release;
    const char* written;
    const char* codePage;
  };
  const Row rows[] = {{"R2000", "Pe\xF1" "a \\U+0158" "ada", "ANSI_1252"},
                      {"R2018", "Pe\xC3\xB1" "a \xC5\x98" "ada", "ANSI_1252"}};
  for (const Row& row : rows) {
    const char* release = row.release;
    SCOPED_TRACE(release);
    qor::test::TempDir dir;
    qor::test::EzdxfRun drawn = qor::test::RunEzdxf(kDrawTexts, {dir / "ezdxf.dxf", release});
    if (!drawn.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the drawing was not made";
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    DxfReadResult read = ReadDxf(dir / "ezdxf.dxf");
    ASSERT_TRUE(read) << read.error.ToString();
    EXPECT_EQ(TextOf(FindInRecord(FirstOfKind(*read.drawing, "TEXT")->chain(), 1)), "Potrub\xED 400x200");
    ASSERT_FALSE(WriteDxf(*read.drawing, dir / "written.dxf"));
    std::string written = dir.Read(dir / "written.dxf");
    EXPECT_NE(written.find(row.written), std::string::npos);
    EXPECT_NE(written.find("$DWGCODEPAGE\r\n  3\r\n" + std::string(row.codePage) + "\r\n"), std::string::npos);
    qor::test::EzdxfRun compared = qor::test::RunEzdxf(kCompareTexts, {dir / "ezdxf.dxf", dir / "written.dxf"});
    EXPECT_EQ(compared.exitCode, 0) << compared.output;
  }
}

// Bytes from their hexadecimal digits, two a byte, blanks between them passed over ("F9 EC").
std::string Bytes(std::string_view hex) {
  std::string bytes;
  for (std::size_t at = 0; at + 1 < hex.size(); ++at) {
    if (hex[at] == ' ') continue;
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
    ++at;
  }
  return bytes;
}

// The host's text of these letters: each as its Windows-1250 byte where that code page has it, else as its escape.
std::string InHost(std::u16string_view letters) {
  std::string text;
  for (char16_t letter : letters) {
    const std::string ansi = win::FromUtf16(std::u16string_view(&letter, 1));
    if (ansi != "?" || letter == u'?') {
      text += ansi;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(letter));
      text += escape;
    }
  }
  return text;
}

// A release 2000 drawing in the code page whose names and texts are all `word` (as the file holds it): the block of
// that name, a TEXT of it on the layer of it with it as a string of its item data, and an INSERT of the block.
std::string DrawingOfWord(const std::string& codePage, const std::string& word) {
  return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\n" + codePage +
         "\n  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\n" + word +
         "\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  0\nENDBLK\n  8\n0\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n"
         "  8\n" + word + "\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\n" + word + "\n1001\nQOR_DATA\n1000\n" + word +
         "\n  0\nINSERT\n  8\n0\n  2\n" + word + "\n 10\n0\n 20\n0\n 30\n0\n  0\nENDSEC\n  0\nEOF\n";
}

// Where a saved drawing holds `value` as it stands: the record type and group code of each group, in order.
std::vector<std::string> PlacesOf(const std::string& text, const std::string& value) {
  std::vector<std::string> places;
  std::string type;
  for (const FileGroup& group : GroupsOf(text)) {
    if (group.code == 0) type = group.value;
    if (group.code != 0 && group.value == value) places.push_back(type + " " + std::to_string(group.code));
  }
  return places;
}

// Where the drawing DrawingOfWord makes holds its word once saved: the writer adds the layer's and the block's
// table entries, each named so.
const std::vector<std::string> kPlacesOfTheWord = {"LAYER 2",  "BLOCK_RECORD 2", "BLOCK 2",
                                                   "TEXT 8",   "TEXT 1",         "TEXT 1000",
                                                   "INSERT 2"};

// A byte that a file's code page gives no letter (or, in a page of characters of two bytes, a byte at which no
// character starts) reads as "?", and only it: the page's other letters read as they are, and a warning names the
// text's line. In the file FileWithText makes the layer's value stands at line 22 and the text's at line 30 (four
// lines later than in a file without $DWGCODEPAGE, whose variable and value take them); each row's text is the
// layer's name too. Written back, the "?" stands where the byte stood, the rest as the file held it.
TEST(DxfCodePages, AByteTheCodePageLacksIsReadAsAQuestionMarkAndTold) {
  struct Row {
    const char* name;
    const char* codePage;
    std::string inFile;
    std::string inHost;
    std::string written;
  };
  const Row rows[] = {
      // 3/4 is 0xBE in Windows-1252, where Windows-1250 has l caron: read through Windows-1250 it would be that.
      {"Western: 0x81 after 3/4 S caron e d a acute", "ANSI_1252", "\xBE \x8A" "ed\xE1\x81",
       "\\U+00BE \x8A" "ed\xE1?", "\xBE \x8A" "ed\xE1?"},
      {"Hebrew: 0xD9 between shin and lamed", "ANSI_1255", "\xF9\xD9\xEC", "\\U+05E9?\\U+05DC", "\xF9?\xEC"},
      {"Latin-3: 0xA5 before g circumflex", "ISO8859-3", "\xA5\xF8", "?\\U+011D", "?\xF8"},
      {"Japanese: 0x80 between two letters", "ANSI_932", "\x93\xFA\x80\x96\x7B", "\\U+65E5?\\U+672C",
       "\x93\xFA?\x96\x7B"},
      {"Japanese: a first byte before a blank, which stays", "ANSI_932", "\x93 x", "? x", "? x"},
      {"Japanese: a letter broken off by the text's end", "ANSI_932", "\x93\xFA\x96", "\\U+65E5?", "\x93\xFA?"},
      {"traditional Chinese: 0xFF", "BIG5", "\xA4\xA4\xFF", "\\U+4E2D?", "\xA4\xA4?"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DxfReadResult read = ParseDxf(FileWithText({"", "AC1015", row.codePage, row.inFile, ""}));
    ASSERT_TRUE(read) << read.error.ToString();
    const Entity* text = FirstOfKind(*read.drawing, "TEXT");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(TextOf(FindInRecord(text->chain(), 1)), row.inHost);
    EXPECT_EQ(text->layer(), row.inHost);
    ASSERT_EQ(read.warnings.size(), 2u) << "the layer, then the text";
    EXPECT_EQ(read.warnings[0].line, 22);
    EXPECT_EQ(read.warnings[1].ToString(), "line 30: the text holds bytes the code page " + std::string(row.codePage) +
                                               " has no letter for: they are read as \"?\" (\"" + row.inHost + "\")");
    std::string written;
    ASSERT_FALSE(FormatDxf(*read.drawing, written));
    EXPECT_EQ(PlacesOf(written, row.written), (std::vector<std::string>{"LAYER 2", "TEXT 8", "TEXT 1"}));
  }
}

// A word in a code page: its letters and their bytes in that code page's table (as another program's converter
// gives them: Python's codecs), the last of them a letter beyond ASCII, or a combining mark.
struct WordInCodePage {
  const char* codePage;  // as $DWGCODEPAGE names it
  const char* bytes;     // in hexadecimal
  std::u16string letters;
  const char* what = "";
};

const WordInCodePage kWords[] = {
    {"ANSI_874", "E4 B7 C2", u"\u0E44\u0E17\u0E22", "Thai"},
    {"ANSI_874", "A1 D1", u"\u0E01\u0E31", "Thai: a vowel sign (a combining mark) after its consonant"},
    {"ANSI_932", "93 FA 96 7B", u"\u65E5\u672C", "Japanese: the second byte of the last letter is '{'"},
    {"ANSI_936", "D6 D0 CE C4", u"\u4E2D\u6587", "Chinese, simplified"},
    {"ANSI_949", "C7 D1 B1 B9", u"\uD55C\uAD6D", "Korean"},
    {"ANSI_950", "A4 A4 A4 E5", u"\u4E2D\u6587", "Chinese, traditional"},
    {"ANSI_1250", "8A 65 64 E1", u"\u0160ed\u00E1", "the host's own"},
    {"ANSI_1251", "C4 EE EC", u"\u0414\u043E\u043C", "Cyrillic"},
    {"ANSI_1252", "63 61 66 E9", u"caf\u00E9", "Western"},
    {"ANSI_1253", "D9 EC DD E3 E1", u"\u03A9\u03BC\u03AD\u03B3\u03B1", "Greek"},
    {"ANSI_1254", "4B 61 FE", u"Ka\u015F", "Turkish"},
    {"ANSI_1255", "F9 EC E5 ED", u"\u05E9\u05DC\u05D5\u05DD", "Hebrew: shin lamed vav final mem"},
    {"ANSI_1255", "F9 C8 D1 EC E5 C9 ED", u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",
     "Hebrew with points: each mark after its letter, as the file has it"},
    {"ANSI_1255", "F9 D1", u"\u05E9\u05C1", "Hebrew: the shin dot last"},
    {"ANSI_1256", "C8 C7 C8", u"\u0628\u0627\u0628", "Arabic"},
    {"ANSI_1257", "FE E0 73 F8", u"\u017E\u0105s\u0173", "Baltic"},
    {"ANSI_1258", "63 E0", u"c\u00E0", "Vietnamese: a letter of its own"},
    {"ANSI_1258", "56 69 EA F2", u"Vi\u00EA\u0323", "Vietnamese: the dot below ê, a combining mark, last"},
    {"ANSI_1258", "63 61 EC", u"ca\u0301", "Vietnamese: an acute accent after its letter, not joined with it"},
    {"ANSI_1361", "D0 65 8A 82", u"\uD55C\uAD6D", "Korean, Johab: the second byte of the first letter is 'e'"},
    {"DOS437", "63 61 66 82", u"caf\u00E9"},
    {"DOS850", "63 61 66 82", u"caf\u00E9"},
    {"DOS852", "E6 65 64 A0", u"\u0160ed\u00E1"},
    {"DOS855", "A7 D6 D2", u"\u0414\u043E\u043C"},
    {"DOS857", "4B 61 9F", u"Ka\u015F"},
    {"DOS860", "6D 61 87 84", u"ma\u00E7\u00E3"},
    {"DOS861", "42 A3 8C", u"B\u00FA\u00F0"},
    {"DOS863", "82 74 82", u"\u00E9t\u00E9"},
    {"DOS864", "39 30 80", u"90\u00B0"},
    {"DOS865", "42 9B", u"B\u00F8"},
    {"DOS866", "84 AE AC", u"\u0414\u043E\u043C"},
    {"DOS869", "D5 E6 9D D8 D6", u"\u03A9\u03BC\u03AD\u03B3\u03B1"},
    {"DOS932", "93 FA 96 7B", u"\u65E5\u672C"},
    {"ISO8859-1", "63 61 66 E9", u"caf\u00E9"},
    {"ISO8859-2", "A9 65 64 E1", u"\u0160ed\u00E1", "Latin-2: S caron is A9, where Windows-1250 has the copyright sign"},
    {"ISO8859-3", "61 F8", u"a\u011D"},
    {"ISO8859-4", "BE B1 73 F9", u"\u017E\u0105s\u0173"},
    {"ISO8859-5", "B4 DE DC", u"\u0414\u043E\u043C"},
    {"ISO8859-6", "C8 C7 C8", u"\u0628\u0627\u0628"},
    {"ISO8859-7", "D9 EC DD E3 E1", u"\u03A9\u03BC\u03AD\u03B3\u03B1"},
    {"ISO8859-8", "F9 EC E5 ED", u"\u05E9\u05DC\u05D5\u05DD"},
    {"ISO8859-9", "4B 61 FE", u"Ka\u015F"},
    {"ISO8859-10", "73 61 BF", u"sa\u014B"},
    {"MACINTOSH", "63 61 66 8E", u"caf\u00E9"},
    {"BIG5", "A4 A4 A4 E5", u"\u4E2D\u6587"},
    {"GB2312", "D6 D0 CE C4", u"\u4E2D\u6587"},
    {"KSC5601", "C7 D1 B1 B9", u"\uD55C\uAD6D"},
    {"JOHAB", "D0 65 8A 82", u"\uD55C\uAD6D"},
    {"ASCII", "44 75 63 74", u"Duct"},
    {"UTF-8", "63 61 66 C3 A9", u"caf\u00E9", "UTF-8 named in a release before 2007"},
    {"ansi_1255", "F9 EC E5 ED", u"\u05E9\u05DC\u05D5\u05DD", "a name in lower case"},
};

// Every code page a file may name, read and written: each letter of a word reads as the host holds it, and the word
// is written back as the file held it, in every name and text, also when it ends in a letter of the code page (held
// back by some converters until they see what follows) or in a combining mark; saved once more, the file stays
// the same.
TEST(DxfCodePages, EveryCodePageReadsEachLetterAndWritesItBackAsTheFileHeldIt) {
  for (const WordInCodePage& row : kWords) {
    for (const bool asciiLast : {false, true}) {
      const std::string word = Bytes(row.bytes) + (asciiLast ? "x" : "");
      const std::string host = InHost(row.letters) + (asciiLast ? "x" : "");
      SCOPED_TRACE(std::string(row.codePage) + " " + row.bytes + (asciiLast ? " x" : "") + ": " + row.what);
      DxfReadResult read = ParseDxf(DrawingOfWord(row.codePage, word));
      ASSERT_TRUE(read) << read.error.ToString();
      EXPECT_TRUE(read.warnings.empty()) << read.warnings.front().ToString();
      const Entity* text = FirstOfKind(*read.drawing, "TEXT");
      const Entity* insert = FirstOfKind(*read.drawing, "INSERT");
      ASSERT_TRUE(text != nullptr && insert != nullptr);
      EXPECT_EQ(TextOf(FindInRecord(text->chain(), 1)), host);
      EXPECT_EQ(text->layer(), host);
      EXPECT_EQ(TextOf(FindInRecord(text->chain(), 1000)), host);
      EXPECT_EQ(TextOf(FindInRecord(insert->chain(), 2)), host);
      EXPECT_NE(read.drawing->FindBlock(host), nullptr);

      std::string written;
      ASSERT_FALSE(FormatDxf(*read.drawing, written));
      EXPECT_EQ(PlacesOf(written, word), kPlacesOfTheWord);
      DxfReadResult again = ParseDxf(written);
      ASSERT_TRUE(again) << again.error.ToString();
      std::string rewritten;
      ASSERT_FALSE(FormatDxf(*again.drawing, rewritten));
      EXPECT_EQ(rewritten, written);
    }
  }
}

// A code page name the reader does not know (by its name, or one the system's converter lacks) is told, with the
// line of its name, and the texts read as Windows-1250; a name known in any case, or in a drawing whose texts are
// UTF-8 whatever it names, is not. The code page's name stands at line 12 (each of SECTION, HEADER, $ACADVER,
// its value and $DWGCODEPAGE after its group code).
TEST(DxfCodePages, ACodePageNotKnownIsToldAndItsTextsReadAsTheHostCodePage) {
  struct Row {
    const char* release;
    const char* codePage;
    bool warned;
  };
  const Row rows[] = {{"AC1015", "ANSI_1200", true},   {"AC1015", "ISO8859-12", true}, {"AC1015", "EBCDIC", true},
                      {"AC1015", "ANSI_", true},       {"AC1009", "DOS_850", true},    {"AC1015", "dos850", false},
                      {"AC1015", "Iso8859-2", false},  {"AC1015", "ANSI_1250", false}, {"AC1021", "EBCDIC", false},
                      {"AC1032", "ANSI_1200", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.release) + " " + row.codePage);
    const bool utf8 = std::string_view(row.release) >= "AC1021";
    std::string text = DrawingOfWord(row.codePage, utf8 ? "Potrub\xC3\xAD" : "Potrub\xED");
    text.replace(text.find("AC1015"), 6, row.release);
    DxfReadResult read = ParseDxf(text);
    ASSERT_TRUE(read) << read.error.ToString();
    if (!row.warned) {
      EXPECT_TRUE(read.warnings.empty()) << read.warnings.front().ToString();
      continue;
    }
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_EQ(read.warnings[0].ToString(), "line 12: the code page \"" + std::string(row.codePage) +
                                               "\" is not one the reader knows: the drawing's texts are read as "
                                               "Windows-1250, and written back so");
    EXPECT_EQ(TextOf(FindInRecord(FirstOfKind(*read.drawing, "TEXT")->chain(), 1)), "Potrub\xED");
  }
}

// The letters a Python script prints: those of the saved drawing's TEXT, its layer, its item data's string and its
// INSERT's block, as ezdxf reads them.
const char kPrintWords[] = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
text = doc.modelspace().query("TEXT")[0]
insert = doc.modelspace().query("INSERT")[0]
print(text.dxf.text, text.dxf.layer, text.get_xdata("QOR_DATA")[0][1], insert.dxf.name)
)PY";

// The drawings of the words that lost their last letter, saved through cadhost by a command that changes nothing,
// and the saved drawing saved again: every name and text holds the word as the file did; ezdxf reads its letters
// where it knows the code page (it takes ISO8859-2 for Windows-1252).
TEST(DxfCodePages, CadhostSavesEachLetterOfHebrewVietnameseAndLatin2SaveAfterSave) {
  struct Row {
    const char* codePage;
    const char* bytes;
    const char* letters;  // in UTF-8, "" where ezdxf does not know the code page
  };
  const Row rows[] = {{"ANSI_1255", "F9 EC E5 ED", "\u05E9\u05DC\u05D5\u05DD"},
                      {"ANSI_1258", "56 69 EA F2", "Vi\u00EA\u0323"},
                      {"ISO8859-2", "A9 65 64 E1", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.codePage);
    test::TempDir temp;
    const std::string word = Bytes(row.bytes);
    std::string input = temp.Write("words.dxf", DrawingOfWord(row.codePage, word));
    for (const char* saved : {"saved.dxf", "saved-again.dxf"}) {
      test::ProgramRun run = test::RunProgram(
          test::BinDir() + "/cadhost", {input, "-o", temp / saved, "HOSTPROBE.crx", "ProbeOwner"}, temp);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(PlacesOf(temp.Read(saved), word), kPlacesOfTheWord) << saved;
      input = temp / saved;
    }
    if (*row.letters == '\0') continue;
    test::EzdxfRun read = test::RunEzdxf(kPrintWords, {input});
    if (!read.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the saved drawing was not read";
    EXPECT_EQ(read.exitCode, 0) << read.output;
    const std::string letters = row.letters;
    EXPECT_EQ(read.output, letters + " " + letters + " " + letters + " " + letters);
  }
}

}  // namespace
}  // namespace qor::host
