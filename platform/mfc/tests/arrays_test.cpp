/*
 * Exercises the array classes through their typed variants for bytes, words, strings and pointers,
 * and through the CArray template. Most tests change an array and then compare the whole of it,
 * copied into a std::vector by Items, so that a wrong size shows as well as a wrong element.
 * Growth must fill gaps with zero, empty or null elements, a bad index must throw and leave the
 * contents alone, and an array must accept itself or its own elements as the source.
 */
#include "mfc/arrays.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework_exception.h"

namespace {

using qor::test::ThrowsFrameworkException;

template <class Array>
std::vector<typename Array::value_type> Items(const Array& a) {
  std::vector<typename Array::value_type> out;
  // The index is signed like GetSize, and an empty array gives an empty vector.
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
  return out;
}

TEST(CArray, GrowsWithZeroedElements) {
  CUIntArray a;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetUpperBound(), -1);
  EXPECT_EQ(a.GetData(), nullptr);

  a.SetSize(3);
  EXPECT_EQ(Items(a), (std::vector<UINT>{0, 0, 0}));
  a[1] = 7;
  // Index 5 lies past the size of 3, so the array grows to 6 and the skipped indexes 3 and 4
  // become zero.
  a.SetAtGrow(5, 9);
  EXPECT_EQ(Items(a), (std::vector<UINT>{0, 7, 0, 0, 0, 9}));
  EXPECT_EQ(a.GetCount(), 6);
  EXPECT_EQ(a.GetUpperBound(), 5);

  a.SetSize(2);
  EXPECT_EQ(Items(a), (std::vector<UINT>{0, 7}));
  a.SetSize(4);  // elements added again are zero, not what was there before
  EXPECT_EQ(Items(a), (std::vector<UINT>{0, 7, 0, 0}));
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CArray, GrowByKeepsTheStorageWhileTheReserveLasts) {
  CDWordArray a;
  // Size 0 with a grow-by of 100. The data pointer is read only after the first Add; the loop then
  // adds 2 to 100, filling the reserve exactly.
  a.SetSize(0, 100);
  a.Add(1);
  const DWORD* data = a.GetData();
  for (DWORD i = 2; i <= 100; ++i) a.Add(i);
  EXPECT_EQ(a.GetData(), data);
  EXPECT_EQ(a.GetSize(), 100);
  EXPECT_EQ(a[99], 100u);
  // The 101st element exceeds the reserve. The storage may move here, so the old pointer is not
  // compared again.
  a.Add(101);
  EXPECT_EQ(a[100], 101u);
}

TEST(CArray, InsertAndRemove) {
  CStringArray a;
  EXPECT_EQ(a.Add("b"), 0);
  EXPECT_EQ(a.Add("d"), 1);
  a.InsertAt(0, "a");
  a.InsertAt(2, "c");
  a.InsertAt(4, "e");  // at the end
  EXPECT_EQ(Items(a), (std::vector<CString>{"a", "b", "c", "d", "e"}));

  a.InsertAt(1, "x", 2);
  EXPECT_EQ(Items(a), (std::vector<CString>{"a", "x", "x", "b", "c", "d", "e"}));
  a.RemoveAt(1, 2);
  EXPECT_EQ(Items(a), (std::vector<CString>{"a", "b", "c", "d", "e"}));
  a.RemoveAt(4);
  a.RemoveAt(0);
  EXPECT_EQ(Items(a), (std::vector<CString>{"b", "c", "d"}));

  // Inserting past the end grows the array first.
  a.InsertAt(5, "z");
  EXPECT_EQ(Items(a), (std::vector<CString>{"b", "c", "d", "", "", "z"}));

  // An element of the array itself may be the value added.
  a.Add(a[0]);
  // After the Add the array is b, c, d, "", "", z, b. Two copies of a[2], "d", go in front, which
  // makes 9 elements, and SetAtGrow then overwrites the last one, index 8. The value inserted must
  // be the one from before the elements shift.
  a.InsertAt(0, a[2], 2);
  a.SetAtGrow(8, a[0]);
  EXPECT_EQ(Items(a), (std::vector<CString>{"d", "d", "b", "c", "d", "", "", "z", "d"}));
}

TEST(CArray, BadIndexesThrowAndChangeNothing) {
  CByteArray a;
  a.Add(1);
  a.Add(2);
  const CRuntimeClass* invalid = RUNTIME_CLASS(CInvalidArgException);
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { a.GetAt(2); }));
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { a[-1]; }));
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { a.SetAt(2, 0); }));
  // Index 1 is valid, but removing two from there would reach index 2, past the last element.
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { a.RemoveAt(1, 2); }));
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { a.RemoveAt(-1); }));
  // The zero is typed because a plain 0 would also convert to the array pointer that the other
  // InsertAt takes.
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { a.InsertAt(-1, BYTE{0}); }));
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { a.SetSize(-1); }));
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { a.SetAtGrow(-1, 0); }));
  EXPECT_EQ(Items(a), (std::vector<BYTE>{1, 2}));
}

TEST(CArray, CopyAppendAndInsertArrays) {
  CWordArray a, b;
  a.Add(1);
  a.Add(2);
  b.Add(3);
  // Append returns the index of the first element it added, here the old size 2.
  EXPECT_EQ(a.Append(b), 2);
  EXPECT_EQ(Items(a), (std::vector<WORD>{1, 2, 3}));
  EXPECT_EQ(a.Append(a), 3);  // appending itself doubles it
  EXPECT_EQ(Items(a), (std::vector<WORD>{1, 2, 3, 1, 2, 3}));
  b.Copy(a);
  EXPECT_EQ(Items(b), Items(a));
  b.Copy(b);
  EXPECT_EQ(b.GetSize(), 6);
  a.SetSize(2);
  // Source and target are the same array: {1, 2} is put in at index 1 of itself, giving 1, then 1,
  // 2, then the old 2.
  a.InsertAt(1, &a);
  EXPECT_EQ(Items(a), (std::vector<WORD>{1, 1, 2, 2}));
  b[0] = 9;  // copies are independent
  EXPECT_EQ(a[0], 1);
}

TEST(CArray, GenericArrayOfStructures) {
  struct Point {
    int x = -1;
    int y = -1;
  };
  // The members default to -1, so storage that was merely zeroed would show up as 0.
  CArray<Point> points;
  points.SetSize(2);
  EXPECT_EQ(points[1].x, -1);  // value-initialised with the default member values
  points.ElementAt(0).x = 4;
  points.Add(Point{5, 6});
  EXPECT_EQ(points.GetAt(0).x, 4);
  EXPECT_EQ(points.GetData()[2].y, 6);
}

// Derives from CObject because CObArray holds CObject pointers.
struct Item : CObject {
  explicit Item(int v) : value(v) {}
  int value;
};

// Has no CObject base, so its pointers go into a CPtrArray.
struct Other {
  int tag;
};

TEST(CTypedPtrArray, ConvertsElementsInsteadOfReinterpretingThem) {
  Item first(1), second(2);
  CTypedPtrArray<CObArray, Item*> items;
  items.Add(&first);
  items.Add(&second);
  Item* got = items[1];
  EXPECT_EQ(got, &second);
  EXPECT_EQ(items[0]->value, 1);
  // The result of operator[] must be assignable, not just convertible to Item*.
  items[0] = &second;
  EXPECT_EQ(items.GetAt(0), &second);
  // Growing from 2 to 4 elements leaves a null pointer at the skipped index 2.
  items.SetAtGrow(3, &first);
  EXPECT_EQ(items.GetAt(2), nullptr);
  EXPECT_EQ(items.GetAt(3)->value, 1);

  // The elements are borrowed: destroying the array leaves the objects alone (the sanitizer would see a free).
  CObArray& base = items;
  EXPECT_EQ(base.GetSize(), 4);

  Other o{7};
  CTypedPtrArray<CPtrArray, Other*> others;
  others.Add(&o);
  // The cast picks the element overload, as a bare nullptr would also fit an array pointer.
  others.InsertAt(0, static_cast<Other*>(nullptr));
  EXPECT_EQ(others[1]->tag, 7);
  EXPECT_EQ(others.GetAt(0), nullptr);
}

}  // namespace
