#include "cadhost_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "host_api/text_letters.h"
#include "resources/code_page.h"
#include "win/path.h"
#include "win/profile_folder.h"

namespace fs = std::filesystem;

namespace qor::host {
namespace {

// How many bytes of a file are looked at to tell text from binary, and how many of them a message shows.
constexpr std::size_t kSniffBytes = 4096;
constexpr std::size_t kExcerptBytes = 16;
// A text file may hold TAB, LF, VT, FF, CR and the end-of-file mark Ctrl+Z of old DOS files; any other control
// character means the file is not text.
bool IsTextControl(unsigned char c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A;
}

std::string Hex(unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", c);
  return buf;
}

// The first bytes of a file, every byte that is not printable ASCII escaped.
std::string Excerpt(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes.substr(0, kExcerptBytes)) {
    text += c == '\\' ? std::string("\\\\") : c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : Hex(c);
  }
  return text + (bytes.size() > kExcerptBytes ? "..." : "");
}

std::string KindOf(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    case fs::file_type::fifo:
      return "a pipe";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

}  // namespace

bool IsWriteProtected(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return false;
  return (info.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0;
}

std::optional<std::string> CheckInputFile(std::string_view path, InputKind kind) {
  const std::string host = win::HostPath(path);
  std::error_code ec;
  fs::file_status status = fs::status(host, ec);
  if (ec || !fs::exists(status)) return std::nullopt;
  if (!fs::is_regular_file(status)) return "is " + KindOf(status) + ", not a file";
  std::ifstream in(host, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(kSniffBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (kind == InputKind::kAnyFile) return std::nullopt;
  if (head.empty()) return kEmptyFile;
  if (head.starts_with("AutoCAD Binary DXF")) return "is a binary DXF file; only text DXF files are read";
  const bool strayNuls = kind == InputKind::kDrawing &&
                         static_cast<std::size_t>(std::count(head.begin(), head.end(), '\0')) * 64 <= head.size();
  for (unsigned char c : head) {
    if (c < 0x20 && !IsTextControl(c) && !(c == 0 && strayNuls)) {
      return "is not a text file (it begins \"" + Excerpt(head) + "\")";
    }
  }
  return std::nullopt;
}

OutputTarget ResolveOutput(std::string_view output, std::string_view drawing, bool overwrite) {
  OutputTarget target;
  fs::path path = win::HostPath(output);
  std::error_code ec;
  // Through the symbolic links to the file they name, so that the save replaces that file and keeps the links.
  constexpr int kMaxLinks = 40;
  int links = 0;
  for (; links < kMaxLinks && fs::is_symlink(fs::symlink_status(path, ec)); ++links) {
    fs::path to = fs::read_symlink(path, ec);
    if (ec) {
      target.error = "cannot follow the link " + path.string() + ": " + ec.message();
      return target;
    }
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  if (links == kMaxLinks) {
    target.error = "too many symbolic links";
    return target;
  }
  target.path = links > 0 ? path.lexically_normal().string() : path.string();

  fs::file_status status = fs::status(path, ec);
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) {
      target.error = "is " + KindOf(status) + ", not a drawing file";
    } else if (!overwrite && fs::equivalent(path, fs::path(win::HostPath(drawing)), ec)) {
      target.error = "is the drawing itself; add --overwrite to replace it";
    } else if (IsWriteProtected(path)) {
      target.error = "is write-protected";
    } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
      target.error = "the folder " + folder.string() + " cannot be written";
    }
    return target;
  }
  if (!fs::is_directory(folder, ec))
    target.error = "the folder " + folder.string() + " does not exist";
  else if (::access(folder.c_str(), W_OK | X_OK) != 0)
    target.error = "the folder " + folder.string() + " cannot be written";
  return target;
}

namespace {

// The text with its controls escaped; with `codePageToUtf8` the system's code page's letters become UTF-8 (the five
// bytes the code page leaves undefined, C1 controls in UTF-16, are escaped as controls are), and so do the letters
// its escapes "\\U+XXXX" stand for (half a UTF-16 pair alone, which UTF-8 cannot hold, stays an escape).
void AppendEscaped(std::string& out, std::string_view text, bool codePageToUtf8) {
  const auto special = [codePageToUtf8](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || (codePageToUtf8 && (byte >= 0x80 || c == '\\'));
  };
  // The characters between two special ones are taken as a run.
  for (auto at = text.begin(); at != text.end();) {
    const auto next = std::find_if(at, text.end(), special);
    out.append(at, next);
    if (next == text.end()) break;
    const auto c = static_cast<unsigned char>(*next);
    const char16_t letter = c >= 0x80 ? res::ToUtf16(c) : u'\0';
    if (c == '\\') {
      const std::size_t offset = static_cast<std::size_t>(next - text.begin());
      const host_api::TextLetter escaped = host_api::LetterAt(text, offset);
      if (escaped.escaped && (escaped.code < 0xD800 || escaped.code > 0xDFFF)) {
        // The letter as the one or two UTF-16 units the escapes gave.
        const std::u16string units =
            escaped.code < 0x10000
                ? std::u16string(1, static_cast<char16_t>(escaped.code))
                : std::u16string{static_cast<char16_t>(0xD800 + ((escaped.code - 0x10000) >> 10)),
                                 static_cast<char16_t>(0xDC00 + ((escaped.code - 0x10000) & 0x3FF))};
        out += res::Utf16ToUtf8(units);
      } else {
        out.append(next, next + static_cast<std::ptrdiff_t>(escaped.size));
      }
      at = next + static_cast<std::ptrdiff_t>(escaped.size);
      continue;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c >= 0x80 && (letter < 0x80 || letter > 0x9F)) {
      out += res::Utf16ToUtf8(std::u16string_view(&letter, 1));
    } else {
      out += Hex(c);
    }
    at = next + 1;
  }
}

std::string Escaped(std::string_view text, bool codePageToUtf8) {
  std::string escaped;
  escaped.reserve(text.size() + 16);
  AppendEscaped(escaped, text, codePageToUtf8);
  return escaped;
}

}  // namespace

void AppendEscapedControls(std::string& out, std::string_view text) { AppendEscaped(out, text, false); }
std::string EscapeControls(std::string_view text) { return Escaped(text, false); }
void AppendReportText(std::string& out, std::string_view text) { AppendEscaped(out, text, true); }
std::string ReportText(std::string_view text) { return Escaped(text, true); }

std::string SystemText(std::string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(text);
  }
  std::u16string wide;
  if (!res::Utf8ToUtf16(text, wide)) return std::string(text);
  std::string out;
  out.reserve(wide.size());
  for (const char16_t unit : wide) {
    if (const std::optional<char> byte = res::ByteOf(unit)) {
      out.push_back(*byte);
    } else {
      // A letter beyond the first plane as the escapes of its two UTF-16 halves, as the drawing's reader holds it.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(unit));
      out += escape;
    }
  }
  return out;
}

std::string PrepareProfile(const std::string& profile) {
  const std::string folder = profile.empty() ? win::ProfileFolder() : profile;
  std::error_code ec;
  fs::create_directories(win::HostPath(folder + "/DAT"), ec);
  if (ec) return "cannot make the profile folder " + folder + "/DAT: " + ec.message();
  if (!profile.empty()) ::setenv("QOR_PROFILE", profile.c_str(), 1);
  return {};
}

}  // namespace qor::host
