// What the item database manager (qorMGR) takes in from outside, read as the manager reads it. The first byte picks
// the reader:
// - 0, a request another window sends the manager's tree by WM_COPYDATA (server_broadcast.h): the next byte is the
//   record's form, the rest its data. Form bits 0-2 the code: is-open, open, definition copy, select, bring forward,
//   or (5-7) a code of 4 bytes taken from the input, mostly not the manager's; bit 3 a record without data (a null
//   lpData) whose cbData the next 4 bytes give. The data lies in a block of exactly its size, so a read past the
//   record is the sanitizer's finding. Checks: the record is read as its code asks (a path up to its NUL, a record
//   id of exactly 4 bytes, the definition bytes as sent) and refused otherwise: no data, a size that does not fit,
//   a path without its NUL, a code not the manager's.
// - 1, the program's command line: the arguments separated by zero bytes, read as the program reads them before
//   the framework starts; one it lets run is handed to the framework's reading with the manager's own (as a file
//   name and, starting with '/', as the switch the framework takes it for). Checks: help exactly when asked, no
//   option, no empty name and no second database let through; the one database named is the file opened.
// - 2, the user's code as another program may have left it in the registry, with the manager's settings file: a
//   byte the value's type, a byte its length (up to 63), the value's bytes, then the text of "qormgr.ini" (mode
//   0600). Checks: the settings give only one-line passwords; the user is the default one unless the value is a
//   REG_BINARY of 12 bytes whose check word is the ID series XOR the user number XOR the settings' check constant,
//   and then is that user of that series; a value read at an exact size is read only at its own size, as stored.
// - 3, the windows' own values as another program or a damaged registry file may have left them
//   (window_settings.h): a byte picks "FramePos", "ListMode", "Settings", "PropsPos" or "ProductDlgPos" of the
//   manager's key or the CAD LT's "CurVer" chain, a byte the value's type, the rest its bytes (for the chain: the release's value, a
//   zero byte, the profile's value; the release's key is made when its name is one; the chain is removed after).
//   Checks, for what the registry gives back: the tree column's width is 0..32767 and the stored one when it is in
//   that range, else the default; the show command is an SW_ value, the stored one when it is one; a placement or
//   a corner has coordinates a window takes and is missing otherwise; the list mode is of LVS_TYPEMASK; the flags
//   only from a REG_DWORD of 4 bytes; the profile key is the LT key, the two one-key names the "CurVer" values
//   give (none when one is empty or holds a backslash), "FixedProfile\General".
// What it cannot reach: the tree serving a request (a window with a database open; the manager's tests serve
// them), the framework's own splitting of the program's command line (the framework's), and the registry file's
// own parsing (profile_files_fuzz).
// reads: manager/src/copy_data_request.cpp
// reads: manager/src/manager_command_line.cpp
// reads: manager/src/manager_settings.cpp
// reads: manager/src/user_code.cpp
// reads: manager/src/manager_key.cpp
// reads: manager/src/window_settings.cpp
// not reading: CreateManagerKey
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "copy_data_request.h"
#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "macro_editor.h"
#include "manager_command_line.h"
#include "manager_key.h"
#include "manager_settings.h"
#include "mfc/afxwin.h"
#include "server_broadcast.h"
#include "user_code.h"
#include "win/control_listview.h"
#include "win/module.h"
#include "window_settings.h"

namespace {

using namespace qor::manager;

std::uint32_t Word(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Takes 4 bytes off the front of the input as a little-endian word; 0 from what there is when fewer are left.
std::uint32_t TakeWord(std::string_view& input) {
  unsigned char bytes[4] = {};
  const std::size_t n = input.size() < 4 ? input.size() : 4;
  std::memcpy(bytes, input.data(), n);
  input.remove_prefix(n);
  return Word(bytes);
}

void Request(std::string_view input) {
  if (input.empty()) return;
  const unsigned form = static_cast<unsigned char>(input.front());
  input.remove_prefix(1);
  constexpr std::uint32_t kCodes[] = {kRequestIsOpen, kRequestOpen, kRequestDefinitionCopy, kRequestSelect,
                                      kRequestBringForward};
  const std::uint32_t code = (form & 7) < 5 ? kCodes[form & 7] : TakeWord(input);
  const bool withoutData = (form & 8) != 0;
  const std::uint32_t claimed = withoutData ? TakeWord(input) : static_cast<std::uint32_t>(input.size());
  std::unique_ptr<char[]> block(new char[input.size()]);  // exactly the data's size
  std::memcpy(block.get(), input.data(), input.size());
  const COPYDATASTRUCT record{code, claimed, withoutData ? nullptr : block.get()};
  const CopyDataRequest request = ReadCopyDataRequest(record);

  const std::string_view data = withoutData ? std::string_view() : input;
  switch (code) {
    case kRequestIsOpen:
    case kRequestOpen: {
      FUZZ_CHECK(request.kind == (code == kRequestIsOpen ? CopyDataRequest::kIsOpen : CopyDataRequest::kOpen));
      const std::size_t end = data.find('\0');
      FUZZ_CHECK(request.readable == (end != std::string_view::npos));
      if (request.readable) FUZZ_CHECK(request.path == data.substr(0, end));
      break;
    }
    case kRequestDefinitionCopy:
      FUZZ_CHECK(request.kind == CopyDataRequest::kDefinitionCopy && request.readable);
      FUZZ_CHECK(request.bytes == data);
      break;
    case kRequestSelect:
      FUZZ_CHECK(request.kind == CopyDataRequest::kSelect);
      FUZZ_CHECK(request.readable == (data.size() == 4));
      if (request.readable) {
        FUZZ_CHECK(request.record ==
                   static_cast<std::int32_t>(Word(reinterpret_cast<const unsigned char*>(data.data()))));
      }
      break;
    case kRequestBringForward: FUZZ_CHECK(request.kind == CopyDataRequest::kBringForward && request.readable); break;
    default: FUZZ_CHECK(request.kind == CopyDataRequest::kNotOurs && !request.readable); break;
  }
  if (!request.readable) FUZZ_CHECK(request.path.empty() && request.record == 0 && request.bytes.empty());
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "/?"; }

// The framework's reading of the one database, as a file name or as the switch "/name" handed without its slash.
void FrameworkReads(const std::string& database) {
  DatabaseCommandLine asName;
  asName.ParseParam(database.c_str(), FALSE, TRUE);
  FUZZ_CHECK(asName.m_nShellCommand == CCommandLineInfo::FileOpen && asName.m_strFileName == database.c_str());
  if (database.size() < 2 || database.front() != '/') return;
  DatabaseCommandLine asSwitch;
  asSwitch.ParseParam(database.c_str() + 1, TRUE, TRUE);
  FUZZ_CHECK(asSwitch.m_nShellCommand == CCommandLineInfo::FileOpen && asSwitch.m_strFileName == database.c_str());
}

void CommandLine(std::string_view input) {
  std::vector<std::string> args;
  if (!input.empty()) {
    std::size_t start = 0;
    for (std::size_t end; (end = input.find('\0', start)) != std::string_view::npos; start = end + 1) {
      args.emplace_back(input.substr(start, end - start));
    }
    args.emplace_back(input.substr(start));
  }
  bool help = false;
  for (const std::string& arg : args) help = help || IsHelp(arg);
  const CommandLineVerdict verdict = ReadCommandLine(args);
  FUZZ_CHECK((verdict.kind == CommandLineVerdict::kHelp) == help);
  if (verdict.kind == CommandLineVerdict::kWrong) {
    FUZZ_CHECK(!verdict.why.empty());
    return;
  }
  if (verdict.kind != CommandLineVerdict::kRun) return;
  FUZZ_CHECK(args.size() <= 1);
  if (args.empty()) return;
  const std::string& database = args.front();
  FUZZ_CHECK(!database.empty() && (database == "-" || database.front() != '-'));
  FrameworkReads(database);
}

void UserCodeValue(std::string_view input) {
  if (input.size() < 2) return;
  const DWORD type = static_cast<unsigned char>(input[0]);
  const std::size_t length = static_cast<unsigned char>(input[1]) & 0x3F;
  input.remove_prefix(2);
  if (input.size() < length) return;
  const std::vector<BYTE> value(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(length));
  input.remove_prefix(length);

  const std::string settingsPath = ManagerSettingsPath();
  qor::fuzz::PutFile(settingsPath, input);
  std::filesystem::permissions(settingsPath, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  HKEY key = CreateManagerKey();
  FUZZ_CHECK(key != nullptr);  // the manager's strings are loaded: the key's path is known
  const bool stored =
      RegSetValueExA(key, "UserCode", 0, type, value.data(), static_cast<DWORD>(value.size())) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (!stored) return;

  const ManagerSettings settings = ReadManagerSettings(settingsPath);
  for (const std::optional<std::string>& password : settings.passwords) {
    if (password) FUZZ_CHECK(!password->empty() && password->find_first_of("\r\n") == std::string::npos);
  }
  const UserCode code = ReadUserCode(settings.userCodeCheck);
  const bool counts = type == REG_BINARY && value.size() == 12 &&
                      Word(&value[8]) == (Word(&value[0]) ^ Word(&value[4]) ^ settings.userCodeCheck);
  if (counts) {
    FUZZ_CHECK(code.idSeries == static_cast<int>(Word(&value[0])) &&
               code.userNumber == static_cast<int>(Word(&value[4])));
  } else {
    FUZZ_CHECK(code == UserCode{});
  }

  if (type != REG_BINARY) return;  // strings read back with their terminating zero added
  HKEY readKey = OpenManagerKey(KEY_READ);
  FUZZ_CHECK(readKey != nullptr);
  for (DWORD size : {4u, 12u, 52u}) {  // "ListMode", "UserCode", "FramePos"
    std::vector<BYTE> read(size, 0xCD);
    const bool exact = ReadExactValue(readKey, "UserCode", read.data(), size);
    FUZZ_CHECK(exact == (value.size() == size));
    if (exact) FUZZ_CHECK(read == value);
  }
  RegCloseKey(readKey);
}

// What the registry holds of a value: its type and bytes; none when it is missing.
std::optional<std::pair<DWORD, std::vector<BYTE>>> Stored(HKEY key, const char* name) {
  std::vector<BYTE> bytes(4096);
  DWORD type = 0;
  DWORD size = static_cast<DWORD>(bytes.size());
  if (RegQueryValueExA(key, name, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) return std::nullopt;
  bytes.resize(size);
  return std::make_pair(type, bytes);
}

bool WindowCoordinate(std::int32_t value) { return value >= kMinStoredCoordinate && value <= kMaxStoredCoordinate; }

std::int32_t Signed(const std::vector<BYTE>& bytes, std::size_t index) {
  return static_cast<std::int32_t>(Word(&bytes[index * 4]));
}

// The readers of the manager's key against what it holds, whatever an earlier input left there.
void ManagerKeyValues(HKEY key) {
  const std::optional<StoredFrame> frame = ReadFramePos(key);
  const auto framePos = Stored(key, "FramePos");
  FUZZ_CHECK(frame.has_value() == (framePos && framePos->second.size() == kFramePosSize));
  if (frame) {
    const std::vector<BYTE>& bytes = framePos->second;
    FUZZ_CHECK(frame->treeWidth >= 0 && frame->treeWidth <= kMaxTreeWidth);
    const std::int32_t width = Signed(bytes, 11);
    FUZZ_CHECK(frame->treeWidth == (width >= 0 && width <= kMaxTreeWidth ? width : kDefaultTreeWidth));
    bool inRange = true;
    for (std::size_t i = 7; i <= 10; ++i) inRange = inRange && WindowCoordinate(Signed(bytes, i));
    FUZZ_CHECK(frame->placement.has_value() == inRange);
    if (frame->placement) {
      const WINDOWPLACEMENT& placement = *frame->placement;
      FUZZ_CHECK(placement.showCmd <= static_cast<UINT>(SW_FORCEMINIMIZE));
      const std::uint32_t show = Word(&bytes[8]);
      FUZZ_CHECK(placement.showCmd == (show <= static_cast<std::uint32_t>(SW_FORCEMINIMIZE) ? show : SW_SHOWNORMAL));
      const RECT& r = placement.rcNormalPosition;
      FUZZ_CHECK(r.left == Signed(bytes, 7) && r.top == Signed(bytes, 8) && r.right == Signed(bytes, 9) &&
                 r.bottom == Signed(bytes, 10));
    }
  }

  const std::optional<DWORD> listMode = ReadListMode(key);
  const auto listStored = Stored(key, "ListMode");
  FUZZ_CHECK(listMode.has_value() == (listStored && listStored->second.size() == 4));
  if (listMode) FUZZ_CHECK(*listMode == (Word(listStored->second.data()) & LVS_TYPEMASK));

  const std::optional<std::uint32_t> settings = ReadTreeSettings(key);
  const auto settingsStored = Stored(key, "Settings");
  FUZZ_CHECK(settings.has_value() ==
             (settingsStored && settingsStored->first == REG_DWORD && settingsStored->second.size() == 4));
  if (settings) FUZZ_CHECK(*settings == Word(settingsStored->second.data()));

  const std::optional<POINT> corner = ReadPropsPos(key);
  const auto cornerStored = Stored(key, "PropsPos");
  const bool cornerSound = cornerStored && cornerStored->second.size() == 8 &&
                           WindowCoordinate(Signed(cornerStored->second, 0)) &&
                           WindowCoordinate(Signed(cornerStored->second, 1));
  FUZZ_CHECK(corner.has_value() == cornerSound);
  if (corner) FUZZ_CHECK(corner->x == Signed(cornerStored->second, 0) && corner->y == Signed(cornerStored->second, 1));

  // The product dialog's placement: the first 11 words of "FramePos", read by the same rules.
  const std::optional<WINDOWPLACEMENT> product = ReadProductDlgPos(key);
  const auto productStored = Stored(key, "ProductDlgPos");
  bool productSound = productStored && productStored->second.size() == kProductDlgPosSize;
  for (std::size_t i = 7; productSound && i <= 10; ++i) productSound = WindowCoordinate(Signed(productStored->second, i));
  FUZZ_CHECK(product.has_value() == productSound);
  if (product) {
    const std::vector<BYTE>& bytes = productStored->second;
    const std::uint32_t show = Word(&bytes[8]);
    FUZZ_CHECK(product->showCmd == (show <= static_cast<std::uint32_t>(SW_FORCEMINIMIZE) ? show : SW_SHOWNORMAL));
    const RECT& r = product->rcNormalPosition;
    FUZZ_CHECK(r.left == Signed(bytes, 7) && r.top == Signed(bytes, 8) && r.right == Signed(bytes, 9) &&
               r.bottom == Signed(bytes, 10));
  }
}

bool OneKeyName(const std::optional<std::string>& name) {
  return name && !name->empty() && name->find('\\') == std::string::npos;
}

// The text "CurVer" of a key under HKEY_CURRENT_USER; none when it or the key is missing.
std::optional<std::string> CurVer(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  std::optional<std::string> text = ReadTextValue(key, "CurVer");
  RegCloseKey(key);
  return text;
}

void SetCurVer(const std::string& path, DWORD type, std::string_view bytes) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExA(key, "CurVer", 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

void LtProfileChain(DWORD type, std::string_view input) {
  const std::size_t split = input.find('\0');
  const std::string_view release = input.substr(0, split);
  const std::string_view profile = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const std::string lt = kLtKey;
  SetCurVer(lt, type, release);
  const std::optional<std::string> releaseName = CurVer(lt);
  if (OneKeyName(releaseName)) SetCurVer(lt + "\\" + *releaseName, type, profile);

  const std::optional<std::string> path = ReadLtProfileKey(HKEY_CURRENT_USER);
  const std::optional<std::string> profileName =
      OneKeyName(releaseName) ? CurVer(lt + "\\" + *releaseName) : std::nullopt;
  FUZZ_CHECK(path.has_value() == OneKeyName(profileName));
  if (path) {
    FUZZ_CHECK(*path == lt + "\\" + *releaseName + "\\" + *profileName + "\\FixedProfile\\General");
    FUZZ_CHECK(path->find("\\\\") == std::string::npos);
  }
  RegDeleteTreeA(HKEY_CURRENT_USER, lt.c_str());  // the next input's chain starts afresh, the registry file small
}

void WindowValues(std::string_view input) {
  if (input.size() < 2) return;
  const unsigned pick = static_cast<unsigned char>(input[0]) % 6;
  const DWORD type = static_cast<unsigned char>(input[1]);
  input.remove_prefix(2);
  if (pick == 4) {
    LtProfileChain(type, input);
    return;
  }
  constexpr const char* kNames[] = {"FramePos", "ListMode", "Settings", "PropsPos", nullptr, "ProductDlgPos"};
  HKEY key = CreateManagerKey();
  FUZZ_CHECK(key != nullptr);
  RegSetValueExA(key, kNames[pick], 0, type, reinterpret_cast<const BYTE*>(input.data()),
                 static_cast<DWORD>(input.size()));
  ManagerKeyValues(key);
  RegCloseKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  // The manager's strings name its registry key.
  const std::filesystem::path binaries = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  if (HINSTANCE resources = LoadLibraryA((binaries / "qormgr.vmr").c_str())) AfxSetResourceHandle(resources);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0: Request(rest); break;
    case 1: CommandLine(rest); break;
    case 2: UserCodeValue(rest); break;
    default: WindowValues(rest); break;
  }
  return 0;
}
