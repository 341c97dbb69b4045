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
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

std::string DamagedPath(const std::string& name) {
  return test::SourceDir() + "/platform/host/tests/data/damaged/" + name;
}

// The line of `text` that `start` begins (it follows a line break, or starts the text); 0 when there is none.
int LineStarting(const std::string& text, const std::string& start) {
  const std::size_t at = text.starts_with(start) ? 0 : text.find("\n" + start);
  if (at == std::string::npos) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + (at > 0 ? 1 : 0);
}

// What is wrong with the handles of a saved drawing (of release 13 or later), one line each: a record of the
// tables, blocks, entities or objects without a handle (group 105 of a dimension style, else 5), a handle used
// twice, a pointer (groups 320 to 369, 390 to 399, 480 and 481; "0" names none) to a handle no record has.
std::vector<std::string> HandleProblems(const std::string& text) {
  struct Line {
    int code;
    std::string value;
    int number;  // of the value's line
  };
  std::vector<Line> groups;
  std::size_t at = 0;
  for (int number = 1; at < text.size(); number += 2) {
    std::size_t codeEnd = text.find('\n', at);
    std::size_t valueEnd = codeEnd == std::string::npos ? std::string::npos : text.find('\n', codeEnd + 1);
    if (valueEnd == std::string::npos) break;
    std::string value = text.substr(codeEnd + 1, valueEnd - codeEnd - 1);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    groups.push_back({std::stoi(text.substr(at, codeEnd - at)), value, number + 1});
    at = valueEnd + 1;
  }
  std::vector<std::string> problems;
  std::map<Handle, int> handles;  // the line of each handle's record
  std::vector<const Line*> pointers;
  std::string section;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].code != 0) continue;
    const std::string& type = groups[i].value;
    if (type == "SECTION") {
      section = i + 1 < groups.size() ? groups[i + 1].value : "";
      continue;
    }
    if (type == "ENDSEC" || type == "ENDTAB" || type == "EOF" ||
        (section != "TABLES" && section != "BLOCKS" && section != "ENTITIES" && section != "OBJECTS")) {
      continue;
    }
    const int handleCode = type == "DIMSTYLE" ? 105 : 5;
    std::optional<Handle> handle;
    for (std::size_t j = i + 1; j < groups.size() && groups[j].code != 0; ++j) {
      const Line& group = groups[j];
      if (group.code == handleCode && !handle) handle = ParseHandle(group.value);
      const bool pointer = (group.code >= 320 && group.code <= 369) || (group.code >= 390 && group.code <= 399) ||
                           group.code == 480 || group.code == 481;
      if (pointer && group.value != "0") pointers.push_back(&group);
    }
    const int line = groups[i].number - 1;
    if (!handle) {
      problems.push_back("line " + std::to_string(line) + ": " + type + " without a handle");
    } else if (auto [first, added] = handles.emplace(*handle, line); !added) {
      problems.push_back("line " + std::to_string(line) + ": " + type + " uses handle " + FormatHandle(*handle) +
                         " of line " + std::to_string(first->second));
    }
  }
  for (const Line* pointer : pointers) {
    std::optional<Handle> handle = ParseHandle(pointer->value);
    if (!handle || handles.count(*handle) == 0) {
      problems.push_back("line " + std::to_string(pointer->number) + ": group " + std::to_string(pointer->code) +
                         " points at " + pointer->value + ", which no record has");
    }
  }
  return problems;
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
};

void PrintTo(const DamagedDrawing& row, std::ostream* out) { *out << row.file; }

// Reads the saved drawing with ezdxf's normal loader; the row's lines run after it. (ezdxf adds the layer
// "Defpoints" of its own to a drawing that lacks it: the rows leave it out.)
std::string EzdxfScript(const std::string& prints) {
  return "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n" + prints;
}

// The layouts ezdxf finds, each with the handle and the name of its block record.
const char kPrintLayouts[] =
    "for layout in sorted(doc.layouts, key=lambda layout: layout.name):\n"
    "    print(layout.name, layout.block_record_handle, doc.entitydb[layout.block_record_handle].dxf.name)\n";

class CadHostDamagedDrawing : public testing::TestWithParam<DamagedDrawing> {
 protected:
  test::TempDir temp;
};

TEST_P(CadHostDamagedDrawing, IsSavedWithUniqueHandlesAndPointersThatResolveAndSaysWhatWasMended) {
  const DamagedDrawing& row = GetParam();
  SCOPED_TRACE(row.what);
  const std::string input = DamagedPath(row.file);
  const std::string original = temp.Read(input);
  ASSERT_FALSE(original.empty()) << input;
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

  // The saved text itself.
  const std::string saved = temp.Read(output);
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
                       "Layout1 1E *Paper_Space\nLayout2 2F *Paper_Space0\nModel 1F *Model_Space"},
        // Layout2 points at 2F, which no record has: the record is made under that handle, named as the first
        // paper space name free ("*Paper_Space" followed by 1).
        DamagedDrawing{"layout-without-block-record.dxf",
                       "a layout whose block record the file lacks",
                       {{"2F\n  0\nENDSEC",
                         "the layout \"Layout2\" names the block record 2F, which the file lacks: the block record "
                         "\"*Paper_Space1\" is made for it, with an empty block"}},
                       kPrintLayouts,
                       "Layout1 1E *Paper_Space\nLayout2 2F *Paper_Space1\nModel 1F *Model_Space"},
        // Two records named *Model_Space: the later (17, which the model space's BLOCK names) is the drawing's, the
        // earlier (1F, which the layout Model names) stays as read.
        DamagedDrawing{"block-record-twice.dxf",
                       "a block record twice, the layout naming the first",
                       {{"  0\nBLOCK_RECORD\n  5\n17\n",
                         "the block record \"*Model_Space\" (handle 17) repeats the name of the block record 1F (line "
                         "{first}): the block takes this one, and both are kept",
                         "  0\nBLOCK_RECORD\n  5\n1F\n"}},
                       kPrintLayouts,
                       "Layout1 1E *Paper_Space\nModel 1F *Model_Space",
                       {"\r\n  0\r\nBLOCK_RECORD\r\n  5\r\n1F\r\n", "\r\n  0\r\nBLOCK_RECORD\r\n  5\r\n17\r\n"}},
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
      std::string name;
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
