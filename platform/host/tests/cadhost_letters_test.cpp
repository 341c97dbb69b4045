// Letters of every alphabet through cadhost, saved by a command that changes nothing and read back as bytes and with
// ezdxf: a Vietnamese or Hebrew drawing keeps each letter its code page has no single code for as the escape it
// was read as, in texts, extended data and the names of layers, text styles and blocks alike; names that differ only
// in case are one name in every alphabet; and what cadhost says on standard error is UTF-8, names whole.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/raw_drawing.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

using test::FileGroup;
using test::GroupsOf;

// A text in UTF-8 converted by glibc's converter; none where it cannot be.
std::optional<std::string> ConvertedByGlibc(const char* to, const char* from, std::string_view text) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(text);
  std::string out(text.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const bool done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!done) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::string EscapeOf(unsigned c) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\U+%04X", c);
  return escape;
}

// --- Letters a code page has no single code for ---

// Every character from U+00A0 to U+FFFF (the halves of UTF-16 pairs left out) that no single byte of the page reads
// as, as glibc's converter reads the page: 1258 and 1255 compose many of them from a letter and a combining mark.
std::vector<unsigned> LettersThePageLacks(const char* converter) {
  std::set<unsigned> has;
  for (unsigned byte = 0; byte < 256; ++byte) {
    const std::optional<std::string> wide =
        ConvertedByGlibc("UTF-16LE", converter, std::string(1, static_cast<char>(byte)));
    if (wide && wide->size() == 2) {
      has.insert(static_cast<unsigned char>((*wide)[0]) | static_cast<unsigned char>((*wide)[1]) << 8);
    }
  }
  std::vector<unsigned> lacks;
  for (unsigned c = 0xA0; c <= 0xFFFF; ++c) {
    if ((c < 0xD800 || c > 0xDFFF) && has.count(c) == 0) lacks.push_back(c);
  }
  return lacks;
}

// A drawing of the release and code page without handles (the writer gives them), made of one part per 32 letters,
// each written as its escape: for part n a layer "Ln-" + the letters, a text style "Sn-" + the letters and a block
// "Bn-" + the letters (holding a point), a TEXT of the letters on that layer in that style with the letters as a
// string of its item data, and an INSERT of the block (on layer 0: ezdxf refuses a backslash in the layer name of
// the INSERT's attribute end). The number keeps the names apart in any case: 32 letters of Georgian's capitals
// (U+1C90 on) fold to the 32 of its small letters (U+10D0 on), which another part holds.
// The name of kind "L", "S" or "B" of part `n` with its letters.
std::string PartName(const char* kind, std::size_t n, const std::string& letters) {
  return kind + std::to_string(n) + "-" + letters;
}

std::string DrawingOfLetters(const char* release, const char* codePage, const std::vector<std::string>& parts) {
  std::string tables, styles, blocks, entities;
  for (std::size_t n = 0; n < parts.size(); ++n) {
    const std::string& letters = parts[n];
    const std::string layer = PartName("L", n, letters), style = PartName("S", n, letters),
                      block = PartName("B", n, letters);
    tables += "  0\nLAYER\n  2\n" + layer + "\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n";
    styles += "  0\nSTYLE\n  2\n" + style + "\n 70\n0\n 40\n0\n 41\n1\n 50\n0\n 71\n0\n 42\n2.5\n  3\ntxt\n  4\n\n";
    blocks += "  0\nBLOCK\n  8\n0\n  2\n" + block + "\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  0\nPOINT\n  8\n0\n"
              " 10\n0\n 20\n0\n 30\n0\n  0\nENDBLK\n  8\n0\n";
    entities += "  0\nTEXT\n  8\n" + layer + "\n  7\n" + style + "\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\n" + letters +
                "\n1001\nQOR_DATA\n1000\nVPH0000-0001\n1000\n_NOTE\n1000\n" + letters + "\n" +
                "  0\nINSERT\n  8\n0\n  2\n" + block + "\n 10\n0\n 20\n0\n 30\n0\n";
  }
  return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" + std::string(release) + "\n  9\n$DWGCODEPAGE\n  3\n" +
         codePage + "\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nLAYER\n  2\n0\n"
         " 70\n0\n 62\n7\n  6\nCONTINUOUS\n" + tables + "  0\nENDTAB\n  0\nTABLE\n  2\nSTYLE\n 70\n1\n" + styles +
         "  0\nENDTAB\n  0\nTABLE\n  2\nAPPID\n 70\n1\n  0\nAPPID\n  2\nQOR_DATA\n 70\n0\n  0\nENDTAB\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nBLOCKS\n" + blocks + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities +
         "  0\nENDSEC\n  0\nEOF\n";
}

// The values of a saved drawing by where they stand, for the parts' names and texts: "LAYER 2", "STYLE 2",
// "BLOCK_RECORD 2", "BLOCK 2", "TEXT 8", "TEXT 7", "TEXT 1", "TEXT 1000" (the item data's strings after the ID),
// "INSERT 2"; each in the file's order, the names of layer 0, the standard ones the writer adds and the layouts'
// left out.
std::map<std::string, std::vector<std::string>> SavedValues(const std::string& saved) {
  std::map<std::string, std::vector<std::string>> values;
  std::string type;
  for (const FileGroup& group : GroupsOf(saved)) {
    if (group.code == 0) type = group.value;
    const bool ours = group.value.find("\\U+") != std::string::npos;
    if (ours && (group.code == 1 || group.code == 2 || group.code == 7 || group.code == 8 || group.code == 1000)) {
      values[type + " " + std::to_string(group.code)].push_back(group.value);
    }
  }
  return values;
}

// ezdxf reads the saved drawing and prints, for each TEXT, its letters, layer, style and item data string and the
// name of the INSERT after it, and whether the layer and the style are entries of their tables and the block one of
// the blocks; escapes decoded (ezdxf leaves them as the file holds them), each letter as its code point.
const char kPrintLetters[] = R"PY(
import re, sys, ezdxf
def letters(text):
    return " ".join("%04X" % ord(c) for c in re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text))
doc = ezdxf.readfile(sys.argv[1])
entities = list(doc.modelspace())
bad = 0
for text, insert in zip(entities[0::2], entities[1::2]):
    note = text.get_xdata("QOR_DATA")[2][1]
    names = tuple(name.split("-", 1)[1] for name in (text.dxf.layer, text.dxf.style, insert.dxf.name))
    if not (text.dxf.layer in doc.layers and text.dxf.style in doc.styles and insert.dxf.name in doc.blocks):
        bad += 1
    if len(set((text.dxf.text, note) + names)) != 1:
        bad += 1
    print(letters(text.dxf.text))
print("unmatched", bad)
)PY";

// Vietnamese and Hebrew drawings of release 12, 2000 and 2004 hold every letter from U+00A0 to U+FFFF that their
// page has no single code for (116 of which glibc's 1258 converter, and 39 of which its 1255 one, would write as a
// letter and a combining mark), escaped, in texts, item data and the names of layers, text styles and blocks: saved
// through cadhost, each value is the very bytes the file held, in the table entries as in every group that names
// them, and ezdxf reads the letters code point for code point, each name an entry of its table (release 12 is left
// to the bytes: ezdxf refuses a backslash in the names of the block records it makes for such a file).
TEST(CadHostLetters, EveryLetterHebrewAndVietnameseLackComesBackAsTheEscapeItWasReadAs) {
  struct Page {
    const char* codePage;
    const char* converter;
  };
  for (const Page& page : {Page{"ANSI_1258", "CP1258"}, Page{"ANSI_1255", "CP1255"}}) {
    const std::vector<unsigned> lacks = LettersThePageLacks(page.converter);
    ASSERT_GT(lacks.size(), 60000u) << page.codePage;
    std::vector<std::string> parts;
    std::string expectedPrint;
    for (std::size_t at = 0; at < lacks.size(); at += 32) {
      std::string letters, points;
      for (std::size_t i = at; i < std::min(lacks.size(), at + 32); ++i) {
        letters += EscapeOf(lacks[i]);
        char point[8];
        std::snprintf(point, sizeof point, "%s%04X", i == at ? "" : " ", lacks[i]);
        points += point;
      }
      parts.push_back(letters);
      expectedPrint += points + "\n";
    }
    for (const char* release : {"AC1009", "AC1015", "AC1018"}) {
      SCOPED_TRACE(std::string(page.codePage) + " " + release);
      test::TempDir temp;
      const std::string input = temp.Write("letters.dxf", DrawingOfLetters(release, page.codePage, parts));
      const std::string output = temp / "saved.dxf";
      const test::ProgramRun run =
          test::RunProgram(test::BinDir() + "/cadhost", {input, "-o", output, "HOSTPROBE.crx", "ProbeOwner"}, temp);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.err, "");

      std::map<std::string, std::vector<std::string>> saved = SavedValues(temp.Read(output));
      std::vector<std::string> layers, styles, blocks, texts;
      for (std::size_t n = 0; n < parts.size(); ++n) {
        layers.push_back(PartName("L", n, parts[n]));
        styles.push_back(PartName("S", n, parts[n]));
        blocks.push_back(PartName("B", n, parts[n]));
        texts.push_back(parts[n]);
      }
      EXPECT_TRUE(saved["LAYER 2"] == layers);
      EXPECT_TRUE(saved["TEXT 8"] == layers);
      EXPECT_TRUE(saved["STYLE 2"] == styles);
      EXPECT_TRUE(saved["TEXT 7"] == styles);
      EXPECT_TRUE(saved["BLOCK 2"] == blocks);
      EXPECT_TRUE(saved["INSERT 2"] == blocks);
      if (std::string_view(release) != "AC1009") {
        EXPECT_TRUE(saved["BLOCK_RECORD 2"] == blocks);
      }
      EXPECT_TRUE(saved["TEXT 1"] == texts);
      EXPECT_TRUE(saved["TEXT 1000"] == texts);

      if (std::string_view(release) == "AC1009") continue;
      const test::EzdxfRun read = test::RunEzdxf(kPrintLetters, {output});
      if (!read.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the saved drawing was not read";
      ASSERT_EQ(read.exitCode, 0) << read.output.substr(0, 2000);
      EXPECT_TRUE(read.output == expectedPrint + "unmatched 0") << read.output.substr(read.output.size() - 200);
    }
  }
}

// --- Names in any case ---

// A drawing whose names are the row's, in UTF-8 here and in the row's code page in the file: layers UPPER and lower
// (a LINE on each), blocks VALVE (a circle), BLOCK (a circle) and block (a square), each with its block record, and
// INSERTs of valve (VALVE's name in lower case), BLOCK and block.
struct CaseTwins {
  const char* alphabet;
  const char* release;
  const char* codePage;
  const char* converter;  // "" for a UTF-8 drawing
  std::string valve, valveLower, block, blockLower, layer, layerLower;
};

std::string DrawingOfTwins(const CaseTwins& row) {
  std::string dxf = R"(  0
SECTION
  2
HEADER
  9
$ACADVER
  1
{release}
  9
$DWGCODEPAGE
  3
{page}
  9
$HANDSEED
  5
60
  0
ENDSEC
  0
SECTION
  2
TABLES
  0
TABLE
  2
LAYER
  5
2
330
0
100
AcDbSymbolTable
 70
3
  0
LAYER
  5
10
330
2
100
AcDbSymbolTableRecord
100
AcDbLayerTableRecord
  2
0
 70
0
 62
7
  6
CONTINUOUS
  0
LAYER
  5
11
330
2
100
AcDbSymbolTableRecord
100
AcDbLayerTableRecord
  2
{layer}
 70
0
 62
1
  6
CONTINUOUS
  0
LAYER
  5
12
330
2
100
AcDbSymbolTableRecord
100
AcDbLayerTableRecord
  2
{layerLower}
 70
0
 62
3
  6
CONTINUOUS
  0
ENDTAB
  0
TABLE
  2
BLOCK_RECORD
  5
1
330
0
100
AcDbSymbolTable
 70
5
  0
BLOCK_RECORD
  5
1F
330
1
100
AcDbSymbolTableRecord
100
AcDbBlockTableRecord
  2
*Model_Space
340
22
  0
BLOCK_RECORD
  5
1E
330
1
100
AcDbSymbolTableRecord
100
AcDbBlockTableRecord
  2
*Paper_Space
340
23
  0
BLOCK_RECORD
  5
2A
330
1
100
AcDbSymbolTableRecord
100
AcDbBlockTableRecord
  2
{valve}
  0
BLOCK_RECORD
  5
2B
330
1
100
AcDbSymbolTableRecord
100
AcDbBlockTableRecord
  2
{block}
  0
BLOCK_RECORD
  5
2C
330
1
100
AcDbSymbolTableRecord
100
AcDbBlockTableRecord
  2
{blockLower}
  0
ENDTAB
  0
ENDSEC
  0
SECTION
  2
BLOCKS
  0
BLOCK
  5
20
330
1F
100
AcDbEntity
  8
0
100
AcDbBlockBegin
  2
*Model_Space
 70
0
 10
0.0
 20
0.0
 30
0.0
  3
*Model_Space
  1

  0
ENDBLK
  5
21
330
1F
100
AcDbEntity
  8
0
100
AcDbBlockEnd
  0
BLOCK
  5
24
330
1E
100
AcDbEntity
 67
1
  8
0
100
AcDbBlockBegin
  2
*Paper_Space
 70
0
 10
0.0
 20
0.0
 30
0.0
  3
*Paper_Space
  1

  0
ENDBLK
  5
25
330
1E
100
AcDbEntity
 67
1
  8
0
100
AcDbBlockEnd
  0
BLOCK
  5
30
330
2A
100
AcDbEntity
  8
0
100
AcDbBlockBegin
  2
{valve}
 70
0
 10
0.0
 20
0.0
 30
0.0
  3
{valve}
  1

  0
CIRCLE
  5
31
330
2A
100
AcDbEntity
  8
0
100
AcDbCircle
 10
0.0
 20
0.0
 30
0.0
 40
5.0
  0
ENDBLK
  5
32
330
2A
100
AcDbEntity
  8
0
100
AcDbBlockEnd
  0
BLOCK
  5
33
330
2B
100
AcDbEntity
  8
0
100
AcDbBlockBegin
  2
{block}
 70
0
 10
0.0
 20
0.0
 30
0.0
  3
{block}
  1

  0
CIRCLE
  5
34
330
2B
100
AcDbEntity
  8
0
100
AcDbCircle
 10
0.0
 20
0.0
 30
0.0
 40
2.0
  0
ENDBLK
  5
35
330
2B
100
AcDbEntity
  8
0
100
AcDbBlockEnd
  0
BLOCK
  5
36
330
2C
100
AcDbEntity
  8
0
100
AcDbBlockBegin
  2
{blockLower}
 70
0
 10
0.0
 20
0.0
 30
0.0
  3
{blockLower}
  1

  0
LWPOLYLINE
  5
37
330
2C
100
AcDbEntity
  8
0
100
AcDbPolyline
 90
4
 70
1
 10
-5.0
 20
-5.0
 10
5.0
 20
-5.0
 10
5.0
 20
5.0
 10
-5.0
 20
5.0
  0
ENDBLK
  5
38
330
2C
100
AcDbEntity
  8
0
100
AcDbBlockEnd
  0
ENDSEC
  0
SECTION
  2
ENTITIES
  0
LINE
  5
40
330
1F
100
AcDbEntity
  8
{layer}
100
AcDbLine
 10
0.0
 20
0.0
 30
0.0
 11
10.0
 21
0.0
 31
0.0
  0
LINE
  5
41
330
1F
100
AcDbEntity
  8
{layerLower}
100
AcDbLine
 10
0.0
 20
5.0
 30
0.0
 11
10.0
 21
5.0
 31
0.0
  0
INSERT
  5
42
330
1F
100
AcDbEntity
  8
0
100
AcDbBlockReference
  2
{valveLower}
 10
0.0
 20
0.0
 30
0.0
  0
INSERT
  5
43
330
1F
100
AcDbEntity
  8
0
100
AcDbBlockReference
  2
{block}
 10
20.0
 20
0.0
 30
0.0
  0
INSERT
  5
44
330
1F
100
AcDbEntity
  8
0
100
AcDbBlockReference
  2
{blockLower}
 10
40.0
 20
0.0
 30
0.0
  0
ENDSEC
  0
SECTION
  2
OBJECTS
  0
DICTIONARY
  5
C
330
0
100
AcDbDictionary
281
1
  3
ACAD_GROUP
350
D
  3
ACAD_LAYOUT
350
1A
  0
DICTIONARY
  5
D
330
C
100
AcDbDictionary
281
1
  0
DICTIONARY
  5
1A
330
C
100
AcDbDictionary
281
1
  3
Layout1
350
23
  3
Model
350
22
  0
LAYOUT
  5
22
330
1A
100
AcDbPlotSettings
  1

  2
none_device
 70
1712
100
AcDbLayout
  1
Model
 70
1
 71
0
330
1F
  0
LAYOUT
  5
23
330
1A
100
AcDbPlotSettings
  1

  2
none_device
 70
688
100
AcDbLayout
  1
Layout1
 70
1
 71
1
330
1E
  0
ENDSEC
  0
EOF
)";
  const auto put = [&dxf](const std::string& field, const std::string& value) {
    for (std::size_t at = dxf.find(field); at != std::string::npos; at = dxf.find(field, at + value.size())) {
      dxf.replace(at, field.size(), value);
    }
  };
  put("{release}", row.release);
  put("{page}", row.codePage);
  put("{valveLower}", row.valveLower);
  put("{valve}", row.valve);
  put("{blockLower}", row.blockLower);
  put("{block}", row.block);
  put("{layerLower}", row.layerLower);
  put("{layer}", row.layer);
  return dxf;
}

// The row's name in its drawing's code page.
std::string InPage(const CaseTwins& row, const std::string& name) {
  if (*row.converter == '\0') return name;
  return ConvertedByGlibc(row.converter, "UTF-8", name).value_or("(not in the code page)");
}

// The line of `text` that `start` begins (it follows a line break); 0 when there is none.
int LineOfRecord(const std::string& text, const std::string& start) {
  const std::size_t at = text.find("\n" + start);
  if (at == std::string::npos) return 0;
  return 2 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// The blocks but the layouts', each with its entities, the INSERTs with the names they give and the block ezdxf
// finds for each, and the layer entries of the file (ezdxf's layer table holds the last of names in any case, and a
// "Defpoints" of its own).
const char kPrintNames[] = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for block in doc.blocks:
    if not block.name.startswith("*"):
        print("block", block.name, *(e.dxftype() for e in block))
for insert in doc.modelspace().query("INSERT"):
    print("insert", insert.dxf.name, doc.blocks.get(insert.dxf.name).name)
print("layers", *(e.dxf.name for e in doc.entitydb.values() if e.dxftype() == "LAYER" and e.dxf.name != "Defpoints"))
)PY";

// Block and layer names that differ only in case, in Cyrillic, Greek (the final sigma of a lower-case word folds as
// sigma does) and Czech, in a code page and in UTF-8. VALVE's INSERT, naming it in lower case, takes it (no empty
// block is made, nothing is told) and keeps its name as written; the later of BLOCK and block is renamed apart with
// its record and its INSERT; the later layer is told. Standard error is UTF-8 and names each name whole; the
// saved drawing holds every name as the file did but the renamed block's, and ezdxf finds each INSERT's block.
TEST(CadHostLetters, NamesThatDifferOnlyInCaseAreOneNameInEveryAlphabet) {
  const CaseTwins rows[] = {
      // A layer name of more than 40 letters, told whole.
      {"Cyrillic", "AC1015", "ANSI_1251", "CP1251", "КЛАПАН", "клапан", "БЛОК", "блок",
       "СЛОЙ ПРИТОЧНЫХ ВОЗДУХОВОДОВ СИСТЕМЫ П1 НА ОТМЕТКЕ 3.000",
       "слой приточных воздуховодов системы п1 на отметке 3.000"},
      {"Cyrillic", "AC1032", "ANSI_1251", "", "КЛАПАН", "клапан", "БЛОК", "блок", "СЛОЙ", "слой"},
      {"Greek", "AC1015", "ANSI_1253", "CP1253", "ΣΟΦΑΣ", "σοφας", "ΜΠΛΟΚ", "μπλοκ", "ΣΤΡΩΣΗ", "στρωση"},
      {"Greek", "AC1032", "UTF-8", "", "ΣΟΦΑΣ", "σοφας", "ΜΠΛΟΚ", "μπλοκ", "ΣΤΡΩΣΗ", "στρωση"},
      {"Czech", "AC1015", "ANSI_1250", "CP1250", "ŠOUPÁTKO", "šoupátko", "ŘEZ", "řez", "POTRUBÍ PŘÍVOD",
       "potrubí přívod"},
  };
  for (const CaseTwins& row : rows) {
    SCOPED_TRACE(std::string(row.alphabet) + " " + row.release + " " + row.codePage);
    test::TempDir temp;
    const std::string drawing = DrawingOfTwins({row.alphabet, row.release, row.codePage, row.converter,
                                                InPage(row, row.valve), InPage(row, row.valveLower),
                                                InPage(row, row.block), InPage(row, row.blockLower),
                                                InPage(row, row.layer), InPage(row, row.layerLower)});
    const std::string input = temp.Write("twins.dxf", drawing);
    const std::string output = temp / "saved.dxf";
    const test::ProgramRun run =
        test::RunProgram(test::BinDir() + "/cadhost", {input, "-o", output, "HOSTPROBE.crx", "ProbeOwner"}, temp);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::string head = "cadhost: drawing " + input + ": warning: line ";
    EXPECT_EQ(run.err,
              head + std::to_string(LineOfRecord(drawing, "  0\nLAYER\n  5\n12\n")) + ": the layer \"" +
                  row.layerLower + "\" (handle 12) repeats the name of the layer \"" + row.layer +
                  "\" (handle 11, line " + std::to_string(LineOfRecord(drawing, "  0\nLAYER\n  5\n11\n")) +
                  "): the drawing takes this one, and both are kept\n" + head +
                  std::to_string(LineOfRecord(drawing, "  0\nBLOCK\n  5\n36\n")) + ": the block \"" + row.blockLower +
                  "\" has the name of the block \"" + row.block + "\" (line " +
                  std::to_string(LineOfRecord(drawing, "  0\nBLOCK\n  5\n33\n")) +
                  ") in another case: it is renamed \"" + row.blockLower +
                  "_1\", and so is the name in each reference to it (1)\n");

    std::vector<std::string> inserts;
    std::string type;
    for (const FileGroup& group : GroupsOf(temp.Read(output))) {
      if (group.code == 0) type = group.value;
      if (type == "INSERT" && group.code == 2) inserts.push_back(group.value);
    }
    EXPECT_EQ(inserts, (std::vector<std::string>{InPage(row, row.valveLower), InPage(row, row.block),
                                                 InPage(row, row.blockLower) + "_1"}));

    const test::EzdxfRun read = test::RunEzdxf(kPrintNames, {output});
    if (!read.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the saved drawing was not read";
    EXPECT_EQ(read.exitCode, 0) << read.output;
    EXPECT_EQ(read.output, "block " + row.valve + " CIRCLE\nblock " + row.block + " CIRCLE\nblock " +
                               row.blockLower + "_1 LWPOLYLINE\ninsert " + row.valveLower + " " + row.valve +
                               "\ninsert " + row.block + " " + row.block + "\ninsert " + row.blockLower + "_1 " +
                               row.blockLower + "_1\nlayers 0 " + row.layer + " " + row.layerLower);
    test::ExpectCleanAudit(output);
  }
}

}  // namespace
}  // namespace qor::host
