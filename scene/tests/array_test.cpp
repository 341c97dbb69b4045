/*
 * Checks how GLArray keeps its capacity, count and grow step apart while elements are inserted,
 * cut, resized and assigned. Most cases use points, whose x values show which element ended up
 * where. The Points helper fills an array through InsertAt, and each test builds its own arrays,
 * so the order of the tests does not matter.
 */
#include "scene/gl_array.h"

#include <gtest/gtest.h>

#include "scene/point3d.h"

namespace {

using PointArray = GLArray<Point3D>;

// Appends by inserting at the current count; a capacity smaller than the list makes the array grow
// on the way.
PointArray Points(std::initializer_list<Point3D> points, std::int32_t capacity, std::int32_t growStep = 10) {
  PointArray a(capacity, growStep);
  for (const Point3D& p : points) EXPECT_TRUE(a.InsertAt(a.GetCount(), p));
  return a;
}

TEST(GLArray, NewArrayHasItsCapacityAndNoElements) {
  PointArray a(4, 10);
  EXPECT_EQ(a.GetCapacity(), 4);
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(a.GetGrowStep(), 10);
  EXPECT_EQ(a.GetData()[3], Point3D(0, 0, 0));  // slots are constructed points
  PointArray empty(0, 10);
  EXPECT_EQ(empty.GetData(), nullptr);
  GLArray<char*> pointers(3, 10);
  EXPECT_EQ(pointers.GetData()[2], nullptr);
}

TEST(GLArray, InsertAtShiftsAndGrowsByTheStep) {
  PointArray a(2, 3);
  EXPECT_TRUE(a.InsertAt(0, {1, 0, 0}));
  EXPECT_TRUE(a.InsertAt(1, {3, 0, 0}));
  EXPECT_TRUE(a.InsertAt(1, {2, 0, 0}));  // full: grows 2 -> 5
  EXPECT_EQ(a.GetCapacity(), 5);
  EXPECT_TRUE(a.InsertAt(0, {0, 0, 0}));
  ASSERT_EQ(a.GetCount(), 4);
  // Each x was chosen as the index its element should end at, so this checks the shifting too.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i].x, i);
}

TEST(GLArray, InsertAtRefusesAnIndexOutsideTheElements) {
  PointArray a = Points({{1, 1, 1}}, 2);
  // With one element, index 1 would still append; 2 would leave a gap.
  EXPECT_FALSE(a.InsertAt(2, {9, 9, 9}));
  EXPECT_FALSE(a.InsertAt(-1, {9, 9, 9}));
  EXPECT_EQ(a.GetCount(), 1);
}

TEST(GLArray, InsertingAnElementOfTheArrayItselfWhileItGrows) {
  PointArray a = Points({{1, 2, 3}}, 1);
  // The array is full, so the argument refers to storage that growing replaces; its value must
  // survive that.
  EXPECT_TRUE(a.InsertAt(1, a[0]));
  EXPECT_EQ(a[1], Point3D(1, 2, 3));
}

TEST(GLArray, AZeroGrowStepStillGrows) {
  // Neither the capacity nor the step offers room, so the array has to find some by itself.
  PointArray a(0, 0);
  EXPECT_TRUE(a.InsertAt(0, {1, 0, 0}));
  EXPECT_TRUE(a.InsertAt(1, {2, 0, 0}));
  EXPECT_EQ(a.GetCount(), 2);
}

TEST(GLArray, SetCapacityKeepsWhatFitsAndCutsTheCount) {
  PointArray a = Points({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3);
  EXPECT_TRUE(a.SetCapacity(8));
  EXPECT_EQ(a.GetCount(), 3);
  EXPECT_EQ(a[2].x, 3);
  // Shrinking below the count drops elements from the end.
  EXPECT_TRUE(a.SetCapacity(2));
  EXPECT_EQ(a.GetCount(), 2);
  EXPECT_EQ(a[1].x, 2);
  EXPECT_TRUE(a.SetCapacity(0));
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_FALSE(a.SetCapacity(-1));
}

TEST(GLArray, SetSizeGrowsToTheLargerOfStepAndSize) {
  PointArray a(2, 10);
  EXPECT_TRUE(a.SetSize(3));
  // One step gives 2 + 10 = 12, enough for 3. For 40 below, 12 + 10 = 22 falls short, so the size
  // itself becomes the capacity.
  EXPECT_EQ(a.GetCapacity(), 12);
  EXPECT_EQ(a.GetCount(), 3);
  EXPECT_TRUE(a.SetSize(40));
  EXPECT_EQ(a.GetCapacity(), 40);
  EXPECT_EQ(a[39], Point3D(0, 0, 0));
  // Leaves a mark in a slot that the next call puts out of use.
  a[5] = {5, 5, 5};
  EXPECT_TRUE(a.SetSize(2));
  EXPECT_TRUE(a.SetSize(6));
  EXPECT_EQ(a[5], Point3D(0, 0, 0));  // slots that come into use again read as fresh points
  EXPECT_FALSE(a.SetSize(-1));
  EXPECT_EQ(a.GetCount(), 6);
}

TEST(GLArray, AssignmentTakesTheOthersElements) {
  const PointArray source = Points({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3);
  PointArray small(1, 7);
  small = source;
  EXPECT_EQ(small.GetCapacity(), 3);  // exactly the other's count
  EXPECT_EQ(small.GetCount(), 3);
  // The grow step belongs to the target and is not taken over.
  EXPECT_EQ(small.GetGrowStep(), 7);
  EXPECT_EQ(small[2].x, 3);
  PointArray large(10, 10);
  large = source;
  // Room that already suffices is kept rather than cut to the count.
  EXPECT_EQ(large.GetCapacity(), 10);
  EXPECT_EQ(large.GetCount(), 3);
  PointArray& same = large;  // assigned to itself through another name
  large = same;
  EXPECT_EQ(large.GetCount(), 3);
  const PointArray copy(source);
  EXPECT_EQ(copy[1].x, 2);
}

}  // namespace
