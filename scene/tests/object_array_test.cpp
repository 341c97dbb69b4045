#include "scene/gl_object_array.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "scene/gl_exception.h"
#include "scene/gl_object.h"
#include "scene/gl_open_object.h"

namespace {

using namespace std::chrono_literals;

class CountedObject : public GLObject {
 public:
  explicit CountedObject(int* deleted) : deleted_(deleted) {}
  ~CountedObject() override { ++*deleted_; }

 private:
  int* deleted_;
};

TEST(GLObjectArray, TheEleventhAddGrowsTheBlockAndKeepsThePointers) {
  GLObjectArray array;
  EXPECT_EQ(array.GetCapacity(), 0);
  std::vector<GLObject> objects(11);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(array.Add(&objects[i]), i + 1);
  EXPECT_EQ(array.GetCapacity(), 10);
  EXPECT_EQ(array.Add(&objects[10]), 11);
  EXPECT_EQ(array.GetCapacity(), 20);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(array.GetAt(i), &objects[i]) << i;
  array.RemoveAll();
}

// The block doubles once the first one is full: the capacity after each count of adds, and every pointer kept.
TEST(GLObjectArray, TheBlockDoublesAndKeepsEveryPointer) {
  struct Row {
    int adds;
    std::int32_t capacity;
  };
  const Row kRows[] = {{1, 10}, {10, 10}, {11, 20}, {20, 20}, {21, 40}, {41, 80}, {81, 160}, {1000, 1280}};
  for (const Row& row : kRows) {
    GLObjectArray array;
    std::vector<GLObject> objects(static_cast<size_t>(row.adds));
    for (int i = 0; i < row.adds; ++i) ASSERT_EQ(array.Add(&objects[static_cast<size_t>(i)]), i + 1);
    EXPECT_EQ(array.GetCapacity(), row.capacity) << row.adds << " adds";
    for (int i = 0; i < row.adds; ++i) ASSERT_EQ(array.GetAt(i), &objects[static_cast<size_t>(i)]) << i;
    array.RemoveAll();
  }
}

// Appending n objects at once leaves the array as n Adds leave it: the same capacity after each step (the block
// grown the way Add grows it), the pointers (nulls too) in order.
TEST(GLObjectArray, AppendLeavesTheArrayAsAddsDo) {
  const std::vector<std::vector<int>> kSteps = {{1}, {10}, {11}, {3, 7, 1}, {9, 12, 30}, {0, 5}, {1000}, {20, 21}};
  for (const std::vector<int>& steps : kSteps) {
    GLObjectArray added;
    GLObjectArray appended;
    std::vector<GLObject> objects(1100);
    std::size_t next = 0;
    for (int step : steps) {
      std::vector<GLObject*> batch;
      for (int i = 0; i < step; ++i, ++next) {
        GLObject* object = next % 7 == 3 ? nullptr : &objects[next];
        batch.push_back(object);
        added.Add(object);
      }
      EXPECT_EQ(appended.Append(batch.data(), step), added.GetCount()) << step;
      EXPECT_EQ(appended.GetCapacity(), added.GetCapacity()) << step;
    }
    ASSERT_EQ(appended.GetCount(), static_cast<std::int32_t>(next));
    for (std::int32_t i = 0; i < appended.GetCount(); ++i) ASSERT_EQ(appended.GetAt(i), added.GetAt(i)) << i;
    EXPECT_EQ(appended.GetWriterCount(), 0);
    added.RemoveAll();
    appended.RemoveAll();
  }
}

TEST(GLObjectArray, GetAtTheCountIsNullAndBeyondItThrows) {
  GLObjectArray array;
  GLObject object;
  EXPECT_EQ(array.GetAt(0), nullptr);  // an array without a block
  array.Add(&object);
  EXPECT_EQ(array.GetAt(1), nullptr);
  for (std::int32_t index : {2, 100, -1}) {
    try {
      array.GetAt(index);
      ADD_FAILURE() << index;
    } catch (const GLException& e) {
      EXPECT_EQ(e.GetCode(), GLException::kIndexOutOfRange) << index;
    }
  }
  // The read open was released as the exception left: a writer gets in.
  EXPECT_EQ(array.GetReaderCount(), 0);
  EXPECT_EQ(array.Add(nullptr), 2);
  EXPECT_EQ(array.GetAt(1), nullptr);
  array.RemoveAll();
}

TEST(GLObjectArray, DeleteAllDeletesAndRemoveAllDoesNot) {
  int deleted = 0;
  GLObjectArray array;
  auto* kept = new CountedObject(&deleted);
  array.Add(kept);
  array.RemoveAll();
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.GetCapacity(), 0);
  array.Add(kept);
  array.Add(nullptr);
  array.Add(new CountedObject(&deleted));
  array.DeleteAll();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(array.GetCount(), 0);
  // An emptied array starts a new block.
  GLObject object;
  EXPECT_EQ(array.Add(&object), 1);
  EXPECT_EQ(array.GetCapacity(), GLObjectArray::kGrowStep);
  array.RemoveAll();
}

TEST(GLOpenObject, OpensOnceAndClosesOnDestruction) {
  GLObjectArray array;
  {
    GLOpenObject open(&array);
    EXPECT_EQ(open.Open(GLOpenObject::Mode::kRead), GLOpenObject::Result::kOpened);
    EXPECT_EQ(open.Open(GLOpenObject::Mode::kWrite), GLOpenObject::Result::kAlreadyReading);
    EXPECT_EQ(array.GetReaderCount(), 1);
    GLOpenObject second(&array);
    EXPECT_EQ(second.Open(GLOpenObject::Mode::kRead), GLOpenObject::Result::kOpened);  // readers share
    EXPECT_EQ(array.GetReaderCount(), 2);
  }
  EXPECT_EQ(array.GetReaderCount(), 0);
  {
    GLOpenObject open(&array);
    EXPECT_EQ(open.Open(GLOpenObject::Mode::kWrite), GLOpenObject::Result::kOpened);
    EXPECT_EQ(open.Open(GLOpenObject::Mode::kRead), GLOpenObject::Result::kAlreadyWriting);
    EXPECT_EQ(array.GetWriterCount(), 1);
    // The writing thread may open again for writing, and read what it writes.
    EXPECT_EQ(array.Add(nullptr), 1);
    EXPECT_EQ(array.GetAt(0), nullptr);
    open.Close();
    EXPECT_EQ(open.GetMode(), GLOpenObject::Mode::kNotOpen);
    EXPECT_EQ(array.GetWriterCount(), 0);
    open.Close();  // closing again changes nothing
  }
  GLOpenObject none(nullptr);
  EXPECT_EQ(none.Open(GLOpenObject::Mode::kRead), GLOpenObject::Result::kNoObject);
  GLOpenObject notOpen(&array);
  EXPECT_EQ(notOpen.Open(GLOpenObject::Mode::kNotOpen), GLOpenObject::Result::kNoObject);
  array.RemoveAll();
}

// Waits until a condition holds, for at most a few seconds.
template <class F>
bool Eventually(F condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return condition();
}

TEST(GLSynchronizedObject, AWriterWaitsForTheReadersAndNewReadersWaitForIt) {
  GLObjectArray array;
  auto reader = std::make_unique<GLOpenObject>(&array);
  ASSERT_EQ(reader->Open(GLOpenObject::Mode::kRead), GLOpenObject::Result::kOpened);

  std::atomic<bool> writing{false};
  std::atomic<bool> written{false};
  std::atomic<bool> release{false};
  std::thread writer([&] {
    GLOpenObject open(&array);
    open.Open(GLOpenObject::Mode::kWrite);
    writing = true;
    while (!release) std::this_thread::sleep_for(1ms);
    written = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(writing) << "the writer got in while a reader held the array";

  reader.reset();  // the last reader leaves: the writer gets in
  ASSERT_TRUE(Eventually([&] { return writing.load(); }));

  // A reader arriving while the writer holds the array waits until it is done.
  std::atomic<bool> read{false};
  bool sawWritten = false;
  std::thread lateReader([&] {
    GLOpenObject open(&array);
    open.Open(GLOpenObject::Mode::kRead);
    sawWritten = written;
    read = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(read) << "a reader got in while the writer held the array";
  release = true;
  writer.join();
  lateReader.join();
  EXPECT_TRUE(read);
  EXPECT_TRUE(sawWritten);
  EXPECT_EQ(array.GetReaderCount(), 0);
  EXPECT_EQ(array.GetWriterCount(), 0);
}

TEST(GLSynchronizedObject, AReaderMayReadAgainWhileAWriterWaits) {
  GLObjectArray array;
  GLOpenObject outer(&array);
  ASSERT_EQ(outer.Open(GLOpenObject::Mode::kRead), GLOpenObject::Result::kOpened);
  std::atomic<bool> added{false};
  std::thread writer([&] {
    array.Add(nullptr);
    added = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(added);
  EXPECT_EQ(array.GetAt(0), nullptr);  // a second read by the reading thread does not wait for the writer
  outer.Close();
  writer.join();
  EXPECT_TRUE(added);
  EXPECT_EQ(array.GetCount(), 1);
  array.RemoveAll();
}

TEST(GLSynchronizedObject, ConcurrentAddsAndReadsLoseNothing) {
  GLObjectArray array;
  constexpr int kPerThread = 300;
  GLObject first;
  array.Add(&first);
  std::vector<GLObject> objects(4 * kPerThread);
  std::atomic<bool> adding{true};
  std::atomic<bool> wrongObject{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 2; ++t) {
    readers.emplace_back([&] {
      // Readers that pause between reads: readers always overlapping would keep the writers out for good.
      while (adding) {
        if (array.GetAt(0) != &first) wrongObject = true;
        std::this_thread::sleep_for(50us);
      }
    });
  }
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) array.Add(&objects[t * kPerThread + i]);
    });
  }
  for (std::thread& t : writers) t.join();
  adding = false;
  for (std::thread& t : readers) t.join();
  EXPECT_FALSE(wrongObject);
  ASSERT_EQ(array.GetCount(), 4 * kPerThread + 1);
  std::map<GLObject*, int> seen;
  for (std::int32_t i = 1; i < array.GetCount(); ++i) ++seen[array.GetAt(i)];
  EXPECT_EQ(seen.size(), objects.size());
  array.RemoveAll();
}

}  // namespace
