// Outside values are read through their declarations (host_api/outside_value.h) and nowhere else. This check finds
// every raw read in the system's code outside the gate, by what it reads rather than by a list of functions: a
// number made of a text (the C and C++ libraries' converters of every width and form, a scanf of any flavour, a text
// stream), a key of a settings file, a registry value, an environment variable, the text of a box or of a list's,
// combo box's, tree's or header's entry (a call or the message that fetches it), a key of item data, and the gate's
// own raw helpers. Each file may hold only the raw reads the list tests/data/raw_reads_left.txt grants it, each
// grant saying why: the reads of values that are not outside ones (a text the code wrote itself) and those not yet
// converted. A new raw read fails the check, naming its line and its kind; so does a file that holds fewer than it
// is granted, so that the list only ever shrinks. Two further checks keep the finder whole: it finds each kind of
// reader in a scratch file, and it finds every reader the platform's headers declare, so that a reader added to the
// Windows API or class framework stand-in is seen the day it is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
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
const char* const kGate[] = {"platform/host_api/src/outside_value.cpp",
                             "platform/host_api/src/outside_sources.cpp",
                             "platform/host_api/src/decimal_text.cpp",
                             "platform/host_api/src/number_text.cpp",
                             "platform/host_api/src/item_data_nodes.cpp",
                             "platform/host_api/include/host_api/decimal_text.h",
                             "platform/host_api/include/host_api/number_text.h",
                             "platform/host_api/include/host_api/item_data_nodes.h"};

// The gate's raw helpers, whose every reader (all they declare but what writes a text) counts as a raw read
// wherever else it is called.
const char* const kGateHelpers[] = {"platform/host_api/include/host_api/decimal_text.h",
                                    "platform/host_api/include/host_api/number_text.h",
                                    "platform/host_api/include/host_api/item_data_nodes.h"};

// A kind of raw reader, by the shape of what it is called.
struct ReaderKind {
  const char* name;
  std::regex pattern;
  // Texts one of which a line must hold for the pattern to be tried (the patterns are slow to try on every line).
  std::vector<std::string> hints;

  bool Seen(const std::string& line) const {
    const auto holds = [&](const std::string& hint) { return line.find(hint) != std::string::npos; };
    return std::any_of(hints.begin(), hints.end(), holds) && std::regex_search(line, pattern);
  }
};

std::vector<ReaderKind> MakeKinds(const std::vector<std::string>& gateHelpers) {
  std::vector<ReaderKind> kinds = {
      // ato*, _wto*, strto* and wcsto* of every width, std::sto* of every type, every scanf, from_chars.
      {"a number read from a text",
       std::regex(R"(\b(_?ato(f|i|l|ll|q)|_?wto[fil]\w*|_?(strto|wcsto|_tcsto)\w+|sto(i|l|ll|ul|ull|f|d|ld))"
                  R"(|(_|v|s|f|vs|vf)?scanf(_s|_l)?|from_chars)\s*\()"),
       {"to", "scanf", "from_chars"}},
      {"a text parsed by a stream", std::regex(R"(\b[iw]?stringstream\b)"), {"stringstream"}},
      // GetPrivateProfileString, ...Int, ...Section, ...SectionNames, ...Struct, the application's GetProfile*,
      // the batch reader GetPrivateProfileStrings and the file reader that keeps a file parsed between reads.
      {"a key of a settings file",
       std::regex(R"(\bGet\w*Profile(String|Int|Section|Struct|Binary)\w*\s*\(|\bProfileFileReader\b)"), {"Profile"}},
      {"a registry value", std::regex(R"(\bReg(Query|Get|Enum)\w*\s*\()"), {"Reg"}},
      {"an environment variable", std::regex(R"(\b(secure_|_w|_)?getenv(_s)?\s*\()"), {"getenv"}},
      // A box's text, a list box's, combo box's, list view's or tree's entry, a status pane's text; the data
      // exchange that reads a box into a member; each message that fetches a text or an entry.
      {"the text of a box or a list's entry",
       std::regex(R"(\bGet(Window|DlgItem|Item|LB|Pane)?Text[AW]?\s*\(\s*[^)\s]|\bGetDlgItemInt\s*\(|\bGetLine\s*\()"
                  R"(|\bDDX_(Text|CBString\w*|LBString\w*|CBIndex)\s*\(|\b[A-Z]{2,4}_GET\w*TEXT[AW]?\b)"
                  R"(|\bEM_GETLINE\b|\b[A-Z]{2,4}_GETITEM[AW]?\b)"),
       {"Text", "GetDlgItemInt", "GetLine", "DDX_", "_GET"}},
      {"a key of item data", std::regex(R"(\b(Xdata|ItemData)Get\w*\s*\()"), {"Xdata", "ItemData"}},
  };
  // The gate's helpers that no kind above sees already.
  std::string helpers;
  std::vector<std::string> fresh;
  for (const std::string& name : gateHelpers) {
    const std::string call = name + "(x);";
    if (std::none_of(kinds.begin(), kinds.end(), [&](const ReaderKind& kind) { return kind.Seen(call); })) {
      helpers += (helpers.empty() ? "" : "|") + name;
      fresh.push_back(name);
    }
  }
  if (!helpers.empty()) {
    kinds.push_back({"a raw helper of the gate", std::regex(R"(\b()" + helpers + R"()\s*\()"), fresh});
  }
  return kinds;
}

// A text without its comments: "//" to the end of a line, "/* ... */" anywhere (a "//" inside a string literal is
// rare enough in these calls).
std::string WithoutComments(const std::string& text) {
  std::string code;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      if (i < text.size()) code += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      for (std::size_t j = i; j < std::min(end, text.size()); ++j) {
        if (text[j] == '\n') code += '\n';
      }
      i = end == std::string::npos ? text.size() : end + 1;
    } else {
      code += text[i];
    }
  }
  return code;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The functions a header declares: each name followed by its parameters and the return type before it.
struct Declared {
  std::string returned;
  std::string name;
  std::string parameters;
};

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Each name followed by a parameter list without nested parentheses, then ";" or "{" (past "const" and
// "override"): a declaration or a definition; the return type is what stands before the name since the last ";",
// "{", "}" or access label.
std::vector<Declared> DeclaredFunctions(const fs::path& header, bool freeOnly = false) {
  std::string code = WithoutComments(ReadWhole(header));
  std::replace(code.begin(), code.end(), '\n', ' ');
  if (freeOnly) {
    // The bodies of classes and structures go, with their members.
    static const std::regex type(R"(\b(class|struct)\s+\w+[^;{]*\{)");
    std::smatch match;
    while (std::regex_search(code, match, type)) {
      const std::size_t open = match.position(0) + match.length(0) - 1;
      std::size_t close = open;
      for (int depth = 0; close < code.size(); ++close) {
        if (code[close] == '{') ++depth;
        if (code[close] == '}' && --depth == 0) break;
      }
      code.erase(match.position(0), close + 1 - match.position(0));
    }
  }
  std::vector<Declared> found;
  for (std::size_t open = code.find('('); open != std::string::npos; open = code.find('(', open + 1)) {
    std::size_t nameEnd = open;
    while (nameEnd > 0 && code[nameEnd - 1] == ' ') --nameEnd;
    std::size_t nameBegin = nameEnd;
    while (nameBegin > 0 && IsNameCharacter(code[nameBegin - 1])) --nameBegin;
    if (nameBegin == nameEnd) continue;
    const std::size_t close = code.find_first_of("()", open + 1);
    if (close == std::string::npos || code[close] != ')') continue;
    std::size_t after = code.find_first_not_of(' ', close + 1);
    for (const char* word : {"const", "override", "noexcept"}) {
      if (after != std::string::npos && code.compare(after, std::strlen(word), word) == 0) {
        after = code.find_first_not_of(' ', after + std::strlen(word));
      }
    }
    if (after == std::string::npos || (code[after] != ';' && code[after] != '{')) continue;
    const std::size_t typeBegin = code.find_last_of(";{}:", nameBegin == 0 ? 0 : nameBegin - 1);
    const std::size_t from = typeBegin == std::string::npos ? 0 : typeBegin + 1;
    found.push_back({code.substr(from, nameBegin - from), code.substr(nameBegin, nameEnd - nameBegin),
                     code.substr(open + 1, close - open - 1)});
  }
  return found;
}

// The raw helpers the gate's headers declare: their free functions, but the writers of a text.
std::vector<std::string> GateHelpers(const std::string& root) {
  std::set<std::string> names;
  for (const char* header : kGateHelpers) {
    for (const Declared& function : DeclaredFunctions(root + "/" + header, true)) {
      if (function.name.rfind("Format", 0) == 0 || function.name.rfind("Write", 0) == 0) continue;
      names.insert(function.name);
    }
  }
  return {names.begin(), names.end()};
}

struct RawReads {
  int count = 0;
  std::vector<std::string> lines;  // "path:line: kind: text"
};

// The raw reads of every file of the walked folders under `root` (tests and the gate aside), by path.
std::map<std::string, RawReads> FindRawReads(const std::string& root, const std::vector<ReaderKind>& kinds) {
  std::map<std::string, RawReads> found;
  for (const char* folder : kWalked) {
    if (!fs::is_directory(root + "/" + folder)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root + "/" + folder)) {
      const std::string path = fs::relative(entry.path(), root).generic_string();
      if (!entry.is_regular_file() || path.find("/tests/") != std::string::npos) continue;
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      if (std::find(std::begin(kGate), std::end(kGate), path) != std::end(kGate)) continue;
      const std::string whole = ReadWhole(entry.path());
      std::istringstream code(WithoutComments(whole));
      std::istringstream source(whole);
      std::string line;
      std::string original;
      for (int number = 1; std::getline(code, line); ++number) {
        std::getline(source, original);
        for (const ReaderKind& kind : kinds) {
          if (!kind.Seen(line)) continue;
          for (auto match = std::sregex_iterator(line.begin(), line.end(), kind.pattern);
               match != std::sregex_iterator(); ++match) {
            RawReads& reads = found[path];
            ++reads.count;
            reads.lines.push_back(path + ":" + std::to_string(number) + ": " + kind.name + ": " + original);
          }
        }
      }
    }
  }
  return found;
}

// The list: "<count> <path>  # why" a line; a line starting with '#' is a comment.
struct Grant {
  int count = 0;
  std::string why;
};

std::map<std::string, Grant> Granted(const std::string& file) {
  std::map<std::string, Grant> granted;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t hash = line.find('#');
    std::istringstream fields(line.substr(0, hash));
    int count = 0;
    std::string path;
    if (!(fields >> count >> path)) continue;
    std::string why = hash == std::string::npos ? std::string() : line.substr(hash + 1);
    why.erase(0, why.find_first_not_of(' '));
    granted[path] = {count, why};
  }
  return granted;
}

class RawReadsGuard : public testing::Test {
 protected:
  const std::string root = qor::test::SourceDir();
  const std::vector<ReaderKind> kinds = MakeKinds(GateHelpers(root));
};

TEST_F(RawReadsGuard, NoOutsideValueIsReadOutsideTheGateBeyondWhatIsLeft) {
  const std::string list = root + "/platform/host_api/tests/data/raw_reads_left.txt";
  ASSERT_TRUE(fs::exists(list)) << list;
  const std::map<std::string, Grant> granted = Granted(list);
  const std::map<std::string, RawReads> found = FindRawReads(root, kinds);
  for (const auto& [path, reads] : found) {
    const auto grant = granted.find(path);
    const int allowed = grant != granted.end() ? grant->second.count : 0;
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
  for (const auto& [path, grant] : granted) {
    if (found.find(path) == found.end()) {
      ADD_FAILURE() << path << " reads no value raw (or is gone): take it off " << list;
    }
    EXPECT_GE(grant.why.size(), 12u) << path << ": each grant says why its reads are not outside values, or which "
                                     << "are not yet declared";
  }
}

// Each kind of reader is found in a scratch file of a walked folder, once per read; a comment, a name that merely
// holds a reader's name and the gate's own declared reading are not reads.
TEST_F(RawReadsGuard, FindsEachKindOfReaderInAScratchFile) {
  struct Row {
    const char* line;
    const char* kind;  // nullptr: no read
  };
  const Row rows[] = {
      {"long long n = atoll(text);", "a number read from a text"},
      {"double d = std::atof(text.c_str());", "a number read from a text"},
      {"if (sscanf(line, \"%d %lf\", &a, &b) == 2) {}", "a number read from a text"},
      {"std::sscanf(p, \"%u\", &u);", "a number read from a text"},
      {"fscanf(file, \"%lf\", &x);", "a number read from a text"},
      {"unsigned long long u = strtoull(p, &end, 10);", "a number read from a text"},
      {"float f = std::strtof(p, nullptr);", "a number read from a text"},
      {"int i = std::stoi(text);", "a number read from a text"},
      {"double d = std::stold(text);", "a number read from a text"},
      {"std::from_chars(a, b, value);", "a number read from a text"},
      {"std::istringstream fields(line); fields >> count;", "a text parsed by a stream"},
      {"GetPrivateProfileSectionA(\"DESC\", buffer, size, ini);", "a key of a settings file"},
      {"GetPrivateProfileSectionNamesA(buffer, size, ini);", "a key of a settings file"},
      {"UINT n = GetPrivateProfileIntA(\"A\", \"B\", 0, ini);", "a key of a settings file"},
      {"GetPrivateProfileStringA(\"A\", \"B\", \"\", b, n, ini);", "a key of a settings file"},
      {"auto v = GetPrivateProfileStrings(\"A\", keys, ini);", "a key of a settings file"},
      {"int n = app->GetProfileInt(\"Settings\", \"Count\", 1);", "a key of a settings file"},
      {"qor::win::ProfileFileReader file(ini);", "a key of a settings file"},
      {"auto t = qor::win::ProfileFileReader(ini).Value(\"S\", \"K\");", "a key of a settings file"},
      {"RegQueryValueExA(key, \"Path\", nullptr, &type, data, &size);", "a registry value"},
      {"RegQueryValueEx(key, name, 0, &type, data, &size);", "a registry value"},
      {"RegEnumValueA(key, i, name, &n, nullptr, &type, data, &size);", "a registry value"},
      {"RegGetValueA(root, path, name, RRF_RT_ANY, &type, data, &size);", "a registry value"},
      {"const char* home = std::getenv(\"HOME\");", "an environment variable"},
      {"secure_getenv(\"QOR_PROFILE\");", "an environment variable"},
      {"combo.GetLBText(index, text);", "the text of a box or a list's entry"},
      {"SendMessageA(combo, CB_GETLBTEXT, index, (LPARAM)buffer);", "the text of a box or a list's entry"},
      {"SendMessage(list, LB_GETTEXT, index, (LPARAM)buffer);", "the text of a box or a list's entry"},
      {"SendMessage(view, LVM_GETITEMTEXTA, row, (LPARAM)&item);", "the text of a box or a list's entry"},
      {"SendMessage(tree, TVM_GETITEMA, 0, (LPARAM)&item);", "the text of a box or a list's entry"},
      {"SendMessage(box, WM_GETTEXT, n, (LPARAM)buffer);", "the text of a box or a list's entry"},
      {"SendMessage(box, EM_GETLINE, 0, (LPARAM)buffer);", "the text of a box or a list's entry"},
      {"CString cell = list.GetItemText(row, 2);", "the text of a box or a list's entry"},
      {"listBox.GetText(i, entry);", "the text of a box or a list's entry"},
      {"GetDlgItemTextA(dialog, IDC_SIZE, text, 32);", "the text of a box or a list's entry"},
      {"UINT n = GetDlgItemInt(dialog, IDC_COUNT, &ok, FALSE);", "the text of a box or a list's entry"},
      {"GetWindowText(box, text, 64);", "the text of a box or a list's entry"},
      {"m_edit.GetWindowText(text);", "the text of a box or a list's entry"},
      {"DDX_Text(pDX, IDC_HEIGHT, m_height);", "the text of a box or a list's entry"},
      {"DDX_CBString(pDX, IDC_LAYER, m_layer);", "the text of a box or a list's entry"},
      {"XdataGetValue(chain, \"_SLOPE\", text);", "a key of item data"},
      {"ItemDataGetValue(item, \"_HEIGHT\", text);", "a key of item data"},
      {"const double d = TextToDouble(text);", "a raw helper of the gate"},
      {"const auto n = ReadTypedNumber(text);", "a raw helper of the gate"},
      {"// atoll(text) and GetPrivateProfileSection(...) in a comment", nullptr},
      {"/* RegQueryValueExA(key, ...) */ int kept = 0;", nullptr},
      {"double TextToDoubleish = 1; int storey = 2; auto stored = 3;", nullptr},
      {"const auto height = qor::ReadOutside(kHeight, text);", nullptr},
      {"const auto count = qor::ReadRegistryValue(kCount, HKEY_CURRENT_USER);", nullptr},
      {"SendMessage(box, WM_GETTEXTLENGTH, 0, 0); SendMessage(list, LB_GETTEXTLEN, 0, 0);", nullptr},
      {"WritePrivateProfileStringA(\"A\", \"B\", text, ini); RegSetValueExA(key, n, 0, REG_SZ, d, s);", nullptr},
      {"std::string Failure::GetText() const { return text_; }", nullptr},
  };
  qor::test::TempDir scratch;
  std::string file;
  for (const Row& row : rows) file += std::string(row.line) + "\n";
  scratch.Write("info/commands/src/scratch.cpp", file);
  const std::map<std::string, RawReads> found = FindRawReads(scratch.path(), kinds);
  const auto reads = found.find("info/commands/src/scratch.cpp");
  ASSERT_NE(reads, found.end());
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const std::string prefix = "info/commands/src/scratch.cpp:" + std::to_string(i + 1) + ": ";
    std::vector<std::string> lineReads;
    for (const std::string& line : reads->second.lines) {
      if (line.rfind(prefix, 0) == 0) lineReads.push_back(line.substr(prefix.size()));
    }
    SCOPED_TRACE(rows[i].line);
    if (rows[i].kind == nullptr) {
      EXPECT_TRUE(lineReads.empty()) << lineReads.front();
    } else {
      ASSERT_EQ(lineReads.size(), 1u) << lineReads.front() << "\n" << lineReads.back();
      EXPECT_EQ(lineReads.front().rfind(std::string(rows[i].kind) + ": ", 0), 0u) << lineReads.front();
    }
  }
}

// Every reader the Windows API and class framework stand-ins declare is found: each function whose name says it
// gets, queries or exchanges something and that hands a text out (a text buffer, a string or a byte buffer filled,
// a string returned), and each message that fetches a text, a line or an entry. Those that hand out only texts the
// system made itself are named here with the reason.
TEST_F(RawReadsGuard, FindsEveryReaderThePlatformDeclares) {
  const std::map<std::string, const char*> notOutside = {
      {"GetMenuString", "a menu's text, from the system's own resources"},
      {"GetMenuStringA", "a menu's text, from the system's own resources"},
      {"GetTextFaceA", "the face of the font the code selected"},
      {"GetDocString", "the document template's text, from the system's own resources"},
      {"GetModuleFileNameA", "the path of a loaded module"},
      {"GetCurrentDirectoryA", "the process's folder"},
      {"GetTempPathA", "the system's folder for temporary files"},
      {"GetClassNameA", "a window class's name, registered by the code"},
      {"GetFullPathNameA", "a path the code formed"},
      {"GetKeyNameTextA", "the name of a key"},
      {"GetTitle", "a window or document title the code set"},
      {"GetPathName", "the path of the document the framework opened"},
      {"GetKeyboardState", "the keys held down"},
      {"GetShortPathNameA", "a path the code formed"},
      {"GetTempFileNameA", "a name the system made for a temporary file"},
      {"GetErrorMessage", "an exception's own message"},
      {"GetFileName", "the file a file dialog chose, there already: what counts is what is read from it"},
      {"GetFileExt", "the file a file dialog chose, there already: what counts is what is read from it"},
      {"GetFileTitle", "the file a file dialog chose, there already: what counts is what is read from it"},
      {"GetNextPathName", "the file a file dialog chose, there already: what counts is what is read from it"},
      {"GetFolderPath", "the folder a file dialog chose, there already: what counts is what is read from it"},
  };
  static const std::regex gets(R"(^(Get|Reg(Query|Get|Enum)|Query|DDX_)\w*)");
  static const std::regex textOut(
      R"(\b(LPSTR|LPTSTR|LPBYTE)\b|(^|[^t] )\b(char|BYTE)\s*\*|(^|[^t] )\b(CString|std::string)\s*&)");
  static const std::regex textReturned(R"(\b(CString|std::string|std::optional<std::string>)\s*$)");
  std::vector<std::string> readers;
  for (const char* folder : {"platform/win/include/win", "platform/mfc/include/mfc"}) {
    for (const fs::directory_entry& header : fs::directory_iterator(root + "/" + folder)) {
      if (header.path().extension() != ".h") continue;
      for (const Declared& function : DeclaredFunctions(header.path())) {
        if (!std::regex_search(function.name, gets)) continue;
        if (function.name.find("Set") != std::string::npos) continue;
        if (std::regex_search(function.parameters, textOut) || std::regex_search(function.returned, textReturned)) {
          readers.push_back(function.name);
        }
      }
      static const std::regex message(R"(constexpr\s+UINT\s+([A-Z]{2,4}_GET\w+)\s*=)");
      const std::string code = ReadWhole(header.path());
      for (auto m = std::sregex_iterator(code.begin(), code.end(), message); m != std::sregex_iterator(); ++m) {
        const std::string name = (*m)[1];
        const bool fetchesText = std::regex_match(name, std::regex(R"([A-Z]+_GET\w*TEXT[AW]?)"));
        const bool fetchesEntry = std::regex_match(name, std::regex(R"([A-Z]+_GET(ITEM|LINE)[AW]?)"));
        if (fetchesText || fetchesEntry) readers.push_back(name);
      }
    }
  }
  ASSERT_GT(readers.size(), 20u) << "the headers' readers were not found at all";
  for (const std::string& reader : readers) {
    if (notOutside.count(reader) > 0) continue;
    const std::string call = reader + "(x);";
    const bool seen = std::any_of(kinds.begin(), kinds.end(), [&](const ReaderKind& kind) { return kind.Seen(call); });
    EXPECT_TRUE(seen) << reader << " reads a text but the check does not see it: add its kind to the check, or name "
                      << "it among those that hand out the system's own texts";
  }
}

}  // namespace
