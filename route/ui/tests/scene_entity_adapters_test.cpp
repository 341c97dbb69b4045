// The preview window's adapter table against a plain map on generated sequences of making, finding and erasing:
// each entity has at most one adapter, made once and the same afterwards, found until erased, whatever index the
// entity was left holding.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "route/scene_entity_adapters.h"
#include "scene/gl_arc.h"
#include "scene/gl_arrow.h"
#include "scene/gl_circle.h"
#include "scene/gl_line.h"
#include "scene/gl_select_point.h"
#include "scene/gl_text.h"

namespace {

std::vector<std::unique_ptr<GLLine>> Lines(int count) {
  std::vector<std::unique_ptr<GLLine>> lines;
  for (int i = 0; i < count; ++i) lines.push_back(std::make_unique<GLLine>(Point3D(i, 0, 0), Point3D(i, 1, 0), 7));
  return lines;
}

TEST(SceneEntityAdapters, MakesEachAdapterOnceAndFindsItUntilErased) {
  const auto lines = Lines(3);
  SceneEntityAdapters adapters;
  const int window = 0;
  RouteSceneEntity& first = adapters.Get(lines[0].get(), &window);
  EXPECT_EQ(first.Entity(), lines[0].get());
  EXPECT_EQ(first.Window(), &window);
  EXPECT_EQ(first.GetShape(), RoutePreviewEntity::Shape::kLine);
  EXPECT_EQ(&adapters.Get(lines[0].get(), nullptr), &first);  // the same one, still the first window's
  EXPECT_EQ(adapters.Find(lines[1].get()), nullptr);
  EXPECT_EQ(adapters.Find(nullptr), nullptr);
  adapters.Get(lines[1].get(), &window);
  EXPECT_EQ(adapters.Size(), 2u);
  adapters.Erase(lines[0].get());
  adapters.Erase(lines[2].get());  // none: nothing happens
  EXPECT_EQ(adapters.Find(lines[0].get()), nullptr);
  EXPECT_NE(adapters.Find(lines[1].get()), nullptr);
  EXPECT_EQ(adapters.Size(), 1u);
  adapters.Clear();
  EXPECT_EQ(adapters.Find(lines[1].get()), nullptr);
  EXPECT_EQ(adapters.Size(), 0u);
}

// The entity keeps its adapter's index; an index that names no adapter of that entity (out of range, another
// entity's, one erased and its room given to another entity) finds none, and asking for one then makes it.
TEST(SceneEntityAdapters, AnEntitysTagNamingNoAdapterOfItsOwnFindsNone) {
  const auto lines = Lines(4);
  SceneEntityAdapters adapters;
  RouteSceneEntity& first = adapters.Get(lines[0].get(), nullptr);
  EXPECT_EQ(lines[0]->GetTag(), 0);
  for (std::int32_t tag : {-1, 0, 1, 5000}) {
    lines[1]->SetTag(tag);
    EXPECT_EQ(adapters.Find(lines[1].get()), nullptr) << tag;
  }
  adapters.Erase(lines[0].get());
  RouteSceneEntity& second = adapters.Get(lines[2].get(), nullptr);  // in the room the first left
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(lines[2]->GetTag(), lines[0]->GetTag());
  EXPECT_EQ(adapters.Find(lines[0].get()), nullptr);
  EXPECT_EQ(adapters.Find(lines[2].get()), &second);
  RouteSceneEntity& remade = adapters.Get(lines[0].get(), nullptr);
  EXPECT_NE(&remade, &second);
  EXPECT_EQ(remade.Entity(), lines[0].get());
  EXPECT_EQ(adapters.Find(lines[2].get()), &second);
  EXPECT_EQ(adapters.Size(), 2u);
}

TEST(SceneEntityAdapters, KeepsAnEntityOutOfTheSceneUntilErased) {
  SceneEntityAdapters adapters;
  auto line = std::make_unique<GLLine>(Point3D(0, 0, 0), Point3D(1, 0, 0), 7);
  GLLine* kept = line.get();
  adapters.Get(kept, nullptr).OutOfScene = std::move(line);
  adapters.EraseIf([](const RouteSceneEntity& adapter) { return adapter.OutOfScene != nullptr; });
  EXPECT_EQ(adapters.Size(), 0u);  // the line went with its adapter (the address sanitizer sees a leak otherwise)

  // An erased adapter's room serves the next one; clearing, or the table's end, deletes what adapters keep.
  const auto lines = Lines(3);
  RouteSceneEntity* first = &adapters.Get(lines[0].get(), nullptr);
  adapters.Erase(lines[0].get());
  EXPECT_EQ(&adapters.Get(lines[1].get(), nullptr), first);
  EXPECT_EQ(adapters.Get(lines[1].get(), nullptr).Entity(), lines[1].get());
  auto cleared = std::make_unique<GLLine>();
  GLLine* clearedLine = cleared.get();
  adapters.Get(clearedLine, nullptr).OutOfScene = std::move(cleared);
  adapters.Clear();
  EXPECT_EQ(adapters.Size(), 0u);
  SceneEntityAdapters ending;
  auto ended = std::make_unique<GLLine>();
  GLLine* endedLine = ended.get();
  ending.Get(endedLine, nullptr).OutOfScene = std::move(ended);
}

// A class of the caller's own, derived from one the preview makes.
class MarkedLine : public GLLine {};
class MarkedText : public GLText {};
class MarkedArrow : public GLArrow {};

// Each adapter knows its entity's shape: the preview's own classes and classes derived from them alike; any other
// entity has none of the five.
TEST(SceneEntityAdapters, KnowsTheShapeOfEachKindOfEntityAndOfKindsDerivedFromThem) {
  using Shape = RoutePreviewEntity::Shape;
  std::vector<std::pair<std::unique_ptr<GLEntity>, Shape>> cases;
  cases.emplace_back(std::make_unique<GLLine>(), Shape::kLine);
  cases.emplace_back(std::make_unique<GLArc>(), Shape::kArc);
  cases.emplace_back(std::make_unique<GLText>("a"), Shape::kText);
  cases.emplace_back(std::make_unique<GLSelectPoint>(), Shape::kPickPoint);
  cases.emplace_back(std::make_unique<GLArrow>(), Shape::kArrow);
  cases.emplace_back(std::make_unique<GLCircle>(), Shape::kOther);
  cases.emplace_back(std::make_unique<MarkedLine>(), Shape::kLine);
  cases.emplace_back(std::make_unique<MarkedText>(), Shape::kText);
  cases.emplace_back(std::make_unique<MarkedArrow>(), Shape::kArrow);
  SceneEntityAdapters adapters;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(adapters.Get(cases[i].first.get(), nullptr).GetShape(), cases[i].second) << "case " << i;
  }
}

// Random runs of makes, erases (by entity and by a rule) and finds, with reserves between them: the table answers
// as a map from entity to the adapter made first, and an adapter keeps its address while it lives.
TEST(SceneEntityAdapters, AnswersAsAMapOnGeneratedRuns) {
  const auto lines = Lines(3000);
  std::unordered_set<const GLEntity*> firstTenth;
  for (std::size_t i = 0; i < lines.size() / 10; ++i) firstTenth.insert(lines[i].get());
  std::mt19937 random(89);
  for (int run = 0; run < 4; ++run) {
    SceneEntityAdapters adapters;
    std::unordered_map<const GLEntity*, RouteSceneEntity*> expected;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(lines.size()) - 1);
    std::uniform_int_distribution<int> action(0, 99);
    for (int step = 0; step < 20000; ++step) {
      GLEntity* entity = lines[static_cast<std::size_t>(pick(random))].get();
      const int a = action(random);
      if (a < 50) {
        RouteSceneEntity& adapter = adapters.Get(entity, nullptr);
        const auto [known, made] = expected.emplace(entity, &adapter);
        ASSERT_EQ(known->second, &adapter) << "step " << step;
        ASSERT_EQ(adapter.Entity(), entity);
      } else if (a < 80) {
        adapters.Erase(entity);
        expected.erase(entity);
      } else if (a < 99) {
        const auto known = expected.find(entity);
        ASSERT_EQ(adapters.Find(entity), known == expected.end() ? nullptr : known->second) << "step " << step;
      } else if (run % 2 == 0) {
        adapters.Reserve(static_cast<std::size_t>(step % 700));
      } else {
        // Every adapter of an entity in the first tenth goes.
        const auto early = [&firstTenth](const GLEntity* e) { return firstTenth.count(e) != 0; };
        adapters.EraseIf([&](const RouteSceneEntity& adapter) { return early(adapter.Entity()); });
        std::erase_if(expected, [&](const auto& entry) { return early(entry.first); });
      }
      ASSERT_EQ(adapters.Size(), expected.size());
    }
    for (const auto& line : lines) {
      const auto known = expected.find(line.get());
      EXPECT_EQ(adapters.Find(line.get()), known == expected.end() ? nullptr : known->second);
    }
  }
}

}  // namespace
