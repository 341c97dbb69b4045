// Damaged and old drawings saved through cadhost by a command that changes nothing: the saved file names each
// record by a handle of its own and points only at records it holds, another reader opens it and finds what the
// drawing held, and standard error says what the host mended, with the line. The drawings are written by hand
// (tests/data/damaged/, each with a comment saying what it holds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/chain.h"
#include "support/ezdxf.h"
#include "support/raw_drawing.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

using test::EntityTypes;
using test::HandleProblems;

std::string DamagedPath(const std::string& name) {
  return test::SourceDir() + "/platform/host/tests/data/damaged/" + name;
}

// The line of `text` that `start` begins (it follows a line break, or starts the text); 0 when there is none.
int LineStarting(const std::string& text, const std::string& start) {
  const std::size_t at = text.starts_with(start) ? 0 : text.find("\n" + start);
  if (at == std::string::npos) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + (at > 0 ? 1 : 0);
}

// A warning cadhost gives for the drawing.
struct ExpectedWarning {
  const char* at;       // the warning names the line of the drawing that this text starts
  std::string message;  // "{first}" stands for the line that `first` starts
  const char* first = nullptr;
};

struct DamagedDrawing {
  const char* file;
  const char* what;
  std::vector<ExpectedWarning> warnings;
  std::string ezdxfPrints;  // Python run on the saved drawing (`doc`), printing what it finds
  std::string found;        // what it prints
  std::vector<std::string> saved = {};  // texts the saved drawing holds as they stand
  const char* notSaved = nullptr;       // a text the saved drawing lacks
  const char* lineEnd = "\n";           // the file is read with its lines ending so
};

void PrintTo(const DamagedDrawing& row, std::ostream* out) { *out << row.file; }

// Reads the saved drawing with ezdxf's normal loader; the row's lines run after it. (ezdxf adds the layer
// "Defpoints" of its own to a drawing that lacks it: the rows leave it out.)
std::string EzdxfScript(const std::string& prints) {
  return "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n" + prints;
}

// The layouts ezdxf finds, each with the handle and the name of its block record and its entities (an INSERT with
// its block's name).
const char kPrintLayouts[] =
    "for layout in sorted(doc.layouts, key=lambda layout: layout.name):\n"
    "    print(layout.name, layout.block_record_handle, doc.entitydb[layout.block_record_handle].dxf.name,\n"
    "          *(e.dxftype() + (' ' + e.dxf.name if e.dxftype() == 'INSERT' else '') for e in layout))\n";
// The blocks ezdxf finds but the layouts' and dimensions' (whose names begin with "*"), each with the handle of its
// block record and its entities.
const char kPrintBlocks[] =
    "for block in sorted(doc.blocks, key=lambda block: block.name):\n"
    "    if not block.name.startswith('*'):\n"
    "        print('block', block.name, block.block_record_handle, *(e.dxftype() for e in block))\n";

class CadHostDamagedDrawing : public testing::TestWithParam<DamagedDrawing> {
 protected:
  test::TempDir temp;
};

TEST_P(CadHostDamagedDrawing, IsSavedWholeWithPointersThatResolveAndSaysWhatWasMended) {
  const DamagedDrawing& row = GetParam();
  SCOPED_TRACE(row.what);
  const std::string original = temp.Read(DamagedPath(row.file));
  ASSERT_FALSE(original.empty()) << DamagedPath(row.file);
  // The file as read: with other line ends, a copy.
  std::string input = DamagedPath(row.file);
  if (std::string_view(row.lineEnd) != "\n") {
    std::string text;
    for (char c : original) text += c == '\n' ? std::string(row.lineEnd) : std::string(1, c);
    input = temp.Write(row.file, text);
  }
  const std::string output = temp / "saved.dxf";
  test::ProgramRun run =
      test::RunProgram(test::BinDir() + "/cadhost", {input, "-o", output, "HOSTPROBE.crx", "ProbeOwner"}, temp);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed\nsaved: " + output), std::string::npos) << run.out;

  // What was mended, each with its line.
  std::string warnings;
  for (const ExpectedWarning& warning : row.warnings) {
    std::string message = warning.message;
    if (warning.first != nullptr) {
      const int first = LineStarting(original, warning.first);
      ASSERT_GT(first, 0) << warning.first;
      message.replace(message.find("{first}"), 7, std::to_string(first));
    }
    const int line = LineStarting(original, warning.at);
    ASSERT_GT(line, 0) << warning.at;
    warnings += "cadhost: drawing " + input + ": warning: line " + std::to_string(line) + ": " + message + "\n";
  }
  EXPECT_EQ(run.err, warnings);

  // The saved text itself: every entity of the drawing is there, each record has a handle of its own and each
  // pointer names a record of its kind.
  const std::string saved = temp.Read(output);
  EXPECT_EQ(EntityTypes(saved), EntityTypes(original));
  EXPECT_EQ(HandleProblems(saved), std::vector<std::string>{});
  for (const std::string& text : row.saved) EXPECT_NE(saved.find(text), std::string::npos) << text;
  if (row.notSaved != nullptr) {
    EXPECT_EQ(saved.find(row.notSaved), std::string::npos) << row.notSaved;
  }

  // Another reader: its normal loader reads it and finds what the drawing held; its audit finds nothing to mend.
  test::EzdxfRun read = test::RunEzdxf(EzdxfScript(row.ezdxfPrints), {output});
  if (!read.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the saved drawing was not read";
  EXPECT_EQ(read.exitCode, 0) << read.output;
  EXPECT_EQ(read.output, row.found);
  qor::test::ExpectCleanAudit(output);
}

// Model, Layout1, Layout2 and Layout3 naming the block records FFFA to FFFD, which the file lacks, no record naming
// a layout back, and two paper space records (1E and 2F) in the file `file`.
DamagedDrawing LayoutsWithBrokenLinksOnly(const char* file, const char* what) {
  return {file,
          what,
          {{"FFFA\n",
            "the layout \"Model\" names the block record FFFA, which the file lacks: it is linked to the model space's "
            "block record 1F"},
           {"FFFB\n",
            "the layout \"Layout1\" names the block record FFFB, which the file lacks: it is linked to the block "
            "record \"*Paper_Space\" (handle 1E), which no layout named"},
           {"FFFC\n",
            "the layout \"Layout2\" names the block record FFFC, which the file lacks: it is linked to the block "
            "record \"*Paper_Space0\" (handle 2F), which no layout named"},
           {"FFFD\n",
            "the layout \"Layout3\" names the block record FFFD, which the file lacks: the block record "
            "\"*Paper_Space1\" (handle FFFE) is made for it, with an empty block"}},
          kPrintLayouts,
          "Layout1 1E *Paper_Space TEXT\nLayout2 2F *Paper_Space0 CIRCLE\nLayout3 FFFE *Paper_Space1\n"
          "Model 1F *Model_Space LINE"};
}

// INSERTs of blocks the file lacks, the file's lines ending in `lineEnd`.
DamagedDrawing UndefinedInserts(const char* lineEnd) {
  return {"inserts-of-undefined-blocks.dxf",
          "INSERTs of blocks the file lacks",
          {{"  0\nINSERT\n  5\n2E\n",
            "INSERT refers to the undefined block \"FAN\": an empty block of that name is made for it"},
           {"  0\nINSERT\n  5\n33\n",
            "INSERT refers to the undefined block \"PUMP\": an empty block of that name is made for it"},
           {"  0\nINSERT\n  5\n35\n",
            "INSERT refers to the undefined block \"pump\": it takes the empty block made for line {first}",
            "  0\nINSERT\n  5\n33\n"}},
          std::string(kPrintBlocks) + kPrintLayouts,
          "block FAN 104\nblock PUMP 107\nblock UNIT 2A CIRCLE INSERT\nLayout1 1E *Paper_Space\n"
          "Model 1F *Model_Space INSERT PUMP INSERT UNIT INSERT pump",
          {},
          nullptr,
          lineEnd};
}

INSTANTIATE_TEST_SUITE_P(
    Host, CadHostDamagedDrawing,
    testing::Values(
        // The file has the block record of Layout2's block, 2F, but no BLOCK for it: the record stays, with an empty
        // block (as other readers make one).
        DamagedDrawing{"layout-block-without-definition.dxf",
                       "a layout whose block has a block record but no definition",
                       {{"  0\nBLOCK_RECORD\n  5\n2F",
                         "the block record \"*Paper_Space0\" (handle 2F) has no block definition: an empty block is "
                         "made for it"}},
                       kPrintLayouts,
                       "Layout1 1E *Paper_Space\nLayout2 2F *Paper_Space0\nModel 1F *Model_Space LINE"},
        // Layout2 points at 2F, which no record has, and no record names the layout back: with no paper space
        // record left, one is made for it, under a handle no record or pointer of the file has (the drawing's
        // first, 100 and 101, went to the layout records it holds before it reads a file), named as the first
        // paper space name free ("*Paper_Space" followed by 1).
        DamagedDrawing{"layout-without-block-record.dxf",
                       "a layout whose block record the file lacks",
                       {{"2F\n  0\nENDSEC",
                         "the layout \"Layout2\" names the block record 2F, which the file lacks: the block record "
                         "\"*Paper_Space1\" (handle 102) is made for it, with an empty block"}},
                       kPrintLayouts,
                       "Layout1 1E *Paper_Space\nLayout2 102 *Paper_Space1\nModel 1F *Model_Space LINE"},
        // Two records named *Model_Space: the later (17, which the model space's BLOCK names) is the drawing's, the
        // earlier (1F) stays as read; the layout Model, which names 1F, is linked to 17, the record of the model
        // space's block and entities.
        DamagedDrawing{"block-record-twice.dxf",
                       "a block record twice, the layout naming the first",
                       {{"  0\nBLOCK_RECORD\n  5\n17\n",
                         "the block record \"*Model_Space\" (handle 17) repeats the name of the block record 1F (line "
                         "{first}): the block takes this one, and both are kept",
                         "  0\nBLOCK_RECORD\n  5\n1F\n"},
                        {"1F\n  0\nLAYOUT",
                         "the layout \"Model\" names the block record 1F, not the model space's: it is linked to the "
                         "model space's block record 17"}},
                       kPrintLayouts,
                       "Layout1 1E *Paper_Space\nModel 17 *Model_Space LINE",
                       {"\r\n  0\r\nBLOCK_RECORD\r\n  5\r\n1F\r\n", "\r\n  0\r\nBLOCK_RECORD\r\n  5\r\n17\r\n"}},
        // VALVE (a circle) and Valve (a square), each with its block record and an INSERT: the drawing's names do
        // not tell them apart, so the later is kept as "Valve_1" with its record (2B), and its INSERT follows it.
        DamagedDrawing{"blocks-differing-in-case.dxf",
                       "two blocks whose names differ only in case",
                       {{"  0\nBLOCK\n  5\n2F\n",
                         "the block \"Valve\" has the name of the block \"VALVE\" (line {first}) in another case: it "
                         "is renamed \"Valve_1\", and so is the name in each reference to it (1)",
                         "  0\nBLOCK\n  5\n2C\n"}},
                       std::string(kPrintBlocks) + kPrintLayouts,
                       "block VALVE 2A CIRCLE\nblock Valve_1 2B LWPOLYLINE\nLayout1 1E *Paper_Space\n"
                       "Model 1F *Model_Space INSERT VALVE INSERT Valve_1",
                       {"\r\n  0\r\nBLOCK_RECORD\r\n  5\r\n2B\r\n330\r\n1\r\n100\r\nAcDbSymbolTableRecord\r\n100\r\n"
                        "AcDbBlockTableRecord\r\n  2\r\nValve_1\r\n"}},
        // VALVE twice, a circle and a square: the later is kept as "VALVE_1"; the INSERT, whose name cannot tell
        // them apart, stays with the first.
        DamagedDrawing{"block-defined-twice.dxf",
                       "a block defined twice under one name",
                       {{"  0\nBLOCK\n  5\n2F\n",
                         "the block \"VALVE\" repeats the name of the block at line {first}: it is renamed "
                         "\"VALVE_1\", and the references to its name stay with the first",
                         "  0\nBLOCK\n  5\n2C\n"}},
                       std::string(kPrintBlocks) + kPrintLayouts,
                       "block VALVE 2A CIRCLE\nblock VALVE_1 2B LWPOLYLINE\nLayout1 1E *Paper_Space\n"
                       "Model 1F *Model_Space INSERT VALVE"},
        // Model, Layout1 and Layout2 name FFFA, FFFB and FFFC, which the file lacks; the records 1F, 1E and 2F name
        // them back: each is linked to its record, with its line, text and circle, and no record is made.
        DamagedDrawing{"layouts-with-broken-links.dxf",
                       "layouts naming block records the file lacks, which name them back",
                       {{"FFFA\n",
                         "the layout \"Model\" names the block record FFFA, which the file lacks: it is linked to the "
                         "model space's block record 1F"},
                        {"FFFB\n",
                         "the layout \"Layout1\" names the block record FFFB, which the file lacks: it is linked to "
                         "the block record \"*Paper_Space\" (handle 1E), which names it"},
                        {"FFFC\n",
                         "the layout \"Layout2\" names the block record FFFC, which the file lacks: it is linked to "
                         "the block record \"*Paper_Space0\" (handle 2F), which names it"}},
                       kPrintLayouts,
                       "Layout1 1E *Paper_Space TEXT\nLayout2 2F *Paper_Space0 CIRCLE\nModel 1F *Model_Space LINE",
                       {},
                       "*Paper_Space1"},
        // Sheet 2 names Layout1's record 1E, which names Layout1 back; 2F, whose block holds Sheet 2's text, names
        // Sheet 2: Sheet 2 is linked to 2F and keeps its text, Layout1 keeps 1E.
        DamagedDrawing{"layout-naming-another-layouts-record.dxf",
                       "a layout naming the block record of another layout",
                       {{"1E\n  0\nENDSEC",
                         "the layout \"Sheet 2\" names the block record 1E, which names the layout \"Layout1\": it is "
                         "linked to the block record \"*Paper_Space0\" (handle 2F), which names it"}},
                       kPrintLayouts,
                       "Layout1 1E *Paper_Space TEXT\nModel 1F *Model_Space LINE\nSheet 2 2F *Paper_Space0 TEXT",
                       {"\r\n  1\r\nSheet 2\r\n 70\r\n1\r\n 71\r\n2\r\n330\r\n2F\r\n"}},
        // The same, the records naming no layout, and a layout more: Model is linked to the model space's record,
        // Layout1 and Layout2 in their tab order to the paper space records no layout names (the drawing's paper
        // space first), Layout3 to a record made for it under FFFE: above every handle the file names, its layouts'
        // pointers (up to FFFD) too.
        LayoutsWithBrokenLinksOnly("layouts-with-broken-links-only.dxf",
                                   "layouts naming block records the file lacks, which name no layout"),
        // The same with the record 1E written twice: one record, given to one layout (Layout1); Layout2 takes 2F and
        // Layout3 a record made for it, as above.
        LayoutsWithBrokenLinksOnly("paper-space-record-twice.dxf",
                                   "layouts naming block records the file lacks, a paper space record written twice"),
        // Sheet 2, its block *Paper_Space0 and the text on it name 2F, which the file lacks: the one record is made
        // again under 2F, and the sheet keeps its text.
        DamagedDrawing{"layout-record-missing.dxf",
                       "a layout whose block record is missing while its layout, block and entities name it",
                       {{"  0\nBLOCK\n  5\n26\n",
                         "the block \"*Paper_Space0\" has no block record: it is made anew with the handle its BLOCK "
                         "names, 2F"}},
                       kPrintLayouts,
                       "Layout1 1E *Paper_Space\nModel 1F *Model_Space LINE\nSheet 2 2F *Paper_Space0 TEXT"},
        // DUCT twice and Duct, DASHED and Dashed, NOTES and Notes: each later entry is the drawing's, and every
        // entry is saved as read, in its order (the line on Duct draws dashed in colour 3 as before: a reader takes
        // the last entry of a name). WHOLE and Whole, FLOOR and Floor, QOR_DATA and qor_data, Standard and STANDARD
        // (views, coordinate systems, applications, dimension styles) are told alike and saved as read.
        DamagedDrawing{"table-entries-of-one-name.dxf",
                       "table entries of one name",
                       {{"  0\nLTYPE\n  5\n51\n",
                         "the linetype \"Dashed\" (handle 51) repeats the name of the linetype \"DASHED\" (handle 50, "
                         "line {first}): the drawing takes this one, and both are kept",
                         "  0\nLTYPE\n  5\n50\n"},
                        {"  0\nLAYER\n  5\n11\n",
                         "the layer \"DUCT\" (handle 11) repeats the name of the layer \"DUCT\" (handle 10, line "
                         "{first}): the drawing takes this one, and both are kept",
                         "  0\nLAYER\n  5\n10\n"},
                        {"  0\nLAYER\n  5\n12\n",
                         "the layer \"Duct\" (handle 12) repeats the name of the layer \"DUCT\" (handle 11, line "
                         "{first}): the drawing takes this one, and both are kept",
                         "  0\nLAYER\n  5\n11\n"},
                        {"  0\nSTYLE\n  5\n61\n",
                         "the text style \"Notes\" (handle 61) repeats the name of the text style \"NOTES\" (handle "
                         "60, line {first}): the drawing takes this one, and both are kept",
                         "  0\nSTYLE\n  5\n60\n"},
                        {"  0\nVIEW\n  5\n71\n",
                         "the view \"Whole\" (handle 71) repeats the name of the view \"WHOLE\" (handle 70, line "
                         "{first}): both are kept as they stood",
                         "  0\nVIEW\n  5\n70\n"},
                        {"  0\nUCS\n  5\n81\n",
                         "the coordinate system \"Floor\" (handle 81) repeats the name of the coordinate system "
                         "\"FLOOR\" (handle 80, line {first}): both are kept as they stood",
                         "  0\nUCS\n  5\n80\n"},
                        {"  0\nAPPID\n  5\n92\n",
                         "the application \"qor_data\" (handle 92) repeats the name of the application \"QOR_DATA\" "
                         "(handle 91, line {first}): both are kept as they stood",
                         "  0\nAPPID\n  5\n91\n"},
                        {"  0\nDIMSTYLE\n105\nA1\n",
                         "the dimension style \"STANDARD\" (handle A1) repeats the name of the dimension style "
                         "\"Standard\" (handle A0, line {first}): both are kept as they stood",
                         "  0\nDIMSTYLE\n105\nA0\n"}},
                       "for kind in ('LAYER', 'LTYPE', 'STYLE', 'VIEW', 'UCS', 'APPID', 'DIMSTYLE'):\n"
                       "    print(kind, *sorted(e.dxf.handle + ' ' + e.dxf.name for e in doc.entitydb.values()\n"
                       "                        if e.dxftype() == kind and e.dxf.handle in ('10', '11', '12', '50', "
                       "'51', '60', '61', '70', '71', '80', '81', '91', '92', 'A0', 'A1')))\n"
                       "print(doc.layers.get('Duct').dxf.color, doc.layers.get('Duct').dxf.linetype)\n",
                       "LAYER 10 DUCT 11 DUCT 12 Duct\nLTYPE 50 DASHED 51 Dashed\nSTYLE 60 NOTES 61 Notes\n"
                       "VIEW 70 WHOLE 71 Whole\nUCS 80 FLOOR 81 Floor\nAPPID 91 QOR_DATA 92 qor_data\n"
                       "DIMSTYLE A0 Standard A1 STANDARD\n3 DASHED"},
        // PUMP (and pump) and FAN (inside the block UNIT) are not defined: each gets an empty block, and every
        // INSERT stays. Read with its lines ending in LF, CR LF and CR alone.
        UndefinedInserts("\n"), UndefinedInserts("\r\n"), UndefinedInserts("\r"),
        // No release, no handles: saved as release 2000, every table and entry with a handle and its table as
        // owner (the linetypes the writer adds too: ByBlock and ByLayer, and DASHED, which the layer HATCH uses).
        DamagedDrawing{"drawing-without-handles.dxf",
                       "a drawing without handles or a release, with table entries",
                       {},
                       "print(doc.dxfversion)\n"
                       "print(*sorted(entry.dxf.name for entry in doc.layers if entry.dxf.name != 'Defpoints'))\n"
                       "print(*sorted(entry.dxf.name for entry in doc.linetypes))\n"
                       "print(*(entry.dxf.name for entry in doc.views))\n"
                       "print(*(e.dxftype() + ' on ' + e.dxf.layer for e in doc.modelspace()))\n"
                       "print(*(e.dxftype() for e in doc.blocks.get('CROSS')))\n",
                       "AC1015\n0 HATCH\nByBlock ByLayer CONTINUOUS DASHED\nWHOLE\nLINE on HATCH INSERT on HATCH\nLINE",
                       {"\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"}},
        // The lines 10 and 1F share their handles with the layer "0" and the model space's block record: they
        // get the file's next free handles ($HANDSEED 200), 200 and 201, in the file's order.
        DamagedDrawing{"lines-sharing-table-handles.dxf",
                       "lines that share a handle with a table entry and with a block record",
                       {{"  0\nLINE\n  5\n10\n",
                         "handle 10 is used twice (first at line {first}): this use is given the handle 200",
                         "  0\nLAYER\n  5\n10\n"},
                        {"  0\nLINE\n  5\n1F\n",
                         "handle 1F is used twice (first at line {first}): this use is given the handle 201",
                         "  0\nBLOCK_RECORD\n  5\n1F\n"}},
                       "print(*(e.dxf.handle for e in doc.modelspace()))\n"
                       "print(doc.layers.get('0').dxf.handle, doc.block_records.get('*Model_Space').dxf.handle)\n",
                       "200 201 30\n10 1F"},
        // "K\xC3\xB6ln \xFF Stra\xC3\x9F" "e \xE2\x82!" ("Köln", a Latin-1 byte, "Straße", the first two bytes of
        // the euro sign): each of the two invalid sequences becomes one "?", the letters stay.
        DamagedDrawing{"text-not-utf8.dxf",
                       "a release 2018 text with invalid UTF-8 in it",
                       {{"K\xC3\xB6ln \xFF",
                         "the text is not valid UTF-8: its invalid bytes are read as \"?\" "
                         "(\"K\xC3\xB6ln ? Stra\xC3\x9F" "e ?!\")"}},
                       "print(*(e.dxf.text + ' on ' + e.dxf.layer for e in doc.modelspace()), sep='\\n')\n",
                       "K\xC3\xB6ln ? Stra\xC3\x9F" "e ?! on Stra\xC3\x9F" "e\nPlze\xC5\x88 on Stra\xC3\x9F" "e"},
        // "\xBE \x8A" "ed\xE1" ("3/4 Šedá" in Windows-1252, the code page the file names) and 0x81, which that
        // code page has no letter for: only that byte becomes "?", and is told; the text after it, without the
        // byte, reads right (read as Windows-1250, 3/4 would be l caron).
        DamagedDrawing{"text-byte-the-code-page-lacks.dxf",
                       "a release 2000 Windows-1252 string with a byte the code page lacks",
                       {{"\xBE \x8A" "ed\xE1\x81",
                         "the text holds bytes the code page ANSI_1252 has no letter for: they are read as \"?\" "
                         "(\"\xC2\xBE \xC5\xA0" "ed\xC3\xA1?\")"}},
                       "print(doc.modelspace()[0].get_xdata('QOR_DATA')[2][1], doc.modelspace()[1].dxf.text,\n"
                       "      sep='\\n')\n",
                       "\xC2\xBE \xC5\xA0" "ed\xC3\xA1?\n\xC2\xBE \xC5\xA0" "ed\xC3\xA1",
                       {"\r\n1000\r\n\xBE \x8A" "ed\xE1?\r\n", "\r\n  1\r\n\xBE \x8A" "ed\xE1\r\n"}},
        // Without a header the drawing names no units: none are added (a drawing read takes millimetres).
        DamagedDrawing{"drawing-without-header.dxf",
                       "a drawing without a HEADER section",
                       {},
                       "print(doc.dxfversion, '$INSUNITS' in doc.header, *(e.dxf.handle for e in doc.modelspace()))\n",
                       "AC1015 False 30",
                       {},
                       "$INSUNITS"},
        // Each angle shares its radians with a neighbouring degrees value (17.112448530872385, 57.4575164488938,
        // 167.624155576118, 233.630839129293 and ...304): every one comes back with the digits it was read with.
        DamagedDrawing{"angles-of-many-digits.dxf",
                       "angles of 16 and 17 significant digits",
                       {},
                       "for e in doc.modelspace():\n"
                       "    print(e.dxftype(), *(repr(e.dxf.get(name)) for name in ('start_angle', 'end_angle', "
                       "'rotation') if e.dxf.hasattr(name)))\n",
                       "ARC 17.11244853087239 57.45751644889379\nTEXT 167.62415557611803\nTEXT 233.63083912929298\n"
                       "ARC 33.3 90.0",
                       {"\r\n 50\r\n17.11244853087239\r\n 51\r\n57.45751644889379\r\n",
                        "\r\n 50\r\n167.62415557611803\r\n", "\r\n 50\r\n233.63083912929298\r\n",
                        "\r\n 50\r\n33.3\r\n 51\r\n90.0\r\n"}},
        // The second layer table's entry joins the first table, its owner now that table (2).
        DamagedDrawing{"layer-table-twice.dxf",
                       "a table the file holds twice",
                       {},
                       "for layer in doc.layers:\n"
                       "    if layer.dxf.name != 'Defpoints':\n"
                       "        print(layer.dxf.name, layer.dxf.handle, layer.dxf.owner)\n",
                       "0 10 2\nA 11 2"}),
    [](const testing::TestParamInfo<DamagedDrawing>& info) {
      const std::string_view lineEnd = info.param.lineEnd;
      std::string name = lineEnd == "\r" ? "CrLineEnds" : lineEnd == "\r\n" ? "CrLfLineEnds" : "";
      bool upper = true;
      for (char c : std::string(info.param.file)) {
        if (c == '.') break;
        if (c == '-') {
          upper = true;
          continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
      }
      return name;
    });

}  // namespace
}  // namespace qor::host
