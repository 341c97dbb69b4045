/*
 * Checks which folder is chosen from the environment: QOR_PROFILE first, then XDG_CONFIG_HOME,
 * then HOME, and the password database when none is set. Each test gives all three variables a
 * state of its own, so the settings of the machine it runs on cannot decide the result.
 */
#include "win/profile_folder.h"

#include <gtest/gtest.h>

#include <string>

#include "support/profile_folder.h"

namespace {

using qor::test::ScopedVariable;

TEST(ProfileFolder, FollowsTheEnvironmentAtEveryCall) {
  struct Row {
    const char* name;
    const char* profile;
    const char* config;
    const char* home;
    std::string expected;
  } rows[] = {
      {"profile variable wins", "/p/prof", "/c", "/h", "/p/prof"},
      {"profile trailing slash dropped", "/p/prof/", nullptr, "/h", "/p/prof"},
      {"empty profile ignored", "", "/c/cfg", "/h", "/c/cfg/qor"},
      {"config home", nullptr, "/c/cfg/", "/h", "/c/cfg/qor"},
      {"empty config ignored", nullptr, "", "/home/u", "/home/u/.config/qor"},
      {"home", nullptr, nullptr, "/home/u", "/home/u/.config/qor"},
      {"root as home", nullptr, nullptr, "/", "/.config/qor"},
  };
  // QOR_PROFILE names the folder itself, while the other two name a parent: "/c/cfg/" loses its
  // slash and becomes "/c/cfg/qor".
  for (const Row& row : rows) {
    ScopedVariable profile("QOR_PROFILE", row.profile);
    ScopedVariable config("XDG_CONFIG_HOME", row.config);
    ScopedVariable home("HOME", row.home);
    EXPECT_EQ(qor::win::ProfileFolder(), row.expected) << row.name;
  }
}

TEST(ProfileFolder, WithoutHomeVariableUsesThePasswordDatabase) {
  ScopedVariable profile("QOR_PROFILE", nullptr);
  ScopedVariable config("XDG_CONFIG_HOME", nullptr);
  ScopedVariable home("HOME", nullptr);
  std::string folder = qor::win::ProfileFolder();
  EXPECT_TRUE(folder.ends_with("/.config/qor")) << folder;
  EXPECT_EQ(folder.front(), '/') << folder;
}

}  // namespace
