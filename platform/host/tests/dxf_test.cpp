#include "host/dxf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/ezdxf.h"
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
  EXPECT_EQ(types, (std::vector<std::string>{"LINE", "LINE", "LWPOLYLINE", "POLYLINE", "TEXT", "INSERT", "LINE", "LINE",
                                             "LWPOLYLINE", "CIRCLE", "ARC", "LINE", "TEXT", "LINE", "LWPOLYLINE",
                                             "CIRCLE", "TEXT"}));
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

// A file of many megabytes is read through a mapping whose pages are given back behind the reader: it gives the
// same drawing as its text read from memory.
TEST(DxfRead, ALargeFileReadsAsItsText) {
  Drawing drawing;
  for (int i = 0; i < 20000; ++i) {
    const double a[3] = {i * 10.0, 0.5, 0}, b[3] = {i * 10.0 + 7.25, -3, 0};
    resbuf_16* chain = BuildResbufs(&kListMode, 0, "LINE", 8, i % 2 ? "VZT_POTRUBI" : "VZT_POPIS", 10, a, 11, b,
                                    1001, "QOR_DATA", 1000, "VPH0000-0006", 1040, i * 0.5, -9);
    ASSERT_TRUE(NewResbuf(chain, 5, FormatHandle(drawing.NewHandle()).c_str()));
    ASSERT_TRUE(drawing.AddEntity(Entity(Chain(chain))));
  }
  qor::test::TempDir dir;
  std::string path = dir / "large.dxf";
  ASSERT_FALSE(WriteDxf(drawing, path));
  std::string text = dir.Read(path);
  ASSERT_GT(text.size(), 3u << 20);
  DxfReadResult mapped = ReadDxf(path);
  DxfReadResult inMemory = ParseDxf(text);
  ASSERT_TRUE(mapped) << mapped.error.ToString();
  ASSERT_TRUE(inMemory) << inMemory.error.ToString();
  ExpectSameDrawings(*mapped.drawing, *inMemory.drawing);
  std::string fromMapped, fromMemory;
  ASSERT_FALSE(FormatDxf(*mapped.drawing, fromMapped));
  ASSERT_FALSE(FormatDxf(*inMemory.drawing, fromMemory));
  EXPECT_TRUE(fromMapped == fromMemory) << "the two drawings write different texts";
}

// Lines ending in LF alone, in CR alone (files of old Macintosh programs), or in a mix of the three, read as the
// same drawing as CR LF. (Whether a CR alone ends a line, the file's first line tells: where a text of a file of
// LF or CR LF lines holds one, it is the text's.)
TEST(DxfRead, EveryLineEndReadsAsCarriageReturnLineFeed) {
  const std::string text = SampleText();
  ASSERT_NE(text.find("\r\n"), std::string::npos) << "the sample is written with CR LF";
  DxfReadResult crlf = ParseDxf(text);
  ASSERT_TRUE(crlf) << crlf.error.ToString();
  struct Row {
    const char* what;
    std::vector<const char*> ends;  // taken by the lines in turn
  };
  const Row rows[] = {{"LF", {"\n"}}, {"CR", {"\r"}}, {"CR, CR LF and LF", {"\r", "\r\n", "\n"}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string lines;
    std::size_t line = 0;
    for (std::size_t at = 0; at < text.size(); at += 2) {
      const std::size_t end = text.find("\r\n", at);
      lines.append(text, at, end - at);
      lines += row.ends[line++ % row.ends.size()];
      at = end;
    }
    DxfReadResult read = ParseDxf(lines);
    ASSERT_TRUE(read) << read.error.ToString();
    EXPECT_TRUE(read.warnings.empty());
    ExpectSameDrawings(*crlf.drawing, *read.drawing);
  }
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

    qor::test::ExpectCleanAudit(path);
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

  qor::test::ExpectCleanAudit(path);
}

// Angles stand in degrees in files and in radians in chains: converted both ways at the file boundary.
const char kDrawAngles[] = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_arc((0, 0), 10, 0, 90)
msp.add_text("A", dxfattribs={"rotation": 33.3, "oblique": 15})
msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=1.5)
doc.saveas(sys.argv[1])
)PY";

const char kReadAngles[] = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
arc = doc.modelspace().query("ARC")[0]
text = doc.modelspace().query("TEXT")[0]
ellipse = doc.modelspace().query("ELLIPSE")[0]
print(arc.dxf.start_angle, arc.dxf.end_angle, text.dxf.rotation, text.dxf.oblique, ellipse.dxf.end_param)
)PY";

double RealIn(const Entity* entity, int code) {
  const resbuf_16* node = entity != nullptr ? FindInRecord(entity->chain(), code) : nullptr;
  return node != nullptr ? node->value.real : NAN;
}

TEST(DxfAngles, DegreesInTheFileRadiansInTheChainAndBackUnchanged) {
  qor::test::TempDir dir;
  qor::test::EzdxfRun drawn = qor::test::RunEzdxf(kDrawAngles, {dir / "ezdxf.dxf"});
  if (!drawn.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the drawing was not made";
  ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
  DxfReadResult read = ReadDxf(dir / "ezdxf.dxf");
  ASSERT_TRUE(read) << read.error.ToString();
  const Entity* arc = FirstOfType(*read.drawing, "ARC");
  EXPECT_EQ(RealIn(arc, 50), 0.0);
  EXPECT_EQ(RealIn(arc, 51), M_PI / 2);
  const Entity* text = FirstOfType(*read.drawing, "TEXT");
  EXPECT_DOUBLE_EQ(RealIn(text, 50), 33.3 * M_PI / 180);
  EXPECT_DOUBLE_EQ(RealIn(text, 51), M_PI / 12);
  EXPECT_EQ(RealIn(FirstOfType(*read.drawing, "ELLIPSE"), 42), 1.5) << "ellipse parameters are radians already";

  ASSERT_FALSE(WriteDxf(*read.drawing, dir / "written.dxf"));
  std::string written = dir.Read(dir / "written.dxf");
  EXPECT_NE(written.find(" 51\r\n90.0\r\n"), std::string::npos);
  EXPECT_NE(written.find(" 50\r\n33.3\r\n"), std::string::npos) << "written to the precision it was read with";
  qor::test::EzdxfRun back = qor::test::RunEzdxf(kReadAngles, {dir / "written.dxf"});
  ASSERT_EQ(back.exitCode, 0) << back.output;
  EXPECT_EQ(back.output, "0.0 90.0 33.3 15.0 1.5");
}

// The rotation texts of the arcs written, in order.
std::vector<std::string> WrittenStartAngles(const std::vector<double>& angles) {
  Drawing drawing;
  const double at[3] = {0, 0, 0};
  for (double angle : angles) {
    resbuf_16* chain = BuildResbufs(&kListMode, 0, "ARC", 8, "0", 10, at, 40, 1.0, 50, angle, 51, 1.0, -9);
    EXPECT_TRUE(NewResbuf(chain, 5, FormatHandle(drawing.NewHandle()).c_str()));
    EXPECT_TRUE(drawing.AddEntity(Entity(Chain(chain))));
  }
  std::string written;
  EXPECT_FALSE(FormatDxf(drawing, written));
  std::vector<std::string> texts;
  for (std::size_t at50 = written.find("\r\n 50\r\n", written.find("ENTITIES")); at50 != std::string::npos;
       at50 = written.find("\r\n 50\r\n", at50 + 1)) {
    const std::size_t from = at50 + 7;
    texts.push_back(written.substr(from, written.find("\r\n", from) - from));
  }
  return texts;
}

// An angle repeated from the entity before is written as it is written alone, and a zero keeps its sign.
TEST(DxfAngles, RepeatedAnglesAreWrittenAsEachAlone) {
  const double slope = std::atan2(2.5, 100.0);
  const std::vector<double> angles = {slope, slope, -slope, slope, 0.0, -0.0, 0.0, M_PI / 7, M_PI / 7, -slope};
  std::vector<std::string> alone;
  for (double angle : angles) {
    const std::vector<std::string> one = WrittenStartAngles({angle});
    ASSERT_EQ(one.size(), 1u);
    alone.push_back(one[0]);
  }
  EXPECT_EQ(WrittenStartAngles(angles), alone);
  EXPECT_NE(alone[4], alone[5]) << "0.0 and -0.0 are written apart";
}

// Angles read from a file are written back with the digits they were read with; angles a module computes in
// radians come back from the file to the precision of a double.
TEST(DxfAngles, RoundTripsKeepTheWrittenDigits) {
  // Texts in the writer's own form, and forms of their own: a whole number with no point, trailing and leading zeros,
  // an exponent, a plus sign, blanks, whole numbers and fractions the writer gives in the scientific form.
  const char* degrees[] = {"0.0",       "90.0",     "-45.0",    "33.3",     "0.1",      "359.99999", "12.345678901234567",
                           "1e-05",     "270.0",    "1234.5",   "30",       "30.000",   "030.5",     "-0.0",
                           "3.0E+01",   "+15.0",    " 15.0",    "15.0 ",    "12345.0",  "123456.0",  "300000.0",
                           "1000000.0", "0.0001",   "0.00015",  "0.001",    "0.05",     "-0.5",      "5e-324"};
  std::string file = "  0\nSECTION\n  2\nENTITIES\n";
  for (const char* angle : degrees) {
    file += "  0\nARC\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n 50\n" + std::string(angle) + "\n 51\n" + angle + "\n";
  }
  DxfReadResult read = ParseDxf(file + "  0\nENDSEC\n  0\nEOF\n");
  ASSERT_TRUE(read) << read.error.ToString();
  std::string written;
  ASSERT_FALSE(FormatDxf(*read.drawing, written));
  for (const char* angle : degrees) {
    EXPECT_NE(written.find(" 50\r\n" + std::string(angle) + "\r\n 51\r\n" + angle + "\r\n"), std::string::npos)
        << angle;
  }

  std::vector<double> angles = {0.0, M_PI / 2, M_PI, 1.5 * M_PI, 2 * M_PI, -M_PI / 4, 1e-9, 0.1, 1.0, 2.5};
  for (int i = 1; i < 200; ++i) angles.push_back(std::atan2(i * 0.37, 17.0 - i * 0.11));
  Drawing drawing;
  const double at[3] = {0, 0, 0};
  for (double angle : angles) {
    resbuf_16* chain = BuildResbufs(&kListMode, 0, "ARC", 8, "0", 10, at, 40, 1.0, 50, angle, 51, angle + 1, -9);
    ASSERT_TRUE(NewResbuf(chain, 5, FormatHandle(drawing.NewHandle()).c_str()));
    ASSERT_TRUE(drawing.AddEntity(Entity(Chain(chain))));
  }
  ASSERT_FALSE(FormatDxf(drawing, written));
  DxfReadResult back = ParseDxf(written);
  ASSERT_TRUE(back) << back.error.ToString();
  ASSERT_EQ(back.drawing->entities().size(), angles.size());
  for (std::size_t i = 0; i < angles.size(); ++i) {
    EXPECT_DOUBLE_EQ(RealIn(&back.drawing->entities()[i], 50), angles[i]) << i;
    EXPECT_DOUBLE_EQ(RealIn(&back.drawing->entities()[i], 51), angles[i] + 1) << i;
  }
  // Quarter turns stay exact.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(RealIn(&back.drawing->entities()[i], 50), angles[i]) << i;
  EXPECT_NE(written.find(" 50\r\n90.0\r\n"), std::string::npos);
  EXPECT_NE(written.find(" 50\r\n-45.0\r\n"), std::string::npos);
}

// An angle no command changed keeps its text also in an entity a command rewrote (taken out and written again, as a
// command does in its change bracket); an angle a command changed is written from its value.
TEST(DxfAngles, AnUnchangedAngleOfARewrittenEntityKeepsItsText) {
  const std::string file =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nTEXT\n  5\n30\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n2.5\n  1\nA\n 50\n30\n 51\n29.999999999999996\n"
      "  0\nTEXT\n  5\n31\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n2.5\n  1\nB\n 50\n30\n 51\n29.999999999999996\n"
      "  0\nENDSEC\n  0\nEOF\n";
  DxfReadResult read = ParseDxf(file);
  ASSERT_TRUE(read) << read.error.ToString();
  Drawing& drawing = *read.drawing;
  // 30 and 29.999999999999996 read as one double of radians, which the writer gives alone as 30.0.
  const double radians = RealIn(drawing.FindEntity(0x30), 50);
  ASSERT_EQ(RealIn(drawing.FindEntity(0x30), 51), radians);
  ASSERT_EQ(WrittenStartAngles({radians}), std::vector<std::string>{"30.0"});
  // The first text rewritten as it was; the second with its slant (51) turned by a quarter.
  Chain same = CopyChain(drawing.FindEntity(0x30)->chain());
  Chain turned = CopyChain(drawing.FindEntity(0x31)->chain());
  for (resbuf_16* node = turned.get(); node != nullptr; node = node->next) {
    if (node->code == 51) node->value.real += M_PI / 2;
  }
  ASSERT_TRUE(drawing.RemoveEntity(0x30));
  ASSERT_TRUE(drawing.RemoveEntity(0x31));
  ASSERT_TRUE(drawing.AddEntity(Entity(std::move(same))));
  ASSERT_TRUE(drawing.AddEntity(Entity(std::move(turned))));
  std::string written;
  ASSERT_FALSE(FormatDxf(drawing, written));
  EXPECT_NE(written.find("\r\nA\r\n 50\r\n30\r\n 51\r\n29.999999999999996\r\n"), std::string::npos) << written;
  // 29.999999999999996 + 90: the fewest digits that read back as the slant's new radians.
  EXPECT_NE(written.find("\r\nB\r\n 50\r\n30\r\n 51\r\n120.0\r\n"), std::string::npos) << written;
}

// The values of `code` ("10", "50", ...) in the entities section as saved, in the order of the groups, from a file
// of the entities given.
std::vector<std::string> SavedValuesOf(const std::string& entities, const std::string& code) {
  DxfReadResult read = ParseDxf("  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n");
  EXPECT_TRUE(read) << read.error.ToString();
  std::string saved;
  if (!read || FormatDxf(*read.drawing, saved)) return {};
  const std::string group = "\r\n" + std::string(3 - code.size(), ' ') + code + "\r\n";
  std::vector<std::string> values;
  const std::size_t begin = saved.find("ENTITIES");
  const std::size_t end = saved.find("ENDSEC", begin);
  for (std::size_t at = saved.find(group, begin); at < end; at = saved.find(group, at)) {
    at += group.size();
    values.push_back(saved.substr(at, saved.find("\r\n", at) - at));
  }
  return values;
}

// Angles of every precision read from a file come back with their digits, also where another degrees value
// reads as the same radians (about half the full-precision ones): random doubles of degrees (up to a million),
// written with the fewest digits that read back as each, or in the fixed form.
TEST(DxfAngles, EveryDigitOfAnAngleReadComesBack) {
  std::mt19937_64 random(100);
  std::uniform_real_distribution<double> magnitude(-4.0, 3.0);
  std::vector<std::string> degrees;
  std::string file;
  // Half as the fewest digits give them, half in the fixed form of 0 to 8 decimals (trailing zeros, large whole
  // numbers, small fractions and all): each comes back as it stood.
  std::uniform_int_distribution<int> decimals(0, 8);
  for (int i = 0; i < 10000; ++i) {
    const double value = (i % 2 == 0 ? 1 : -1) * std::pow(10.0, magnitude(random) + (i % 4 < 2 ? 0 : 3));
    char text[64];
    const char* end = i % 4 % 2 == 0 ? std::to_chars(text, text + sizeof text, value).ptr
                                     : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                                     decimals(random)).ptr;
    degrees.emplace_back(static_cast<const char*>(text), end);
    file += "  0\nARC\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n 50\n" + degrees.back() + "\n 51\n0.0\n";
  }
  EXPECT_EQ(SavedValuesOf(file, "50"), degrees);
}

// Reals are written with the fewest digits that read back as them (to_chars' shortest text), with a point where
// that text has none: decimals of few places as most drawings hold them (m / 10^k, to 9 places, of every size and
// sign), the bounds of the forms (0.001 and below it, where the scientific form takes over; 1e15; the sizes where
// the doubles lie further apart than the places), binary fractions, and random doubles of full precision. Each is
// read from the text to_chars gives it and written back as it stood.
TEST(DxfNumbers, RealsAreWrittenWithTheFewestDigitsThatReadBack) {
  std::vector<double> values = {0.5,     0.25,      0.125,  0.1,       0.3,         2.675,   0.001,  0.0015,
                                0.005,   0.00099,   0.0001, 123456.5,  1e15 - 0.5,  1e15,    1e16,   1125899906842.625,
                                0x1p50 / 1e6 - 0.25, 0x1p50 / 1e6 + 0.5, 4503599627370495.5, 9.999999999999999e14};
  std::mt19937_64 random(7);
  std::uniform_int_distribution<long long> digits(1, 999999999);
  std::uniform_int_distribution<int> places(0, 9);
  std::uniform_real_distribution<double> exponent(-6.0, 17.0);
  for (int i = 0; i < 6000; ++i) {
    const double sign = i % 2 == 0 ? 1.0 : -1.0;
    if (i % 3 == 2) {
      values.push_back(sign * std::pow(10.0, exponent(random)));
    } else {
      values.push_back(sign * static_cast<double>(digits(random)) / std::pow(10.0, places(random)));
    }
  }
  std::string file;
  std::vector<std::string> texts;
  for (double value : values) {
    char text[64];
    std::string written(text, std::to_chars(text, text + sizeof text, value).ptr);
    if (written.find_first_of(".e") == std::string::npos) written += ".0";
    texts.push_back(written);
    file += "  0\nLINE\n  8\n0\n 10\n" + written + "\n 20\n0.0\n 30\n0.0\n 11\n0.0\n 21\n0.0\n 31\n0.0\n";
  }
  EXPECT_EQ(SavedValuesOf(file, "10"), texts);
}

// The groups of one section of a file's text (CR LF or LF), from its name to its ENDSEC.
std::vector<std::string> SectionLines(std::string text, const std::string& name) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  std::vector<std::string> lines;
  std::size_t at = text.find("\n  2\n" + name + "\n");
  if (at == std::string::npos) return lines;
  std::size_t end = text.find("\n  0\nENDSEC\n", at);
  std::string body = text.substr(at + 1, end - at);
  for (std::size_t start = 0, next; start < body.size(); start = next + 1) {
    next = body.find('\n', start);
    lines.push_back(body.substr(start, next - start));
  }
  return lines;
}

// The value lines of the header's variables, by name, in order.
std::vector<std::string> HeaderVariables(const std::string& text) {
  std::vector<std::string> lines = SectionLines(text, "HEADER"), names;
  for (std::size_t i = 2; i + 1 < lines.size(); i += 2) {
    if (lines[i] == "  9") names.push_back(lines[i + 1]);
  }
  return names;
}

// A drawing read and written back keeps the header variables and the classes of its file; the writer's own
// variables take the drawing's values.
TEST(DxfRoundTrip, HeaderVariablesAndClassesOfTheFileAreKept) {
  DxfReadResult read = ReadDxf(SamplePath());
  ASSERT_TRUE(read) << read.error.ToString();
  read.drawing->SetCurrentLayer("VZT_POPIS");
  std::string written;
  ASSERT_FALSE(FormatDxf(*read.drawing, written));
  const std::string sample = SampleText();
  std::vector<std::string> names = HeaderVariables(written);
  EXPECT_EQ(names.size(), 199u);
  EXPECT_EQ(names, HeaderVariables(sample));
  std::vector<std::string> header = SectionLines(written, "HEADER");
  auto valueOf = [&](const std::string& name) {
    auto at = std::find(header.begin(), header.end(), name);
    return at == header.end() || at + 2 >= header.end() ? std::string() : *(at + 2);
  };
  EXPECT_EQ(valueOf("$ACADVER"), "AC1015");
  EXPECT_EQ(valueOf("$DWGCODEPAGE"), "ANSI_1252") << "written in the code page it was read in";
  EXPECT_EQ(valueOf("$CLAYER"), "VZT_POPIS");
  EXPECT_EQ(valueOf("$LIMMAX"), "420.0");
  EXPECT_EQ(valueOf("$DIMSTYLE"), "ISO-25");
  EXPECT_EQ(SectionLines(written, "CLASSES"), SectionLines(sample, "CLASSES"));

  // A new drawing writes the writer's own variables only.
  std::string fresh;
  ASSERT_FALSE(FormatDxf(Drawing(), fresh));
  EXPECT_EQ(HeaderVariables(fresh), (std::vector<std::string>{"$ACADVER", "$DWGCODEPAGE", "$INSBASE", "$CLAYER",
                                                                "$TEXTSTYLE", "$DIMSCALE", "$INSUNITS", "$HANDSEED"}));
}

// A text of the file holds a zero byte, which no text of the drawing can hold: each such byte is read as "?", told
// with its line, and the rest of the text kept (ending the text there lost its end in silence). The file written
// holds no zero byte and reads back the same.
TEST(DxfRoundTrip, AZeroByteInAHeaderTextIsMendedAndTold) {
  std::string file = "  0\nSECTION\n  2\nHEADER\n  9\n$PROJECTNAME\n  1\nPlan|B\n  9\n$CLAYER\n  8\nVZT|X\n"
                     "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
  std::replace(file.begin(), file.end(), '|', '\0');
  DxfReadResult read = ParseDxf(file);
  ASSERT_TRUE(read) << read.error.ToString();
  EXPECT_EQ(read.drawing->currentLayer(), "VZT?X");
  std::vector<std::string> warnings;
  for (const DxfError& warning : read.warnings) warnings.push_back(warning.ToString());
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "line 8: the value holds a NUL byte, which no text of a drawing can hold: it is read as "
                          "\"?\" (\"Plan?B\")",
                          "line 12: the value holds a NUL byte, which no text of a drawing can hold: it is read as "
                          "\"?\" (\"VZT?X\")"}));
  std::string written;
  ASSERT_FALSE(FormatDxf(*read.drawing, written));
  EXPECT_EQ(written.find('\0'), std::string::npos);
  std::vector<std::string> header = SectionLines(written, "HEADER");
  auto name = std::find(header.begin(), header.end(), "$PROJECTNAME");
  ASSERT_TRUE(name != header.end() && name + 2 < header.end());
  EXPECT_EQ(*(name + 2), "Plan?B");
  DxfReadResult back = ParseDxf(written);
  ASSERT_TRUE(back) << back.error.ToString();
  EXPECT_TRUE(back.warnings.empty());
  EXPECT_EQ(back.drawing->currentLayer(), "VZT?X");
  std::string again;
  ASSERT_FALSE(FormatDxf(*back.drawing, again));
  EXPECT_EQ(again, written);
}

// A file with two HEADER sections: the second's variables are taken too, the handle error names its own line, and
// both are written back as one header.
TEST(DxfRead, ASecondHeaderSectionIsReadWithItsOwnLines) {
  const std::string start = "  0\nSECTION\n  2\nHEADER\n  9\n$PROJECTNAME\n  1\nPlan\n  9\n$CLAYER\n  8\nA\n"
                            "  0\nENDSEC\n  0\nSECTION\n  2\nHEADER\n  9\n$TEXTSTYLE\n  7\nISO\n";
  const std::string end = "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
  DxfReadResult read = ParseDxf(start + end);
  ASSERT_TRUE(read) << read.error.ToString();
  EXPECT_EQ(read.drawing->currentLayer(), "A");
  std::string written;
  ASSERT_FALSE(FormatDxf(*read.drawing, written));
  const std::vector<std::string> names = HeaderVariables(written);
  for (const char* name : {"$PROJECTNAME", "$CLAYER", "$TEXTSTYLE"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }

  const DxfReadResult broken = ParseDxf(start + "  9\n$HANDSEED\n  5\nXYZ\n" + end);
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error.line, 26) << broken.error.ToString();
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
      {"an insert that names no block", "  2\r\nVPH_KLAPKA\r\n 10\r\n2000.0", " 10\r\n2000.0",
       lineOf("\r\nINSERT\r\n  5"), "the INSERT names no block (group 2)"},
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
  qor::test::ExpectCleanAudit(path);
}

// Reals are read to the double from_chars gives for the same digits, bit for bit: plain decimals (read apart, as
// the usual case) and every other form alike.
TEST(DxfRead, RealsReadBitForBitAsFromCharsReadsThem) {
  std::vector<std::string> texts = {"0",   "-0",   "-0.0",  "0.1",  "12.5",  "100000.25",       "731.125",
                                    "5.",  ".5",   "-.5",   "007.50", "123456789012345", "1234567890123456",
                                    "0.123456789012345",    "0.0000000000000000000001", "0.00000000000000000000001",
                                    "9007199254740993",     "1.5e3",  "-2E-5",  "1e300", "+2.5", " 7.25 ",
                                    "4.35",  "0.3",  "-1.7976931348623157e308"};
  std::mt19937 random(28);
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(random() % 1000000000ull) + std::to_string(random() % 10000000ull);
    digits = digits.substr(0, 1 + random() % digits.size());
    const std::size_t point = random() % (digits.size() + 1);
    if (point < digits.size()) digits.insert(point, ".");
    texts.push_back((random() % 3 == 0 ? "-" : "") + digits);
  }
  std::string file = "  0\nSECTION\n  2\nENTITIES\n";
  std::vector<double> expected;
  std::vector<std::string> written;
  for (const std::string& text : texts) {
    std::string_view digits = text;
    while (digits.front() == ' ') digits.remove_prefix(1);
    while (digits.back() == ' ') digits.remove_suffix(1);
    if (digits.front() == '+') digits.remove_prefix(1);
    double value = 0.0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) continue;  // refused, as other tests show
    expected.push_back(value);
    written.push_back(text);
    file += "  0\nPOINT\n  5\n" + FormatHandle(0x100 + expected.size()) + "\n 10\n" + text + "\n 20\n0\n";
  }
  DxfReadResult read = ParseDxf(file + "  0\nENDSEC\n  0\nEOF\n");
  ASSERT_TRUE(read) << read.error.ToString();
  const std::vector<Entity>& entities = read.drawing->entities();
  ASSERT_EQ(entities.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const double read = FindInRecord(entities[i].chain(), 10)->value.point[0];
    EXPECT_EQ(std::memcmp(&read, &expected[i], sizeof read), 0) << written[i] << " read as " << read;
  }
}

// Group-code lines as writers pad them and as they may stand: blanks before and after, leading zeros, LF or CR LF,
// far from the end of the file and in its last bytes. Each file reads as the plainly written one.
TEST(DxfRead, GroupCodesReadInEveryPadding) {
  const std::string plain = kHandWritten;
  const DxfReadResult expected = ParseDxf(plain);
  ASSERT_TRUE(expected) << expected.error.ToString();
  struct Padding {
    const char* name;
    std::string (*line)(const std::string& digits);
  };
  const Padding rows[] = {
      {"three wide", [](const std::string& d) { return std::string(d.size() < 3 ? 3 - d.size() : 0, ' ') + d; }},
      {"four blanks", [](const std::string& d) { return "    " + d; }},
      {"seven blanks", [](const std::string& d) { return "       " + d; }},
      {"a blank after", [](const std::string& d) { return d + " "; }},
      {"a tab before", [](const std::string& d) { return "\t" + d; }},
      {"leading zeros to four digits", [](const std::string& d) { return std::string(4 - d.size(), '0') + d; }},
      {"leading zeros to six digits", [](const std::string& d) { return std::string(6 - d.size(), '0') + d; }},
  };
  for (const Padding& row : rows) {
    for (const char* end : {"\n", "\r\n"}) {
      // Odd lines (counting from 1) hold the group codes.
      std::string text;
      std::size_t at = 0;
      for (int line = 1; at < plain.size(); ++line) {
        std::size_t next = plain.find('\n', at);
        std::string content = plain.substr(at, next - at);
        std::size_t digits = content.find_first_not_of(' ');
        text += (line % 2 == 1 ? row.line(content.substr(digits)) : content) + end;
        at = next + 1;
      }
      DxfReadResult read = ParseDxf(text);
      ASSERT_TRUE(read) << row.name << ": " << read.error.ToString();
      ExpectSameDrawings(*read.drawing, *expected.drawing);
    }
  }
}

TEST(DxfRead, RecordsOfAComplexEntityWithoutHandlesGetFreshOnesInTheirOrder) {
  const char* text =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\n  5\n2A\n  8\nVZT\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
      "  0\nPOLYLINE\n  8\nVZT\n 66\n1\n"
      "  0\nVERTEX\n  8\nVZT\n 10\n0\n 20\n0\n"
      "  0\nVERTEX\n  5\n2B\n  8\nVZT\n 10\n5\n 20\n0\n"
      "  0\nVERTEX\n  8\nVZT\n 10\n5\n 20\n5\n"
      "  0\nSEQEND\n  8\nVZT\n"
      "  0\nENDSEC\n  0\nEOF\n";
  DxfReadResult read = ParseDxf(text);
  ASSERT_TRUE(read) << read.error.ToString();
  ASSERT_EQ(read.drawing->entities().size(), 2u);
  const Entity& polyline = read.drawing->entities()[1];
  std::vector<Handle> handles = polyline.RecordHandles();
  ASSERT_EQ(handles.size(), 5u) << DescribeChain(polyline.chain());
  EXPECT_EQ(handles[2], 0x2Bu) << "a handle the file gave stays";
  EXPECT_GT(handles[0], 0x2Bu) << "fresh handles lie above the file's";
  EXPECT_LT(handles[0], handles[1]);
  EXPECT_LT(handles[1], handles[3]);
  EXPECT_LT(handles[3], handles[4]);
  EXPECT_EQ(polyline.handle(), handles[0]);
  EXPECT_EQ(read.drawing->FindEntity(handles[0]), &polyline);
  for (const resbuf_16* record : Records(polyline.chain())) {
    EXPECT_EQ(record->next->code, 5) << "the handle follows the type of " << RecordType(record);
  }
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

TEST(DxfRead, AHandleUsedTwiceGivesTheSecondUseANewHandleWithAWarning) {
  std::string text = SampleText();
  // Give the second LINE the first LINE's handle.
  const std::string line = "\r\nLINE\r\n  5\r\n";
  std::size_t first = text.find(line);
  std::size_t second = text.find(line, first + 1);
  std::string handle = text.substr(first + line.size(), text.find("\r\n", first + line.size()) - (first + line.size()));
  std::size_t value = second + line.size();
  text.replace(value, text.find("\r\n", value) - value, handle);
  DxfReadResult read = ParseDxf(text);
  ASSERT_TRUE(read) << read.error.ToString();
  ASSERT_EQ(read.warnings.size(), 1u);
  EXPECT_EQ(read.warnings[0].line, LineOf(text, second));
  EXPECT_NE(read.warnings[0].message.find("used twice (first at line " + std::to_string(LineOf(text, first)) + ")"),
            std::string::npos)
      << read.warnings[0].ToString();
  // The first use keeps the handle; the second is given a new one, above every handle of the file, and named.
  const std::optional<Handle> original = ParseHandle(handle);
  const std::string& message = read.warnings[0].message;
  std::optional<Handle> fresh = ParseHandle(message.substr(message.rfind(' ') + 1));
  ASSERT_TRUE(fresh) << message;
  EXPECT_GT(*fresh, *original);
  std::vector<Handle> handles;
  for (const Entity& entity : read.drawing->entities()) handles.push_back(entity.handle());
  for (const Block& block : read.drawing->blocks()) {
    for (const Entity& entity : block.entities) handles.push_back(entity.handle());
  }
  EXPECT_EQ(std::count(handles.begin(), handles.end(), *original), 1);
  EXPECT_EQ(std::count(handles.begin(), handles.end(), *fresh), 1);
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
  Drawing drawing;
  resbuf_16* chain = BuildResbufs(&kListMode, 0, "LINE", 5, "AB", 8, "0", 10, a, 11, bad, -9);
  ASSERT_TRUE(drawing.AddEntity(Entity(Chain(chain))));
  std::optional<DxfError> error = WriteDxf(drawing, path);
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("entity AB"), std::string::npos) << error->message;
  EXPECT_EQ(dir.Read(path), "old contents");
}

// Extended data under an empty application name reads as it stands; the application table written names no empty
// application (an entry without a name is refused), so the file reads back.
TEST(DxfWrite, AnEmptyApplicationNameGetsNoTableEntry) {
  const DxfReadResult read = ParseDxf(
      "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nVZT\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n1001\n\n1000\nX\n"
      "  0\nENDSEC\n  0\nEOF\n");
  ASSERT_TRUE(read) << read.error.ToString();
  std::string written;
  ASSERT_FALSE(FormatDxf(*read.drawing, written));
  const DxfReadResult back = ParseDxf(written);
  ASSERT_TRUE(back) << back.error.ToString();
  ASSERT_EQ(back.drawing->entities().size(), 1u);
  EXPECT_EQ(Xdata(back.drawing->entities()[0].chain(), ""), "X;");
}

TEST(DxfWrite, LineBreaksInTextsAreWrittenAsTheEscapesTheyWereReadFrom) {
  // The sewer sample's connection records hold line feeds, read from "\U+000A".
  DxfReadResult read = ReadDxf(qor::test::SourceDir() + "/samples/drawings/sewer-sample.dxf");
  ASSERT_TRUE(read) << read.error.ToString();
  qor::test::TempDir dir;
  const std::string path = dir / "written.dxf";
  ASSERT_FALSE(WriteDxf(*read.drawing, path));
  DxfReadResult back = ReadDxf(path);
  ASSERT_TRUE(back) << back.error.ToString();
  ExpectSameDrawings(*read.drawing, *back.drawing);

  Drawing drawing;
  const double a[3] = {0, 0, 0};
  resbuf_16* chain = BuildResbufs(&kListMode, 0, "TEXT", 5, "AB", 8, "0", 10, a, 1, "two\r\nlines", -9);
  ASSERT_TRUE(drawing.AddEntity(Entity(Chain(chain))));
  ASSERT_FALSE(WriteDxf(drawing, path));
  EXPECT_NE(dir.Read(path).find("\r\ntwo\\U+000D\\U+000Alines\r\n"), std::string::npos);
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

// Saving over a file keeps its permissions and owner (a private drawing stays private); a file without write
// permission, or one the user may not write, is not replaced.
TEST(DxfWrite, AReplacedFileKeepsItsModeAndOwnerAndAWriteProtectedOneStays) {
  struct Row {
    const char* name;
    mode_t mode;
    bool written;
  };
  const Row rows[] = {{"private", 0600, true},
                      {"group-writable", 0664, true},
                      {"executable bits too", 0750, true},
                      {"read-only for everyone", 0444, false},
                      {"read-only for the owner", 0400, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qor::test::TempDir dir;
    const std::string path = dir.Write("kept.dxf", "old contents");
    ASSERT_EQ(::chmod(path.c_str(), row.mode), 0);
    // Another owner where the test may give one (the superuser's test run).
    const bool otherOwner = ::geteuid() == 0 && ::chown(path.c_str(), 4321, 4322) == 0;
    std::optional<DxfError> error = WriteDxf(Drawing(), path);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, row.mode);
    if (otherOwner) {
      EXPECT_EQ(info.st_uid, 4321u);
      EXPECT_EQ(info.st_gid, 4322u);
    }
    if (row.written) {
      EXPECT_FALSE(error) << error->message;
      EXPECT_TRUE(dir.Read(path).starts_with("  0\r\nSECTION\r\n"));
    } else {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->message, "cannot write \"" + path + "\": the file is write-protected");
      EXPECT_EQ(dir.Read(path), "old contents");
      EXPECT_FALSE(std::filesystem::exists(path + ".qor-tmp"));
    }
  }
}

// A file that starts with a UTF-8 byte-order mark reads as the same file without it.
TEST(DxfRead, AByteOrderMarkIsPassedOver) {
  DxfReadResult plain = ParseDxf(kHandWritten);
  DxfReadResult marked = ParseDxf(std::string("\xEF\xBB\xBF") + kHandWritten);
  ASSERT_TRUE(plain) << plain.error.ToString();
  ASSERT_TRUE(marked) << marked.error.ToString();
  ExpectSameDrawings(*plain.drawing, *marked.drawing);
}

// An embedded object (a multiline text's columns) is kept as it stands, apart from the chain the modules read,
// and written back at its place: after the entity's own groups, before its extended data.
TEST(DxfRead, AnEmbeddedObjectIsKeptOutOfTheChainAndWrittenBackInPlace) {
  const std::string file =
      "  0\nSECTION\n  2\nENTITIES\n  0\nMTEXT\n  5\n2F\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n2.5\n  1\nA\\nB\n"
      "101\nEmbedded Object\n 70\n1\n 10\n1.0\n 20\n0.0\n 30\n0.0\n 71\n2\n 44\n10.0\n"
      "1001\nQOR_DATA\n1000\nVPH0000-0006\n  0\nENDSEC\n  0\nEOF\n";
  DxfReadResult read = ParseDxf(file);
  ASSERT_TRUE(read) << read.error.ToString();
  const Entity* text = FirstOfType(*read.drawing, "MTEXT");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(FindInRecord(text->chain(), 71), nullptr) << DescribeChain(text->chain());
  EXPECT_EQ(Xdata(text->chain(), "QOR_DATA"), "VPH0000-0006;");
  std::string written;
  ASSERT_FALSE(FormatDxf(*read.drawing, written));
  EXPECT_NE(written.find("  1\r\nA\\nB\r\n101\r\nEmbedded Object\r\n 70\r\n1\r\n 10\r\n1.0\r\n 20\r\n0.0\r\n"
                         " 30\r\n0.0\r\n 71\r\n2\r\n 44\r\n10.0\r\n1001\r\nQOR_DATA\r\n"),
            std::string::npos)
      << written;
}

// An entity's embedded object is kept wherever the entity stands: in a block (with many blocks after it), in the
// paper space's block, among the entities.
TEST(DxfRead, AnEmbeddedObjectIsKeptInEveryPlaceOfAnEntity) {
  auto text = [](const char* handle, const char* space) {
    return "  0\nMTEXT\n  5\n" + std::string(handle) + "\n" + space +
           "  8\n0\n 10\n0.0\n 20\n0.0\n 40\n2.5\n  1\nA\n101\nEmbedded Object\n 70\n1\n 71\n2\n 44\n10.0\n";
  };
  auto block = [](const std::string& name, Handle first, const std::string& entities) {
    return "  0\nBLOCK\n  5\n" + FormatHandle(first) + "\n  8\n0\n  2\n" + name +
           "\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n" + entities + "  0\nENDBLK\n  5\n" + FormatHandle(first + 1) +
           "\n  8\n0\n";
  };
  std::string file = "  0\nSECTION\n  2\nBLOCKS\n" + block("*Paper_Space", 0x20, text("22", " 67\n1\n")) +
                     block("NOTE", 0x23, text("25", ""));
  for (Handle i = 0; i < 40; ++i) file += block("B" + std::to_string(i), 0x100 + 2 * i, "");
  file += "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + text("30", "") + "  0\nENDSEC\n  0\nEOF\n";
  DxfReadResult read = ParseDxf(file);
  ASSERT_TRUE(read) << read.error.ToString();
  std::string written;
  ASSERT_FALSE(FormatDxf(*read.drawing, written));
  const std::string embedded = "101\r\nEmbedded Object\r\n 70\r\n1\r\n 71\r\n2\r\n 44\r\n10.0\r\n";
  std::size_t kept = 0;
  for (std::size_t at = written.find(embedded); at != std::string::npos; at = written.find(embedded, at + 1)) ++kept;
  EXPECT_EQ(kept, 3u);
}

// An environment variable set for one scope, restored after it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The checks that need ezdxf may skip on a developer's machine, never in CI.
TEST(EzdxfChecker, AMissingEzdxfSkipsOutsideCiAndFailsInCi) {
  qor::test::TempDir dir;
  dir.Write("ezdxf.py", "raise ImportError('hidden for the test')\n");  // shadows the installed ezdxf
  ScopedEnvironment hidden("PYTHONPATH", dir.path());
  std::string path = dir.Write("any.dxf", kHandWritten);
  {
    ScopedEnvironment ci("CI", "false");
    EXPECT_FALSE(qor::test::AuditWithEzdxf(path).available);
  }
  ScopedEnvironment ci("CI", "true");
  qor::test::AuditResult audit = qor::test::AuditWithEzdxf(path);
  EXPECT_TRUE(audit.available);
  EXPECT_NE(audit.exitCode, 0);
  EXPECT_NE(audit.report.find("python3-ezdxf is missing"), std::string::npos) << audit.report;
}

}  // namespace
}  // namespace qor::host
