// The host's extension module stand-in as the info module and the route dialog call it: the foundation strip written
// into the host's open batch under the profile points, and the area of a room outline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_control.h"
#include "vm_9_ms/vm_9_ms_exports.h"
#include "win/module.h"

namespace {

// Each test gets the host and the module loaded afresh by name, with the module's two exports and
// the host's control session bound through GetProcAddress. The host is loaded before the module
// and released after it.
class ExtensionModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = LoadLibraryA("VELMORLT.EXE");
    ASSERT_NE(host_, nullptr) << qor::win::LastLoadError();
    session_ = reinterpret_cast<QorHostControlFn>(GetProcAddress(host_, "QorHostControl"))();
    // An empty drawing replaces whatever the session holds, so that Polylines sees just what this
    // test paints.
    session_->ResetDrawing(qor::host::Drawing());
    module_ = LoadLibraryA("VM_9_MS.crx");
    ASSERT_NE(module_, nullptr) << qor::win::LastLoadError();
    paint_ = reinterpret_cast<PaintStripFoundationExportFn>(GetProcAddress(module_, kPaintStripFoundationName));
    area_ = reinterpret_cast<GetPointsAreaFn>(GetProcAddress(module_, kGetPointsAreaName));
    ASSERT_NE(paint_, nullptr);
    ASSERT_NE(area_, nullptr);
  }
  // TearDown also runs after a failed ASSERT in SetUp, so each handle is checked for null before
  // it is used.
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
    if (session_ != nullptr) {
      // The session belongs to the host, so it is wound up while the host is still loaded.
      session_->EndCommand();
      session_->ResetDrawing(qor::host::Drawing());
    }
    if (host_ != nullptr) FreeLibrary(host_);
  }

  // Paints in a binary batch the way the cut does; the batch is kept.
  int Paint(std::vector<double> values) {
    auto open = reinterpret_cast<DxfHeaderFn>(GetProcAddress(host_, "DXF_HEADER_BIN"));
    auto close = reinterpret_cast<DxfEofFn>(GetProcAddress(host_, "DXF_EOF_BIN"));
    // The strip goes into the batch that is open at the time, so the paint call has to stand
    // between these two host calls.
    open();
    const int painted = paint_(values.data(), static_cast<int>(values.size()), 0.0, 1);
    close(1);
    return painted;
  }
  // The written polylines' vertices, "x y" each.
  std::vector<std::vector<std::string>> Polylines() const {
    std::vector<std::vector<std::string>> found;
    for (const qor::host::Entity& entity : session_->drawing().entities()) {
      // Other entities are passed over, and each polyline starts its own vertex list, which keeps
      // separate strips apart.
      if (entity.type() != "LWPOLYLINE") continue;
      found.emplace_back();
      for (const resbuf_16* node = entity.chain(); node != nullptr; node = node->next) {
        // Group code 10 carries a vertex of an LWPOLYLINE, one node for each vertex in chain
        // order.
        if (node->code == 10) {
          found.back().push_back(std::to_string(node->value.point[0]) + " " + std::to_string(node->value.point[1]));
        }
      }
    }
    return found;
  }

  HMODULE host_ = nullptr;
  HMODULE module_ = nullptr;
  qor::host::HostControl* session_ = nullptr;
  PaintStripFoundationExportFn paint_ = nullptr;
  GetPointsAreaFn area_ = nullptr;
};

// Eight values make an item, and its strip points are values 3 and 4 and values 7 and 8. The first
// item gives (100, 200) and (1100, 180), which drop by 100 to y 100 and 80. The second item's
// start equals that end and adds no vertex, while the third starts at x 2200 instead of 2100 and
// does, so six points give five vertices.
TEST_F(ExtensionModuleTest, TheStripRunsADecimetreUnderTheProfilePoints) {
  // A millimetre drawing: 0.1 m is 100 units. The second item starts where the first ended; the third does not.
  const std::vector<double> values = {5, 2, 100, 200, 0, 1, 1100, 180,      // plan entry, start, plan A, end
                                      25, 2, 1100, 180, 20, 1, 2100, 160,   //
                                      45, 2, 2200, 160, 40, 1, 3200, 140};  //
  EXPECT_EQ(Paint(values), 1);
  const std::vector<std::vector<std::string>> expected = {
      {"100.000000 100.000000", "1100.000000 80.000000", "2100.000000 60.000000", "2200.000000 60.000000",
       "3200.000000 40.000000"}};
  EXPECT_EQ(Polylines(), expected);
  const qor::host::Entity& strip = session_->drawing().entities().back();
  EXPECT_EQ(strip.layer(), session_->drawing().currentLayer()) << "no layer of its own";
}

TEST_F(ExtensionModuleTest, NothingIsPaintedWithoutAWholeItem) {
  struct Row {
    const char* name;
    std::vector<double> values;
    int painted;
    std::size_t vertices;
  };
  const Row rows[] = {
      {"no values", {}, 0, 0},
      {"fewer than eight", {1, 2, 3, 4, 5, 6, 7}, 0, 0},
      {"an incomplete last item is left out", {0, 0, 0, 0, 0, 0, 1000, 0, 9, 9, 9}, 1, 2},
  };
  for (const Row& row : rows) {
    // Without this reset a row would find the polylines of the row before it.
    session_->ResetDrawing(qor::host::Drawing());
    EXPECT_EQ(Paint(row.values), row.painted) << row.name;
    const auto polylines = Polylines();
    // A row that paints nothing has no first polyline to index, so it counts as zero vertices. The
    // last row has eleven values: one whole item with two points, and three values left over.
    EXPECT_EQ(polylines.empty() ? 0u : polylines[0].size(), row.vertices) << row.name;
  }
  // The count claims a whole item here, so the null pointer alone has to give 0.
  EXPECT_EQ(paint_(nullptr, 8, 0.0, 1), 0) << "no values";
}

// The result is positive in either direction of travel. The L-shape is 4 x 1 plus 1 x 2 = 6, and
// the triangle 4 x 3 / 2 = 6 wherever it lies.
TEST_F(ExtensionModuleTest, TheAreaOfAnOutline) {
  struct Row {
    const char* name;
    AcGePoint2dArray points;
    double area;
  };
  const Row rows[] = {
      {"a 4 x 3 m room in millimetres", {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, 12e6},
      {"the same clockwise", {{0, 0}, {0, 3000}, {4000, 3000}, {4000, 0}}, 12e6},
      {"an L-shaped room", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, 6.0},
      {"a triangle away from the origin", {{10, 10}, {14, 10}, {10, 13}}, 6.0},
      {"two points", {{0, 0}, {5, 5}}, 0.0},
      {"none", {}, 0.0},
  };
  for (const Row& row : rows) EXPECT_DOUBLE_EQ(area_(row.points), row.area) << row.name;
}

}  // namespace
