// The export driver: the merged, finished evaluation goes out through an export plug-in (export_base.h) loaded
// for the one call and unloaded before it returns; and the file services of the export (the "itab" file and the
// file-time text).
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "evaluate/evaluation_dialogs.h"
#include "evaluate/export_base.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/items_evaluate_app.h"
#include "evaluate/library_functions.h"
#include "evaluation_file.h"
#include "mfc/file_dialog.h"
#include "resource_text.h"
#include "warning_box.h"
#include "win/message_box.h"
#include "win/module.h"
#include "win/time.h"

namespace {

using T = QvDatTableType;
namespace ev = qor::evaluate;

constexpr const char* kExportTitle = "CQvDatItemsEvaluate::ItemsEvaluateExport";
constexpr const char* kPreviewTitle = "CQvDatItemsEvaluate::reloadPreviewDialog";
constexpr const char* kDrawingPlugin = "QvEvaluateExpDwg.dll";
constexpr int kPreviewMode = 2;

constexpr UINT kStringOtherKind = 4;
constexpr UINT kStringReportFirst = 16;
constexpr UINT kStringReportSecond = 17;
constexpr UINT kStringPluginTextFirst = 18;
constexpr UINT kStringPluginTextSecond = 19;
constexpr UINT kStringCannotLoadOffice = 71;


// The plug-in file and mode of an export target; a null file for kind 3 and for kinds outside 0 .. 7.
struct PluginChoice {
  const char* file = nullptr;
  int mode = 0;
};

// One plug-in file can serve two kinds that differ in the mode alone: exportText and
// exportTextMode1 both load the text plug-in, with mode 0 and 1.
PluginChoice ChoosePlugin(T::QvTabExport kind) {
  switch (kind) {
    case T::exportExcel: return {"QvEvaluateExpExcel.dll", 0};
    case T::exportWord: return {"QvEvaluateExpWord.dll", 0};
    case T::exportText: return {"QvEvaluateExpTxt.dll", 0};
    case T::exportDrawing: return {kDrawingPlugin, 0};
    case T::exportTextMode1: return {"QvEvaluateExpTxt.dll", 1};
    case T::exportDrawingMode4: return {kDrawingPlugin, 4};
    case T::exportOpenOffice: return {"QvEvaluateExpOOo.dll", 0};
    default: return {};
  }
}

// `format` must take exactly one string. The first snprintf measures, the second writes: a
// 39-character result needs a 40-byte buffer for the terminator, which the resize then cuts off.
// An empty result or a formatting error gives an empty string.
std::string FormatText(const char* format, const char* argument) {
  const int length = std::snprintf(nullptr, 0, format, argument);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, argument);
  text.resize(static_cast<size_t>(length));
  return text;
}

// A string resource of the library; `fallback` when the resource library lacks it.
std::string LibraryText(UINT id, const char* fallback = "") {
  ev::ScopedLibraryResources resources;
  const CString text = ev::ResourceText(id);
  if (text.GetLength() == 0) return fallback;
  return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Copies the text into the plug-in's buffer, truncated to its capacity; a buffer without room is left alone.
void CopyToBuffer(const std::string& text, char* buffer, std::size_t capacity) {
  if (buffer == nullptr || capacity == 0) return;
  // One byte is kept for the terminator: a capacity of 8 holds at most 7 characters of text.
  const std::size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

// Lets unique_ptr release the module on every way out of a scope; for a null handle it is not
// called.
struct ModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using LoadedPlugin = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

// The two exports of a loaded plug-in; both null unless both are there.
struct PluginExports {
  NewExportBaseFn create = nullptr;
  DelExportBaseFn destroy = nullptr;
};

PluginExports FindExports(HMODULE plugin) {
  PluginExports exports;
  exports.create = reinterpret_cast<NewExportBaseFn>(GetProcAddress(plugin, kNewExportBaseName));
  exports.destroy = reinterpret_cast<DelExportBaseFn>(GetProcAddress(plugin, kDelExportBaseName));
  // A half-found pair is dropped whole, so callers need to test just `create`.
  if (exports.create == nullptr || exports.destroy == nullptr) return {};
  return exports;
}

// The plug-in's export object, deleted by the plug-in's DelExportBase.
class ExportObject {
 public:
  // The plug-in hands over its object through the pointer it is given; m_object stays null when it
  // makes none. The destructor calls back into the plug-in, so an ExportObject must be destroyed
  // before its module is unloaded.
  ExportObject(const PluginExports& exports, CQvDatItemsEvaluate* evaluation) : m_destroy(exports.destroy) {
    exports.create(&m_object, evaluation);
  }
  ~ExportObject() {
    if (m_object != nullptr) m_destroy(&m_object);
  }
  // A copy would hand the same object to DelExportBase twice.
  ExportObject(const ExportObject&) = delete;
  ExportObject& operator=(const ExportObject&) = delete;
  QvExportBase* get() const { return m_object; }

 private:
  DelExportBaseFn m_destroy;
  QvExportBase* m_object = nullptr;
};

// Fills the object's option block and text buffers and runs its export.
int RunExportObject(QvExportBase& object, const CQvDatItemsEvaluate& options, HWND window, int mode) {
  // The size is that of the destination, so m_exportOptions has to hold at least as many bytes.
  // Options and texts must be in place before DoExport runs.
  std::memcpy(object.m_options, options.m_exportOptions, sizeof object.m_options);
  CopyToBuffer(LibraryText(kStringPluginTextFirst), object.m_textFirst, object.m_textFirstCapacity);
  CopyToBuffer(LibraryText(kStringPluginTextSecond), object.m_textSecond, object.m_textSecondCapacity);
  return object.DoExport(window, mode);
}

std::string CannotLoadText(const char* file) { return FormatText("Error\nCannot load: %s", file); }

std::string NotExportedText(const char* file, const char* reason) {
  return "Error\n" + FormatText("Nothing was exported by: %s", file) + "\n" + reason;
}

}  // namespace

int CQvDatItemsEvaluate::ItemsEvaluateExport(HWND parent, QvTabExport kind) {
  std::string folder;
  GetLibraryDirectory(folder);
  return ItemsEvaluateExport(parent, kind, folder);
}

int CQvDatItemsEvaluate::ItemsEvaluateExport(HWND parent, QvTabExport kind, const std::string& pluginFolder) {
  // Runs before the saved copy and the merge, which both take their data after it.
  m_tabManager.saveItemsEvaluateArray(parent);
  if (kind == T::exportItabOnly || m_saveToItab) {
    // The name and note asked for belong to the saved copy only. A file that cannot be written has been told; the
    // export chosen beside it goes on.
    CQvDatItemsEvaluate copy(*this);
    const ItabSaving saved = copy.SaveToChosenItab(parent);
    // Cancelling ends the whole export, also when another target was chosen. For exportItabOnly a
    // written file gives 1 and a failed write -1.
    if (saved == ItabSaving::kCancelled) return -1;
    if (kind == T::exportItabOnly) return saved == ItabSaving::kSaved ? 1 : -1;
  }
  const PluginChoice choice = ChoosePlugin(kind);
  if (choice.file == nullptr) return -1;
  // Has to come before the load, because the search path is consulted when the plug-in's own
  // dependencies are resolved.
  if (kind == T::exportOpenOffice) PrependUreBinToPath();

  // The folder and file name are joined as they are, so a given `pluginFolder` must end in its
  // separator. Declared before the merged evaluation and the export object, the plug-in is
  // released after both are gone.
  LoadedPlugin plugin(LoadLibraryA((pluginFolder + choice.file).c_str()));
  if (plugin == nullptr) {
    const std::string text =
        kind == T::exportOpenOffice
            ? FormatText(LibraryText(kStringCannotLoadOffice, "Error\nCannot load: %s").c_str(), choice.file)
            : CannotLoadText(choice.file);
    ev::ShowWarningBox(text.c_str(), kExportTitle);
    return -1;
  }
  const PluginExports exports = FindExports(plugin.get());
  if (exports.create == nullptr) {
    ev::ShowWarningBox(NotExportedText(choice.file, "The library has no export functions.").c_str(), kExportTitle);
    return -1;
  }
  std::unique_ptr<CQvDatItemsEvaluate> merged = m_tabManager.GetCompleteItemsEvaluateMerged();
  if (merged == nullptr) {
    ev::ShowWarningBox(NotExportedText(choice.file, "There is no evaluation to export.").c_str(), kExportTitle);
    return -1;
  }
  // The pipeline runs on the merged evaluation that this call owns, and has to be done before the
  // plug-in receives it.
  merged->RunPipeline();
  int result = -1;
  {
    ExportObject object(exports, merged.get());
    if (object.get() == nullptr) {
      ev::ShowWarningBox(NotExportedText(choice.file, "The library made no export object.").c_str(), kExportTitle);
      return -1;
    }
    result = RunExportObject(*object.get(), *this, parent, choice.mode);
    // Still inside the scope, since the report values are read from the export object after
    // DoExport has run.
    if (kind == T::exportDrawing || kind == T::exportDrawingMode4) TestDwgOut(parent, object.get(), kind);
  }
  return result;
}

// For a drawing export with a window and an object, returns true when there is nothing to report.
// Each of the two report values above zero gets its own message box and turns the result to false.
bool CQvDatItemsEvaluate::TestDwgOut(HWND parent, const QvExportBase* object, QvTabExport kind) const {
  if (kind != T::exportDrawing && kind != T::exportDrawingMode4) return true;
  if (parent == nullptr || object == nullptr) return false;
  bool result = true;
  const double values[2] = {object->m_reportFirst, object->m_reportSecond};
  const UINT texts[2] = {kStringReportFirst, kStringReportSecond};
  for (int i = 0; i < 2; ++i) {
    // Written as a negation so that a NaN is skipped along with zero and negative values.
    if (!(values[i] > 0.0)) continue;
    // The resource string is itself the format and must take one double; the fallback prints 12.0
    // as 12.
    const std::string format = LibraryText(texts[i], "%.0f");
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), values[i]);
    MessageBoxA(parent, text, m_messageTitle.c_str(), MB_OK | MB_ICONINFORMATION);
    result = false;
  }
  return result;
}

namespace {

// The drawing plug-in's preview run on `evaluate`: -1 when the plug-in cannot be loaded.
int RunPreviewPlugin(CQvDatItemsEvaluate& evaluate, HWND window) {
  std::string folder;
  GetLibraryDirectory(folder);
  LoadedPlugin plugin(LoadLibraryA((folder + kDrawingPlugin).c_str()));
  if (plugin == nullptr) {
    ev::ShowWarningBox(CannotLoadText(kDrawingPlugin).c_str(), kPreviewTitle);
    return -1;
  }
  const PluginExports exports = FindExports(plugin.get());
  // A plug-in that loads but lacks its exports or makes no object gives 1, which sets it apart
  // from the -1 of a failed load.
  if (exports.create == nullptr) return 1;
  // The pipeline runs on the caller's own evaluation here, where the export uses a merged one.
  evaluate.RunPipeline();
  ExportObject object(exports, &evaluate);
  if (object.get() == nullptr) return 1;
  return RunExportObject(*object.get(), evaluate, window, kPreviewMode);
}

}  // namespace

int CQvDatItemsEvaluate::reloadPreviewDlg(CQvDatItemsEvaluate* evaluate, HWND window) {
  if (evaluate == nullptr) return -1;
  ev::ScopedLibraryResources resources;
  // RunPreviewPlugin has released the plug-in by the time it returns, so PreviewRunEnded comes
  // after that. It follows failed runs too, but not a null evaluation.
  const int result = RunPreviewPlugin(*evaluate, window);
  if (const auto* dialogs = qor::evaluate::InstalledEvaluationDialogs()) dialogs->PreviewRunEnded();
  return result;
}

namespace {

// The chooser of one evaluation file ("*.itab" as name and filter), owned by the parent: the path confirmed (which
// may be empty), nothing when cancelled.
std::optional<std::string> ChooseEvaluationFile(HWND parent, bool open) {
  const std::string pattern = std::string("*.") + CQvDatItemsEvaluate::m_suffixFileSaveInside;
  // The dialog takes pairs of description and pattern split by bars and closed by two; the pattern
  // serves as both, as in *.itab|*.itab||.
  const std::string filter = pattern + "|" + pattern + "||";
  CFileDialog dialog(open ? TRUE : FALSE, nullptr, pattern.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     filter.c_str(), parent != nullptr ? CWnd::FromHandle(parent) : nullptr);
  if (dialog.DoModal() != IDOK) return std::nullopt;
  return std::string(dialog.GetPathName().GetString());
}

}  // namespace

bool CQvDatItemsEvaluate::ItemsEvaluateSaveToTemp(HWND parent) { return SaveToChosenItab(parent) == ItabSaving::kSaved; }

CQvDatItemsEvaluate::ItabSaving CQvDatItemsEvaluate::SaveToChosenItab(HWND parent) {
  const std::optional<std::string> path = ChooseEvaluationFile(parent, false);
  // The path is asked for first and the data dialog comes second; leaving either one means that
  // nothing is written.
  if (!path || !InputItemsEvaluateDataDlg(parent)) return ItabSaving::kCancelled;
  if (path->empty()) return ItabSaving::kSaved;
  if (ItemsEvaluateSaveToPath(path->c_str())) return ItabSaving::kSaved;
  const std::string text = "The evaluation file could not be written to\n" + *path;
  ev::ShowWarningBox(parent, text.c_str(), m_messageTitle.c_str());
  return ItabSaving::kNotWritten;
}

bool CQvDatItemsEvaluate::AddItemsEvaluateFromTemp(HWND parent) {
  const std::optional<std::string> path = ChooseEvaluationFile(parent, true);
  if (path && !path->empty()) AddItemsEvaluateFromPath(parent, path->c_str());
  return true;
}

bool CQvDatItemsEvaluate::ItemsEvaluateSaveToPath(const char* path) const {
  if (path == nullptr || *path == '\0') return false;
  std::string target(path);
  // Only the part behind the last separator is searched for a dot: D:\my.dir\list gets the suffix,
  // D:\my.dir\list.txt keeps its name.
  const std::size_t separator = target.find_last_of("\\/");
  const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  if (target.find('.', nameStart) == std::string::npos) target += std::string(".") + m_suffixFileSaveInside;
  return SaveObj(target.c_str());
}

bool CQvDatItemsEvaluate::AddItemsEvaluateFromPath(HWND parent, const char* path) {
  // Reads into a scratch evaluation set up like this one, so this evaluation is not touched before
  // Increment; a failed read or another kind ends earlier.
  CQvDatItemsEvaluate loaded(m_type, m_professionCode.c_str(), m_registryPath.c_str(), m_listRegistryPath.c_str(),
                             m_filePath.c_str(), m_settingsPath.c_str(), m_filterPath.c_str());
  const ev::EvaluationFileFault fault = ev::ReadEvaluationFile(path, loaded);
  if (fault != ev::EvaluationFileFault::kNone) {
    ev::ShowUnreadableEvaluationFile(parent, path, fault, m_messageTitle.c_str());
    return false;
  }
  // Compared after the read, which may replace the values given to the constructor above.
  if (loaded.m_type != m_type || loaded.m_professionCode != m_professionCode) {
    const std::string text = LibraryText(kStringOtherKind, "The evaluation in this file is of another kind.");
    ev::ShowWarningBox(parent, text.c_str(), m_messageTitle.c_str());
    return false;
  }
  return Increment(&loaded);
}

std::string CQvDatItemsEvaluate::GetFileTimeStr() const {
  if (m_fileTime.dwLowDateTime == 0 && m_fileTime.dwHighDateTime == 0) return std::string();
  FILETIME local;
  SYSTEMTIME time;
  if (!FileTimeToLocalFileTime(&m_fileTime, &local) || !FileTimeToSystemTime(&local, &time)) return std::string();
  char text[64];
  // Numbers are not padded: day 5, month 3, at 9 hours 7 minutes reads 5.3. before the year and
  // 9:7 after it.
  std::snprintf(text, sizeof text, "%d.%d. %d  %d:%d", time.wDay, time.wMonth, time.wYear, time.wHour,
                time.wMinute);
  return text;
}
