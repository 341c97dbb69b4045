// The open and save file choosers, answered through the UI driver, and the "file" and "files" script steps.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common_dialog_internal.h"
#include "win/codepage.h"
#include "win/common_dialogs.h"
#include "win/dialog.h"
#include "win/message_box.h"
#include "win/message_queue.h"
#include "win/path.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"

namespace qor::win::user {
namespace {

// "file <path>" answers a chooser of one file; "files <path>" or "files <folder> <name> ..." one that allows
// several. "cancel" cancels either.
[[maybe_unused]] const bool kStepsRegistered = [] {
  RegisterUiStepKind("file", {1, 1, nullptr});
  RegisterUiStepKind("files", {1, -1, nullptr});
  return true;
}();

// How many choices RunFileChooser may see refused before it gives up, so a script that repeats a
// bad answer cannot loop for ever.
constexpr int kMaxAttempts = 64;

// One pair from the caller's filter list. patterns may hold several, separated by semicolons, and
// is split only when FilterMatches runs.
struct Filter {
  std::string name;
  std::string patterns;
};

// Walks a list of null-terminated strings in pairs, closed by an empty string:
// "Text\0*.txt;*.asc\0\0" gives one filter named "Text". Each step moves past a string and its
// null, so the list must have its closing empty string.
std::vector<Filter> FiltersOf(LPCSTR text) {
  std::vector<Filter> filters;
  if (!text) return filters;
  while (*text) {
    Filter f;
    f.name = text;
    text += f.name.size() + 1;
    // A name without patterns ends the list and is dropped.
    if (!*text) break;
    f.patterns = text;
    text += f.patterns.size() + 1;
    filters.push_back(std::move(f));
  }
  return filters;
}

// '*' and '?' patterns, compared without case.
bool Wildcard(std::string_view pattern, std::string_view name) {
  // star is the place of the last '*' seen, and mark is where in the name the text after that '*'
  // is being tried. "*.txt" on "a.b.txt" first tries ".b", fails, moves mark on and matches at the
  // second dot.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || ToLower(pattern[p]) == ToLower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The '*' starts by matching nothing; later mismatches widen it.
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last '*' takes one more character and matching restarts just after it.
      // Earlier stars need no second try, which keeps this free of recursion.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here, so the match holds only if nothing but stars was left in the
  // pattern.
  return p == pattern.size();
}

bool FilterMatches(const Filter& filter, std::string_view name) {
  std::string_view patterns = filter.patterns;
  while (!patterns.empty()) {
    size_t semicolon = patterns.find(';');
    // Without a semicolon the position is npos, and substr then takes all the rest.
    std::string_view one = patterns.substr(0, semicolon);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    if (!one.empty() && Wildcard(one, name)) return true;
    if (semicolon == std::string_view::npos) break;
    patterns.remove_prefix(semicolon + 1);
  }
  return false;
}

// The extension of a file name without its dot; npos when there is none.
size_t ExtensionAt(std::string_view name) {
  // "a.tar.gz" gives 6, the part after the last dot. A name that ends in a dot gives its own
  // length, not npos, so it counts as having an empty extension.
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? dot : dot + 1;
}

// Whether the file may not be written by this user: it has no write permission bit (whatever the user's
// privileges, as the read-only attribute holds for every user), or none for this user.
bool ReadOnlyForTheUser(const std::string& path) {
  const std::string host = HostPath(path);
  struct stat info {};
  // A file that cannot be examined is not reported as read-only.
  if (::stat(host.c_str(), &info) != 0) return false;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  // AT_EACCESS asks for the effective user, the one an actual write would be judged by.
  return ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) != 0;
}

std::string WithDefaultExtension(std::string name, LPCSTR defaultExtension) {
  if (!defaultExtension || !*defaultExtension) return name;
  // Only the file name is searched, so a dot in a folder does not count: "C:\v1.2\notes" with
  // "txt" still becomes "C:\v1.2\notes.txt".
  if (ExtensionAt(FileNameOf(name)) != std::string_view::npos) return name;
  return name + "." + defaultExtension;
}

// An answer in one of two shapes. One value fills path, with folder and a single name taken from
// it; several values leave path empty and fill folder and names. Store and RunFileChooser tell the
// shapes apart by whether path is empty.
struct Selection {
  std::string folder;
  std::vector<std::string> names;
  std::string path;  // one file: its path as the answer wrote it (in the initial folder when relative)
};

// Tells the user what is wrong with the choice, as the chooser does; answers whether it may be taken.
bool Checked(const OPENFILENAMEA& ofn, bool save, const std::string& title, const std::string& path) {
  HWND owner = ofn.hwndOwner;
  std::string folder(FolderOf(path));
  // Tested first, since IsFile is false for a folder and the later checks would treat it as a
  // missing file.
  if (IsFolder(path)) {
    MessageBoxA(owner, (path + "\nThe file name is not valid.").c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
    return false;
  }
  // A path with no folder part has nothing to check here and passes.
  if ((ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folder.empty() && !IsFolder(folder)) {
    MessageBoxA(owner, (folder + "\nPath does not exist.\nCheck the path and try again.").c_str(), title.c_str(),
                MB_OK | MB_ICONWARNING);
    return false;
  }
  bool exists = IsFile(path);
  // Comes before the create prompt, so an open chooser with both flags refuses a missing file
  // without offering to create it.
  if (!save && (ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
    MessageBoxA(owner, (path + "\nFile not found.\nCheck the file name and try again.").c_str(), title.c_str(),
                MB_OK | MB_ICONWARNING);
    return false;
  }
  if ((ofn.Flags & OFN_CREATEPROMPT) && !exists) {
    int answer = MessageBoxA(owner, (path + "\nThis file does not exist.\nDo you want to create it?").c_str(),
                             title.c_str(), MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) return false;
  }
  if ((ofn.Flags & OFN_NOREADONLYRETURN) && exists && ReadOnlyForTheUser(path)) {
    MessageBoxA(owner, (path + "\nThis file is set to read-only.\nTry again with a different file name.").c_str(),
                title.c_str(), MB_OK | MB_ICONWARNING);
    return false;
  }
  if (save && (ofn.Flags & OFN_OVERWRITEPROMPT) && exists) {
    // No is the default: nothing is replaced unless someone said so.
    int answer = MessageBoxA(owner, (path + " already exists.\nDo you want to replace it?").c_str(),
                             "Confirm Save As", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer != IDYES) return false;
  }
  return true;
}

// The first of these that is set wins: the initial folder, the folder part of the name the caller
// put in lpstrFile, the current folder. Relative answers are taken from it.
std::string BaseFolder(const OPENFILENAMEA& ofn) {
  if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) return ofn.lpstrInitialDir;
  if (ofn.lpstrFile && *ofn.lpstrFile) {
    std::string folder(FolderOf(ofn.lpstrFile));
    if (!folder.empty()) return folder;
  }
  return CurrentFolder();
}

Selection SelectionOf(const OPENFILENAMEA& ofn, const std::vector<std::string>& values) {
  Selection selection;
  std::string base = BaseFolder(ofn);
  if (values.size() == 1) {
    selection.path = JoinPath(base, values[0]);
    // An existing folder keeps its name as it is; with an extension added, Checked would no longer
    // see that a folder was chosen.
    if (!IsFolder(selection.path)) selection.path = WithDefaultExtension(selection.path, ofn.lpstrDefExt);
    selection.folder = std::string(FolderOf(selection.path));
    selection.names.emplace_back(FileNameOf(selection.path));
    return selection;
  }
  selection.folder = JoinPath(base, values[0]);
  // Store puts its own separator after the folder, so trailing slashes go: "C:\data\" becomes
  // "C:\data". A lone "\" and a drive root such as "C:\" keep theirs, because "C:" alone means the
  // current folder of that drive.
  while (selection.folder.size() > 1 && (selection.folder.back() == '\\' || selection.folder.back() == '/') &&
         !(selection.folder.size() == 3 && selection.folder[1] == ':'))
    selection.folder.pop_back();
  for (size_t i = 1; i < values.size(); ++i) selection.names.push_back(WithDefaultExtension(values[i], ofn.lpstrDefExt));
  return selection;
}

// Writes the selection into the caller's record; false (FNERR_BUFFERTOOSMALL) when lpstrFile is too small.
bool Store(OPENFILENAMEA& ofn, const Selection& selection, const std::vector<Filter>& filters) {
  // several describes the answer, multi what the caller allowed. A multiple chooser answered with
  // one file gets a plain full path, not a folder and a list.
  bool several = selection.names.size() > 1;
  bool multi = (ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
  std::string result;
  WORD offset = 0;
  WORD extension = 0;
  if (several) {
    bool explorer = (ofn.Flags & OFN_EXPLORER) != 0;
    // Explorer style separates the parts with nulls, the old style with spaces. Folder "C:\data"
    // with a.txt and b.txt gives "C:\data\0a.txt\0b.txt" and an offset of 8, the first name's
    // place; the extension offset stays 0.
    char separator = explorer ? '\0' : ' ';
    result = selection.folder;
    offset = static_cast<WORD>(result.size() + 1);
    for (const std::string& name : selection.names) result += separator + name;
  } else {
    // path is empty here when the answer was a folder and just one name, so the two are joined.
    result = selection.path.empty() ? JoinPath(selection.folder, selection.names.front()) : selection.path;
    std::string_view name = FileNameOf(result);
    // For "C:\data\a.txt" the length 13 less the name's 5 gives 8, and the extension offset is 8 +
    // 2 = 10.
    offset = static_cast<WORD>(result.size() - name.size());
    size_t ext = ExtensionAt(name);
    extension = ext == std::string_view::npos ? 0 : static_cast<WORD>(offset + ext);
  }
  // The terminating null, and for a chooser of several files the second one that ends the list.
  result += '\0';
  if (multi && (ofn.Flags & OFN_EXPLORER)) result += '\0';
  // Checked before the record is changed, so a failure leaves the offsets, title, filter index and
  // flags as the caller set them.
  if (result.size() > ofn.nMaxFile) {
    if (ofn.nMaxFile >= 2) {
      // The size needed goes into the first two bytes of lpstrFile, where the caller can read it
      // and retry with a larger buffer. It is held to 0xFFFF because a WORD carries no more.
      auto needed = static_cast<WORD>(std::min<size_t>(result.size(), 0xFFFF));
      std::memcpy(ofn.lpstrFile, &needed, sizeof needed);
    }
    SetCommonDialogError(FNERR_BUFFERTOOSMALL);
    return false;
  }
  std::memcpy(ofn.lpstrFile, result.data(), result.size());
  ofn.nFileOffset = offset;
  ofn.nFileExtension = extension;
  const std::string& first = selection.names.front();
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
    // A long title is cut to fit, with one place kept for the null; unlike a short lpstrFile, that
    // is no failure.
    size_t n = std::min<size_t>(first.size(), ofn.nMaxFileTitle - 1);
    std::memcpy(ofn.lpstrFileTitle, first.data(), n);
    ofn.lpstrFileTitle[n] = '\0';
  }
  // The filter follows the name when the chosen one does not show it.
  if (!filters.empty()) {
    // nFilterIndex counts from 1, and 0 is treated here as the first filter. If the chosen filter
    // does not match, the first one that does is taken; if none does, the index stays.
    size_t chosen = ofn.nFilterIndex >= 1 ? ofn.nFilterIndex - 1 : 0;
    if (chosen >= filters.size() || !FilterMatches(filters[chosen], first)) {
      for (size_t i = 0; i < filters.size(); ++i) {
        if (FilterMatches(filters[i], first)) {
          ofn.nFilterIndex = static_cast<DWORD>(i + 1);
          break;
        }
      }
    }
  }
  // Cleared first, as the caller may pass the same record again with the flag left from an earlier
  // call.
  ofn.Flags &= ~OFN_EXTENSIONDIFFERENT;
  if (ofn.lpstrDefExt && *ofn.lpstrDefExt) {
    size_t ext = ExtensionAt(first);
    std::string_view actual = ext == std::string_view::npos ? std::string_view() : std::string_view(first).substr(ext);
    // A name without an extension compares as empty, so it counts as different. "A.TXT" with "txt"
    // does not, but "a.doc" does.
    if (!EqualNoCase(actual, ofn.lpstrDefExt)) ofn.Flags |= OFN_EXTENSIONDIFFERENT;
  }
  return true;
}

BOOL RunFileChooser(LPOPENFILENAMEA ofn, bool save) {
  SetCommonDialogError(0);
  if (!ofn) {
    SetCommonDialogError(CDERR_INITIALIZATION);
    return FALSE;
  }
  // The shorter record of older callers is accepted too.
  if (ofn->lStructSize != sizeof(OPENFILENAMEA) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400A) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // Needed before the prompt is built, which reads the first character of lpstrFile.
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    SetCommonDialogError(CDERR_INITIALIZATION);
    return FALSE;
  }
  bool multi = (ofn->Flags & OFN_ALLOWMULTISELECT) != 0;
  std::vector<Filter> filters = FiltersOf(ofn->lpstrFilter);

  PromptRequest request;
  request.kind = multi ? "files" : "file";
  request.owner = ofn->hwndOwner;
  request.title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
  request.details.push_back(save ? "save" : "open");
  for (const Filter& f : filters) request.details.push_back("filter " + f.name + " " + f.patterns);
  if (!filters.empty()) request.details.push_back("filter index " + std::to_string(ofn->nFilterIndex));
  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) request.details.push_back("folder " + std::string(ofn->lpstrInitialDir));
  if (*ofn->lpstrFile) request.details.push_back("name " + std::string(ofn->lpstrFile));
  if (ofn->lpstrDefExt && *ofn->lpstrDefExt) request.details.push_back("default extension " + std::string(ofn->lpstrDefExt));

  PumpMessages();
  // The chooser stays open while the choice is refused; a driver that never stops refusing gets nothing.
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    PromptAnswer answer = AskDriver(request);
    // A cancel leaves the error at 0, which is how the caller tells it from a failure.
    if (!answer.accepted || answer.values.empty()) return FALSE;
    Selection selection = SelectionOf(*ofn, answer.values);
    bool ok = !selection.names.empty();
    if (!selection.path.empty()) {
      ok = Checked(*ofn, save, request.title, selection.path);
    } else {
      // Stops at the first name refused, so the user gets one refusal at a time, and the whole
      // list must then be chosen again.
      for (size_t i = 0; ok && i < selection.names.size(); ++i)
        ok = Checked(*ofn, save, request.title, JoinPath(selection.folder, selection.names[i]));
    }
    if (!ok) continue;
    // A buffer that is too small ends the call instead of asking again: another answer would not
    // enlarge it, and Store has already set the error.
    return Store(*ofn, selection, filters) ? TRUE : FALSE;
  }
  RefuseAnswer(request, "every choice was refused; the chooser is cancelled");
  return FALSE;
}

}  // namespace
}  // namespace qor::win::user

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) { return qor::win::user::RunFileChooser(ofn, false); }

BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) { return qor::win::user::RunFileChooser(ofn, true); }
