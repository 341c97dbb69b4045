// The four definitions of an item: stored and read back as chains and bytes, read from DXF files, repaired,
// compressed and recoloured; and the part connections the route reads from them.
#include <cmath>
#include <cstring>

#include "itemdb/definition_codec.h"
#include "itemdb_fixture.h"

namespace qor::itemdb::test {
namespace {

SAFEARRAY* ArrayOf(const Bytes& bytes) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  SafeArrayUnaccessData(array);
  return array;
}

Bytes BytesOf(SAFEARRAY* array) {
  void* data = nullptr;
  EXPECT_EQ(SafeArrayAccessData(array, &data), S_OK);
  Bytes bytes(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + array->rgsabound[0].cElements);
  SafeArrayUnaccessData(array);
  SafeArrayDestroy(array);
  return bytes;
}

// The groups of a definition block, which is freed; none for a null block.
std::optional<Groups> GroupsOfBlock(BSTR block) {
  if (block == nullptr) return std::nullopt;
  std::optional<Groups> groups = GroupsOfChain(reinterpret_cast<const resbuf_16*>(block));
  SysFreeString(block);
  return groups;
}

// A drawing chain with a group of every kind a definition holds, extended data included.
Groups Drawing() {
  Group binary;
  binary.code = 1004;
  binary.binary = {1, 2, 3, 0, 255};
  return {TextGroup(0, "LINE"),    TextGroup(8, "0"),        IntGroup(62, 1),
          PointGroup(10, 0, 0, 0), PointGroup(11, 10, 0, 0), TextGroup(1001, "QOR_DATA"),
          TextGroup(1000, "L"),    TextGroup(1000, "12,5"),  binary,
          IntGroup(1070, 3),       RealGroup(1040, 0.25),    TextGroup(0, "ARC"),
          TextGroup(8, "ZA\x8E"),  PointGroup(10, 1, 1, 0),  RealGroup(40, 5),
          RealGroup(50, 0),        RealGroup(51, 90),        TextGroup(0, "LWPOLYLINE"),
          TextGroup(8, "0"),       IntGroup(90, 2),          IntGroup(70, 1),
          PointGroup(10, 0, 0, 0), PointGroup(10, 5, 5, 0),  IntGroup(160, 1LL << 33)};
}

class Definitions : public SampleTest {};

TEST_F(Definitions, ADefinitionStoredIsReadBackAsTheSameChainAndTheSameBytes) {
  Groups drawing = Drawing();
  Bytes bytes = EncodeGroups(drawing);
  int id = IdOf("VPH0000-0005");
  ASSERT_EQ(db->Edit(kItemTableDefinitions), kItemDbOk);
  SAFEARRAY* array = ArrayOf(bytes);
  ASSERT_EQ(db->SetDefinition(1, array), kItemDbOk);
  SafeArrayDestroy(array);  // the array stays the caller's
  BSTR block = nullptr;
  ASSERT_EQ(db->GetDefinitionB(&block), kItemDbOk);  // the value set, before the update
  EXPECT_EQ(GroupsOfBlock(block), drawing);
  int flags = 0;
  ASSERT_EQ(db->GetFlags(&flags), kItemDbOk);
  ASSERT_EQ(db->SetFlags(flags | static_cast<int>(kItemHasDefinitionB)), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableDefinitions), kItemDbOk);

  db.reset();
  db = OpenB(path, 1);
  ASSERT_EQ(db->GoToRecord(id), kItemDbOk);
  ASSERT_EQ(db->GetDefinitionB(&block), kItemDbOk);
  EXPECT_EQ(GroupsOfBlock(block), drawing);
  SAFEARRAY* out = nullptr;
  ASSERT_EQ(db->GetDefinitionBytes(1, &out), kItemDbOk);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(BytesOf(out), bytes);
  // The slot numbers of the getters name the same definition.
  ASSERT_EQ(db->GetDefinitionBytes(57, &out), kItemDbOk);
  EXPECT_EQ(BytesOf(out), bytes);
  ASSERT_EQ(db->GetDefinitionBytes(56, &out), kItemDbOk);
  EXPECT_EQ(BytesOf(out), bytes);
  EXPECT_EQ(db->GetDefinitionBytes(4, &out), kItemDbInvalidArgument);
  EXPECT_EQ(out, nullptr);
  // The other definitions are untouched.
  ASSERT_EQ(db->GetDefinitionA(&block), kItemDbOk);
  std::optional<Groups> a = GroupsOfBlock(block);
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)[0].text, "LINE");
}

TEST_F(Definitions, BytesCopiedFromOneItemPasteIntoAnother) {
  // The manager's definition clipboard: bytes of one item, set into another.
  ASSERT_EQ(db->GoToItemById("VPS0000-0034"), kItemDbOk);
  SAFEARRAY* copied = nullptr;
  ASSERT_EQ(db->GetDefinitionBytes(0, &copied), kItemDbOk);
  Bytes bytes = BytesOf(copied);
  BSTR original = nullptr;
  ASSERT_EQ(db->GetDefinitionA(&original), kItemDbOk);
  std::optional<Groups> expected = GroupsOfBlock(original);
  ASSERT_EQ(db->GoToItemById("VPH0000-0009"), kItemDbOk);
  ASSERT_EQ(db->Edit(kItemTableDefinitions), kItemDbOk);
  SAFEARRAY* paste = ArrayOf(bytes);
  ASSERT_EQ(db->SetDefinition(3, paste), kItemDbOk);
  SafeArrayDestroy(paste);
  BSTR back = nullptr;
  ASSERT_EQ(db->GetDefinitionD(&back), kItemDbOk);
  EXPECT_EQ(GroupsOfBlock(back), expected);
  ASSERT_EQ(db->Update(kItemTableDefinitions), kItemDbOk);
}

TEST_F(Definitions, BadBytesAreRefusedAndNullRemoves) {
  ASSERT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
  Bytes good = EncodeGroups(Drawing());
  SAFEARRAY* array = ArrayOf(good);
  EXPECT_EQ(db->SetDefinition(0, array), kItemDbNotEditing);
  ASSERT_EQ(db->Edit(kItemTableDefinitions), kItemDbOk);
  Bytes cut(good.begin(), good.end() - 1);
  SAFEARRAY* bad = ArrayOf(cut);
  EXPECT_EQ(db->SetDefinition(0, bad), kItemDbBadData);
  SafeArrayDestroy(bad);
  EXPECT_EQ(db->SetDefinition(9, array), kItemDbInvalidArgument);
  SafeArrayDestroy(array);
  EXPECT_EQ(db->SetDefinition(2, nullptr), kItemDbOk);
  SAFEARRAY* empty = ArrayOf(EncodeGroups({}));
  EXPECT_EQ(db->SetDefinition(3, empty), kItemDbOk);  // no groups: no definition
  SafeArrayDestroy(empty);
  ASSERT_EQ(db->Update(kItemTableDefinitions), kItemDbOk);
  BSTR block = reinterpret_cast<BSTR>(&block);
  EXPECT_EQ(db->GetDefinitionC(&block), kItemDbOk);
  EXPECT_EQ(block, nullptr);
  SAFEARRAY* none = nullptr;
  EXPECT_EQ(db->GetDefinitionBytes(3, &none), kItemDbOk);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(db->GetDefinitionA(&block), kItemDbOk);  // the first one stays
  EXPECT_NE(block, nullptr);
  SysFreeString(block);
  // A group has no definitions.
  ASSERT_EQ(db->GoToRecord(2), kItemDbOk);
  EXPECT_EQ(db->GetDefinitionA(&block), kItemDbOk);
  EXPECT_EQ(block, nullptr);
}

// The route reads an item's connections: the DEFPOINTS lines of colour 7 or 256 (or none) of the definition, named
// by the entries of the definition's table in the parameter text.
TEST_F(Definitions, TheConnectionsOfASampleItemAreNamedByItsParameterTable) {
  ASSERT_EQ(db->GoToItemById("VPH0000-0008"), kItemDbOk);  // a tee: A, B and the branch c
  std::string table = TextOf(*db, &ItemRecordset::GetParameterTable);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < table.size();) {
    std::size_t end = table.find("\r\n", start);
    lines.push_back(table.substr(start, end - start));
    start = end + 2;
  }
  for (int definition = 0; definition < 3; ++definition) {
    BSTR block = nullptr;
    int result = definition == 0   ? db->GetDefinitionA(&block)
                 : definition == 1 ? db->GetDefinitionB(&block)
                                   : db->GetDefinitionC(&block);
    ASSERT_EQ(result, kItemDbOk);
    std::optional<Groups> groups = GroupsOfBlock(block);
    ASSERT_TRUE(groups);
    std::vector<std::pair<double, double>> connections;
    for (const Record& r : RecordsOf(*groups)) {
      bool line = (*groups)[r.begin].text == "LINE";
      bool defpoints = false;
      int colour = 256;
      std::pair<double, double> start{0, 0};
      for (std::size_t i = r.begin; i < r.end; ++i) {
        const Group& g = (*groups)[i];
        if (g.code == 8) defpoints = g.text == "DEFPOINTS";
        if (g.code == 62) colour = static_cast<int>(g.integer);
        if (g.code == 10) start = {g.point[0], g.point[1]};
      }
      if (line && defpoints && (colour == 7 || colour == 256)) connections.push_back(start);
    }
    // Table of this definition: skip the earlier ones.
    std::size_t at = 0;
    for (int skip = 0; skip < definition; ++skip) at += 1 + 4 * std::stoul(lines[at]);
    ASSERT_EQ(std::stoul(lines[at]), connections.size());
    EXPECT_EQ(lines[at + 1], "#A/#B");
    EXPECT_EQ(lines[at + 4], "A");
    EXPECT_EQ(lines[at + 8], "B");
    EXPECT_EQ(lines[at + 9], "#A3/#B3");
    EXPECT_EQ(lines[at + 12], "c");
    EXPECT_EQ(connections[0], (std::pair<double, double>{0, 0}));
    EXPECT_EQ(connections[1], (std::pair<double, double>{600, 0}));
  }
  int flags = 0;
  db->GetFlags(&flags);
  EXPECT_EQ(static_cast<unsigned>(flags) & 0xF8000000u, 0xF8000000u);  // A-D and the wizard's bit
  EXPECT_EQ(TextOf(*db, &ItemRecordset::GetPartList),
            "A|Width|1|500||\r\nB|Height|2|300||\r\nA3|Branch width|1|300||\r\nB3|Branch height|2|250||\r\n"
            "VO|Loss coefficient|7|0||\r\n");
  EXPECT_EQ(db->LacksWizardRecord(), 0);
  ASSERT_EQ(db->GoToRecord(2), kItemDbOk);
  EXPECT_NE(db->LacksWizardRecord(), 0);
}

TEST_F(Definitions, AFileOfTheDxfReaderBecomesADefinition) {
  SAFEARRAY* bytes = nullptr;
  std::string file = qor::test::SourceDir() + "/samples/drawings/route-sample.dxf";
  ASSERT_EQ(db->ReadDxfFile(file.c_str(), &bytes), kItemDbOk);
  ASSERT_NE(bytes, nullptr);
  std::optional<Groups> groups = DecodeGroups(BytesOf(bytes));
  ASSERT_TRUE(groups);
  ASSERT_FALSE(groups->empty());
  EXPECT_EQ((*groups)[0].code, 0);
  for (const Group& g : *groups) {
    EXPECT_TRUE(g.code != 5 && g.code != 330 && g.code != 100 && g.code != 67) << g.code;
  }
  // Stored as any definition.
  ASSERT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
  ASSERT_EQ(db->Edit(kItemTableDefinitions), kItemDbOk);
  ASSERT_EQ(db->ReadDxfFile(file.c_str(), &bytes), kItemDbOk);
  EXPECT_EQ(db->SetDefinition(0, bytes), kItemDbOk);
  SafeArrayDestroy(bytes);
  EXPECT_EQ(db->Update(kItemTableDefinitions), kItemDbOk);

  EXPECT_EQ(db->ReadDxfFile((dir / "missing.dxf").c_str(), &bytes), kItemDbNotFound);
  EXPECT_EQ(bytes, nullptr);
  std::string broken = dir.Write("broken.dxf", "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\nnot a number\r\n");
  EXPECT_EQ(db->ReadDxfFile(broken.c_str(), &bytes), kItemDbBadData);
  EXPECT_EQ(bytes, nullptr);
}

void Store(ItemRecordset& db, int definition, const Groups& groups) {
  ASSERT_EQ(db.Edit(kItemTableDefinitions), kItemDbOk);
  SAFEARRAY* array = ArrayOf(EncodeGroups(groups));
  ASSERT_EQ(db.SetDefinition(definition, array), kItemDbOk);
  SafeArrayDestroy(array);
  ASSERT_EQ(db.Update(kItemTableDefinitions), kItemDbOk);
}

Groups Read(ItemRecordset& db, int (ItemRecordset::*getter)(BSTR*)) {
  BSTR block = nullptr;
  EXPECT_EQ((db.*getter)(&block), kItemDbOk);
  return GroupsOfBlock(block).value_or(Groups{});
}

TEST_F(Definitions, RepairAndCompressionRewriteTheDefinitionInItsNormalForm) {
  ASSERT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
  const Groups line = {TextGroup(0, "LINE"),    TextGroup(8, "0"),       IntGroup(62, 256),
                       TextGroup(6, "ByLayer"), PointGroup(10, 0, 0, 0), PointGroup(11, 1, 0, 0)};
  const Groups connection = {TextGroup(0, "LINE"), TextGroup(8, "DEFPOINTS"), IntGroup(62, 7), PointGroup(10, 0, 0, 0),
                             PointGroup(11, -50, 0, 0)};
  Groups stored = {TextGroup(8, "stray"), TextGroup(0, "CIRCLE"), PointGroup(10, 0, 0, 0), RealGroup(40, 1)};
  for (const Groups* part : {&line, &line, &connection, &connection}) {
    stored.insert(stored.end(), part->begin(), part->end());
  }
  Store(*db, 2, stored);

  ASSERT_EQ(db->RepairDefinition(2), kItemDbOk);
  Groups repaired = {TextGroup(0, "CIRCLE"), TextGroup(8, "0"), PointGroup(10, 0, 0, 0), RealGroup(40, 1)};
  for (const Groups* part : {&line, &line, &connection, &connection}) {
    repaired.insert(repaired.end(), part->begin(), part->end());
  }
  EXPECT_EQ(Read(*db, &ItemRecordset::GetDefinitionC), repaired);

  ASSERT_EQ(db->CompressDefinition(2), kItemDbOk);
  Groups compressed = {TextGroup(0, "CIRCLE"), TextGroup(8, "0"), PointGroup(10, 0, 0, 0), RealGroup(40, 1),
                       TextGroup(0, "LINE"),   TextGroup(8, "0"), PointGroup(10, 0, 0, 0), PointGroup(11, 1, 0, 0)};
  for (int i = 0; i < 2; ++i) compressed.insert(compressed.end(), connection.begin(), connection.end());
  EXPECT_EQ(Read(*db, &ItemRecordset::GetDefinitionC), compressed);  // connection lines all stay

  // A flag that says a definition is there when it is not is mended.
  ASSERT_EQ(db->Edit(kItemTableDefinitions), kItemDbOk);
  ASSERT_EQ(db->SetDefinition(3, nullptr), kItemDbOk);
  ASSERT_EQ(db->Update(kItemTableDefinitions), kItemDbOk);
  int flags = 0;
  db->GetFlags(&flags);
  ASSERT_NE(static_cast<unsigned>(flags) & kItemHasDefinitionD, 0u);
  ASSERT_EQ(db->RepairDefinition(3), kItemDbOk);
  db->GetFlags(&flags);
  EXPECT_EQ(static_cast<unsigned>(flags) & kItemHasDefinitionD, 0u);
  EXPECT_NE(static_cast<unsigned>(flags) & kItemHasDefinitionC, 0u);
  ASSERT_EQ(db->GoToRecord(2), kItemDbOk);
  EXPECT_EQ(db->RepairDefinition(0), kItemDbWrongKind);
}

TEST_F(Definitions, ColourChangeFollowsTheMaskAndCountsNoColourAsByLayer) {
  int id = IdOf("VPH0000-0001");  // a bend: arcs and lines without colour, connection lines of colour 7
  ASSERT_EQ(db->ChangeColour(id, "LINE", 256, 3), kItemDbOk);
  Groups plan = Read(*db, &ItemRecordset::GetDefinitionA);
  int arcs = 0, recoloured = 0, connections = 0;
  for (const Record& r : RecordsOf(plan)) {
    std::string type = plan[r.begin].text;
    int colour = 256;
    std::string layer;
    for (std::size_t i = r.begin; i < r.end; ++i) {
      if (plan[i].code == 62) colour = static_cast<int>(plan[i].integer);
      if (plan[i].code == 8) layer = plan[i].text;
    }
    if (type == "ARC") {
      ++arcs;
      EXPECT_EQ(colour, 256);
    }
    if (type == "LINE" && layer == "DEFPOINTS") {
      ++connections;
      EXPECT_EQ(colour, 7);
    } else if (type == "LINE") {
      ++recoloured;
      EXPECT_EQ(colour, 3);
    }
  }
  EXPECT_GT(arcs, 0);
  EXPECT_GT(recoloured, 0);
  EXPECT_EQ(connections, 2);
  ASSERT_EQ(db->ChangeColour(id, "*", 7, 256), kItemDbOk);
  ASSERT_EQ(db->ChangeColour(id, "A*", 256, 5), kItemDbOk);
  Groups after = Read(*db, &ItemRecordset::GetDefinitionA);
  for (const Record& r : RecordsOf(after)) {
    int colour = 256;
    for (std::size_t i = r.begin; i < r.end; ++i) {
      if (after[i].code == 62) colour = static_cast<int>(after[i].integer);
    }
    if (after[r.begin].text == "ARC") {
      EXPECT_EQ(colour, 5);
    }
    if (after[r.begin].text == "LINE") {
      EXPECT_TRUE(colour == 3 || colour == 256);
    }
  }
  EXPECT_EQ(db->ChangeColour(id, "*", 257, 1), kItemDbInvalidArgument);
  EXPECT_EQ(db->ChangeColour(2, "*", 1, 2), kItemDbWrongKind);
  EXPECT_EQ(db->ChangeColour(999, "*", 1, 2), kItemDbNotFound);
}

// Definitions hold their angles in radians, as every chain does: the sample bend of 90 degrees turns from
// 3/2 pi to 2 pi, a quarter circle.
TEST_F(Definitions, SampleArcsTurnInRadians) {
  ASSERT_EQ(db->GoToRecord(IdOf("VPH0000-0001")), kItemDbOk);
  Groups plan = Read(*db, &ItemRecordset::GetDefinitionA);
  int arcs = 0;
  for (const Record& r : RecordsOf(plan)) {
    if (plan[r.begin].text != "ARC") continue;
    ++arcs;
    double start = NAN, end = NAN;
    for (std::size_t i = r.begin; i < r.end; ++i) {
      if (plan[i].code == 50) start = plan[i].point[0];
      if (plan[i].code == 51) end = plan[i].point[0];
    }
    EXPECT_DOUBLE_EQ(start, 1.5 * M_PI);
    EXPECT_DOUBLE_EQ(end, 2 * M_PI);
  }
  EXPECT_EQ(arcs, 3) << "two sides and the axis";
}

TEST_F(Definitions, MaintenanceReportsIntoItsBuffer) {
  char buffer[256];
  std::memset(buffer, 'x', sizeof buffer);
  ASSERT_EQ(db->Maintenance(buffer), kItemDbOk);
  EXPECT_NE(std::memchr(buffer, '\0', sizeof buffer), nullptr);
  EXPECT_NE(std::string(buffer).find("definitions: 116, unreadable: 0"), std::string::npos) << buffer;
}

}  // namespace
}  // namespace qor::itemdb::test
