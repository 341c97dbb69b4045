// Surface entities: faces whose normals survive a stream, shells drawn from their indices, meshes in a stream, and
// the teapot's box and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "pixel_scene.h"
#include "scene/gl_face.h"
#include "scene/gl_istream.h"
#include "scene/gl_mesh.h"
#include "scene/gl_shell.h"
#include "scene/gl_tea_pot.h"

namespace {

// Writes an entity into a 1024-byte block and reads it back from a second stream over the same
// bytes. The reader is given only the bytes written, so one that wants more than the writer made
// fails, and the position check catches one that stops early. The ASSERT macros leave only this
// helper, not the calling test, so a failed write or read still lets the caller's own checks run.
template <class T>
void RoundTrip(const T& written, T& read) {
  std::vector<unsigned char> block(1024);
  GLIstream out(block.data(), static_cast<std::uint32_t>(block.size()));
  ASSERT_TRUE(written.Write(out));
  GLIstream in(static_cast<const void*>(block.data()), out.GetPosition());
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(in.GetPosition(), out.GetPosition());
}

TEST(FaceStream, FourCornerNormalsComeBackInBlockOrder) {
  GLFace4 face;
  // Four different normals, so that any change of order shows. The comparison below is exact, and
  // 0.6 and 0.8 would come back altered if they were narrowed to float on the way.
  const Vector3D normals[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6, 0.8, 0}};
  face.Corners().SetCornerNormals(normals);
  for (int k = 0; k < 4; ++k) {
    face.Corners().point[k] = Point3D(k, 2.0 * k, 3.0 * k);
    face.Corners().color[k] = 10 + k;
  }
  GLFace4 read;
  // The target starts with another normal, which must be replaced: Read works on a face that
  // already holds something.
  read.Corners().SetFaceNormal(Vector3D(9, 9, 9));
  RoundTrip(face, read);
  ASSERT_TRUE(read.Corners().HasCornerNormals());
  for (int k = 0; k < 4; ++k) {
    ASSERT_NE(read.Corners().GetNormal(k), nullptr);
    EXPECT_EQ(*read.Corners().GetNormal(k), normals[k]) << "corner " << k;
    EXPECT_EQ(read.Corners().point[k], face.Corners().point[k]);
    EXPECT_EQ(read.Corners().color[k], 10 + k);
  }
  // The block keeps corner 1, 2, 3, 0.
  const Vector3D* block = read.Corners().GetBlock();
  // Corner k sits at block[(k + 3) % 4]: corner 1 at 0, corner 2 at 1, and corner 0 at 3.
  // GetNormal hides this shift, so code that uses GetBlock directly has to apply it.
  EXPECT_EQ(block[0], normals[1]);
  EXPECT_EQ(block[3], normals[0]);
}

// A face normal is reported for corner 0 alone. GetNormal of another corner gives null rather than
// repeating it, so callers must test the pointer, and HasCornerNormals stays false.
TEST(FaceStream, SingleNormalIsTheNormalOfCornerZeroOnly) {
  GLFace face;
  face.Corners().SetFaceNormal(Vector3D(0, 0, 1));
  GLFace read;
  RoundTrip(face, read);
  EXPECT_FALSE(read.Corners().HasCornerNormals());
  ASSERT_NE(read.Corners().GetNormal(0), nullptr);
  EXPECT_EQ(*read.Corners().GetNormal(0), Vector3D(0, 0, 1));
  EXPECT_EQ(read.Corners().GetNormal(1), nullptr);
}

TEST(FaceStream, FaceWithoutNormalsReadsBackWithout) {
  GLFace face;
  GLFace read;
  // Set beforehand so that the test proves the read clears an old normal; a fresh face would pass
  // even if Read left it untouched.
  read.Corners().SetFaceNormal(Vector3D(0, 0, 1));
  RoundTrip(face, read);
  EXPECT_EQ(read.Corners().GetNormal(0), nullptr);
}

// Builds the array empty and appends by inserting at the current count, which keeps the order of
// the list. The unique_ptr result lets a call hand the array straight to an entity.
std::unique_ptr<GLArray<Point3D>> Points(const std::vector<Point3D>& points) {
  auto array = std::make_unique<GLArray<Point3D>>(0, 10);
  for (const Point3D& p : points) array->InsertAt(array->GetCount(), p);
  return array;
}

std::unique_ptr<GLUIntArray> Indices(const std::vector<std::uint32_t>& values) {
  auto array = std::make_unique<GLUIntArray>(0, 10);
  for (std::uint32_t v : values) array->Add(v);
  return array;
}

// Two squares: (10..40, 10..40) and (60..90, 60..90).
std::unique_ptr<GLShell> TwoSquares(std::int32_t indexCount) {
  auto shell = std::make_unique<GLShell>();
  shell->SetVertices(Points({{10, 10, 0}, {40, 10, 0}, {40, 40, 0}, {10, 40, 0},
                             {60, 60, 0}, {90, 60, 0}, {90, 90, 0}, {60, 90, 0}}));
  shell->SetIndices(Indices({0, 1, 2, 3, 4, 5, 6, 7}));
  // The index count is set apart from the index array, which holds eight entries in either case.
  // With 4 only the first square is to be drawn, with 8 both.
  shell->SetIndexCount(indexCount);
  shell->SetColor(1);
  return shell;
}

// Drawn filled (render mode 3): a lit quadrilateral shows as a non-black area.
class SurfaceGl : public scene_test::PixelScene {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the lit mode chosen here is the one in force when the test
    // body starts.
    PixelScene::SetUp();
    scene_.SetRenderMode(GLScene::kLit);
  }
  static bool Drawn(COLORREF c) { return c != RGB(0, 0, 0); }
};

TEST_F(SurfaceGl, ShellOfEightIndicesDrawsTwoQuads) {
  Add(TwoSquares(8));
  const qor::win::Image image = Frame();
  // Image rows run downwards while world y runs upwards, so row = 100 - y. Pixel (25, 75) is world
  // (25, 25) in the first square, pixel (75, 25) is world (75, 75) in the second, and (50, 50)
  // lies in the gap between them.
  EXPECT_TRUE(Drawn(image.At(25, 75)));
  EXPECT_TRUE(Drawn(image.At(75, 25)));
  EXPECT_FALSE(Drawn(image.At(50, 50)));
}

TEST_F(SurfaceGl, ShellDrawsOnlyItsIndexCountAndNothingWithoutIndices) {
  Add(TwoSquares(4));
  // This shell has vertices and a count but no index array. Its square covers the whole 0..100
  // area, so if it were drawn from the vertices alone, the two pixels expected to be black would
  // be painted.
  auto bare = std::make_unique<GLShell>();
  bare->SetVertices(Points({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}));
  bare->SetIndexCount(4);
  Add(std::move(bare));
  const qor::win::Image image = Frame();
  EXPECT_TRUE(Drawn(image.At(25, 75)));
  EXPECT_FALSE(Drawn(image.At(75, 25)));
  EXPECT_FALSE(Drawn(image.At(50, 50)));
}

TEST_F(SurfaceGl, ShellWithAnIndexPastItsVerticesDrawsNothing) {
  auto shell = TwoSquares(8);
  // Only the last index is bad: 80 with eight vertices. The pixel checked below belongs to the
  // first square, whose four indices are all valid, so the test shows that the whole shell is left
  // out and not just the quad with the bad index.
  shell->SetIndices(Indices({0, 1, 2, 3, 4, 5, 6, 80}));
  Add(std::move(shell));
  const qor::win::Image image = Frame();
  EXPECT_FALSE(Drawn(image.At(25, 75)));
}

TEST_F(SurfaceGl, PolygonArrayDrawsItsIndicesAsOnePolygon) {
  auto polygon = std::make_unique<GLPolygonArray>();
  // A house shape: a base from y 10 to 50 and a roof rising to (50, 90). World (50, 70) is covered
  // only if all five corners form one polygon, since the walls end at y 50.
  polygon->SetVertices(Points({{10, 10, 0}, {90, 10, 0}, {90, 50, 0}, {50, 90, 0}, {10, 50, 0}}));
  polygon->SetIndices(Indices({0, 1, 2, 3, 4}));
  polygon->SetIndexCount(5);
  Add(std::move(polygon));
  const qor::win::Image image = Frame();
  EXPECT_TRUE(Drawn(image.At(50, 30)));  // world (50, 70), under the roof
  EXPECT_FALSE(Drawn(image.At(15, 15)));  // world (15, 85), outside it
}

TEST_F(SurfaceGl, FaceIsDrawnFilledInTheLitPass) {
  auto face = std::make_unique<GLFace>();
  face->Corners().point[0] = Point3D(10, 10, 0);
  face->Corners().point[1] = Point3D(90, 10, 0);
  face->Corners().point[2] = Point3D(10, 90, 0);
  face->Corners().SetFaceNormal(Vector3D(0, 0, 1));
  face->SetColor(1);
  Add(std::move(face));
  const qor::win::Image image = Frame();
  // The triangle's long side is the line x + y = 100. Pixel (30, 70) is world (30, 30) with sum
  // 60, inside; pixel (80, 20) is world (80, 80) with sum 160, beyond it.
  EXPECT_TRUE(Drawn(image.At(30, 70)));
  EXPECT_FALSE(Drawn(image.At(80, 20)));
}

TEST(ShellStream, PartsColourAndIndexCountComeBack) {
  auto shell = TwoSquares(8);
  shell->SetNormals(Points(std::vector<Point3D>(8, Point3D(0, 0, 1))));
  GLShell read;
  RoundTrip(*shell, read);
  ASSERT_NE(read.GetVertices(), nullptr);
  ASSERT_NE(read.GetNormals(), nullptr);
  // TwoSquares sets no texture coordinates, and a part that was absent when written has to come
  // back as null, not as an empty array.
  EXPECT_EQ(read.GetTextureCoordinates(), nullptr);
  ASSERT_NE(read.GetIndices(), nullptr);
  EXPECT_EQ(read.GetVertices()->GetCount(), 8);
  // Entry 6 is the far corner of the second square, so this checks the order and the values as
  // well as the count.
  EXPECT_EQ((*read.GetVertices())[6], Point3D(90, 90, 0));
  EXPECT_EQ(read.GetIndices()->GetCount(), 8);
  EXPECT_EQ(read.GetIndexCount(), 8);
  EXPECT_EQ(read.GetColor(), 1);
}

TEST(ShellStream, CountPastTheStreamIsRefused) {
  std::array<unsigned char, 64> block{};
  GLIstream out(block.data(), static_cast<std::uint32_t>(block.size()));
  ASSERT_TRUE(out.WriteUInt32(1));           // vertices flagged
  ASSERT_TRUE(out.WriteUInt32(0x10000000));  // a count far past the block
  ASSERT_TRUE(out.WriteUInt32(10));
  // The reader gets the full 64 bytes, not just the three words written. The refusal therefore
  // comes from the count, 268435456 points, and not from a stream that ends right after the
  // header.
  GLIstream in(static_cast<const void*>(block.data()), static_cast<std::uint32_t>(block.size()));
  GLShell shell;
  EXPECT_FALSE(shell.Read(in));
  // A refused read must leave no half-built vertex array behind.
  EXPECT_EQ(shell.GetVertices(), nullptr);
}

// Each strip uses two indices per pair, so strips * pairs * 2 may not exceed the four indices
// stored. Two strips of one pair need exactly 4 and pass; three need 6 and are refused.
TEST(MeshStream, StripsPastTheIndicesAreRefused) {
  struct Case {
    const char* name;
    std::int32_t strips;
    std::int32_t pairs;
    bool accepted;
  };
  // The large rows guard the arithmetic of that check. 0x40000000 doubled no longer fits a signed
  // 32-bit integer, and INT32_MIN times itself is 2^62, which doubled is 2^63, one past the
  // largest signed 64-bit value. The last row needs no indices at all and is still refused,
  // whereas no strips of no pairs is a valid empty mesh.
  const Case cases[] = {
      {"two strips of one pair", 2, 1, true},
      {"no strips", 0, 0, true},
      {"one strip too many", 3, 1, false},
      {"the largest count", 0x7FFFFFFF, 2, false},
      {"a count that overflows 32 bits when doubled", 0x40000000, 0x40000000, false},
      {"a negative count", -1, 2, false},
      {"two counts whose product overflows 64 bits", INT32_MIN, INT32_MIN, false},
      {"strips of no pairs", 5, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GLMesh mesh;
    mesh.SetVertices(Points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
    mesh.SetNormals(Points(std::vector<Point3D>(4, Point3D(0, 0, 1))));
    mesh.SetIndices(Indices({0, 1, 2, 3}));
    mesh.SetStrips(c.strips, c.pairs);
    std::vector<unsigned char> block(1024);
    GLIstream out(block.data(), static_cast<std::uint32_t>(block.size()));
    // Writing has to succeed for the refused rows too, because the check under test is the one
    // made by Read.
    ASSERT_TRUE(mesh.Write(out));
    GLIstream in(static_cast<const void*>(block.data()), out.GetPosition());
    GLMesh read;
    EXPECT_EQ(read.Read(in), c.accepted);
    GLExtents extents;
    // Extents are asked for after refused reads as well: a mesh that failed to load must still
    // answer, with the same value as a new GLExtents.
    read.GetExtents(extents);
    if (c.accepted) {
      EXPECT_EQ(read.GetStripCount(), c.strips);
    } else {
      EXPECT_EQ(read.GetStripCount(), 0);
      EXPECT_EQ(read.GetPairsPerStrip(), 0);
      EXPECT_EQ(extents, GLExtents()) << "the mesh is emptied";
    }
  }
}

TEST(MeshStream, StripsAndPartsComeBack) {
  GLMesh mesh;
  mesh.SetVertices(Points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
  mesh.SetNormals(Points(std::vector<Point3D>(4, Point3D(0, 0, 1))));
  mesh.SetIndices(Indices({0, 1, 2, 3}));
  // One strip of two pairs uses up all four indices, the same total as two strips of one pair.
  mesh.SetStrips(1, 2);
  mesh.SetColor(5);
  GLMesh read;
  RoundTrip(mesh, read);
  EXPECT_EQ(read.GetStripCount(), 1);
  EXPECT_EQ(read.GetPairsPerStrip(), 2);
  EXPECT_EQ(read.GetColor(), 5);
  GLExtents extents;
  read.GetExtents(extents);
  Point3D hi;
  EXPECT_EQ(extents.GetMax(hi), Point3D(1, 1, 0));
}

TEST(TeaPot, ExtentsAreTheCentrePlusAndMinusTheSize) {
  GLTeaPot pot(Point3D(1, 1, 1), 2.0, 1, 2);
  GLExtents extents;
  pot.GetExtents(extents);
  Point3D lo;
  Point3D hi;
  // The size is half the side of the box: 1 - 2 = -1 and 1 + 2 = 3 on each axis.
  EXPECT_EQ(extents.GetMin(lo), Point3D(-1, -1, -1));
  EXPECT_EQ(extents.GetMax(hi), Point3D(3, 3, 3));
  GLTeaPot read;
  RoundTrip(pot, read);
  EXPECT_EQ(read.GetCentre(), Point3D(1, 1, 1));
  EXPECT_EQ(read.GetSize(), 2.0);
}

int CountNotBlack(const qor::win::Image& image) {
  int n = 0;
  // The background is black, so this counts drawn pixels whatever their colour or shading.
  for (COLORREF c : image.pixels) n += c != RGB(0, 0, 0) ? 1 : 0;
  return n;
}

TEST_F(SurfaceGl, TeaPotIsDrawnInsideItsBox) {
  Add(std::make_unique<GLTeaPot>(Point3D(50, 50, 0), 30.0, 1, 1));
  const qor::win::Image image = Frame();
  EXPECT_GT(CountNotBlack(image), 100);
  // Nothing outside the box of half side 30.
  for (LONG y = 0; y < image.height; ++y) {
    for (LONG x = 0; x < image.width; ++x) {
      // The box spans 20 to 80 on both axes, and two pixels are allowed on each side for rounding
      // at the edge. The limits are symmetric about 50, so the downward rows need no conversion
      // here.
      if (x < 18 || x > 82 || y < 18 || y > 82) {
        ASSERT_EQ(image.At(x, y), RGB(0, 0, 0)) << x << "," << y;
      }
    }
  }
}

TEST_F(SurfaceGl, WireTeaPotIsDrawnInTheLinePass) {
  // Replaces the lit mode from SetUp, so the pot has to appear as lines without the filled pass.
  scene_.SetRenderMode(GLScene::kLines);
  Add(std::make_unique<GLTeaPot>(Point3D(50, 50, 0), 30.0, 1, 1));
  EXPECT_GT(CountNotBlack(Frame()), 100);
}

TEST_F(SurfaceGl, SolidTeaPotFillsMuchOfItsBox) {
  Add(std::make_unique<GLTeaPot>(Point3D(50, 50, 0), 30.0, 1, 1));
  // The box covers about 60 by 60 = 3600 pixels. The floor of 500 is well above the 100 asked of
  // the wire pot, so a few scattered pixels are not enough.
  const int solid = CountNotBlack(Frame());
  EXPECT_GT(solid, 500);
}

// The drawn pixels of a picture, row by row: the first and last drawn column of each row (-1 when none).
struct Silhouette {
  std::vector<int> first;
  std::vector<int> last;
  int top = -1;
  int bottom = -1;

  explicit Silhouette(const qor::win::Image& image) : first(image.height, -1), last(image.height, -1) {
    for (LONG y = 0; y < image.height; ++y) {
      for (LONG x = 0; x < image.width; ++x) {
        if (image.At(x, y) == RGB(0, 0, 0)) continue;
        // Columns are visited from left to right, so the first hit fixes the left edge and each
        // later hit moves the right edge on. The rows work the same way for top and bottom.
        if (first[y] < 0) first[y] = x;
        last[y] = x;
        if (top < 0) top = y;
        bottom = y;
      }
    }
  }
  // Measures from edge to edge and so includes black gaps inside the row: first 20 and last 24
  // give 5. The row must lie inside the image, as the index is not checked.
  int Width(int y) const { return first[y] < 0 ? 0 : last[y] - first[y] + 1; }
  // A blank picture has top and bottom at -1 and so a height of 1, not 0. The tests therefore ask
  // for more than 10 before they use the edges.
  int Height() const { return bottom - top + 1; }
  int WidestRow() const {
    int widest = 0;
    for (std::size_t y = 0; y < first.size(); ++y) widest = std::max(widest, Width(static_cast<int>(y)));
    return widest;
  }
};

TEST_F(SurfaceGl, TeaPotStandsUprightWithItsLidTowardsZ) {
  Add(std::make_unique<GLTeaPot>(Point3D(50, 50, 0), 30.0, 1, 1));
  // Plan view, looking down Z: the pot seen from above is as wide as spout to handle and mirror-alike about the
  // line from spout to handle.
  const Silhouette plan(Frame());
  ASSERT_GT(plan.Height(), 10);
  EXPECT_GT(plan.WidestRow(), plan.Height() + 10) << "spout to handle is the long side";
  // Compares rows at equal distance from the top and bottom edges. It starts two rows in, where
  // the outline is less ragged, and takes every third row up to the middle.
  for (int k = 2; k < plan.Height() / 2; k += 3) {
    EXPECT_NEAR(plan.Width(plan.top + k), plan.Width(plan.bottom - k), 3) << "rows " << k << " from either edge";
  }
  // Side view, looking along +Y with Z up: the knob of the lid on top, the wide base below.
  scene_.GetCurrentCamera()->SetAngles(-std::numbers::pi / 2, 0.0, 0.0);
  // The new angles go into the view matrix before the second picture is taken.
  scene_.GetCurrentCamera()->UpdateViewMatrix();
  const Silhouette side(Frame());
  // This has to be an ASSERT: with nothing drawn bottom is -1, and Width(side.bottom - 1) below
  // would index row -2.
  ASSERT_GT(side.Height(), 10);
  EXPECT_LT(side.Width(side.top + 1), 12) << "the knob";
  EXPECT_GT(side.Width(side.bottom - 1), 20) << "the base";
  EXPECT_GT(side.WidestRow(), side.Height() + 10);
}

}  // namespace
