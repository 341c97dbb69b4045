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
// What it cannot reach: the tree serving a request (a window with a database open; the manager's tests serve
// them), the framework's own splitting of the program's command line (the framework's), and the registry file's
// own parsing (profile_files_fuzz).
// reads: manager/src/copy_data_request.cpp
// reads: manager/src/manager_command_line.cpp
// reads: manager/src/manager_settings.cpp
// reads: manager/src/user_code.cpp
// reads: manager/src/manager_key.cpp
// not reading: CreateManagerKey
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "copy_data_request.h"
#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "manager_command_line.h"
#include "manager_key.h"
#include "manager_settings.h"
#include "mfc/afxwin.h"
#include "server_broadcast.h"
#include "user_code.h"
#include "win/module.h"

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
  switch (data[0] % 3) {
    case 0: Request(rest); break;
    case 1: CommandLine(rest); break;
    default: UserCodeValue(rest); break;
  }
  return 0;
}
