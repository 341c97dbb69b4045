#include "win/settings_batch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/profile_folder.h"
#include "replace_faults.h"
#include "win/atomic_file.h"
#include "win/profile.h"
#include "win/registry.h"

namespace {

using qor::test::ScopedProfileFolder;
using qor::win::SettingsWriteBatch;
namespace atomic_file = qor::win::atomic_file;

const char* const kSections[] = {"Main", "main", "Other", "Route"};
const char* const kKeys[] = {"k1", "K1", "k2", "Long key"};
const char* const kTexts[] = {"", "1", "two words", "  blanks  ", "\"quoted\""};
const char* const kKeyPaths[] = {"Software\\Q", "Software\\Q\\Sub", "Software\\R"};
const char* const kValueNames[] = {"", "Width", "width", "Placement"};

std::string ReadValue(const std::string& file, const char* section, const char* key) {
  char buffer[256];
  SetLastError(0);
  const DWORD length = GetPrivateProfileStringA(section, key, "<none>", buffer, sizeof buffer, file.c_str());
  return std::string(buffer, length) + "|" + std::to_string(GetLastError());
}

// Everything a reader of the INI file and of the registry keys can see, as one text.
std::string WhatTheThreadSees(const std::string& file) {
  std::string seen;
  char list[1024];
  const DWORD length = GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, file.c_str());
  seen += std::string(list, length) + "\n";
  for (const char* section : kSections) {
    for (const char* key : kKeys) seen += ReadValue(file, section, key) + "\n";
  }
  for (const char* path : kKeyPaths) {
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    seen += std::string(path) + " " + std::to_string(opened) + "\n";
    if (opened != ERROR_SUCCESS) continue;
    for (DWORD index = 0;; ++index) {
      char name[64];
      DWORD nameSize = sizeof name, type = 0;
      BYTE data[64];
      DWORD dataSize = sizeof data;
      if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
      seen += "  " + std::string(name, nameSize) + "=" + std::to_string(type) + ":" +
              std::string(reinterpret_cast<const char*>(data), dataSize) + "\n";
    }
    RegCloseKey(key);
  }
  return seen;
}

// One step of a random sequence of settings writes: its answers (return value and last error) as a text.
std::string Step(std::mt19937& random, const std::string& file) {
  const auto pick = [&random](const auto& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, std::size(choices) - 1)(random)];
  };
  SetLastError(0);
  switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0:
    case 1: {
      const BOOL done = WritePrivateProfileStringA(pick(kSections), pick(kKeys), pick(kTexts), file.c_str());
      return "set " + std::to_string(done) + " " + std::to_string(GetLastError());
    }
    case 2: {
      const BOOL done = WritePrivateProfileStringA(pick(kSections), pick(kKeys), nullptr, file.c_str());
      return "delete key " + std::to_string(done) + " " + std::to_string(GetLastError());
    }
    case 3: {
      const BOOL done = WritePrivateProfileStringA(pick(kSections), nullptr, nullptr, file.c_str());
      return "delete section " + std::to_string(done) + " " + std::to_string(GetLastError());
    }
    case 4: {
      const std::string lines = std::string(pick(kKeys)) + "=" + pick(kTexts) + std::string(1, '\0') + "plain" +
                                std::string(2, '\0');
      const BOOL done = WritePrivateProfileSectionA(pick(kSections), lines.c_str(), file.c_str());
      return "section " + std::to_string(done) + " " + std::to_string(GetLastError());
    }
    case 5: {
      const BOOL done = qor::win::WritePrivateProfileStrings(
          pick(kSections), {{pick(kKeys), pick(kTexts)}, {"bad=key", "x"}, {pick(kKeys), pick(kTexts)}},
          file.c_str());
      return "strings " + std::to_string(done) + " " + std::to_string(GetLastError());
    }
    case 6: {
      HKEY key = nullptr;
      DWORD disposition = 0;
      const LONG made = RegCreateKeyExA(HKEY_CURRENT_USER, pick(kKeyPaths), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                        &key, &disposition);
      if (made == ERROR_SUCCESS) RegCloseKey(key);
      return "create " + std::to_string(made) + " " + std::to_string(disposition);
    }
    case 7:
    case 8: {
      HKEY key = nullptr;
      const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, pick(kKeyPaths), 0, KEY_ALL_ACCESS, &key);
      if (opened != ERROR_SUCCESS) return "open " + std::to_string(opened);
      const char* name = pick(kValueNames);
      const DWORD number = std::uniform_int_distribution<DWORD>(0, 2)(random);
      const LONG done = random() % 3 == 0 ? RegDeleteValueA(key, name)
                                          : RegSetValueExA(key, name, 0, REG_DWORD,
                                                           reinterpret_cast<const BYTE*>(&number), sizeof number);
      RegCloseKey(key);
      return "value " + std::to_string(done);
    }
    default: {
      const char* path = pick(kKeyPaths);
      const LONG done = random() % 2 == 0 ? RegDeleteKeyA(HKEY_CURRENT_USER, path) : SHDeleteKeyA(HKEY_CURRENT_USER, path);
      return "delete " + std::to_string(done);
    }
  }
}

struct SequenceRun {
  std::vector<std::string> answers;  // each step's answers, then what the thread saw after it
  std::string ini, registry;         // the files at the end (the INI file missing: "<missing>")
};

std::string FileOrMissing(const std::string& path) {
  std::string bytes;
  return atomic_file::ReadAll(path, bytes) == ERROR_SUCCESS ? bytes : "<missing>";
}

// A sequence of random settings writes in a fresh profile folder, each followed by everything the thread sees;
// in a batch, the files on the disk are checked not to change before the commit.
SequenceRun RunSequence(unsigned seed, int steps, bool batched) {
  ScopedProfileFolder profile;
  const std::string file = profile.folder() / "DAT/settings.ini";
  std::filesystem::create_directories(profile.folder() / "DAT");
  std::mt19937 random(seed);
  SequenceRun run;
  {
    std::optional<SettingsWriteBatch> batch;
    if (batched) batch.emplace();
    for (int step = 0; step < steps; ++step) {
      run.answers.push_back(Step(random, file));
      run.answers.push_back(WhatTheThreadSees(file));
      if (batched) {
        EXPECT_EQ(FileOrMissing(file), "<missing>") << "seed " << seed << " step " << step;
        EXPECT_EQ(FileOrMissing(profile.folder() / "HKCU.reg"), "<missing>") << "seed " << seed << " step " << step;
      }
    }
    if (batch) {
      EXPECT_EQ(batch->Commit(), static_cast<DWORD>(ERROR_SUCCESS)) << "seed " << seed;
    }
  }
  run.ini = FileOrMissing(file);
  run.registry = FileOrMissing(profile.folder() / "HKCU.reg");
  return run;
}

// Random sequences of INI writes (keys set and deleted, sections deleted and replaced, keys written together,
// refusals among them) and registry changes (keys made and deleted, values set and deleted): gathered in a batch,
// every call answers what it answers unbatched, the thread reads after each step what it would read had the step
// been written, and the files the commit writes are byte for byte those that one write per call leaves.
TEST(SettingsWriteBatch, GatheredWritesAnswerReadAndEndAsOneWriteEach) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    const SequenceRun direct = RunSequence(seed, 30, false);
    const SequenceRun gathered = RunSequence(seed, 30, true);
    ASSERT_EQ(gathered.answers.size(), direct.answers.size());
    for (std::size_t i = 0; i < direct.answers.size(); ++i) {
      ASSERT_EQ(gathered.answers[i], direct.answers[i]) << "seed " << seed << ", answer " << i;
    }
    EXPECT_EQ(gathered.ini, direct.ini) << "seed " << seed;
    EXPECT_EQ(gathered.registry, direct.registry) << "seed " << seed;
  }
}

// Other threads (as other processes) see the files as they were until the commit, then every change at once; a
// change another thread writes meanwhile is kept beside the gathered ones. The batch's own thread sees the INI file
// as the batch read it, once, with its own writes: the other thread's change shows after the commit.
TEST(SettingsWriteBatch, OthersSeeNothingUntilTheCommitAndKeepTheirOwnChanges) {
  ScopedProfileFolder profile;
  const std::string file = profile.folder().Write("s.ini", "[A]\r\nold=1\r\n");
  const auto readElsewhere = [&file](const char* key) {
    std::string value;
    std::thread([&] { value = ReadValue(file, "A", key); }).join();
    return value;
  };
  SettingsWriteBatch batch;
  ASSERT_EQ(WritePrivateProfileStringA("A", "old", "2", file.c_str()), TRUE);
  ASSERT_EQ(WritePrivateProfileStringA("A", "new", "3", file.c_str()), TRUE);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Q", &key), ERROR_SUCCESS);
  const DWORD width = 120;
  ASSERT_EQ(RegSetValueExA(key, "Width", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&width), sizeof width),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadValue(file, "A", "old"), "2|0") << "this thread sees its writes";
  EXPECT_EQ(readElsewhere("old"), "1|0");
  EXPECT_EQ(readElsewhere("new"), "<none>|2");
  std::thread([&] {
    EXPECT_EQ(WritePrivateProfileStringA("A", "theirs", "4", file.c_str()), TRUE);
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Q", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  }).join();
  EXPECT_EQ(ReadValue(file, "A", "theirs"), "<none>|2") << "the file as the batch read it, with this thread's writes";
  EXPECT_EQ(ReadValue(file, "A", "new"), "3|0");
  ASSERT_EQ(batch.Commit(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(profile.folder().Read("s.ini"), "[A]\r\nold=2\r\ntheirs=4\r\nnew=3\r\n");
  EXPECT_EQ(ReadValue(file, "A", "theirs"), "4|0") << "after the commit the file is read again";
  std::thread([&] {
    DWORD read = 0, size = sizeof read;
    EXPECT_EQ(RegQueryValueExA(key, "Width", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(read, width);
  }).join();
  RegCloseKey(key);
}

// A file the batch only read is not written at its commit: a change another thread makes after the batch read it
// stays as that thread wrote it, and so does a file the batch's writes left as they were.
TEST(SettingsWriteBatch, AFileTheBatchOnlyReadIsLeftAsItIs) {
  ScopedProfileFolder profile;
  const std::string read = profile.folder().Write("read.ini", "[A]\r\nk=1\r\n");
  const std::string unchanged = profile.folder().Write("same.ini", "[A]\r\nk=1\r\n");
  SettingsWriteBatch batch;
  EXPECT_EQ(ReadValue(read, "A", "k"), "1|0");
  ASSERT_EQ(WritePrivateProfileStringA("A", "k", "1", unchanged.c_str()), TRUE);
  std::thread([&] {
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "theirs", read.c_str()), TRUE);
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "theirs", unchanged.c_str()), TRUE);
  }).join();
  EXPECT_EQ(ReadValue(read, "A", "k"), "1|0") << "as the batch read it";
  ASSERT_EQ(batch.Commit(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(profile.folder().Read("read.ini"), "[A]\r\nk=theirs\r\n");
  EXPECT_EQ(profile.folder().Read("same.ini"), "[A]\r\nk=theirs\r\n");
}

// What a write refuses unbatched it refuses at once in a batch, with the same error, and gathers nothing: texts
// that would not read back, a missing folder, a read-only file, a value or key that is not there.
TEST(SettingsWriteBatch, RefusalsAreAnsweredAtOnceAndGatherNothing) {
  ScopedProfileFolder profile;
  const std::string readOnly = profile.folder().Write("ro.ini", "[A]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  const std::string missingFolder = profile.folder() / "none/f.ini";
  const std::string file = profile.folder() / "f.ini";
  SettingsWriteBatch batch;
  const struct {
    const char* name;
    const char* key;
    const char* text;
    std::string file;
    DWORD error;
  } rows[] = {
      {"a key with '='", "a=b", "v", file, ERROR_INVALID_PARAMETER},
      {"a text of two lines", "k", "a\nb", file, ERROR_INVALID_PARAMETER},
      {"a missing folder", "k", "v", missingFolder, ERROR_PATH_NOT_FOUND},
      {"a read-only file", "k", "2", readOnly, ERROR_ACCESS_DENIED},
  };
  for (const auto& row : rows) {
    SetLastError(0);
    EXPECT_EQ(WritePrivateProfileStringA("A", row.key, row.text, row.file.c_str()), FALSE) << row.name;
    EXPECT_EQ(GetLastError(), row.error) << row.name;
  }
  EXPECT_EQ(WritePrivateProfileStringA("A", "k", "1", readOnly.c_str()), TRUE) << "nothing to change";
  EXPECT_EQ(WritePrivateProfileStringA("A", nullptr, nullptr, file.c_str()), TRUE) << "nothing to delete";
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software"), ERROR_FILE_NOT_FOUND);
  // The commit answers the first value that was refused (the text of two lines; a name that is no key is the
  // caller's own fault and a deletion of what is not there no loss), once.
  EXPECT_EQ(batch.Commit(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(batch.Commit(), static_cast<DWORD>(ERROR_SUCCESS));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(profile.path())) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"ro.ini"}) << "nothing was written or made";
  EXPECT_EQ(profile.folder().Read("ro.ini"), "[A]\r\nk=1\r\n");
}

// A replacement that fails at the commit leaves its file exactly as it was, the other files are written, and the
// commit answers the first failure.
TEST(SettingsWriteBatch, AFailedCommitLeavesTheFileWholeAndWritesTheOthers) {
  for (const qor::win::test::ReplaceFault& row : qor::win::test::kReplaceFaults) {
    ScopedProfileFolder profile;
    const std::string before = "; keep me\r\n[A]\r\nk=old\r\n";
    const std::string file = profile.folder().Write("f.ini", before);
    const std::string other = profile.folder() / "other.ini";
    SettingsWriteBatch batch;
    ASSERT_EQ(WritePrivateProfileStringA("A", "k", "new", file.c_str()), TRUE);
    ASSERT_EQ(WritePrivateProfileStringA("B", "k", "v", file.c_str()), TRUE);
    ASSERT_EQ(WritePrivateProfileStringA("A", "k", "v", other.c_str()), TRUE);
    {
      atomic_file::ScopedFault fault(row.step, row.error);
      EXPECT_EQ(batch.Commit(), row.expected);
    }
    EXPECT_EQ(profile.folder().Read("f.ini"), before);
    EXPECT_EQ(profile.folder().Read("other.ini"), "") << "the fault fails every replacement of the thread";
    ASSERT_EQ(WritePrivateProfileStringA("A", "k", "v", other.c_str()), TRUE);
    EXPECT_EQ(batch.Commit(), static_cast<DWORD>(ERROR_SUCCESS)) << "a commit after a failure starts afresh";
    EXPECT_EQ(profile.folder().Read("other.ini"), "[A]\r\nk=v\r\n");
    EXPECT_EQ(profile.folder().Read("f.ini"), before) << "what failed is not written again";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(profile.path())) {
      files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"f.ini", "other.ini"})) << "no temporary file is left";
  }
}

// A registry change that no longer applies at the commit (another process deleted its key) is left out and
// answered; the changes that still apply are written.
TEST(SettingsWriteBatch, ARegistryChangeThatNoLongerAppliesIsLeftOut) {
  ScopedProfileFolder profile;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Gone", &key), ERROR_SUCCESS);
  HKEY kept = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Kept", &kept), ERROR_SUCCESS);
  SettingsWriteBatch batch;
  const DWORD one = 1;
  ASSERT_EQ(RegSetValueExA(key, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(kept, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one), ERROR_SUCCESS);
  std::thread([] { EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Gone"), ERROR_SUCCESS); }).join();
  EXPECT_EQ(batch.Commit(), static_cast<DWORD>(ERROR_KEY_DELETED));
  DWORD read = 0, size = sizeof read;
  EXPECT_EQ(RegQueryValueExA(kept, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
  EXPECT_EQ(read, one);
  EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, nullptr, nullptr), static_cast<LONG>(ERROR_KEY_DELETED));
  RegCloseKey(key);
  RegCloseKey(kept);
}

// A batch made while another lives joins it: its Commit writes nothing, the outer one writes everything.
TEST(SettingsWriteBatch, ANestedBatchJoinsTheOuterOne) {
  ScopedProfileFolder profile;
  const std::string file = profile.folder() / "f.ini";
  SettingsWriteBatch outer;
  {
    SettingsWriteBatch inner;
    ASSERT_EQ(WritePrivateProfileStringA("A", "k", "v", file.c_str()), TRUE);
    EXPECT_EQ(inner.Commit(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  EXPECT_FALSE(std::filesystem::exists(file)) << "the inner batch's end writes nothing either";
  EXPECT_EQ(ReadValue(file, "A", "k"), "v|0");
  EXPECT_EQ(outer.Commit(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(profile.folder().Read("f.ini"), "[A]\r\nk=v\r\n");
}

// The end of a batch commits what it gathered.
TEST(SettingsWriteBatch, ItsEndCommits) {
  ScopedProfileFolder profile;
  const std::string file = profile.folder() / "f.ini";
  {
    SettingsWriteBatch batch;
    ASSERT_EQ(WritePrivateProfileStringA("A", "k", "v", file.c_str()), TRUE);
  }
  EXPECT_EQ(profile.folder().Read("f.ini"), "[A]\r\nk=v\r\n");
  EXPECT_EQ(WritePrivateProfileStringA("A", "k", "w", file.c_str()), TRUE);
  EXPECT_EQ(profile.folder().Read("f.ini"), "[A]\r\nk=w\r\n") << "after its end, writes go to the disk at once";
}

}  // namespace
