// Entities a module makes are built from its chain in one pass (the nodes ordered with the markers of their kind,
// the handle and layer given, each copied once). Generated records of many shapes are written through the host
// and compared with what the chain path makes of them: the record copied node by node, given its markers by
// AddSubclassMarkers, its handle and layer set as the host sets them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host/compact_chain.h"
#include "host/drawing.h"
#include "host/subclass_markers.h"
#include "host_fixture.h"

namespace qor::host {
namespace {

const std::int32_t kListMode = 0;

// A chain made node by node, as a module may make it: texts left null, numbers with stray bytes above them.
class ChainMaker {
 public:
  resbuf_16& Add(int code) {
    auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
    if (node == nullptr) throw std::bad_alloc();
    node->code = static_cast<std::int16_t>(code);
    if (tail_ == nullptr) {
      chain_.reset(node);
    } else {
      tail_->next = node;
    }
    tail_ = node;
    return *node;
  }
  void Text(int code, const char* text) { Add(code).value.text = text != nullptr ? DupString(text) : nullptr; }
  void Point(int code, double x, double y) {
    resbuf_16& node = Add(code);
    node.value.point[0] = x;
    node.value.point[1] = y;
    node.value.point[2] = 0.5;
  }
  void Real(int code, double value) { Add(code).value.real = value; }
  void Short(int code, std::int16_t value) {
    resbuf_16& node = Add(code);
    std::memset(&node.value, 0xA5, sizeof node.value);  // stray bytes past the 16-bit value
    node.value.int16 = value;
  }
  void Chunk(int code, const char* bytes) {
    resbuf_16& node = Add(code);
    node.value.binary.length = static_cast<std::int16_t>(std::strlen(bytes));
    node.value.binary.bytes = static_cast<unsigned char*>(std::malloc(std::strlen(bytes) + 1));
    std::memcpy(node.value.binary.bytes, bytes, std::strlen(bytes) + 1);
  }
  Chain Take() {
    tail_ = nullptr;
    return std::move(chain_);
  }

 private:
  Chain chain_;
  resbuf_16* tail_ = nullptr;
};

enum class OwnHandle { kNone, kFree, kTaken, kUnreadable };

struct Shape {
  const char* type;
  OwnHandle handle;
  bool layer;
  int markers;  // 0 none, 1 "AcDbEntity" only, 2 every marker of the kind
  bool group102;
  bool extended;
  bool entityName;
};

// A record of the kind, its groups in a module's order, with what `shape` asks for.
Chain MakeRecord(const Shape& shape, int serial, Handle taken) {
  ChainMaker make;
  if (shape.entityName) make.Add(-1);  // an entity name: the host leaves it out
  make.Text(0, shape.type);
  const std::string type = shape.type;
  if (shape.markers >= 1) make.Text(100, "AcDbEntity");
  if (shape.layer) make.Text(8, "KAN");
  switch (shape.handle) {
    case OwnHandle::kNone: break;
    case OwnHandle::kFree: make.Text(5, FormatHandle(0xF000 + static_cast<Handle>(serial)).c_str()); break;
    case OwnHandle::kTaken: make.Text(5, FormatHandle(taken).c_str()); break;
    case OwnHandle::kUnreadable: make.Text(5, "not a handle"); break;
  }
  if (shape.group102) {
    make.Text(102, "{ACAD_REACTORS");
    make.Text(330, "1F");
    make.Text(102, "}");
  }
  make.Short(62, static_cast<std::int16_t>(-(serial % 5) - 1));
  if (type == "LINE") {
    if (shape.markers == 2) make.Text(100, "AcDbLine");
    make.Point(10, serial, 2.0);
    make.Point(11, serial + 10.0, -3.0);
  } else if (type == "ARC") {
    if (shape.markers == 2) make.Text(100, "AcDbCircle");
    make.Point(10, 1.0, serial);
    make.Real(40, 2.5);
    if (shape.markers == 2) make.Text(100, "AcDbArc");
    make.Real(50, 0.25);
    make.Real(51, 3.0);
  } else if (type == "TEXT") {
    if (shape.markers == 2) make.Text(100, "AcDbText");
    make.Point(10, serial, 0.0);
    make.Real(40, 250.0);
    make.Text(1, serial % 3 == 0 ? nullptr : "S1");  // a text the module left null
    make.Short(72, 1);
    make.Short(73, 2);
    if (shape.markers == 2) make.Text(100, "AcDbText");
  } else if (type == "LWPOLYLINE") {
    if (shape.markers == 2) make.Text(100, "AcDbPolyline");
    make.Add(90).value.int32 = 2;
    make.Short(70, 1);
    make.Point(10, 0.0, serial);
    make.Point(10, 5.0, serial);
  } else {  // INSERT of the fixture's block
    if (shape.markers == 2) make.Text(100, "AcDbBlockReference");
    make.Text(2, "GENBLOCK");
    make.Point(10, serial, 7.0);
    make.Real(50, 0.5);
  }
  if (shape.extended) {
    if (shape.entityName) make.Add(-3);
    make.Text(1001, "QOR_DATA");
    make.Text(1000, "ID");
    make.Short(1070, static_cast<std::int16_t>(-serial));
    make.Point(1011, 3.0, 4.0);
    make.Chunk(1004, "ab\x01");
    make.Add(1004);  // a chunk without bytes
  }
  return make.Take();
}

// What the chain path makes of the record: copied node by node (entity names and -3 left out), given its markers,
// then the handle and layer as the host gives them.
Chain Expected(const resbuf_16* chain, const std::string& handle, bool keepsOwnHandle, const std::string& layer) {
  Chain record;
  resbuf_16* last = nullptr;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (ResbufKindOf(DxfValueType(node->code)) == kResbufEntityName || node->code == -3) continue;
    resbuf_16* copy = CopyResbufChain(node, false, true, false);
    if (last == nullptr) {
      record.reset(copy);
    } else {
      last->next = copy;
    }
    last = copy;
  }
  EXPECT_NE(AddSubclassMarkers(record), SubclassMarkers::kUnknownKind);
  auto* own = const_cast<resbuf_16*>(FindInRecord(record.get(), 5));
  if (own == nullptr) {
    NewResbuf(record.get(), 5, handle.c_str());
  } else if (!keepsOwnHandle) {
    std::free(own->value.text);
    own->value.text = DupString(handle.c_str());
  }
  if (FindInRecord(record.get(), 8) == nullptr) {
    auto* after = const_cast<resbuf_16*>(FindInRecord(record.get(), 5));
    for (resbuf_16* node = record->next; node != nullptr; node = node->next) {
      if (node->code == 100 && TextOf(node) == "AcDbEntity") after = node;
    }
    NewResbuf(after, 8, layer.c_str());
  }
  return record;
}

TEST_F(HostTest, EntitiesMadeInOnePassEqualWhatTheChainPathMakesByteForByte) {
  const double origin[3] = {0, 0, 0};
  ASSERT_EQ(alt_blkmake(0, "GENBLOCK", 0, 0.0, 0.0, 0.0), kHostOk);
  Chain dot(BuildResbufs(&kListMode, 0, "POINT", 10, origin, -9));
  ASSERT_EQ(alt_blkmake(1, dot.get()), kHostOk);
  ASSERT_EQ(alt_blkmake(2, "GENBLOCK"), kHostOk);

  const char* types[] = {"LINE", "ARC", "TEXT", "LWPOLYLINE", "INSERT"};
  std::mt19937 random(89);
  for (int serial = 0; serial < 400; ++serial) {
    const Shape shape{types[random() % 5],
                      static_cast<OwnHandle>(random() % 4),
                      random() % 2 == 0,
                      static_cast<int>(random() % 3),
                      random() % 3 == 0,
                      random() % 2 == 0,
                      random() % 4 == 0};
    Chain chain = MakeRecord(shape, serial, line1);
    const std::size_t before = host->drawing().entities().size();
    ASSERT_EQ(alt_entmake_txt(chain.get(), 0), kHostOk) << "record " << serial;
    ASSERT_EQ(host->drawing().entities().size(), before + 1);
    const Entity& made = host->drawing().entities().back();
    const bool keeps = shape.handle == OwnHandle::kFree;
    if (keeps) {
      EXPECT_EQ(made.handle(), 0xF000u + static_cast<Handle>(serial));
    } else {
      EXPECT_NE(made.handle(), line1);
    }
    Chain expected = Expected(chain.get(), FormatHandle(made.handle()), keeps, host->drawing().currentLayer());
    EXPECT_TRUE(ChainsEqual(made.chain(), expected.get()))
        << "record " << serial << "\nmade:\n" << DescribeChain(made.chain()) << "expected:\n"
        << DescribeChain(expected.get());
    EXPECT_TRUE(made.records().SameBytes(CompactChain(expected.get()))) << "record " << serial;
  }
}

// The records the host makes itself (a block's BLOCK and ENDBLK, the SEQEND that ends a sequence a module left
// open) are the chains BuildResbufs makes of the same groups, byte for byte.
TEST_F(HostTest, RecordsTheHostMakesAreWhatBuildResbufsMakesOfTheirGroups) {
  const double base[3] = {1.5, -2.0, 3.0}, at[3] = {0, 0, 0};
  ASSERT_EQ(alt_blkmake(0, "*U", 0, base[0], base[1], base[2]), kHostOk);
  Chain line(BuildResbufs(&kListMode, 0, "LINE", 10, at, 11, base, -9));
  ASSERT_EQ(alt_blkmake(1, line.get()), kHostOk);
  ASSERT_EQ(alt_blkmake(2, "*U"), kHostOk);
  const Block& block = host->drawing().blocks().back();
  const std::string name(block.name());
  const std::string beginHandle(TextOf(FindInRecord(block.begin.get(), 5)));
  const std::string endHandle(TextOf(FindInRecord(block.end.get(), 5)));
  Chain begin(BuildResbufs(&kListMode, 0, "BLOCK", 5, beginHandle.c_str(), 100, "AcDbEntity", 8, "0", 100,
                           "AcDbBlockBegin", 2, name.c_str(), 70, 1, 10, base, 3, name.c_str(), 1, "", -9));
  Chain end(BuildResbufs(&kListMode, 0, "ENDBLK", 5, endHandle.c_str(), 100, "AcDbEntity", 8, "0", 100,
                         "AcDbBlockEnd", -9));
  EXPECT_TRUE(CompactChain(block.begin.get()).SameBytes(CompactChain(begin.get()))) << DescribeChain(block.begin.get());
  EXPECT_TRUE(CompactChain(block.end.get()).SameBytes(CompactChain(end.get()))) << DescribeChain(block.end.get());

  // A polyline left open: the next entity ends it with a SEQEND on the polyline's layer.
  Chain polyline(BuildResbufs(&kListMode, 0, "POLYLINE", 8, "PIPES", 66, 1, 0, "VERTEX", 10, at, 0, "VERTEX", 10, base,
                              -9));
  ASSERT_EQ(alt_entmake_txt(polyline.get(), 0), kHostOk);
  ASSERT_EQ(alt_entmake_txt(line.get(), 0), kHostOk);
  const std::vector<Entity>& entities = host->drawing().entities();
  ASSERT_GE(entities.size(), 2u);
  const Entity& made = entities[entities.size() - 2];
  const resbuf_16* seqend = Records(made.chain()).back();
  const std::string seqendHandle(TextOf(FindInRecord(seqend, 5)));
  Chain expected(BuildResbufs(&kListMode, 0, "SEQEND", 5, seqendHandle.c_str(), 100, "AcDbEntity", 8, "PIPES", -9));
  EXPECT_TRUE(CompactChain(seqend).SameBytes(CompactChain(expected.get()))) << DescribeChain(seqend);
}

}  // namespace
}  // namespace qor::host
