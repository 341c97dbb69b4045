// Drawings through cadhost as a user runs it, the saved file read back with ezdxf and as bytes:
//  - a record is an entry of a table only when it is of the table's kind: a table without its ENDTAB ends at the
//    next TABLE (or the ENDSEC) with a warning naming that line, and the next table's entries come back as they were;
//  - new handles never wrap: on a drawing whose $HANDSEED is FFFFFFFFFFFFFFFF each label a command writes gets a
//    free handle of its own, and so do the entries the save adds; a handle used twice there is mended, not refused;
//  - a NUL byte inside a value is read as "?" and told with its line;
//  - the words of the command line are read from UTF-8: a layer word in Czech or Russian letters names the drawing's
//    layer of those letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cadhost_files.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/raw_drawing.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

std::string G(int code, const std::string& value) {
  char number[8];
  std::snprintf(number, sizeof number, "%3d", code);
  return std::string(number) + "\n" + value + "\n";
}

// The line `text` starts in `file` (1-based); 0 when it is not there.
int LineOf(const std::string& file, const std::string& text) {
  const std::size_t at = file.find(text);
  if (at == std::string::npos) return 0;
  return 1 + static_cast<int>(std::count(file.begin(), file.begin() + static_cast<long>(at), '\n'));
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

class CadHostDrawingFaults : public testing::Test {
 protected:
  test::ProgramRun CadHost(std::vector<std::string> args) {
    args.insert(args.begin(), {"--profile", temp / "profile"});
    return test::RunProgram(test::BinDir() + "/cadhost", args, temp);
  }
  test::TempDir temp;
};

// --- A table without its ENDTAB ---

// A drawing of release 2000 or 12 with the six tables, each with an entry of its own, in the order VPORT, LTYPE,
// LAYER, STYLE, APPID, DIMSTYLE; the table `withoutEnd` lacks its ENDTAB.
std::string TablesDrawing(bool r12, const std::string& withoutEnd) {
  // A record's handle and owner groups and its subclass markers, where the release has them.
  auto head = [&](const std::string& handle5, const std::string& owner, const std::string& subclasses) {
    if (r12) return std::string();
    std::string groups = G(5, handle5) + G(330, owner);
    for (std::size_t at = 0; at < subclasses.size();) {
      const std::size_t end = subclasses.find(',', at);
      groups += G(100, subclasses.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? subclasses.size() : end + 1;
    }
    return groups;
  };
  auto table = [&](const std::string& name, const std::string& handle5, const std::string& entries) {
    std::string text = G(0, "TABLE") + G(2, name) + head(handle5, "0", "AcDbSymbolTable") + G(70, "1") + entries;
    if (name != withoutEnd) text += G(0, "ENDTAB");
    return text;
  };
  const std::string entryClass = "AcDbSymbolTableRecord,";
  std::string text = G(0, "SECTION") + G(2, "HEADER") + G(9, "$ACADVER") + G(1, r12 ? "AC1009" : "AC1015") +
                     G(9, "$HANDSEED") + G(5, "100") + G(0, "ENDSEC") + G(0, "SECTION") + G(2, "TABLES");
  text += table("VPORT", "8",
                G(0, "VPORT") + head("29", "8", entryClass + "AcDbViewportTableRecord") + G(2, "*ACTIVE") + G(70, "0") +
                    G(10, "0.0") + G(20, "0.0") + G(11, "1.0") + G(21, "1.0") + G(12, "100.0") + G(22, "50.0") +
                    G(40, "297.0") + G(41, "1.5"));
  text += table("LTYPE", "5",
                G(0, "LTYPE") + head("30", "5", entryClass + "AcDbLinetypeTableRecord") + G(2, "DUCTLINE") +
                    G(70, "0") + G(3, "Duct __ __") + G(72, "65") + G(73, "2") + G(40, "15.0") + G(49, "10.0") +
                    (r12 ? "" : G(74, "0")) + G(49, "-5.0") + (r12 ? "" : G(74, "0")));
  text += table("LAYER", "2",
                G(0, "LAYER") + head("31", "2", entryClass + "AcDbLayerTableRecord") + G(2, "DUCT") + G(70, "0") +
                    G(62, "5") + G(6, "DUCTLINE"));
  text += table("STYLE", "3",
                G(0, "STYLE") + head("32", "3", entryClass + "AcDbTextStyleTableRecord") + G(2, "ISO") + G(70, "0") +
                    G(40, "0.0") + G(41, "0.8") + G(50, "15.0") + G(71, "0") + G(42, "2.5") + G(3, "isocp.shx") +
                    G(4, ""));
  text += table("APPID", "9",
                G(0, "APPID") + head("12", "9", entryClass + "AcDbRegAppTableRecord") + G(2, "ACAD") + G(70, "0"));
  text += table("DIMSTYLE", "A",
                G(0, "DIMSTYLE") + (r12 ? "" : G(105, "33") + G(330, "A") + G(100, "AcDbSymbolTableRecord") +
                                                   G(100, "AcDbDimStyleTableRecord")) +
                    G(2, "ISO-25") + G(70, "0") + G(140, "2.5"));
  if (!r12) {
    text += G(0, "TABLE") + G(2, "BLOCK_RECORD") + head("1", "0", "AcDbSymbolTable") + G(70, "2") +
            G(0, "BLOCK_RECORD") + head("1F", "1", entryClass + "AcDbBlockTableRecord") + G(2, "*Model_Space") +
            G(0, "BLOCK_RECORD") + head("1E", "1", entryClass + "AcDbBlockTableRecord") + G(2, "*Paper_Space") +
            G(0, "ENDTAB");
  }
  text += G(0, "ENDSEC") + G(0, "SECTION") + G(2, "BLOCKS");
  if (!r12) {
    for (const auto& [name, record, begin, end] :
         {std::tuple{"*Model_Space", "1F", "20", "21"}, std::tuple{"*Paper_Space", "1E", "22", "23"}}) {
      text += G(0, "BLOCK") + head(begin, record, "AcDbEntity") + G(8, "0") + G(100, "AcDbBlockBegin") +
              G(2, name) + G(70, "0") + G(10, "0.0") + G(20, "0.0") + G(30, "0.0") + G(3, name) + G(0, "ENDBLK") +
              head(end, record, "AcDbEntity") + G(8, "0") + G(100, "AcDbBlockEnd");
    }
  }
  text += G(0, "ENDSEC") + G(0, "SECTION") + G(2, "ENTITIES") + G(0, "LINE") +
          head("40", "1F", "AcDbEntity") + G(8, "DUCT") + (r12 ? "" : G(100, "AcDbLine")) + G(10, "0.0") +
          G(20, "0.0") + G(30, "0.0") + G(11, "1000.0") + G(21, "0.0") + G(31, "0.0") + G(0, "ENDSEC") + G(0, "EOF");
  return text;
}

struct MissingEndtab {
  bool r12;
  const char* table;  // the table without its ENDTAB
};

void PrintTo(const MissingEndtab& row, std::ostream* out) {
  *out << (row.r12 ? "release 12, " : "release 2000, ") << row.table;
}

class CadHostMissingEndtab : public CadHostDrawingFaults, public testing::WithParamInterface<MissingEndtab> {};

// What ezdxf finds of the entries: the linetype's pattern, the layer's colour and linetype, the text style's font,
// width and oblique angle, the dimension style's text height.
const char kPrintEntries[] =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "lt = doc.linetypes.get('DUCTLINE')\n"
    "print('linetype', lt.dxf.description, [round(v, 3) for v in lt.simplified_line_pattern()])\n"
    "layer = doc.layers.get('DUCT')\n"
    "print('layer', layer.dxf.color, layer.dxf.linetype)\n"
    "style = doc.styles.get('ISO')\n"
    "print('style', style.dxf.font, style.dxf.width, style.dxf.oblique)\n"
    "print('dimstyle', doc.dimstyles.get('ISO-25').dxf.dimtxt)\n"
    "print('vport', doc.viewports.get('*ACTIVE')[0].dxf.height)\n";

TEST_P(CadHostMissingEndtab, EndsTheTableAtTheNextTableAndKeepsItsEntries) {
  const MissingEndtab& row = GetParam();
  const std::string text = TablesDrawing(row.r12, row.table);
  const std::string input = temp.Write("tables.dxf", text);
  const std::string output = temp / "saved.dxf";
  const test::ProgramRun run = CadHost({input, "-o", output, "HOSTPROBE.crx", "ProbeOwner"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The table ends where the next table (or, for the last, the section's end) begins: that line is named.
  const std::string after = std::string(row.table) == "DIMSTYLE" ? (row.r12 ? G(0, "ENDSEC") : G(0, "TABLE") +
                                                                                                    G(2, "BLOCK_RECORD"))
                                                                 : "";
  const std::size_t tableAt = text.find(G(2, row.table));
  const std::size_t nextAt = after.empty() ? text.find(G(0, "TABLE"), tableAt) : text.find(after, tableAt);
  ASSERT_NE(nextAt, std::string::npos);
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(nextAt), '\n'));
  const std::string next = std::string(row.table) == "DIMSTYLE" && row.r12 ? "ENDSEC" : "TABLE";
  EXPECT_EQ(run.err, "cadhost: drawing " + input + ": warning: line " + std::to_string(line) + ": the table " +
                         row.table + " ends without ENDTAB: it ends before the " + next + " of this line\n");

  // As bytes: every entry as the file held it, each in its own table.
  const std::string saved = temp.Read(output);
  for (const char* entry : {"  2\r\nDUCTLINE\r\n 70\r\n0\r\n  3\r\nDuct __ __\r\n 72\r\n65\r\n 73\r\n2\r\n 40\r\n15.0",
                            "  2\r\nDUCT\r\n 70\r\n0\r\n 62\r\n5\r\n  6\r\nDUCTLINE\r\n",
                            "  2\r\nISO\r\n 70\r\n0\r\n 40\r\n0.0\r\n 41\r\n0.8\r\n 50\r\n15.0\r\n 71\r\n0\r\n 42\r\n"
                            "2.5\r\n  3\r\nisocp.shx\r\n",
                            "  2\r\nISO-25\r\n 70\r\n0\r\n140\r\n2.5\r\n"}) {
    EXPECT_NE(saved.find(entry), std::string::npos) << entry;
  }
  for (const char* table : {"VPORT", "LTYPE", "LAYER", "STYLE", "APPID", "DIMSTYLE"}) {
    const std::string head = WithCrLf(G(0, "TABLE") + G(2, table));
    const std::size_t at = saved.find(head);
    ASSERT_NE(at, std::string::npos) << table;
    EXPECT_EQ(saved.find(head, at + 1), std::string::npos) << table << " is written once";
    const std::size_t end = saved.find("ENDTAB", at);
    const std::string entry = WithCrLf(G(0, std::string(table) == "VPORT" ? "VPORT" : table));
    EXPECT_NE(saved.substr(at + head.size(), end - at - head.size()).find(entry), std::string::npos)
        << table << " holds its entry";
  }

  // Another reader finds each entry as the file gave it.
  const test::EzdxfRun read = test::RunEzdxf(kPrintEntries, {output});
  if (!read.available) GTEST_SKIP() << "python3 with ezdxf is not installed";
  EXPECT_EQ(read.exitCode, 0) << read.output;
  EXPECT_EQ(read.output,
            "linetype Duct __ __ [10.0, 5.0]\nlayer 5 DUCTLINE\nstyle isocp.shx 0.8 15.0\ndimstyle 2.5\nvport "
            "297.0");
}

INSTANTIATE_TEST_SUITE_P(Host, CadHostMissingEndtab,
                         testing::Values(MissingEndtab{false, "VPORT"}, MissingEndtab{false, "LTYPE"},
                                         MissingEndtab{false, "LAYER"}, MissingEndtab{false, "STYLE"},
                                         MissingEndtab{false, "APPID"}, MissingEndtab{false, "DIMSTYLE"},
                                         MissingEndtab{true, "VPORT"}, MissingEndtab{true, "LTYPE"},
                                         MissingEndtab{true, "LAYER"}, MissingEndtab{true, "APPID"},
                                         MissingEndtab{true, "DIMSTYLE"}));

// A record of another table's kind inside a table is no entry of it: the file is refused naming its line, and
// nothing is saved.
TEST_F(CadHostDrawingFaults, ARecordOfAnotherKindInATableRefusesTheFile) {
  std::string text = TablesDrawing(false, "");
  const std::string layer = G(0, "LAYER") + G(5, "31");
  const std::size_t at = text.find(layer);
  ASSERT_NE(at, std::string::npos);
  // The layer entry moved into the linetype table, before its ENDTAB.
  const std::size_t end = text.find(G(0, "ENDTAB"), at);
  const std::string entry = text.substr(at, end - at);
  text.erase(at, entry.size());
  const std::size_t linetypeEnd = text.find(G(0, "ENDTAB"), text.find(G(2, "LTYPE")));
  text.insert(linetypeEnd, entry);
  const std::string input = temp.Write("layer-in-ltype.dxf", text);
  const test::ProgramRun run = CadHost({input, "-o", temp / "saved.dxf", "HOSTPROBE.crx", "ProbeOwner"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "cadhost: drawing " + input + ": line " + std::to_string(LineOf(text, layer)) +
                         ": \"LAYER\" is no entry of the table LTYPE, which holds only entries of its kind (LTYPE)\n");
  EXPECT_FALSE(std::filesystem::exists(temp / "saved.dxf"));
}

// --- Handles at the top ---

// Two lines (handles FFFFFFFFFFFFFFFD and FFFFFFFFFFFFFFFE), the last handle the top one (the layer table's), the
// seed at the top; `repeated`: the second line uses the first's handle.
std::string DrawingAtTheTop(bool repeated) {
  const std::string second = repeated ? "FFFFFFFFFFFFFFFD" : "FFFFFFFFFFFFFFFE";
  auto line = [](const std::string& handle, double y) {
    return G(0, "LINE") + G(5, handle) + G(330, "1F") + G(100, "AcDbEntity") + G(8, "DUCT") + G(100, "AcDbLine") +
           G(10, "0.0") + G(20, std::to_string(y)) + G(30, "0.0") + G(11, "1000.0") + G(21, std::to_string(y)) +
           G(31, "0.0");
  };
  return G(0, "SECTION") + G(2, "HEADER") + G(9, "$ACADVER") + G(1, "AC1015") + G(9, "$HANDSEED") +
         G(5, "FFFFFFFFFFFFFFFF") + G(0, "ENDSEC") + G(0, "SECTION") + G(2, "TABLES") + G(0, "TABLE") +
         G(2, "LAYER") + G(5, "FFFFFFFFFFFFFFFF") + G(330, "0") + G(100, "AcDbSymbolTable") + G(70, "1") +
         G(0, "LAYER") + G(5, "1") + G(330, "FFFFFFFFFFFFFFFF") + G(100, "AcDbSymbolTableRecord") +
         G(100, "AcDbLayerTableRecord") + G(2, "DUCT") + G(70, "0") + G(62, "5") + G(6, "CONTINUOUS") +
         G(0, "ENDTAB") + G(0, "TABLE") + G(2, "BLOCK_RECORD") + G(5, "2") + G(330, "0") +
         G(100, "AcDbSymbolTable") + G(70, "2") + G(0, "BLOCK_RECORD") + G(5, "1F") + G(330, "2") +
         G(100, "AcDbSymbolTableRecord") + G(100, "AcDbBlockTableRecord") + G(2, "*Model_Space") +
         G(0, "BLOCK_RECORD") + G(5, "1E") + G(330, "2") + G(100, "AcDbSymbolTableRecord") +
         G(100, "AcDbBlockTableRecord") + G(2, "*Paper_Space") + G(0, "ENDTAB") + G(0, "ENDSEC") +
         G(0, "SECTION") + G(2, "ENTITIES") + line("FFFFFFFFFFFFFFFD", 0) + line(second, 500) + G(0, "ENDSEC") +
         G(0, "EOF");
}

// The handles of the saved file's records, each with its type ("TEXT 3"), and its $HANDSEED.
struct SavedHandles {
  std::vector<std::string> records;
  std::string seed;
};
SavedHandles HandlesOf(const std::string& saved) {
  SavedHandles handles;
  const std::vector<test::FileGroup> groups = test::GroupsOf(saved);
  std::string type;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].code == 0) type = groups[i].value;
    if (groups[i].code == 9 && groups[i].value == "$HANDSEED") handles.seed = groups[++i].value;
    else if (type != "SECTION" && ((groups[i].code == 5 && type != "DIMSTYLE") || groups[i].code == 105))
      handles.records.push_back(type + " " + groups[i].value);
  }
  return handles;
}

// ProbeMark labels both lines of a drawing whose handles reach the top: two labels reported, two in the file, each
// under a handle no other record has (taken from the free ones below), and so is the application entry QOR_DATA the
// save adds; $HANDSEED stays at the top. (The labels got the top handle and then 0, the report said 2 written and
// the file held 1, the application entry took the layer's handle 1, and $HANDSEED became 2.)
TEST_F(CadHostDrawingFaults, NewHandlesNeverWrapPastTheTop) {
  const std::string input = temp.Write("top.dxf", DrawingAtTheTop(false));
  const std::string output = temp / "saved.dxf";
  const test::ProgramRun run =
      CadHost({"--script", temp.Write("mark.txt", "pick handles FFFFFFFFFFFFFFFD FFFFFFFFFFFFFFFE\nmessagebox YES\n"),
               input, "-o", output, "HOSTPROBE.crx", "ProbeMark"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 2 (the number of labels written"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 2 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
  const std::string saved = temp.Read(output);
  const SavedHandles handles = HandlesOf(saved);
  EXPECT_EQ(handles.seed, "FFFFFFFFFFFFFFFF");
  std::set<std::string> values;
  int texts = 0;
  for (const std::string& record : handles.records) {
    const std::string value = record.substr(record.find(' ') + 1);
    EXPECT_TRUE(values.insert(value).second) << record << " has a handle another record has";
    EXPECT_NE(value, "0") << record;
    texts += record.starts_with("TEXT ");
  }
  EXPECT_EQ(texts, 2);
  EXPECT_EQ(test::HandleProblems(saved), std::vector<std::string>{});
  // The labels and the entry the save made lie among the free handles below: the first free ones, 3 and up (1 and
  // 2 are the layer entry's and the block record table's).
  EXPECT_NE(std::find(handles.records.begin(), handles.records.end(), "TEXT 3"), handles.records.end());
  EXPECT_NE(std::find(handles.records.begin(), handles.records.end(), "TEXT 4"), handles.records.end());

  const test::EzdxfRun read = test::RunEzdxf(
      "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
      "print(sorted((e.dxftype(), e.dxf.handle) for e in doc.modelspace()))\n"
      "print(doc.appids.get('QOR_DATA').dxf.handle != doc.layers.get('DUCT').dxf.handle)\n",
      {output});
  if (!read.available) GTEST_SKIP() << "python3 with ezdxf is not installed";
  EXPECT_EQ(read.exitCode, 0) << read.output;
  EXPECT_EQ(read.output,
            "[('LINE', 'FFFFFFFFFFFFFFFD'), ('LINE', 'FFFFFFFFFFFFFFFE'), ('TEXT', '3'), ('TEXT', '4')]\nTrue");
}

// A handle used twice in a drawing whose handles reach the top is mended with a free handle below, as anywhere else
// (the drawing was refused).
TEST_F(CadHostDrawingFaults, AHandleUsedTwiceAtTheTopIsMended) {
  const std::string text = DrawingAtTheTop(true);
  const std::string input = temp.Write("top-repeated.dxf", text);
  const std::string output = temp / "saved.dxf";
  const test::ProgramRun run = CadHost({input, "-o", output, "HOSTPROBE.crx", "ProbeOwner"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string record = G(0, "LINE") + G(5, "FFFFFFFFFFFFFFFD");
  const std::size_t at = text.find(record, text.find(record) + 1);
  ASSERT_NE(at, std::string::npos);
  const int second = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  EXPECT_NE(run.err.find(": warning: line " + std::to_string(second) + ": "), std::string::npos) << run.err;
  const std::string saved = temp.Read(output);
  EXPECT_EQ(test::HandleProblems(saved), std::vector<std::string>{});
  EXPECT_EQ(test::EntityTypes(saved), (std::vector<std::string>{"LINE", "LINE"}));
  EXPECT_EQ(HandlesOf(saved).seed, "FFFFFFFFFFFFFFFF");
}

// --- A NUL inside a value ---

// A TEXT "Zuluft<NUL> Lüftung" and a layer "DU<NUL>CT" in a release-2018 drawing: each NUL is read as "?", told with
// the line of its value, and the values come back whole (they ended at the NUL in silence).
TEST_F(CadHostDrawingFaults, ANulInAValueIsToldAndTheValueKeptWhole) {
  std::string text = G(0, "SECTION") + G(2, "HEADER") + G(9, "$ACADVER") + G(1, "AC1032") + G(0, "ENDSEC") +
                     G(0, "SECTION") + G(2, "TABLES") + G(0, "TABLE") + G(2, "LAYER") + G(70, "1") + G(0, "LAYER") +
                     G(2, "DU|CT") + G(70, "0") + G(62, "3") + G(6, "CONTINUOUS") + G(0, "ENDTAB") + G(0, "ENDSEC") +
                     G(0, "SECTION") + G(2, "ENTITIES") + G(0, "TEXT") + G(8, "DU|CT") + G(10, "0.0") + G(20, "0.0") +
                     G(30, "0.0") + G(40, "2.5") + G(1, "Zuluft| L\xC3\xBC" "ftung") + G(0, "ENDSEC") + G(0, "EOF");
  std::replace(text.begin(), text.end(), '|', '\0');
  const std::string input = temp.Write("nul.dxf", text);
  const std::string output = temp / "saved.dxf";
  const test::ProgramRun run = CadHost({input, "-o", output, "HOSTPROBE.crx", "ProbeOwner"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string warning = "cadhost: drawing " + input + ": warning: line ";
  const std::string told = ": the value holds a NUL byte, which no text of a drawing can hold: it is read as \"?\" ";
  std::string name = "DU";
  name += '\0';
  // Each value's line named, in the order of the lines: the layer entry's name, the text's layer, the text.
  const int layerLine = LineOf(text, G(2, name + "CT")) + 1;
  const int entityLayerLine = LineOf(text, G(8, name + "CT")) + 1;
  std::string zuluft = "Zuluft";
  zuluft += '\0';
  const int textLine = LineOf(text, zuluft);
  EXPECT_EQ(run.err, warning + std::to_string(layerLine) + told + "(\"DU?CT\")\n" + warning +
                         std::to_string(entityLayerLine) + told + "(\"DU?CT\")\n" + warning + std::to_string(textLine) +
                         told + "(\"Zuluft? L\xC3\xBC" "ftung\")\n");
  const std::string saved = temp.Read(output);
  EXPECT_EQ(saved.find('\0'), std::string::npos);
  EXPECT_NE(saved.find("\r\nZuluft? L\xC3\xBC" "ftung\r\n"), std::string::npos);
  EXPECT_NE(saved.find("  2\r\nDU?CT\r\n"), std::string::npos);

  const test::EzdxfRun read = test::RunEzdxf(
      "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
      "print([(e.dxf.layer, e.dxf.text) for e in doc.modelspace()], [l.dxf.name for l in doc.layers])\n",
      {output});
  if (!read.available) GTEST_SKIP() << "python3 with ezdxf is not installed";
  EXPECT_EQ(read.exitCode, 0) << read.output;
  EXPECT_NE(read.output.find("[('DU?CT', 'Zuluft? L\xC3\xBC" "ftung')]"), std::string::npos) << read.output;
}

// --- Words of the command line ---

// The words a user types in a UTF-8 terminal, as the system's texts: each letter its code-page byte, one the code
// page lacks as its escape, an invalid sequence taken as the code page's own bytes.
TEST(CadHostSystemText, WordsOfTheCommandLineAreReadFromUtf8) {
  struct Row {
    const char* typed;
    const char* text;
  } rows[] = {
      {"DUCT", "DUCT"},
      {"POTRUB\xC3\x8D", "POTRUB\xCD"},
      {"\xC5\xBDlu\xC5\xA5", "\x8Elu\x9D"},
      {"\xD0\x9A\xD0\x9B\xD0\x90\xD0\x9F\xD0\x90\xD0\x9D", "\\U+041A\\U+041B\\U+0410\\U+041F\\U+0410\\U+041D"},
      {"POTRUB\xCD", "POTRUB\xCD"},  // not UTF-8: the code page's own
      {"\xF0\x9F\x98\x80", "\\U+D83D\\U+DE00"},
  };
  for (const Row& row : rows) EXPECT_EQ(SystemText(row.typed), row.text) << row.typed;
}

// A mask and the words after it, typed in Czech and Russian letters, reach the item description in the system's
// texts: its report gives them back letter for letter.
TEST_F(CadHostDrawingFaults, AMaskWordReachesTheCommandInItsLetters) {
  const std::string input = temp.Write("tables.dxf", TablesDrawing(false, ""));
  const test::ProgramRun run = CadHost({input, "HOSTPROBE.crx", "ProbeDescribe", "40", "Pr\xC5\xAFtok %N",
                                        "\xD0\x9A\xD0\xBB\xD0\xB0\xD0\xBF\xD0\xB0\xD0\xBD"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("text: LINE mask Pr\xC5\xAFtok %N \xD0\x9A\xD0\xBB\xD0\xB0\xD0\xBF\xD0\xB0\xD0\xBD\n"),
            std::string::npos)
      << run.out;
}

struct LayerWord {
  const char* what;
  const char* version;
  const char* codePage;
  const char* layerInFile;  // as the file holds it
  const char* typed;        // as the user types it (UTF-8)
};

void PrintTo(const LayerWord& row, std::ostream* out) { *out << row.what; }

class CadHostLayerWord : public CadHostDrawingFaults, public testing::WithParamInterface<LayerWord> {};

// ProbeMark with a layer word: the label lies on the drawing's layer of those letters, and no layer is added.
TEST_P(CadHostLayerWord, NamesTheDrawingsLayerOfThoseLetters) {
  const LayerWord& row = GetParam();
  const std::string text = G(0, "SECTION") + G(2, "HEADER") + G(9, "$ACADVER") + G(1, row.version) +
                           G(9, "$DWGCODEPAGE") + G(3, row.codePage) + G(0, "ENDSEC") + G(0, "SECTION") +
                           G(2, "TABLES") + G(0, "TABLE") + G(2, "LAYER") + G(70, "2") + G(0, "LAYER") + G(2, "0") +
                           G(70, "0") + G(62, "7") + G(6, "CONTINUOUS") + G(0, "LAYER") + G(2, row.layerInFile) +
                           G(70, "0") + G(62, "5") + G(6, "CONTINUOUS") + G(0, "ENDTAB") + G(0, "ENDSEC") +
                           G(0, "SECTION") + G(2, "ENTITIES") + G(0, "LINE") + G(5, "40") + G(8, "0") +
                           G(10, "0.0") + G(20, "0.0") + G(30, "0.0") + G(11, "1.0") + G(21, "0.0") + G(31, "0.0") +
                           G(0, "ENDSEC") + G(0, "EOF");
  const std::string input = temp.Write("layers.dxf", text);
  const std::string output = temp / "saved.dxf";
  const test::ProgramRun run =
      CadHost({"--script", temp.Write("mark.txt", "pick handles 40\nmessagebox YES\n"), input, "-o", output,
               "HOSTPROBE.crx", "ProbeMark", row.typed});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find(std::string(" layer ") + row.typed + " QOR_DATA _MARKS 40\n"), std::string::npos) << run.out;
  const std::string saved = temp.Read(output);
  EXPECT_NE(saved.find(std::string("  8\r\n") + row.layerInFile + "\r\n"), std::string::npos);
  const std::vector<test::FileGroup> groups = test::GroupsOf(saved);
  int layers = 0;
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) layers += groups[i].code == 0 && groups[i].value == "LAYER";
  EXPECT_EQ(layers, 2) << "no layer is added";

  const test::EzdxfRun read = test::RunEzdxf(
      "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
      "print(sorted(l.dxf.name for l in doc.layers if l.dxf.name != 'Defpoints'))\n"
      "print([e.dxf.layer for e in doc.modelspace() if e.dxftype() == 'TEXT'])\n",
      {output});
  if (!read.available) GTEST_SKIP() << "python3 with ezdxf is not installed";
  EXPECT_EQ(read.exitCode, 0) << read.output;
  EXPECT_EQ(read.output, std::string("['0', '") + row.typed + "']\n['" + row.typed + "']");
}

INSTANTIATE_TEST_SUITE_P(
    Host, CadHostLayerWord,
    testing::Values(LayerWord{"a Czech layer word in a Windows-1250 drawing", "AC1015", "ANSI_1250",
                              "POTRUB\xCD", "POTRUB\xC3\x8D"},
                    LayerWord{"a Russian layer word in a Windows-1251 drawing", "AC1015", "ANSI_1251",
                              "\xCA\xCB\xC0\xCF\xC0\xCD", "\xD0\x9A\xD0\x9B\xD0\x90\xD0\x9F\xD0\x90\xD0\x9D"},
                    LayerWord{"a Russian layer word in a UTF-8 drawing", "AC1032", "ANSI_1252",
                              "\xD0\x9A\xD0\x9B\xD0\x90\xD0\x9F\xD0\x90\xD0\x9D",
                              "\xD0\x9A\xD0\x9B\xD0\x90\xD0\x9F\xD0\x90\xD0\x9D"}));

}  // namespace
}  // namespace qor::host
