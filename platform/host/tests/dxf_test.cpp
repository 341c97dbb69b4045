#include "host/dxf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ezdxf_audit.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

const std::int32_t kListMode = 0;

std::string SamplePath() { return qor::test::SourceDir() + "/samples/drawings/route-sample.dxf"; }

std::string SampleText() {
  qor::test::TempDir dir;
  return dir.Read(SamplePath());
}

const Entity* FirstOfType(const Drawing& drawing, std::string_view type) {
  for (const Entity& entity : drawing.entities()) {
    if (entity.type() == type) return &entity;
  }
  return nullptr;
}

std::string Xdata(const resbuf_16* chain, std::string_view app) {
  std::string out;
  bool inside = false;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 1001)
      inside = TextOf(node) == app;
    else if (inside && node->code == 1000)
      out += std::string(TextOf(node)) + ";";
  }
  return out;
}

void ExpectSameEntities(const std::vector<Entity>& a, const std::vector<Entity>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_TRUE(ChainsEqual(a[i].chain(), b[i].chain())) << "entity " << i << "\nread:\n"
                                                         << DescribeChain(a[i].chain()) << "\nread back:\n"
                                                         << DescribeChain(b[i].chain());
  }
}

void ExpectSameDrawings(const Drawing& a, const Drawing& b) {
  ExpectSameEntities(a.entities(), b.entities());
  ASSERT_EQ(a.blocks().size(), b.blocks().size());
  for (std::size_t i = 0; i < a.blocks().size(); ++i) {
    EXPECT_TRUE(ChainsEqual(a.blocks()[i].begin.get(), b.blocks()[i].begin.get())) << a.blocks()[i].name();
    EXPECT_TRUE(ChainsEqual(a.blocks()[i].end.get(), b.blocks()[i].end.get())) << a.blocks()[i].name();
    ExpectSameEntities(a.blocks()[i].entities, b.blocks()[i].entities);
  }
}

TEST(DxfRead, SampleDrawing) {
  DxfReadResult read = ReadDxf(SamplePath());
  ASSERT_TRUE(read) << read.error.ToString();
  const Drawing& drawing = *read.drawing;
  std::vector<std::string> types;
  for (const Entity& entity : drawing.entities()) types.emplace_back(entity.type());
  EXPECT_EQ(types, (std::vector<std::string>{"LINE", "LINE", "LWPOLYLINE", "POLYLINE", "TEXT", "INSERT"}));
  EXPECT_EQ(drawing.currentLayer(), "VZT_POTRUBI");
  EXPECT_EQ(drawing.unitsPerMetre(), 1000);
  EXPECT_EQ(drawing.drawingScale(), 50.0);
  EXPECT_TRUE(drawing.HasLayer("vzt_potrubi"));
  EXPECT_TRUE(drawing.HasLayer("VZT_POPIS"));

  // The heavy polyline is one entity of its records: POLYLINE, three VERTEX and SEQEND.
  const Entity* polyline = FirstOfType(drawing, "POLYLINE");
  std::vector<std::string> records;
  for (const resbuf_16* record : Records(polyline->chain())) records.emplace_back(RecordType(record));
  EXPECT_EQ(records, (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"}));
  EXPECT_EQ(polyline->RecordHandles().size(), 5u);

  // Item data travels as extended data; the text keeps its Windows-1250 bytes.
  EXPECT_EQ(Xdata(FirstOfType(drawing, "LWPOLYLINE")->chain(), "QOR_DATA"), "VPH0000-0006;_TYPE;387;_SPEED;4,5;");
  EXPECT_EQ(Xdata(FirstOfType(drawing, "INSERT")->chain(), "QOR_DATA"), "VPK0100-0001;_TYPE;12;");
  EXPECT_EQ(TextOf(FindInRecord(FirstOfType(drawing, "TEXT")->chain(), 1)), "Potrub\xED 400x200");

  const resbuf_16* vertex = FindInRecord(FirstOfType(drawing, "LWPOLYLINE")->chain(), 10);
  ASSERT_NE(vertex, nullptr);
  EXPECT_EQ(vertex->value.point[0], 4000.0);
  EXPECT_EQ(vertex->value.point[1], 2500.0);

  const Block* block = drawing.FindBlock("VPH_KLAPKA");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->entities.size(), 3u);
  for (const char* app : {"ACAD", "QOR_DATA", "QOR_INSPT"}) {
    EXPECT_NE(std::find(drawing.appIds().begin(), drawing.appIds().end(), app), drawing.appIds().end()) << app;
  }
}

TEST(DxfRead, LineFeedsAloneReadAsCarriageReturnLineFeeds) {
  std::string text = SampleText();
  std::string unix;
  for (char c : text) {
    if (c != '\r') unix += c;
  }
  ASSERT_NE(unix.size(), text.size()) << "the sample is written with CR LF";
  DxfReadResult crlf = ParseDxf(text);
  DxfReadResult lf = ParseDxf(unix);
  ASSERT_TRUE(crlf) << crlf.error.ToString();
  ASSERT_TRUE(lf) << lf.error.ToString();
  ExpectSameDrawings(*crlf.drawing, *lf.drawing);
}

// Every sample drawing, written back and read again, has the same chains, and the written file passes the audit.
TEST(DxfRoundTrip, SamplesWrittenBackHaveIdenticalChainsAndPassTheAudit) {
  for (const char* name : {"route-sample.dxf", "entity-kinds.dxf"}) {
    SCOPED_TRACE(name);
    DxfReadResult read = ReadDxf(qor::test::SourceDir() + "/samples/drawings/" + name);
    ASSERT_TRUE(read) << read.error.ToString();
    qor::test::TempDir dir;
    std::string path = dir / "written.dxf";
    ASSERT_FALSE(WriteDxf(*read.drawing, path));
    DxfReadResult back = ReadDxf(path);
    ASSERT_TRUE(back) << back.error.ToString();
    ExpectSameDrawings(*read.drawing, *back.drawing);
    EXPECT_EQ(back.drawing->currentLayer(), read.drawing->currentLayer());
    EXPECT_EQ(back.drawing->unitsPerMetre(), read.drawing->unitsPerMetre());
    EXPECT_EQ(back.drawing->drawingScale(), read.drawing->drawingScale());
    // New entities never take a handle the file already used.
    EXPECT_GE(back.drawing->handleSeed(), read.drawing->handleSeed());

    std::string text = dir.Read(path);
    EXPECT_TRUE(text.starts_with("  0\r\nSECTION\r\n  2\r\nHEADER\r\n"));
    EXPECT_TRUE(text.ends_with("  0\r\nEOF\r\n"));

    AuditResult audit = AuditWithEzdxf(path);
    if (!audit.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the audit was not run";
    EXPECT_EQ(audit.exitCode, 0) << audit.report;
    EXPECT_EQ(audit.report, "");
  }
}

TEST(DxfRead, EveryEntityKindTheSystemWrites) {
  DxfReadResult read = ReadDxf(qor::test::SourceDir() + "/samples/drawings/entity-kinds.dxf");
  ASSERT_TRUE(read) << read.error.ToString();
  std::vector<std::string> types;
  for (const Entity& entity : read.drawing->entities()) types.emplace_back(entity.type());
  EXPECT_EQ(types, (std::vector<std::string>{"LINE", "ARC", "CIRCLE", "ELLIPSE", "SOLID", "POINT", "TEXT", "MTEXT",
                                             "LWPOLYLINE", "POLYLINE", "HATCH", "INSERT"}));
  const Entity* insert = FirstOfType(*read.drawing, "INSERT");
  std::vector<std::string> records;
  for (const resbuf_16* record : Records(insert->chain())) records.emplace_back(RecordType(record));
  EXPECT_EQ(records, (std::vector<std::string>{"INSERT", "ATTRIB", "SEQEND"}));
  const Block* tag = read.drawing->FindBlock("TAG");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->entities.back().type(), "ATTDEF");
  // Extended data keeps the value kinds of its group codes.
  const resbuf_16* real = FindInRecord(insert->chain(), 1040);
  const resbuf_16* small = FindInRecord(insert->chain(), 1070);
  const resbuf_16* large = FindInRecord(insert->chain(), 1071);
  ASSERT_TRUE(real && small && large);
  EXPECT_EQ(real->value.real, 12.5);
  EXPECT_EQ(small->value.int16, 3);
  EXPECT_EQ(large->value.int32, 70000);
}

// Entities as modules write them: no subclass markers, linetypes and text styles the drawing does not define yet.
TEST(DxfWrite, EntitiesWithoutMarkersAndUndefinedNamesGiveAValidFile) {
  Drawing drawing;
  const double a[3] = {0, 0, 0}, b[3] = {1000, 0, 0}, c[3] = {1000, 1000, 0};
  auto add = [&](resbuf_16* chain) {
    ASSERT_NE(chain, nullptr);
    Handle handle = drawing.NewHandle();
    ASSERT_TRUE(NewResbuf(chain, 5, FormatHandle(handle).c_str()));
    ASSERT_TRUE(drawing.AddEntity(Entity(Chain(chain))));
  };
  add(BuildResbufs(&kListMode, 0, "LINE", 8, "VZT_POTRUBI", 6, "DASHED", 10, a, 11, b, -9));
  add(BuildResbufs(&kListMode, 0, "TEXT", 8, "VZT_POPIS", 7, "QOR_TEXT", 10, b, 40, 2.5, 1, "L=1000", 50, 0.0, -9));
  add(BuildResbufs(&kListMode, 0, "LWPOLYLINE", 100, "AcDbEntity", 8, "0", 100, "AcDbPolyline", 90, 3, 70, 0, 10, a, 10,
                   b, 10, c, 1001, "QOR_DATA", 1000, "VPH0000-0006", 1000, "_SPEED", 1000, "4.5", -9));
  drawing.SetTextStyle("QOR_TEXT");

  qor::test::TempDir dir;
  std::string path = dir / "modules.dxf";
  ASSERT_FALSE(WriteDxf(drawing, path));
  DxfReadResult back = ReadDxf(path);
  ASSERT_TRUE(back) << back.error.ToString();
  // Read back, each entity has gained its owner handle and nothing else.
  ASSERT_EQ(back.drawing->entities().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    Chain owned = CopyChain(drawing.entities()[i].chain());
    const resbuf_16* owner = FindInRecord(back.drawing->entities()[i].chain(), 330);
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(NewResbuf(const_cast<resbuf_16*>(FindInRecord(owned.get(), 5)), 330, TextOf(owner).data()));
    EXPECT_TRUE(ChainsEqual(owned.get(), back.drawing->entities()[i].chain()))
        << DescribeChain(back.drawing->entities()[i].chain());
  }
  EXPECT_TRUE(back.drawing->HasLayer("VZT_POPIS"));

  AuditResult audit = AuditWithEzdxf(path);
  if (!audit.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the audit was not run";
  EXPECT_EQ(audit.exitCode, 0) << audit.report;
}

struct BrokenFile {
  std::string name;
  std::string find;     // text of the sample to replace (its first occurrence)
  std::string replace;  // by this; an empty `find` cuts the file at `replace`'s first occurrence
  int line;             // expected line of the error, 0 for "any"
  std::string message;  // part of the expected message
};

int LineOf(const std::string& text, std::size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

TEST(DxfRead, BrokenFilesAreRefusedWithTheirLine) {
  const std::string sample = SampleText();
  // Lines of landmarks in the sample (the group-code line before a record's type), so the expectations follow the
  // file. Errors name the line of the group code where the fault shows.
  auto lineOf = [&](const std::string& what) { return LineOf(sample, sample.find(what)); };
  const int lwpolyline = lineOf("\r\nLWPOLYLINE\r\n  5");
  const BrokenFile rows[] = {
      {"a group code that is not a number", "\r\nLWPOLYLINE\r\n  5\r\n", "\r\nLWPOLYLINE\r\nfive\r\n", lwpolyline + 2,
       "group code expected"},
      {"a coordinate that is not a number", " 10\r\n4000.0\r\n 20\r\n2500.0\r\n 10\r\n6000.0",
       " 10\r\n4000.0\r\n 20\r\n25x0.0\r\n 10\r\n6000.0", 0, "is not a number (group 20)"},
      {"a point without its y", " 10\r\n4000.0\r\n 20\r\n2500.0\r\n 10\r\n6000.0", " 10\r\n4000.0\r\n 10\r\n6000.0", 0,
       "is not followed by its y"},
      {"a colour out of range", "VZT_POPIS\r\n 70\r\n0\r\n 62\r\n2", "VZT_POPIS\r\n 70\r\n0\r\n 62\r\n99999", 0,
       "out of range"},
      {"a vertex without its polyline", "\r\nPOLYLINE\r\n  5", "\r\nPOLYLINX\r\n  5", lineOf("\r\nVERTEX\r\n  5"),
       "VERTEX without"},
      {"a polyline without SEQEND", "\r\nSEQEND\r\n", "\r\nZZZEND\r\n", lineOf("\r\nSEQEND\r\n"),
       "POLYLINE that starts at line " + std::to_string(lineOf("\r\nPOLYLINE\r\n  5")) + " ends without SEQEND"},
      {"an insert of an undefined block", "VPH_KLAPKA\r\n 10\r\n2000.0", "NO_SUCH\r\n 10\r\n2000.0",
       lineOf("\r\nINSERT\r\n  5"), "undefined block \"NO_SUCH\""},
      {"a file cut inside the entities", "", "\r\nTEXT\r\n  5", 0, "ends"},
      {"a file without EOF", "  0\r\nEOF\r\n", "", 0, "without EOF"},
  };
  for (const BrokenFile& row : rows) {
    std::string text = sample;
    if (row.find.empty()) {
      text = text.substr(0, text.find(row.replace));
    } else {
      std::size_t at = text.find(row.find);
      ASSERT_NE(at, std::string::npos) << row.name;
      text.replace(at, row.find.size(), row.replace);
    }
    DxfReadResult read = ParseDxf(text);
    EXPECT_FALSE(read) << row.name;
    EXPECT_FALSE(read.drawing.has_value()) << row.name;
    EXPECT_NE(read.error.message.find(row.message), std::string::npos) << row.name << ": " << read.error.ToString();
    EXPECT_GT(read.error.line, 0) << row.name;
    if (row.line > 0) {
      EXPECT_EQ(read.error.line, row.line) << row.name << ": " << read.error.ToString();
    }
    EXPECT_NE(read.error.ToString().find("line "), std::string::npos) << row.name;
  }
}

// A small file as older programs write it, by hand: LF line ends, no tables, no handles, an entity section only.
const char kHandWritten[] =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\nVZT\n 10\n0\n 20\n0\n 30\n0\n 11\n1000\n 21\n0\n 31\n0\n"
    "  0\nTEXT\n  8\nPOPIS\n 10\n0\n 20\n100\n 40\n2.5\n  1\nL=1000\n"
    "1001\nQOR_DATA\n1000\nVPH0000-0006\n"
    "  0\nENDSEC\n  0\nEOF\n";

TEST(DxfRead, HandWrittenFileWithoutHandlesOrTables) {
  DxfReadResult read = ParseDxf(kHandWritten);
  ASSERT_TRUE(read) << read.error.ToString();
  const std::vector<Entity>& entities = read.drawing->entities();
  ASSERT_EQ(entities.size(), 2u);
  EXPECT_NE(entities[0].handle(), 0u) << "records without a handle get one";
  EXPECT_NE(entities[0].handle(), entities[1].handle());
  EXPECT_EQ(FindInRecord(entities[0].chain(), 5)->next->code, 8) << "the handle follows the type";
  EXPECT_TRUE(read.drawing->HasLayer("VZT"));
  EXPECT_TRUE(read.drawing->HasLayer("POPIS"));
  const resbuf_16* end = FindInRecord(entities[0].chain(), 11);
  EXPECT_EQ(end->value.point[0], 1000.0);
  EXPECT_EQ(FindInRecord(entities[1].chain(), 10)->value.point[2], 0.0) << "a point without z lies at z 0";

  qor::test::TempDir dir;
  std::string path = dir / "old.dxf";
  ASSERT_FALSE(WriteDxf(*read.drawing, path));
  AuditResult audit = AuditWithEzdxf(path);
  if (!audit.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the audit was not run";
  EXPECT_EQ(audit.exitCode, 0) << audit.report;
}

TEST(DxfRead, EveryTruncationIsRefused) {
  std::string text = kHandWritten;
  std::size_t lastLineStart = text.rfind('\n', text.size() - 2) + 1;  // the start of the line "EOF"
  for (std::size_t cut = 0; cut < lastLineStart; ++cut) {
    DxfReadResult read = ParseDxf(text.substr(0, cut));
    EXPECT_FALSE(read) << "cut at " << cut;
    EXPECT_FALSE(read.error.message.empty()) << "cut at " << cut;
  }
}

TEST(DxfRead, DuplicateHandleNamesBothLines) {
  std::string text = SampleText();
  // Give the second LINE the first LINE's handle.
  const std::string line = "\r\nLINE\r\n  5\r\n";
  std::size_t first = text.find(line);
  std::size_t second = text.find(line, first + 1);
  std::string handle = text.substr(first + line.size(), text.find("\r\n", first + line.size()) - (first + line.size()));
  std::size_t value = second + line.size();
  text.replace(value, text.find("\r\n", value) - value, handle);
  DxfReadResult read = ParseDxf(text);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error.line, LineOf(text, second));
  EXPECT_NE(read.error.message.find("used twice (first at line " + std::to_string(LineOf(text, first)) + ")"),
            std::string::npos)
      << read.error.ToString();
}

TEST(DxfRead, MissingFileIsAnErrorWithoutLine) {
  DxfReadResult read = ReadDxf("/nonexistent/folder/none.dxf");
  EXPECT_FALSE(read);
  EXPECT_EQ(read.error.line, 0);
  EXPECT_NE(read.error.message.find("none.dxf"), std::string::npos);
}

TEST(DxfWrite, ValuesAFileCannotCarryAreRefusedAndTheOldFileStays) {
  qor::test::TempDir dir;
  std::string path = dir.Write("kept.dxf", "old contents");
  const double a[3] = {0, 0, 0}, bad[3] = {NAN, 0, 0};
  for (int row = 0; row < 2; ++row) {
    Drawing drawing;
    resbuf_16* chain = row == 0 ? BuildResbufs(&kListMode, 0, "LINE", 5, "AB", 8, "0", 10, a, 11, bad, -9)
                                : BuildResbufs(&kListMode, 0, "TEXT", 5, "AB", 8, "0", 10, a, 1, "two\r\nlines", -9);
    ASSERT_TRUE(drawing.AddEntity(Entity(Chain(chain))));
    std::optional<DxfError> error = WriteDxf(drawing, path);
    ASSERT_TRUE(error) << row;
    EXPECT_NE(error->message.find("entity AB"), std::string::npos) << error->message;
    EXPECT_EQ(dir.Read(path), "old contents");
  }
}

TEST(DxfWrite, FailedWriteLeavesTheOldFile) {
  qor::test::TempDir dir;
  std::string path = dir.Write("kept.dxf", "old contents");
  // The temporary file cannot be made: a folder stands in its place.
  ASSERT_EQ(::mkdir((path + ".qor-tmp").c_str(), 0755), 0);
  std::optional<DxfError> error = WriteDxf(Drawing(), path);
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("kept.dxf"), std::string::npos);
  EXPECT_EQ(dir.Read(path), "old contents");
  EXPECT_TRUE(WriteDxf(Drawing(), dir / "no-folder/x.dxf").has_value());
}

}  // namespace
}  // namespace qor::host
