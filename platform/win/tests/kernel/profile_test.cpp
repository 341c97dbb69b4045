/*
 * Pins down how the INI profile calls read and write a settings file, down to single bytes,
 * returned lengths and last-error codes. Most tests write a small file into a temporary folder,
 * make calls with its full path and compare what comes back or what is left on disk; one works in
 * the profile folder instead. Later tests take the single-key calls as the yardstick for the calls
 * that handle many keys and for the reader that is held between values. The last error is state
 * shared by consecutive calls, so many tests set it to a known value first.
 */
#include "win/profile.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "replace_faults.h"
#include "win/atomic_file.h"
#include "win/settings_batch.h"

namespace {

using qor::test::TempDir;
namespace atomic_file = qor::win::atomic_file;

// Reads a value the way callers do, with a buffer big enough for every value of these tests.
std::string Read(const std::string& file, const char* section, const char* key, const char* fallback = "<none>") {
  // A value cut to these 256 bytes would still pass the length check below, so a test with longer
  // values has to bring its own buffer.
  char buffer[256];
  DWORD length = GetPrivateProfileStringA(section, key, fallback, buffer, sizeof buffer, file.c_str());
  // The returned length must count the characters without the null. Checking it here makes each
  // test that reads through this helper check the count as well.
  EXPECT_EQ(length, std::string(buffer).size());
  return std::string(buffer, length);
}

// The null-separated strings of a list result, up to the double null.
std::vector<std::string> Split(const char* list) {
  std::vector<std::string> strings;
  // The step runs after the string was added, so back() is the one just taken and the pointer
  // moves over it and its null. For "A\0BB\0\0" it moves by 2, then by 3, and stops at the empty
  // string.
  for (const char* p = list; *p != '\0'; p += strings.back().size() + 1) strings.emplace_back(p);
  return strings;
}

// The names of the folder's entries, so that a test can see that no temporary file was left behind.
std::vector<std::string> Entries(const std::string& folder) {
  // The names come in the order readdir gives, which is not sorted. The tests compare the result
  // only with an empty list or a single name, where order cannot matter.
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// The literal is split after \xC8 because a hex escape takes in all hex digits that follow, and
// the "e" of the name would become part of it. The repeated [main] and the two spellings of
// "Twice" are there to show which one a read picks.
const char kSample[] =
    "; settings\r\n"
    "orphan=before any section\r\n"
    "[Main]\r\n"
    "  Plain = value  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='one'\r\n"
    "Unbalanced=\"open\r\n"
    "Mixed=\"a'\r\n"
    "Inner=a\"b\"c\r\n"
    "OnlyQuote=\"\r\n"
    "EmptyQuotes=\"\"\r\n"
    "Empty=\r\n"
    "; Commented=1\r\n"
    "NoEquals line\r\n"
    "Twice=first\r\n"
    "TWICE=second\r\n"
    "\r\n"
    "[main]\r\n"
    "Plain=from the second section\r\n"
    "OnlyHere=x\r\n"
    "[ Spaced ]\r\n"
    "k=v\r\n"
    "[\xC8" "esk\xE9]\r\n"
    "\x8A" "koda=\xE8\xED" "slo\r\n";

// Keys and sections of the sample as a caller may name them: quotes, blanks, case (Windows-1250), the first of
// duplicate keys and sections, missing keys and sections, blank key names.
const std::vector<std::string> kSampleKeys = {
    "Plain", "quoted", "SINGLE", "Unbalanced", "Mixed", "Inner", "OnlyQuote", "EmptyQuotes", "Empty", "twice",
    "OnlyHere", "k", "missing", "", "  ", ("\x9A" "koda"), "NoEquals line", "Commented"};
// "Main" and "main" must both lead to the first section of that name, the blanks around "Spaced"
// must not matter, and "Nope" stands for a section that is missing.
const char* const kSampleSections[] = {"Main", "main", " Spaced ", ("\xE8" "ESK\xC9"), "Nope"};

TEST(PrivateProfileRead, ValuesAreTrimmedUnquotedAndMatchedWithoutCase) {
  TempDir dir;
  std::string file = dir.Write("s.ini", kSample);
  // Quotes go only when the same quote stands at both ends: 'one' loses them, while "\"open" and
  // "\"a'" stay whole, and a lone quote is too short to be a pair. Blanks inside the quotes are
  // kept. The default is treated differently from a stored value: it loses its trailing blanks but
  // keeps the leading ones, and a null default counts as an empty text.
  struct Row {
    const char* section;
    const char* key;
    const char* fallback;
    std::string expected;
  } rows[] = {
      {"Main", "Plain", "d", "value"},
      {"MAIN", "plain", "d", "value"},
      {" Main ", "  Plain\t", "d", "value"},
      {"Main", "Quoted", "d", "  spaced  "},
      {"Main", "Single", "d", "one"},
      {"Main", "Unbalanced", "d", "\"open"},
      {"Main", "Mixed", "d", "\"a'"},
      {"Main", "Inner", "d", "a\"b\"c"},
      {"Main", "OnlyQuote", "d", "\""},
      {"Main", "EmptyQuotes", "d", ""},
      {"Main", "Empty", "d", ""},
      {"Main", "Twice", "d", "first"},
      // Only the first section of a name counts.
      {"Main", "OnlyHere", "d", "d"},
      {"Main", "Commented", "d", "d"},
      {"Main", "; Commented", "d", "d"},
      {"Main", "NoEquals line", "d", "d"},
      {"Main", "Missing", "default  \t", "default"},
      {"Main", "Missing", "  lead", "  lead"},
      {"Main", "Missing", nullptr, ""},
      {"Main", "", "d", "d"},
      {"Nowhere", "Plain", "d", "d"},
      {"", "orphan", "d", "d"},
      {"Spaced", "k", "d", "v"},
      {"\xE8" "ESK\xC9", "\x9A" "KODA", "d", "\xE8\xED" "slo"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Read(file, row.section, row.key, row.fallback), row.expected) << row.section << "/" << row.key;
  }
}

TEST(PrivateProfileRead, MissingFileGivesTheDefaultAndFileNotFound) {
  TempDir dir;
  std::string file = dir / "absent.ini";
  // Clearing the code first shows that ERROR_FILE_NOT_FOUND comes from the read itself and is not
  // left over from an earlier call.
  SetLastError(0);
  EXPECT_EQ(Read(file, "A", "b", "fallback "), "fallback");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // The filler makes it visible how many bytes an empty list writes: the first byte must turn into
  // a null and the second must still be 'x'.
  char list[8] = "xxxxxxx";
  SetLastError(0);
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "d", list, sizeof list, file.c_str()), 0u);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(list[0], '\0');
  EXPECT_EQ(list[1], 'x') << "an empty list is a single null";
  EXPECT_EQ(GetPrivateProfileIntA("A", "b", 17, file.c_str()), 17u);
}

// Listings give every name as it stands, duplicates included; keys come from the first section of the name.
TEST(PrivateProfileRead, ListsEveryNameAsItStandsInFileOrder) {
  TempDir dir;
  std::string file = dir.Write("s.ini", kSample);
  char buffer[512];
  // With a null section the call lists section names, and the key passed along has no influence on
  // the result.
  DWORD length = GetPrivateProfileStringA(nullptr, "ignored", "d", buffer, sizeof buffer, file.c_str());
  std::vector<std::string> sections = Split(buffer);
  EXPECT_EQ(sections, (std::vector<std::string>{"Main", "main", "Spaced", "\xC8" "esk\xE9"}));
  EXPECT_EQ(length, 5u + 5u + 7u + 6u);  // every string and its null, without the final null

  // "main" leads to the first section, [Main], so "OnlyHere" from the second one is absent. A line
  // without an equals sign is no key and is left out here, though the listing of whole lines
  // further down includes it.
  length = GetPrivateProfileStringA("main", nullptr, "d", buffer, sizeof buffer, file.c_str());
  std::vector<std::string> keys = Split(buffer);
  EXPECT_EQ(keys, (std::vector<std::string>{"Plain", "Quoted", "Single", "Unbalanced", "Mixed", "Inner", "OnlyQuote",
                                            "EmptyQuotes", "Empty", "Twice", "TWICE"}));
  EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, sizeof buffer, file.c_str()), 5u + 5u + 7u + 6u);

  // Whole lines come back with the blanks at their ends and around the equals sign removed, so "
  // Plain = value  " gives "Plain=value". Quotes stay, unlike in a read of a single value, and
  // comment lines are dropped.
  GetPrivateProfileSectionA("MAIN", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(Split(buffer), (std::vector<std::string>{"Plain=value", "Quoted=\"  spaced  \"", "Single='one'",
                                                     "Unbalanced=\"open", "Mixed=\"a'", "Inner=a\"b\"c",
                                                     "OnlyQuote=\"", "EmptyQuotes=\"\"", "Empty=", "NoEquals line",
                                                     "Twice=first", "TWICE=second"}));
}

TEST(PrivateProfileRead, AZeroByteOrAnEmptyNameInADamagedFileHidesNothingAfterIt) {
  TempDir dir;
  // The length is passed because the text contains zero bytes, at which a string built from the
  // bare literal would end. The 36 bytes are 5 for the header line, 12 for the first key line with
  // its two zeros, 11 for the nameless line and 8 for the last one.
  const std::string file = dir.Write("d.ini", std::string("[A]\r\nfirst=a\0\0b\r\n=nameless\r\nlast=z\r\n", 36));
  char buffer[256];
  GetPrivateProfileSectionA("A", buffer, sizeof buffer, file.c_str());
  // The line is cut at its first zero byte, so the "b" after it is lost, but the lines below it
  // still come through.
  EXPECT_EQ(Split(buffer), (std::vector<std::string>{"first=a", "=nameless", "last=z"}));
  // The nameless line has to be left out of the key names. Its empty string would look like the
  // end of the list, and a caller walking the list would not get to "last".
  GetPrivateProfileStringA("A", nullptr, "", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(Split(buffer), (std::vector<std::string>{"first", "last"}));
}

TEST(PrivateProfileRead, ValueIsCutToTheBufferWithSizeMinusOne) {
  TempDir dir;
  std::string file = dir.Write("s.ini", "[A]\r\nk=abcdef\r\n");
  // The size counts the null, so "abcdef" needs 7 bytes: size 6 gives "abcde" and length 5, size 7
  // gives the whole value. A default is cut by the same rule, "default" in 3 bytes becoming "de".
  struct Row {
    DWORD size;
    const char* key;
    DWORD expectedLength;
    std::string expected;
  } rows[] = {
      {1, "k", 0, ""},           {2, "k", 1, "a"},           {6, "k", 5, "abcde"},
      {7, "k", 6, "abcdef"},     {8, "k", 6, "abcdef"},      {3, "missing", 2, "de"},
      {20, "missing", 7, "default"},
  };
  for (const Row& row : rows) {
    // The buffer is larger than the biggest size in the table, 20, so the byte just after the
    // stated size exists and can be checked for its filler.
    char buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    // An odd code that is none of the expected ones, so that the rows that fit show ERROR_SUCCESS
    // being set and not just left in place.
    SetLastError(12345);
    DWORD length = GetPrivateProfileStringA("A", row.key, "default", buffer, row.size, file.c_str());
    EXPECT_EQ(length, row.expectedLength) << row.size;
    // A missing key decides the code before the cut does: "missing" with size 3 has its default
    // cut and still reports ERROR_FILE_NOT_FOUND. For the found key, sizes up to 6 leave no room
    // for six characters and a null.
    DWORD error = std::string_view(row.key) != "k" ? ERROR_FILE_NOT_FOUND
                  : row.size <= 6                  ? ERROR_MORE_DATA
                                                   : ERROR_SUCCESS;
    EXPECT_EQ(GetLastError(), error) << row.key << ", size " << row.size;
    EXPECT_EQ(std::string(buffer), row.expected) << row.size;
    EXPECT_EQ(buffer[row.size], '#') << "wrote past the buffer of " << row.size;
  }
  // A size of 0 leaves no room even for the null, so the call must return 0 and leave the byte
  // alone.
  char untouched = '#';
  EXPECT_EQ(GetPrivateProfileStringA("A", "k", "d", &untouched, 0, file.c_str()), 0u);
  EXPECT_EQ(untouched, '#');
}

// The three list forms share their truncation: the last string cut, two nulls, nSize - 2, ERROR_MORE_DATA. A list
// fits only with room to spare beyond its final null: an exact fit is reported as cut.
TEST(PrivateProfileRead, ListsAreCutWithTwoNullsAndSizeMinusTwo) {
  TempDir dir;
  std::string file = dir.Write("s.ini", "[A]\r\nk=1\r\n[BB]\r\nkk=2\r\nlong=3\r\n[CCC]\r\n");
  using Call = std::function<DWORD(char*, DWORD)>;
  // Each form wraps a different call behind the same buffer and size arguments, so the loop below
  // can put all three through the same sizes.
  struct Form {
    const char* name;
    Call call;
    std::string full;  // every string with its null, and the final null
  } forms[] = {
      {"section names",
       [&](char* b, DWORD n) { return GetPrivateProfileStringA(nullptr, nullptr, "", b, n, file.c_str()); },
       std::string("A\0BB\0CCC\0\0", 10)},
      {"key names", [&](char* b, DWORD n) { return GetPrivateProfileStringA("bb", nullptr, "", b, n, file.c_str()); },
       std::string("kk\0long\0\0", 9)},
      {"section lines", [&](char* b, DWORD n) { return GetPrivateProfileSectionA("BB", b, n, file.c_str()); },
       std::string("kk=2\0long=3\0\0", 13)},
  };
  for (const Form& form : forms) {
    // Sizes start at 1 and run two past the full length, so each form is tried far too small, at
    // the exact fit, and at two sizes where the list fits.
    for (DWORD size = 1; size <= form.full.size() + 2; ++size) {
      // Four spare bytes of filler follow the stated size, and the last check of the loop expects
      // them unchanged.
      std::string buffer(size + 4, '#');
      SetLastError(12345);
      DWORD length = form.call(buffer.data(), size);
      EXPECT_EQ(GetLastError(), size > form.full.size() ? ERROR_SUCCESS : ERROR_MORE_DATA)
          << form.name << ", size " << size;
      std::string expected;
      DWORD expectedLength;
      // The full section list is 10 bytes, so size 11 is the first that fits, and it returns 9
      // because the final null is not counted.
      if (size > form.full.size()) {
        expected = form.full;
        expectedLength = static_cast<DWORD>(form.full.size() - 1);
      } else if (size == 1) {
        // One byte has room for a single null only, so the two-null ending cannot be kept and the
        // length is 0.
        expected = std::string(1, '\0');
        expectedLength = 0;
      } else {
        // With size 5 the section names become the first three bytes, "A\0B", and two nulls, with
        // length 3. At the exact fit of 10 the bytes equal the full list, yet the length is 8 and
        // not 9, so only the length and the error code tell it from a list that fitted.
        expected = form.full.substr(0, size - 2) + std::string(2, '\0');
        expectedLength = size - 2;
      }
      EXPECT_EQ(length, expectedLength) << form.name << ", size " << size;
      // Only the bytes that belong to the result are compared. What a call leaves between its
      // result and the stated size is not laid down.
      EXPECT_EQ(buffer.substr(0, expected.size()), expected) << form.name << ", size " << size;
      EXPECT_EQ(buffer.substr(size), std::string(4, '#')) << form.name << " wrote past the buffer of " << size;
    }
  }
}

// Every read function sees the same lines whichever line ends the file uses, and with or without the UTF-8
// byte-order mark an editor may put first.
TEST(PrivateProfileRead, EveryLineEndFormReadsTheSame) {
  // None of these lines is empty. In the mixed forms a CR end followed by an LF end therefore has
  // text between them, and the two cannot be taken for one CR LF.
  const std::string lines[] = {"; comment", "[First]", "name = value", "count=42", "bare line", "[Second]", "k=v"};
  struct Form {
    const char* name;
    std::vector<std::string> ends;  // the end of each line in turn, the last one repeating
    std::string mark = "";
  } forms[] = {
      {"CR LF", {"\r\n"}}, {"LF", {"\n"}}, {"CR", {"\r"}}, {"mixed", {"\r", "\n", "\r\n", "\n", "\r", "\r\n", "\r"}},
      {"mixed, no final end", {"\n", "\r", "\r\n", "\r", "\n", "\r", ""}},
      {"CR LF after the mark", {"\r\n"}, "\xEF\xBB\xBF"},
      {"LF after the mark", {"\n"}, "\xEF\xBB\xBF"},
  };
  for (const Form& form : forms) {
    std::string text = form.mark;
    // The index stops at the last end of the form, so a form with one entry uses it for all lines,
    // while the mixed forms name seven ends for the seven lines. The empty last entry of one form
    // leaves its file without a final line end.
    for (size_t i = 0; i < std::size(lines); ++i) text += lines[i] + form.ends[std::min(i, form.ends.size() - 1)];
    TempDir dir;
    std::string file = dir.Write("f.ini", text);
    // The section and key are asked for in another case than the file has, so matching without
    // case is checked for each line-end form as well.
    EXPECT_EQ(Read(file, "first", "NAME"), "value") << form.name;
    EXPECT_EQ(Read(file, "Second", "k"), "v") << form.name;
    EXPECT_EQ(GetPrivateProfileIntA("First", "count", -1, file.c_str()), 42u) << form.name;
    char buffer[128];
    GetPrivateProfileSectionNamesA(buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(Split(buffer), (std::vector<std::string>{"First", "Second"})) << form.name;
    GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(Split(buffer), (std::vector<std::string>{"First", "Second"})) << form.name;
    GetPrivateProfileStringA("First", nullptr, "", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(Split(buffer), (std::vector<std::string>{"name", "count"})) << form.name;
    GetPrivateProfileSectionA("First", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(Split(buffer), (std::vector<std::string>{"name=value", "count=42", "bare line"})) << form.name;
  }
}

// A file that starts with the mark, its first line a section: that section is read and written, and the mark
// stays before it; one whose first line is a key keeps it as a key before any section.
TEST(PrivateProfileWrite, TheByteOrderMarkStaysBeforeTheFirstSection) {
  TempDir dir;
  const std::string mark = "\xEF\xBB\xBF";
  // The mark stands directly before the bracket. If it were taken as part of the line, the line
  // would not start with a bracket and [DESC] would not be found.
  const std::string file = dir.Write("f.ini", mark + "[DESC]\r\nDIALOG=0\r\nHEIGHT=5\r\n");
  EXPECT_EQ(Read(file, "DESC", "DIALOG"), "0");
  EXPECT_EQ(GetPrivateProfileIntA("DESC", "HEIGHT", 2, file.c_str()), 5u);
  ASSERT_TRUE(WritePrivateProfileStringA("DESC", "HEIGHT", "4", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("VIEW", "BGCOLOR", "1", file.c_str()));
  EXPECT_EQ(dir.Read("f.ini"), mark + "[DESC]\r\nDIALOG=0\r\nHEIGHT=4\r\n[VIEW]\r\nBGCOLOR=1\r\n");
  {
    // The same edit again, this time through a batch, which works on the gathered text of the
    // file. The mark has to survive this way of writing too.
    qor::win::SettingsWriteBatch batch;
    EXPECT_EQ(Read(file, "DESC", "HEIGHT"), "4") << "as a batch holds the file";
    ASSERT_TRUE(WritePrivateProfileStringA("DESC", "DIALOG", "1", file.c_str()));
    EXPECT_EQ(batch.Commit(), static_cast<DWORD>(ERROR_SUCCESS));
  }
  EXPECT_EQ(dir.Read("f.ini"), mark + "[DESC]\r\nDIALOG=1\r\nHEIGHT=4\r\n[VIEW]\r\nBGCOLOR=1\r\n");

  // Here the mark precedes a key. That line belongs to no section, so the listing must give "A"
  // alone and the mark must not disturb the section after it.
  const std::string keyFirst = dir.Write("k.ini", mark + "orphan=1\r\n[A]\r\nk=2\r\n");
  EXPECT_EQ(Read(keyFirst, "A", "k"), "2");
  char buffer[64];
  GetPrivateProfileSectionNamesA(buffer, sizeof buffer, keyFirst.c_str());
  EXPECT_EQ(Split(buffer), (std::vector<std::string>{"A"}));
}

TEST(PrivateProfileRead, DuplicateSectionsAndKeysAreListedButTheFirstIsRead) {
  TempDir dir;
  // "A" stands three times, once in lower case, and the first one holds the key "k" twice. The
  // tests below tell listing, which shows repeats, from reading, which stops at the first match.
  std::string file = dir.Write("f.ini",
                               "[A]\r\nk=1\r\nK=2\r\nother=3\r\n[B]\r\nb=1\r\n[a]\r\nk=4\r\nonly=5\r\n[A]\r\nk=6\r\n");
  char buffer[128];
  // Each name is one letter and its null, so the four sections give 8; the final null is not
  // counted.
  EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, sizeof buffer, file.c_str()), 2u + 2u + 2u + 2u);
  EXPECT_EQ(Split(buffer), (std::vector<std::string>{"A", "B", "a", "A"}));
  GetPrivateProfileStringA("a", nullptr, "", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(Split(buffer), (std::vector<std::string>{"k", "K", "other"}));
  GetPrivateProfileSectionA("A", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(Split(buffer), (std::vector<std::string>{"k=1", "K=2", "other=3"}));
  EXPECT_EQ(Read(file, "A", "K"), "1");
  EXPECT_EQ(Read(file, "A", "only"), "<none>") << "only the first section of a name is read";
}

TEST(PrivateProfileRead, LastErrorTellsFoundMissingAndCut) {
  TempDir dir;
  std::string file = dir.Write("f.ini", "[A]\r\nk=value\r\n[Empty]\r\n");
  std::string absent = dir / "absent.ini";
  using Call = std::function<DWORD(char*, DWORD)>;
  // An empty section and a missing one both give an empty list, and the last error is what tells
  // them apart: ERROR_SUCCESS for the first, ERROR_FILE_NOT_FOUND for the second. An empty file
  // name is answered on reading like a file that does not exist.
  struct Row {
    const char* name;
    Call call;
    DWORD error;
  } rows[] = {
      {"value", [&](char* b, DWORD n) { return GetPrivateProfileStringA("A", "k", "d", b, n, file.c_str()); },
       ERROR_SUCCESS},
      {"missing key", [&](char* b, DWORD n) { return GetPrivateProfileStringA("A", "x", "d", b, n, file.c_str()); },
       ERROR_FILE_NOT_FOUND},
      {"missing section",
       [&](char* b, DWORD n) { return GetPrivateProfileStringA("Q", "k", "d", b, n, file.c_str()); },
       ERROR_FILE_NOT_FOUND},
      {"missing file", [&](char* b, DWORD n) { return GetPrivateProfileStringA("A", "k", "d", b, n, absent.c_str()); },
       ERROR_FILE_NOT_FOUND},
      {"empty file name", [&](char* b, DWORD n) { return GetPrivateProfileStringA("A", "k", "d", b, n, ""); },
       ERROR_FILE_NOT_FOUND},
      {"section names", [&](char* b, DWORD n) { return GetPrivateProfileSectionNamesA(b, n, file.c_str()); },
       ERROR_SUCCESS},
      {"key names", [&](char* b, DWORD n) { return GetPrivateProfileStringA("A", nullptr, "", b, n, file.c_str()); },
       ERROR_SUCCESS},
      {"key names of an empty section",
       [&](char* b, DWORD n) { return GetPrivateProfileStringA("Empty", nullptr, "", b, n, file.c_str()); },
       ERROR_SUCCESS},
      {"key names of a missing section",
       [&](char* b, DWORD n) { return GetPrivateProfileStringA("Q", nullptr, "", b, n, file.c_str()); },
       ERROR_FILE_NOT_FOUND},
      {"section lines", [&](char* b, DWORD n) { return GetPrivateProfileSectionA("A", b, n, file.c_str()); },
       ERROR_SUCCESS},
      {"lines of an empty section",
       [&](char* b, DWORD n) { return GetPrivateProfileSectionA("Empty", b, n, file.c_str()); }, ERROR_SUCCESS},
      {"lines of a missing section",
       [&](char* b, DWORD n) { return GetPrivateProfileSectionA("Q", b, n, file.c_str()); }, ERROR_FILE_NOT_FOUND},
  };
  for (const Row& row : rows) {
    char buffer[64];
    SetLastError(12345);
    row.call(buffer, sizeof buffer);
    EXPECT_EQ(GetLastError(), row.error) << row.name;
  }
  // Three bytes hold "va" and the null, so the length is 2, and a found but cut value reports
  // ERROR_MORE_DATA.
  char small[3];
  SetLastError(0);
  EXPECT_EQ(GetPrivateProfileStringA("A", "k", "d", small, sizeof small, file.c_str()), 2u);
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
}

// An empty name differs from a null one, which stands for win.ini in a later test. It also gets
// another code here than on reading, where it reports ERROR_FILE_NOT_FOUND.
TEST(PrivateProfileWrite, EmptyFileNameIsRefused) {
  SetLastError(0);
  EXPECT_EQ(WritePrivateProfileStringA("A", "k", "v", ""), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  SetLastError(0);
  EXPECT_EQ(WritePrivateProfileSectionA("A", "k=v\0\0", ""), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(PrivateProfileRead, IntegerIsTheLeadingNumber) {
  TempDir dir;
  std::string file = dir.Write("s.ini",
                               "[N]\r\nplain=42\r\nnegative= -17 \r\nplus=+5\r\ntrailing=12abc\r\nletters=abc\r\n"
                               "empty=\r\nquoted='7'\r\nhex=0x10\r\nsign=-\r\n");
  // The number ends at the first character that cannot belong to it, so "12abc" gives 12 and
  // "0x10" gives 0. A value with no leading number is 0, while an empty or missing one gives the
  // default, 99. Quotes are removed before the number is read. A negative number wraps round in
  // the unsigned result, -17 becoming 4294967279.
  struct Row {
    const char* key;
    UINT expected;
  } rows[] = {
      {"plain", 42},     {"negative", static_cast<UINT>(-17)}, {"plus", 5}, {"trailing", 12}, {"letters", 0},
      {"empty", 99},     {"missing", 99},                      {"quoted", 7}, {"hex", 0},     {"sign", 0},
  };
  for (const Row& row : rows) EXPECT_EQ(GetPrivateProfileIntA("n", row.key, 99, file.c_str()), row.expected) << row.key;
}

// One edit on a file's bytes and the bytes it must leave.
struct EditRow {
  const char* name;
  // An empty text here means that the file does not exist before the edit, not that it exists
  // without content.
  std::string before;
  // The edit gets only the path and passes on the result of its call, which has to be TRUE even
  // where the edit finds nothing to change.
  std::function<BOOL(const char* file)> edit;
  std::string after;
};

// Takes the file first, so that the rows below stay short. Null passes through unchanged and
// carries meaning: a null value deletes the key, a null key deletes the whole section.
BOOL Set(const char* file, const char* section, const char* key, const char* value) {
  return WritePrivateProfileStringA(section, key, value, file);
}

TEST(PrivateProfileWrite, EditsTouchOnlyTheirOwnLines) {
  // The blank lines between [A] and [B] matter: a new key has to go above them, after the last
  // line with text, while deleting the section takes them away with it.
  const std::string kept =
      "; a comment\r\n"
      "odd line without equals\r\n"
      "[A]\r\n"
      "  x = 1 ; not a comment\r\n"
      "dup=first\r\n"
      "dup=second\r\n"
      "\r\n"
      "\t\r\n"
      "[B]\r\n"
      "y=2\r\n";
  // A replaced line is written anew as stored name, equals sign and given value: "  x = 1 ; not a
  // comment" becomes "x= 5 ", losing its indent and its old tail. Other lines keep their bytes.
  // Added lines use the line end the file has, CR LF, LF or CR, and CR LF when the file is new or
  // has none. A last line without an end gets one before something is added after it, and a
  // replaced last line gains one too.
  EditRow rows[] = {
      {"new file", "", [](const char* f) { return Set(f, "Sec", "Key", "v"); }, "[Sec]\r\nKey=v\r\n"},
      {"new key after the last line of its section", kept, [](const char* f) { return Set(f, "a", "new", "3"); },
       "; a comment\r\nodd line without equals\r\n[A]\r\n  x = 1 ; not a comment\r\ndup=first\r\ndup=second\r\n"
       "new=3\r\n\r\n\t\r\n[B]\r\ny=2\r\n"},
      {"value replaced in place, stored case kept", kept, [](const char* f) { return Set(f, "a", "X", " 5 "); },
       "; a comment\r\nodd line without equals\r\n[A]\r\nx= 5 \r\ndup=first\r\ndup=second\r\n\r\n\t\r\n[B]\r\ny=2\r\n"},
      {"first of duplicate keys replaced", kept, [](const char* f) { return Set(f, "A", "DUP", "new"); },
       "; a comment\r\nodd line without equals\r\n[A]\r\n  x = 1 ; not a comment\r\ndup=new\r\ndup=second\r\n\r\n"
       "\t\r\n[B]\r\ny=2\r\n"},
      {"key deleted", kept, [](const char* f) { return Set(f, "A", "x", nullptr); },
       "; a comment\r\nodd line without equals\r\n[A]\r\ndup=first\r\ndup=second\r\n\r\n\t\r\n[B]\r\ny=2\r\n"},
      {"section deleted up to the next one", kept, [](const char* f) { return Set(f, "a", nullptr, nullptr); },
       "; a comment\r\nodd line without equals\r\n[B]\r\ny=2\r\n"},
      {"new section at the end", kept, [](const char* f) { return Set(f, "C", "z", "3"); }, kept + "[C]\r\nz=3\r\n"},
      {"missing key deleted: nothing changes", kept, [](const char* f) { return Set(f, "A", "none", nullptr); }, kept},
      {"missing section deleted: nothing changes", kept, [](const char* f) { return Set(f, "Q", nullptr, nullptr); },
       kept},
      {"same value written: nothing changes", "[A]\r\nk=v\r\n", [](const char* f) { return Set(f, "A", "k", "v"); },
       "[A]\r\nk=v\r\n"},
      {"LF file keeps LF", "[A]\na=1\n", [](const char* f) { return Set(f, "A", "b", "2"); }, "[A]\na=1\nb=2\n"},
      {"LF file value replaced", "[A]\na=1\n\n[B]\n", [](const char* f) { return Set(f, "A", "a", "9"); },
       "[A]\na=9\n\n[B]\n"},
      {"LF file new section", "[A]\na=1\n", [](const char* f) { return Set(f, "B", "b", "2"); },
       "[A]\na=1\n[B]\nb=2\n"},
      {"no final line end, key appended", "[A]\r\na=1", [](const char* f) { return Set(f, "A", "b", "2"); },
       "[A]\r\na=1\r\nb=2\r\n"},
      {"no final line end, LF file", "[A]\na=1", [](const char* f) { return Set(f, "A", "b", "2"); },
       "[A]\na=1\nb=2\n"},
      {"no final line end, value replaced", "[A]\r\na=1", [](const char* f) { return Set(f, "A", "a", "2"); },
       "[A]\r\na=2\r\n"},
      {"no final line end, LF file value replaced", "[A]\na=1", [](const char* f) { return Set(f, "A", "a", "2"); },
       "[A]\na=2\n"},
      {"stored spelling of section and key kept", "[Main]\r\nMyKey=1\r\n",
       [](const char* f) { return Set(f, "MAIN", "MYKEY", "2"); }, "[Main]\r\nMyKey=2\r\n"},
      {"CR file keeps CR", "[A]\ra=1\r", [](const char* f) { return Set(f, "A", "b", "2"); }, "[A]\ra=1\rb=2\r"},
      {"CR file value replaced", "[A]\ra=1\r[B]\rb=1\r", [](const char* f) { return Set(f, "a", "A", "9"); },
       "[A]\ra=9\r[B]\rb=1\r"},
      {"CR file key deleted", "[A]\ra=1\rb=2\r", [](const char* f) { return Set(f, "A", "a", nullptr); },
       "[A]\rb=2\r"},
      {"no final line end, section appended", "x=1", [](const char* f) { return Set(f, "B", "b", "2"); },
       "x=1\r\n[B]\r\nb=2\r\n"},
      {"mixed line ends kept", "[A]\r\na=1\nb=2\r\n", [](const char* f) { return Set(f, "A", "c", "3"); },
       "[A]\r\na=1\nb=2\r\nc=3\r\n"},
      {"key of an empty section goes under its header", "[A]\r\n\r\n[B]\r\n",
       [](const char* f) { return Set(f, "A", "k", "v"); }, "[A]\r\nk=v\r\n\r\n[B]\r\n"},
      {"names trimmed when written", "", [](const char* f) { return Set(f, " S ", " k ", "v"); }, "[S]\r\nk=v\r\n"},
      {"code page bytes kept", "[\xC8]\r\n", [](const char* f) { return Set(f, "\xE8", "\x8A", "\x9A\xFF\x80 \xA0"); },
       "[\xC8]\r\n\x8A=\x9A\xFF\x80 \xA0\r\n"},
      {"section lines replaced, trailing blank kept", "[A]\r\na=1\r\n;c\r\n\r\n[B]\r\nb=2\r\n",
       [](const char* f) { return WritePrivateProfileSectionA("a", "x=1\0y = 2\0\0", f); },
       "[A]\r\nx=1\r\ny = 2\r\n\r\n[B]\r\nb=2\r\n"},
      {"section lines for a new section", "[A]\r\na=1\r\n",
       [](const char* f) { return WritePrivateProfileSectionA("B", "x=1\0\0", f); }, "[A]\r\na=1\r\n[B]\r\nx=1\r\n"},
      {"section emptied", "[A]\r\na=1\r\n[B]\r\n",
       [](const char* f) { return WritePrivateProfileSectionA("A", "\0", f); }, "[A]\r\n[B]\r\n"},
      {"section removed by a null list", "[A]\r\na=1\r\n[B]\r\n",
       [](const char* f) { return WritePrivateProfileSectionA("A", nullptr, f); }, "[B]\r\n"},
  };
  // The section calls at the end of the table show two ways to clear a section: an empty list
  // keeps the header and removes the lines, while a null list removes the header as well. A given
  // list replaces all old lines up to the trailing blanks, comments included, so ";c" goes.
  for (const EditRow& row : rows) {
    TempDir dir;
    // Each row has a folder of its own, so no row sees what another one wrote.
    std::string file = row.before.empty() ? dir / "f.ini" : dir.Write("f.ini", row.before);
    EXPECT_EQ(row.edit(file.c_str()), TRUE) << row.name;
    EXPECT_EQ(dir.Read(file), row.after) << row.name;
  }
}

TEST(PrivateProfileWrite, DeletingFromAMissingFileCreatesNothing) {
  TempDir dir;
  std::string file = dir / "absent.ini";
  // Deleting what is not there counts as success, for a key and for a whole section, and must not
  // bring an empty file into being.
  EXPECT_EQ(WritePrivateProfileStringA("A", "k", nullptr, file.c_str()), TRUE);
  EXPECT_EQ(WritePrivateProfileStringA("A", nullptr, nullptr, file.c_str()), TRUE);
  EXPECT_TRUE(Entries(dir.path()).empty());
}

TEST(PrivateProfileWrite, DeletingTheFirstOfDuplicateKeysUncoversTheSecond) {
  TempDir dir;
  std::string file = dir.Write("f.ini", "[A]\r\nk=1\r\nK=2\r\n");
  // One call removes one line. Its TRUE does not tell whether a duplicate is left, since deleting
  // a missing key returns TRUE too, so a caller who wants the key gone has to read again.
  ASSERT_EQ(WritePrivateProfileStringA("A", "k", nullptr, file.c_str()), TRUE);
  EXPECT_EQ(Read(file, "A", "k"), "2");
}

TEST(PrivateProfileWrite, WrittenValuesReadBackByteForByte) {
  TempDir dir;
  std::string file = dir / "f.ini";
  std::string every;
  // The counter is an int because a char type could not pass 0xFF and the loop would not end. It
  // starts after the blank, which would be trimmed at the start of a value, and so also leaves out
  // the null and the line breaks. The 223 characters fit the buffer of the reading helper.
  for (int c = 0x21; c <= 0xFF; ++c) every.push_back(static_cast<char>(c));
  // These texts hold characters with a meaning elsewhere in the file. The last one begins and ends
  // with different quotes, so it must not be unquoted when read.
  const std::string values[] = {every, "a = b", "x;y", "[not a section]", "C:\\path\\file.dat", "'a' and \"b\""};
  for (size_t i = 0; i < std::size(values); ++i) {
    std::string key = "k" + std::to_string(i);
    ASSERT_EQ(WritePrivateProfileStringA("S", key.c_str(), values[i].c_str(), file.c_str()), TRUE) << i;
  }
  // Reading starts only after the last write, so a later write that damaged an earlier value would
  // show here.
  for (size_t i = 0; i < std::size(values); ++i) {
    std::string key = "k" + std::to_string(i);
    EXPECT_EQ(Read(file, "S", key.c_str()), values[i]) << i;
  }
}

TEST(PrivateProfileWrite, TextsThatCouldNotBeReadBackAreRefused) {
  TempDir dir;
  const std::string before = "[A]\r\nk=1\r\n";
  std::string file = dir.Write("f.ini", before);
  // Each of these would read back as something else. A line break in the value would start new
  // lines, the key "a=b" would come back as the key "a" with the value "b=1", and ";k" would turn
  // into a comment. The call refuses them and does not try to escape or trim them into shape.
  struct Row {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
  } rows[] = {
      {"line break in value", "A", "k", "1\r\n[Evil]\r\nx=1"}, {"LF in value", "A", "k", "1\nx=2"},
      {"line break in key", "A", "k\nx", "1"},                 {"equals in key", "A", "a=b", "1"},
      {"key like a comment", "A", ";k", "1"},                  {"key like a section", "A", "[k", "1"},
      {"blank key", "A", "  ", "1"},                           {"empty section", "", "k", "1"},
      {"bracket in section", "A]x", "k", "1"},                 {"line break in section", "A\r\nB", "k", "1"},
  };
  for (const Row& row : rows) {
    SetLastError(0);
    EXPECT_EQ(WritePrivateProfileStringA(row.section, row.key, row.value, file.c_str()), FALSE) << row.name;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << row.name;
  }
  // One bad line refuses the whole list. The good line "ok=1" before it must not be written
  // either, which the comparison with the old bytes at the end confirms.
  EXPECT_EQ(WritePrivateProfileSectionA("A", "ok=1\0[B]\0\0", file.c_str()), FALSE);
  EXPECT_EQ(WritePrivateProfileStringA(nullptr, "k", "v", file.c_str()), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << "a null section, as Windows answers it";
  EXPECT_EQ(WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()), FALSE);
  EXPECT_EQ(dir.Read(file), before);
}

TEST(PrivateProfileWrite, AFailureAtAnyStepLeavesTheOldFile) {
  const std::string before = "; keep me\r\n[A]\r\nk=old\r\n";
  for (const qor::win::test::ReplaceFault& row : qor::win::test::kReplaceFaults) {
    TempDir dir;
    std::string file = dir.Write("f.ini", before);
    {
      // The fault lasts only as long as this block. The write after it has to succeed, which shows
      // that a failed attempt leaves nothing behind that hinders the next one.
      atomic_file::ScopedFault fault(row.step, row.error);
      SetLastError(0);
      EXPECT_EQ(WritePrivateProfileStringA("A", "k", "new value", file.c_str()), FALSE);
      EXPECT_EQ(GetLastError(), row.expected);
      // Deleting a section that is not there leaves the text as it was, so no replacement is
      // started and the fault is not met.
      EXPECT_EQ(WritePrivateProfileStringA("B", nullptr, nullptr, file.c_str()), TRUE) << "nothing to write";
    }
    // After the failed write the folder must look as before: the old bytes in the file and no
    // other entry beside it.
    EXPECT_EQ(dir.Read(file), before);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"f.ini"}) << "a temporary file was left";
    EXPECT_EQ(WritePrivateProfileStringA("A", "k", "new", file.c_str()), TRUE);
    EXPECT_EQ(Read(file, "A", "k"), "new");
  }
}

TEST(PrivateProfileWrite, MissingFolderIsNotCreated) {
  TempDir dir;
  // Neither the folder nor the file exists. A missing file is made on writing, but a missing
  // folder is an error with a code of its own, ERROR_PATH_NOT_FOUND.
  std::string file = dir / "DAT/QOR.INI";
  SetLastError(0);
  EXPECT_EQ(WritePrivateProfileStringA("A", "k", "v", file.c_str()), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(Entries(dir.path()).empty());
}

TEST(PrivateProfileWrite, WindowsPathReachesTheExistingFile) {
  TempDir dir;
  dir.Write("Dat/qor.ini", "[A]\r\nk=1\r\n");
  // Backslashes and upper case, while the folder on disk is "Dat" and the file "qor.ini".
  std::string windowsPath = dir.path() + "\\DAT\\QOR.INI";
  EXPECT_EQ(Read(windowsPath, "a", "K"), "1");
  ASSERT_EQ(WritePrivateProfileStringA("A", "k", "2", windowsPath.c_str()), TRUE);
  EXPECT_EQ(dir.Read("Dat/qor.ini"), "[A]\r\nk=2\r\n");
  // The write has to change the file found under the other spelling. A second entry, "QOR.INI",
  // would mean that it made a new file beside the old one.
  EXPECT_EQ(Entries(dir / "Dat"), std::vector<std::string>{"qor.ini"});
}

TEST(PrivateProfileWrite, KeepsTheFilePermissions) {
  TempDir dir;
  std::string file = dir.Write("f.ini", "[A]\r\n");
  // A write puts a new file in the place of the old one, so the mode has to be carried over and
  // would otherwise be that of a newly made file.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(WritePrivateProfileStringA("A", "k", "v", file.c_str()), TRUE);
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask leaves only the permission bits, as st_mode also holds the file type.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(PrivateProfileWrite, ReadOnlyFileIsLeftAsItIs) {
  TempDir dir;
  std::string file = dir.Write("f.ini", "[A]\r\nk=1\r\n");
  // Replacing a file by another needs write permission on the folder and not on the file, so the
  // file system alone would not refuse this. The write has to heed the file's own mode.
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  SetLastError(0);
  EXPECT_EQ(WritePrivateProfileStringA("A", "k", "2", file.c_str()), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(WritePrivateProfileStringA("A", nullptr, nullptr, file.c_str()), FALSE) << "deleting the section";
  EXPECT_EQ(dir.Read("f.ini"), "[A]\r\nk=1\r\n");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"f.ini"});
  // The value is the one already stored, so nothing needs writing and the read-only mode does not
  // stand in the way.
  EXPECT_EQ(WritePrivateProfileStringA("A", "k", "1", file.c_str()), TRUE) << "nothing to change";
}

TEST(PrivateProfileWrite, ConcurrentWritersLoseNoChange) {
  TempDir dir;
  std::string file = dir / "f.ini";
  // Each thread owns one key, but all keys share one file, and a write renews the whole file. A
  // writer that saved from a stale copy would set the key of another thread back, for example from
  // 40 to 39.
  constexpr int kWriters = 4;
  constexpr int kRounds = 40;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    // The number is captured by value because it changes as the loop goes on. The path is captured
    // by reference, which holds because the threads are joined before it goes out of scope.
    writers.emplace_back([&file, w] {
      std::string key = "writer" + std::to_string(w);
      for (int round = 1; round <= kRounds; ++round) {
        EXPECT_TRUE(WritePrivateProfileStringA("Counters", key.c_str(), std::to_string(round).c_str(), file.c_str()))
            << key << " round " << round;
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  for (int w = 0; w < kWriters; ++w) {
    std::string key = "writer" + std::to_string(w);
    // The default of -1 becomes the largest unsigned number, so a key that was lost altogether
    // cannot pass for 40.
    EXPECT_EQ(GetPrivateProfileIntA("Counters", key.c_str(), -1, file.c_str()), static_cast<UINT>(kRounds)) << key;
  }
}

using ProfileFolderFiles = qor::test::ProfileFolderTest;

TEST_F(ProfileFolderFiles, BareNameAndWinIniLiveInTheProfileFolder) {
  // A name without a folder is looked for in the profile folder, not in the current one, and the
  // read below finds it there in another case too.
  ASSERT_EQ(WritePrivateProfileStringA("A", "k", "1", "Bare.ini"), TRUE);
  EXPECT_EQ(profile_.Read("Bare.ini"), "[A]\r\nk=1\r\n");
  EXPECT_EQ(Read("BARE.INI", "A", "k"), "1");

  // The calls without a file name work on win.ini in the same folder.
  ASSERT_EQ(WriteProfileStringA("windows", "device", "none"), TRUE);
  EXPECT_EQ(profile_.Read("win.ini"), "[windows]\r\ndevice=none\r\n");
  char buffer[16];
  EXPECT_EQ(GetProfileStringA("Windows", "Device", "", buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "none");
  // A null file name in the private calls leads to the same win.ini.
  char viaNull[16];
  GetPrivateProfileStringA("windows", "device", "", viaNull, sizeof viaNull, nullptr);
  EXPECT_STREQ(viaNull, "none");
  EXPECT_EQ(GetProfileIntA("windows", "missing", 3), 3u);
}

// Many keys of a section at once answer what one call per key answers: quotes, blanks, case (Windows-1250), the
// first of duplicate keys and sections, missing keys, sections and files, blank key names.
TEST(PrivateProfileKeys, ReadTogetherTheyAreWhatOneReadPerKeyGives) {
  TempDir dir;
  const std::string file = dir.Write("s.ini", kSample);
  for (const char* section : kSampleSections) {
    // The missing file runs through the same keys, as it too must give one answer for each key.
    for (const std::string& name : {file, dir / "missing.ini"}) {
      const std::vector<std::string> together = qor::win::GetPrivateProfileStrings(section, kSampleKeys, name.c_str());
      // The answers match the keys by position, missing and blank ones included, so the sizes have
      // to agree before the loop uses one index for both.
      ASSERT_EQ(together.size(), kSampleKeys.size());
      for (std::size_t i = 0; i < kSampleKeys.size(); ++i) {
        const std::string& key = kSampleKeys[i];
        // The call for many keys cannot tell a missing key from an empty value; both are an empty
        // text. The single read is therefore given an empty default.
        EXPECT_EQ(together[i], Read(name, section, key.c_str(), "")) << section << " / " << key;
      }
    }
  }
}

// A file read once for many values answers what one read per value gives, on the same cases.
TEST(PrivateProfileKeys, ReadOnceTheyAreWhatOneReadPerKeyGives) {
  TempDir dir;
  const std::string file = dir.Write("s.ini", kSample);
  for (const std::string& name : {file, dir / "missing.ini", std::string()}) {
    // One reader serves all sections and keys of a file. The empty name is tried as well, where
    // each value has to be missing.
    qor::win::ProfileFileReader reader(name);
    for (const char* section : kSampleSections) {
      for (const std::string& key : kSampleKeys) {
        const std::optional<std::string> value = reader.Value(section, key.c_str());
        EXPECT_EQ(value.value_or("<none>"), Read(name, section, key.c_str())) << section << " / " << key;
      }
    }
  }
}

// Held between values, the reading follows every change of the file: a replacement by the profile functions, a
// rewrite in place of the same size within the same instant (times put back as they were), the file removed and
// made again, and the edits a settings batch gathers before they reach the file.
TEST(PrivateProfileKeys, AFileReadOnceFollowsEveryChange) {
  TempDir dir;
  const std::string file = dir.Write("s.ini", "[Main]\r\nKey=one\r\n");
  qor::win::ProfileFileReader reader(file);
  // The first read makes the reader take in the file, so that the checks that follow meet a reader
  // that already holds something.
  ASSERT_EQ(reader.Value("Main", "Key"), "one");

  ASSERT_TRUE(WritePrivateProfileStringA("Main", "Key", "two", file.c_str()));
  EXPECT_EQ(reader.Value("Main", "Key"), "two");

  struct stat before {};
  // The times are taken before the rewrite. Afterwards size and modification time are the same as
  // before, so a check that relied on these two alone would go on giving "two".
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  dir.Write("s.ini", "[Main]\r\nKey=TWO\r\n");  // the same size, in place
  // utimensat takes the access time first and the modification time second.
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(reader.Value("Main", "Key"), "TWO");

  ASSERT_EQ(::unlink(file.c_str()), 0);
  // Once the file is gone the old value must not linger. The file made next differs in its line
  // ends too, and the same reader has to pick it up.
  EXPECT_EQ(reader.Value("Main", "Key"), std::nullopt);
  dir.Write("s.ini", "[Main]\nKey=three\n");
  EXPECT_EQ(reader.Value("main", "KEY"), "three");

  {
    qor::win::SettingsWriteBatch batch;
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "Key", "gathered", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "New", "too", file.c_str()));
    // The batch has not been committed yet, so the reader has to take the gathered edits into
    // account and not only what is on disk.
    EXPECT_EQ(reader.Value("Main", "Key"), "gathered");
    EXPECT_EQ(reader.Value("Main", "New"), "too");
  }
  // The batch has ended without a call to Commit, and its edits must hold all the same.
  EXPECT_EQ(reader.Value("Main", "Key"), "gathered");
  ASSERT_TRUE(WritePrivateProfileStringA("Main", "New", nullptr, file.c_str()));
  EXPECT_EQ(reader.Value("Main", "New"), std::nullopt);
}

// Written together, the keys leave the file byte for byte as one write per key in order leaves it: replaced and
// new keys, the first of duplicates, empty texts, keys and texts refused (left out, the rest written, FALSE with
// ERROR_INVALID_PARAMETER), a new section, a missing file.
TEST(PrivateProfileKeys, WrittenTogetherTheyLeaveTheFileAsOneWritePerKey) {
  using Entries = std::vector<std::pair<std::string, std::string>>;
  struct Row {
    const char* name;
    const char* section;
    Entries entries;
    bool refused;
  };
  // "OnlyHere" is found in the second [main] only, so its first write adds it to the first section
  // and the second write, in another case, replaces it there. "ROUTEV" is not in the sample and
  // has to be made, with its empty texts stored as lines without a value.
  const Row kRows[] = {
      {"replaced and new", "Main", {{"Plain", "new"}, {"ADDED1", "1"}, {"twice", "third"}, {"Empty", ""}}, false},
      {"history of ten", "ROUTEV", {{"DN1", "100"}, {"DN2", "125"}, {"DN3", ""}, {"DN4", ""}, {"DN5", ""},
                                    {"DN6", ""}, {"DN7", ""}, {"DN8", ""}, {"DN9", ""}, {"DN10", ""}}, false},
      {"the same key twice", "main", {{"OnlyHere", "a"}, {"onlyhere", "b"}}, false},
      {"refused among others", "Main", {{"a=b", "x"}, {"Good", "1"}, {"", "x"}, {"Line", "two\nlines"},
                                        {";c", "x"}, {"[k", "x"}, {"After", "2"}}, true},
      {"all refused", "Main", {{"a=b", "x"}}, true},
      {"nothing", "Main", {}, false},
  };
  for (const Row& row : kRows) {
    for (const bool exists : {true, false}) {
      TempDir dir;
      const std::string one = exists ? dir.Write("one.ini", kSample) : dir / "one.ini";
      const std::string together = exists ? dir.Write("together.ini", kSample) : dir / "together.ini";
      bool eachWritten = true;
      for (const auto& [key, text] : row.entries) {
        // The call stands before the && so that it runs even after an earlier key was refused. The
        // other way round, the first refusal would end the writing and spoil the file used for
        // comparison.
        eachWritten = WritePrivateProfileStringA(row.section, key.c_str(), text.c_str(), one.c_str()) && eachWritten;
      }
      const std::string what = std::string(row.name) + (exists ? "" : ", missing file");
      // This checks the yardstick itself, so that a wrong entry in the table is not taken for a
      // difference between the two ways of writing.
      EXPECT_EQ(eachWritten, !row.refused) << what << ": one write per key";
      SetLastError(ERROR_SUCCESS);
      const BOOL written = qor::win::WritePrivateProfileStrings(row.section, row.entries, together.c_str());
      EXPECT_EQ(written, row.refused ? FALSE : TRUE) << what;
      if (row.refused) {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << what;
      }
      std::string oneBytes, togetherBytes;
      const DWORD oneRead = atomic_file::ReadAll(one, oneBytes);
      // The result codes are compared as well as the bytes. With a missing file and nothing
      // accepted, neither way may create one, and two empty texts alone would not show that.
      EXPECT_EQ(atomic_file::ReadAll(together, togetherBytes), oneRead) << what;
      EXPECT_EQ(togetherBytes, oneBytes) << what;
    }
  }
  TempDir dir;
  EXPECT_EQ(qor::win::WritePrivateProfileStrings("S", {{"k", "v"}}, ""), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // A bad section name refuses the whole call, unlike a bad key, which is left out while the other
  // keys are written.
  EXPECT_EQ(qor::win::WritePrivateProfileStrings("a]b", {{"k", "v"}}, (dir / "f.ini").c_str()), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
