/*
 * Checks that Suppress changes the flags before it calls the OnSuppress hook, and that an owner
 * pointer is handed back as it was set. RecordingObject stores the flags it sees inside each call,
 * which makes that order visible.
 */
#include "scene/gl_object.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingObject : public GLObject {
 public:
  void OnSuppress(bool suppressed) override { calls.push_back({suppressed, GetFlags()}); }
  struct Call {
    bool suppressed;
    std::int32_t flagsSeen;
  };
  std::vector<Call> calls;
};

TEST(GLObject, SuppressSetsTheFlagThenCallsTheHook) {
  RecordingObject object;
  object.Suppress(true);
  EXPECT_EQ(object.GetFlags(), GLObject::kSuppressed);
  // Suppressing twice calls the hook twice although the flag is already set, so the release is
  // calls[2].
  object.Suppress(true);
  object.Suppress(false);
  EXPECT_EQ(object.GetFlags(), 0);
  ASSERT_EQ(object.calls.size(), 3u);
  EXPECT_TRUE(object.calls[0].suppressed);
  EXPECT_EQ(object.calls[0].flagsSeen, GLObject::kSuppressed);  // the flag is set before the hook runs
  EXPECT_FALSE(object.calls[2].suppressed);
  EXPECT_EQ(object.calls[2].flagsSeen, 0);
}

TEST(GLObject, OwnerIsBorrowed) {
  GLObject object;
  EXPECT_EQ(object.GetOwner(), nullptr);
  auto* scene = reinterpret_cast<GLScene*>(&object);  // never dereferenced
  object.SetOwner(scene);
  EXPECT_EQ(object.GetOwner(), scene);
  object.SetOwner(nullptr);
  EXPECT_EQ(object.GetOwner(), nullptr);
}

}  // namespace
