// Outside values are read through their declarations (host_api/outside_value.h) and nowhere else. This check finds
// a raw read (a profile read, an environment variable, an item-data lookup, a text-to-number conversion, a box's
// text) in the system's code outside the gate: each file may hold only the raw reads the list
// tests/data/raw_reads_left.txt grants it, the reads of values that are not outside ones (a text the code wrote
// itself) and those not yet converted. A new raw read fails the check, naming its line; so does a file that holds
// fewer than it is granted, so that the list only ever shrinks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The folders of the system's code the check walks, from the source tree's root. The platform layers below the
// gate (the Windows API, the class framework, the resources, the geometry) implement the raw readers themselves.
const char* const kWalked[] = {"controls",      "entry",         "evaluate",         "info",
                               "manager",       "preview",       "route",            "scene",
                               "settings",      "platform/host", "platform/host_api", "platform/itemdb",
                               "platform/outside"};

// The gate itself, the one place that reads raw, and the raw readers it reads with.
const char* const kGate[] = {"platform/host_api/src/outside_value.cpp",    "platform/host_api/src/outside_sources.cpp",
                             "platform/host_api/src/decimal_text.cpp",     "platform/host_api/src/number_text.cpp",
                             "platform/host_api/src/item_data_nodes.cpp",  "platform/host_api/include/host_api/decimal_text.h",
                             "platform/host_api/include/host_api/number_text.h",
                             "platform/host_api/include/host_api/item_data_nodes.h"};

const std::regex& RawRead() {
  static const std::regex pattern(
      R"(\b(GetPrivateProfileStringA?|GetPrivateProfileIntA?|GetPrivateProfileStrings|GetProfileStringA?|GetProfileIntA?|getenv|secure_getenv|XdataGetValue|ItemDataGetValue|TextToDouble|TextToInt|ReadDecimal|ReadTypedNumber|StoredNumberText|atof|atoi|atol|strtod|strtol|strtoul|stoi|stod|stol|from_chars|GetDlgItemInt|GetDlgItemTextA?|GetWindowTextA?)\s*\()");
  return pattern;
}

// A line without its comment (from "//" on; a "//" inside a string literal is rare enough in these calls).
std::string Code(const std::string& line) {
  const std::size_t comment = line.find("//");
  return comment == std::string::npos ? line : line.substr(0, comment);
}

struct RawReads {
  int count = 0;
  std::vector<std::string> lines;  // "path:line: text"
};

std::map<std::string, RawReads> FindRawReads(const std::string& root) {
  std::map<std::string, RawReads> found;
  for (const char* folder : kWalked) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root + "/" + folder)) {
      const std::string path = fs::relative(entry.path(), root).generic_string();
      if (!entry.is_regular_file() || path.find("/tests/") != std::string::npos) continue;
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      if (std::find(std::begin(kGate), std::end(kGate), path) != std::end(kGate)) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        const std::string code = Code(line);
        const auto begin = std::sregex_iterator(code.begin(), code.end(), RawRead());
        for (auto match = begin; match != std::sregex_iterator(); ++match) {
          RawReads& reads = found[path];
          ++reads.count;
          reads.lines.push_back(path + ":" + std::to_string(number) + ": " + line);
        }
      }
    }
  }
  return found;
}

// The list: "<count> <path>" a line; '#' starts a comment.
std::map<std::string, int> Granted(const std::string& file) {
  std::map<std::string, int> granted;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    int count = 0;
    std::string path;
    if (fields >> count >> path) granted[path] = count;
  }
  return granted;
}

TEST(RawReads, NoOutsideValueIsReadOutsideTheGateBeyondWhatIsLeft) {
  const std::string root = qor::test::SourceDir();
  const std::string list = root + "/platform/host_api/tests/data/raw_reads_left.txt";
  ASSERT_TRUE(fs::exists(list)) << list;
  const std::map<std::string, int> granted = Granted(list);
  const std::map<std::string, RawReads> found = FindRawReads(root);
  for (const auto& [path, reads] : found) {
    const auto grant = granted.find(path);
    const int allowed = grant != granted.end() ? grant->second : 0;
    if (reads.count > allowed) {
      std::string lines;
      for (const std::string& line : reads.lines) lines += "\n  " + line;
      ADD_FAILURE() << path << " reads " << reads.count << " values raw, " << allowed
                    << " granted: read an outside value through its declaration (host_api/outside_value.h)" << lines;
    } else if (reads.count < allowed) {
      ADD_FAILURE() << path << " reads " << reads.count << " values raw, fewer than the " << allowed
                    << " granted: lower its count in " << list;
    }
  }
  for (const auto& [path, count] : granted) {
    if (found.find(path) == found.end()) {
      ADD_FAILURE() << path << " reads no value raw (or is gone): take it off " << list;
    }
  }
}

// The check sees what it is meant to: each raw reader, and no call in a comment.
TEST(RawReads, TheCheckFindsEveryRawReaderAndNoneInAComment) {
  for (const char* line : {"x = TextToDouble(t);", "getenv (\"A\")", "GetPrivateProfileStringA(a, b,",
                           "XdataGetValue(chain, key, v)", "std::strtol(p, &e, 10)", "atof(s)",
                           "std::from_chars(a, b, v)", "GetWindowTextA(box, text, n)"}) {
    EXPECT_TRUE(std::regex_search(Code(line), RawRead())) << line;
  }
  for (const char* line : {"// TextToDouble(t) reads it", "double TextToDoubleish = 1;", "x.ReadOutside(v, t);"}) {
    EXPECT_FALSE(std::regex_search(Code(line), RawRead())) << line;
  }
}

}  // namespace
