/*
 * Finds the loaded CAD host at start-up, derives the settings, data and help paths from its
 * program folder and profile folder, and puts a resource library in place for dialogs and texts.
 * InitInstance fills this state on the app object, and the free functions further down reach it
 * through CRouteModuleApp::Current. Without an app object or a path, reads give the default and
 * writes give false, so settings can be asked for at any time. Commands are gated by TellNotReady,
 * which prints the first missing piece to the host.
 */
#include "route/route_module_app.h"

#include <cstring>
#include <vector>

#include "host_api/host_binding.h"
#include "route/number_text.h"
#include "route/stored_numbers.h"
#include "win/file_system.h"
#include "win/module.h"
#include "win/profile.h"
#include "win/resource.h"

namespace {

// The host is told this size while the buffer has one more byte, zeroed beforehand, so 260
// characters without a closing zero would still end in one.
constexpr int kProfilePathSize = 260;

// The loaded host: the full host first, then the LT host.
HMODULE FindHostModule() {
  // GetModuleHandleA adds no reference to the module, so the handle found here must not be passed
  // to FreeLibrary.
  if (HMODULE full = GetModuleHandleA(kHostModuleFull)) return full;
  return GetModuleHandleA(kHostModuleLT);
}

// The module's file name cut back to its folder, the trailing separator kept; empty when it has none.
std::string ModuleFolder(HMODULE module) {
  std::vector<char> name(4096);
  const DWORD length = GetModuleFileNameA(module, name.data(), static_cast<DWORD>(name.size()));
  // A path that does not fit makes the call return the full buffer size, and a failure makes it
  // return 0. Both give an empty path here, so a cut path is not taken for a folder.
  const std::string path(name.data(), length < name.size() ? length : 0);
  const std::size_t cut = path.find_last_of("\\/");
  // "C:\CAD\host.exe" gives "C:\CAD\", to which a file name can be added directly.
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The profile folder the host gives, with a closing separator; empty when it gives none.
std::string HostProfileFolder(HMODULE host) {
  // Looked up by name at run time, so a host without this export gives an empty folder and the
  // module still loads.
  auto getProfilePath = reinterpret_cast<GetProfilePathFn>(GetProcAddress(host, "GetProfilePath"));
  if (getProfilePath == nullptr) return {};
  char buffer[kProfilePathSize + 1] = {};
  getProfilePath(0, buffer, kProfilePathSize);
  std::string folder(buffer, strnlen(buffer, kProfilePathSize));
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

// A folder of that name counts as no file.
bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The size counts the closing zero, as in the Windows call: 21 lets at most 20 characters through.
// An empty path is answered with the default before any file is asked for, and a null default
// counts as empty text.
std::string ReadProfileText(const std::string& path, const char* section, const char* key, const char* defaultText,
                            DWORD size) {
  if (path.empty()) return defaultText != nullptr ? defaultText : "";
  std::vector<char> buffer(size + 1);
  const DWORD length =
      GetPrivateProfileStringA(section, key, defaultText != nullptr ? defaultText : "", buffer.data(), size,
                               path.c_str());
  return std::string(buffer.data(), length);
}

// What a read gives for a key the file lacks; no value written by the module looks like it.
constexpr char kAbsentKey[] = "\x7f(absent)";

// The member pointer lets one function serve all the path fields. What comes back is a reference,
// so the fallback is static: it has to outlive the call, and callers may bind to it while the app
// object lives.
const std::string& PathOrEmpty(std::string CRouteModuleApp::*member) {
  static const std::string kEmpty;
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  return app != nullptr ? app->*member : kEmpty;
}

// The key of the profile's "ROUTEV.INI"; else the module's default settings' (section [ROUTEV]); else the default.
std::string ReadWithDefaults(const std::string& path, const char* section, const char* key, const char* defaultText,
                             DWORD size) {
  // The marker tells a missing key from one that is present but empty, so an empty value in the
  // first file hides the module's default. The size must be at least 10, since the marker's 9
  // characters and the zero have to fit to be recognised.
  std::string text = ReadProfileText(path, section, key, kAbsentKey, size);
  if (text != kAbsentKey) return text;
  // The caller's section is not used here: the same key asked for in two sections falls back to
  // one shared default.
  text = ReadProfileText(PathOrEmpty(&CRouteModuleApp::DefaultsPath), "ROUTEV", key, kAbsentKey, size);
  if (text != kAbsentKey) return text;
  return defaultText != nullptr ? defaultText : "";
}

// What the host writes for a layer key (a key it does not know comes back as it is); empty without the host's slot.
std::string LayerOfKey(const Export2D* host, const char* key) {
  // Slots of the host's table can be null, so the slot is tested before it is called.
  if (host == nullptr || host->LayerFromKey == nullptr || key == nullptr) return {};
  char layer[100] = {};
  host->LayerFromKey(key, layer, static_cast<int>(sizeof layer), 0);
  return std::string(layer, strnlen(layer, sizeof layer));
}

// Whether the library holds the module's texts: its first prompt, that of a route design's selection.
bool HoldsModuleTexts(HMODULE library) {
  constexpr UINT kFirstPrompt = 50;
  // Seven characters are enough: LoadStringA cuts a longer text to fit and still returns a count
  // above 0, while a missing text returns 0.
  char text[8] = {};
  return LoadStringA(library, kFirstPrompt, text, static_cast<int>(sizeof text)) > 0;
}

// "Aktuální": the LAYER value that stands for the host's current layer (Windows-1250 bytes).
constexpr char kCurrentLayerWord[] = "Aktu\xE1ln\xED";

}  // namespace

// Covers an app object destroyed without ExitInstance. After ExitInstance the handle is null and
// this does nothing.
CRouteModuleApp::~CRouteModuleApp() { FreeResourceLibrary(); }

// The static module state is that of this module, so the host's own app object is not found by
// mistake. The result is null before the app object exists or when it is of another class, which
// callers must test.
CRouteModuleApp* CRouteModuleApp::Current() {
  return dynamic_cast<CRouteModuleApp*>(AfxGetStaticModuleState()->m_pCurrentWinApp);
}

// A missing host, library or profile folder does not make this fail. The base class's result is
// returned either way and ready_ stays false, so the module remains loaded and its commands can
// tell the user what is missing.
BOOL CRouteModuleApp::InitInstance() {
  ready_ = false;
  if (HMODULE host = FindHostModule()) {
    HostFolder = ModuleFolder(host);
    if (!HostFolder.empty()) DefaultsPath = HostFolder + kDefaultSettingsName;
    const std::string profile = HostProfileFolder(host);
    if (!profile.empty()) {
      RouteIniPath = profile + "DAT\\ROUTEV.INI";
      SettingsPath = profile + "DAT\\QOR.INI";
      SetDataPath = profile + "DAT\\QOR_SET.DAT";
      // The context holds its own copy of the path, so a change of SettingsPath has to be made in
      // both places.
      Context.SettingsPath = SettingsPath;
    }
    if (ResourceModule == nullptr) ResourceModule = LoadModuleBesideHost(kResourceLibraryName);
    // A library without the module's texts (another file of that name) is none: its dialogs and messages would
    // show nothing.
    if (ResourceModule != nullptr && !HoldsModuleTexts(ResourceModule)) {
      // Done before the resource handle is switched, so MFC does not hold the handle of the
      // rejected library.
      FreeLibrary(ResourceModule);
      ResourceModule = nullptr;
    }
    if (ResourceModule != nullptr) {
      // The old handle must be saved before the switch, because FreeResourceLibrary puts it back.
      // From the switch on, MFC looks for dialogs and strings in the library first.
      SavedResourceHandle = AfxGetResourceHandle();
      AfxSetResourceHandle(ResourceModule);
    }
    HelpPath = HostFolder + "HELP\\QOR2D.CHM";
    // The CHM file is preferred. When it is absent, the HLP path is set without a test for that
    // file, and HtmlHelp tells which of the two formats HelpPath names.
    HtmlHelp = FileExists(HelpPath);
    if (!HtmlHelp) HelpPath = HostFolder + "HELP\\QOR2D.HLP";
    ready_ = !profile.empty() && ResourceModule != nullptr;
  }
  return CWinApp::InitInstance();
}

int CRouteModuleApp::ExitInstance() {
  FreeResourceLibrary();
  ready_ = false;
  return CWinApp::ExitInstance();
}

// Empty text means the command may run. A picker needs only the resource library, so it passes
// even without a profile folder. The tests follow the order in which InitInstance obtains things,
// so the first missing piece is the one named.
std::string CRouteModuleApp::NotReadyText(bool forPicker) const {
  if (ready_ || (forPicker && ResourceModule != nullptr)) return {};
  const std::string cannot = "The route module QOR_ROUTEV cannot run its commands: ";
  if (HostFolder.empty()) return cannot + "no CAD host is loaded.";
  if (ResourceModule == nullptr) {
    return cannot + "its resource library " + kResourceLibraryName + " with its texts is not found in " + HostFolder +
           ".";
  }
  if (SettingsPath.empty()) return cannot + "the CAD host gives no profile folder.";
  return cannot + "it was not started.";
}

// The saved handle goes back before the library is freed, or MFC would go on using an unloaded
// module. It goes back only if the library is still the current one, so a handle set later by
// other code is kept. Further calls do nothing.
void CRouteModuleApp::FreeResourceLibrary() {
  if (ResourceModule == nullptr) return;
  if (AfxGetResourceHandle() == ResourceModule) AfxSetResourceHandle(SavedResourceHandle);
  FreeLibrary(ResourceModule);
  ResourceModule = nullptr;
}

// The result points into a buffer of the app object that the next call overwrites, so copy it
// before loading another text. A missing id or library gives an empty string, and a text longer
// than the buffer is cut.
const char* CRouteModuleApp::LoadResString(UINT id) {
  resourceText_[0] = '\0';
  if (ResourceModule != nullptr) {
    LoadStringA(ResourceModule, id, resourceText_, static_cast<int>(kResourceTextSize));
  }
  return resourceText_;
}

// True means go on. The messages are literals in the code because the resource library may be the
// very thing that is missing. If the host has no alt_prompt export, the command is still refused,
// but silently.
bool TellNotReady(bool forPicker) {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  const std::string text = app != nullptr ? app->NotReadyText(forPicker)
                                          : "The route module QOR_ROUTEV cannot run its commands: it was not started.";
  if (text.empty()) return true;
  if (HMODULE host = FindHostModule()) {
    if (auto prompt = reinterpret_cast<AltPromptFn>(GetProcAddress(host, "alt_prompt"))) prompt(text.c_str());
  }
  return false;
}

// One section holds the values of both kinds: "WIDTH" stays as it is when KindIsV is set and
// becomes "WIDTHT" when it is not. Reading and writing both pass through here, so they meet on the
// same key.
std::string MakeRouteIniKey(const std::string& key) {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  return app != nullptr && !app->KindIsV ? key + "T" : key;
}

std::string ReadRouteSetting(const std::string& key, const char* defaultText, DWORD size) {
  return ReadProfileText(PathOrEmpty(&CRouteModuleApp::SettingsPath), "ROUTEV", MakeRouteIniKey(key).c_str(),
                         defaultText, size);
}

// A null text deletes the key, as WritePrivateProfileStringA does. False means the path is unknown
// or the write failed.
bool WriteRouteSetting(const std::string& key, const char* text) {
  const std::string& path = PathOrEmpty(&CRouteModuleApp::SettingsPath);
  return !path.empty() && WritePrivateProfileStringA("ROUTEV", MakeRouteIniKey(key).c_str(), text, path.c_str());
}

// Unlike ReadRouteSetting, this takes the key without the kind's suffix and can fall back to the
// module's default settings file.
std::string ReadRouteIni(const char* section, const char* key, const char* defaultText, DWORD size) {
  return ReadWithDefaults(PathOrEmpty(&CRouteModuleApp::RouteIniPath), section, key, defaultText, size);
}

// Writes go to the profile's file and leave the default settings file alone. A key written here
// hides its default in ReadRouteIni from then on.
bool WriteRouteIni(const char* section, const char* key, const char* text) {
  const std::string& path = PathOrEmpty(&CRouteModuleApp::RouteIniPath);
  return !path.empty() && WritePrivateProfileStringA(section, key, text, path.c_str());
}

std::string GetSetDataPath() { return PathOrEmpty(&CRouteModuleApp::SetDataPath); }

std::string GetSettingsPath() { return PathOrEmpty(&CRouteModuleApp::SettingsPath); }

// Without an app object the result is an empty literal, so the pointer is never null. Otherwise it
// shares the app object's single buffer.
const char* LoadResString(UINT id) {
  CRouteModuleApp* app = CRouteModuleApp::Current();
  return app != nullptr ? app->LoadResString(id) : "";
}

// A missing key reads as scheme 0. A number outside 0 to 2, such as 3, gives no scheme, which
// leaves the choice to the caller.
std::optional<int> ReadPreviewScheme() {
  constexpr DWORD kSchemeSize = 21;
  const int scheme = qor::route::TextToInt(
      ReadProfileText(PathOrEmpty(&CRouteModuleApp::SettingsPath), "VIEW", "BGCOLOR", "0", kSchemeSize));
  if (scheme < 0 || scheme > 2) return std::nullopt;
  return scheme;
}

// The labels' text sizes are the info module's settings, read by the route module's rule (route/stored_numbers.h):
// a value that cannot be taken gives the default; the route dialogs tell it as they open.
double ReadDescTextHeight(double scale, double unitsPerMetre) {
  // The stored height is in millimetres on paper: 2.5 at scale 500 with 1000 units per metre gives
  // 2.5 * 500 * 1000 * 0.001 = 1250 drawing units.
  const double height = ReadDescNumber(PathOrEmpty(&CRouteModuleApp::SettingsPath), kDescTextHeight, scale * 0.001).number;
  return height * scale * unitsPerMetre * 0.001;
}

// The factor is a ratio, so it is returned without scaling; the scale is only handed to the
// reading rule.
double ReadDescScaleFactor(double scale) {
  return ReadDescNumber(PathOrEmpty(&CRouteModuleApp::SettingsPath), kDescWidthFactor, scale * 0.001).number;
}

// There are two outcomes. With READLAYFROMENT at 1, the layer comes from the entity's key and the
// behind-text values read first are kept. Otherwise the layer comes from the LAYER setting and
// those values are reset at the end.
DescLayerSettings ReadDescLayerSettings(const Export2D* host, const char* entityLayerKey) {
  const std::string& path = PathOrEmpty(&CRouteModuleApp::SettingsPath);
  DescLayerSettings settings;
  settings.BehindText = ReadProfileText(path, "TEXT_BEHIND", "HISTORY0", "", 21);
  settings.BehindColour = qor::route::TextToInt(ReadProfileText(path, "DESC", "TEXT_BEHIND_COLOR", "4", 256));
  if (qor::route::TextToInt(ReadProfileText(path, "DESC", "READLAYFROMENT", "0", 256)) == 1) {
    settings.Layer = LayerOfKey(host, entityLayerKey);
    return settings;
  }
  const std::string layer = ReadProfileText(path, "DESC", "LAYER", "", 101);
  if (layer == kCurrentLayerWord) {
    // Without a host or this slot the pointer stays null, which LayerOfKey turns into an empty
    // layer.
    const char* current = host != nullptr && host->GetVarText != nullptr ? host->GetVarText("CLAYER") : nullptr;
    settings.Layer = LayerOfKey(host, current);
  } else {
    settings.Layer = layer;
  }
  // Reached only when the layer is not taken from the entity: empty text and -1 then replace what
  // was read above.
  settings.BehindText.clear();
  settings.BehindColour = -1;
  return settings;
}

// A missing host or slot gives -1; otherwise the host's own result is passed on unchanged.
int CallHostCommand(const Export2D* host, const char* prompt, int a, int b, int c) {
  if (host == nullptr || host->Select == nullptr) return -1;
  return host->Select(prompt, a, b, c);
}

int CallHostSlot47(const Export2D* host) {
  if (host == nullptr || host->Redraw == nullptr) return -1;
  return host->Redraw();
}
