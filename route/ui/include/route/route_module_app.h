// CRouteModuleApp: the application object of the route module QOR_ROUTEV, and the module's small services (its
// settings files, resource strings, the description settings of labels and thin wrappers of host calls).
//
// Contract:
//  - Start-up (InitInstance, run by the module's entry point when the host loads it): the host is the loaded
//    module "VELMOR2D.ARX", else "VELMORLT.EXE" (the full host first); its folder, with its trailing separator,
//    is HostFolder. The host's GetProfilePath(0, buffer, 260) gives the profile folder ("\" is added when it ends
//    in neither "\" nor "/"); the settings files are its "DAT\QOR.INI", "DAT\QOR_SET.DAT" and "DAT\ROUTEV.INI".
//    The resource library "QOR_ROUTEV.VMR" is loaded beside the host (LoadModuleBesideHost) and becomes the
//    module's current resource source until shut-down; a library without the module's texts (no string 50) is
//    freed again and counts as missing. The help file is the host's "HELP\QOR2D.CHM" (HtmlHelp
//    true), else "HELP\QOR2D.HLP" (HtmlHelp false).
//  - Without a host, its GetProfilePath or the resource library the module stays loaded but inert: Ready() is
//    false and every command answers -1 at once, having told why on the host's command line (TellNotReady; in
//    English, as the texts of the resource library cannot be had). Start-up never fails the load.
//  - Shut-down (ExitInstance) gives the framework its resource source back and frees the resource library.
//  - The services below act on the application of the module they are linked into (Current()); without one (or
//    before start-up) they read and write nothing and give their defaults.
//
// Everything runs on the host's user-interface thread.
#pragma once

#include <optional>
#include <string>

#include "host_api/host_interface.h"
#include "mfc/app.h"
#include "route/part_wizard_library.h"
#include "route/route_context.h"

class CRouteModuleApp : public CWinApp {
 public:
  // The resource library's file name, looked up beside the host.
  static constexpr const char* kResourceLibraryName = "QOR_ROUTEV.VMR";
  // The module's default settings, beside the host as the resource library: section [ROUTEV] holds the keys of
  // "ROUTEV.INI" (the standard duct sizes) that a profile without them takes.
  static constexpr const char* kDefaultSettingsName = "QOR_ROUTEV.INI";
  // The size of the buffer of LoadResString (the text is cut to one byte less).
  static constexpr std::size_t kResourceTextSize = 1000;

  CRouteModuleApp() = default;
  ~CRouteModuleApp() override;
  CRouteModuleApp(const CRouteModuleApp&) = delete;
  CRouteModuleApp& operator=(const CRouteModuleApp&) = delete;

  BOOL InitInstance() override;
  int ExitInstance() override;

  // The application object of the module this code is linked into; null when it has none of this class.
  static CRouteModuleApp* Current();

  // True once start-up found the host, the profile folder and the resource library.
  bool Ready() const { return ready_; }
  // Why the module cannot run its route commands, or with forPicker its item picker (which needs the resource
  // library only): a fixed English text naming what start-up did not find; empty when it can.
  std::string NotReadyText(bool forPicker = false) const;
  // The string resource in the shared buffer (valid until the next call); empty when missing or not started.
  const char* LoadResString(UINT id);

  // Full path of "QOR.INI" (also in Context.SettingsPath), "QOR_SET.DAT" and "ROUTEV.INI".
  std::string SettingsPath;
  std::string SetDataPath;
  std::string RouteIniPath;
  // The host's folder with its trailing separator; empty without a host.
  std::string HostFolder;
  // Full path of the module's default settings (kDefaultSettingsName in HostFolder); empty without a host.
  std::string DefaultsPath;
  // The help file and whether it is the HTML help (".CHM").
  std::string HelpPath;
  bool HtmlHelp = false;
  // Set by each route command: the owner of the module's message boxes while the route dialog has no window, and
  // whether the route kind is "V" (false for "T").
  HWND HostWindow = nullptr;
  bool KindIsV = true;
  // What the route model takes from the module: the two tolerance records (set by each route command) and the
  // path of "QOR.INI". The model's objects borrow it for as long as the module is loaded.
  RouteContext Context;
  // The resource library (owned) and the framework's resource source before start-up.
  HINSTANCE ResourceModule = nullptr;
  HINSTANCE SavedResourceHandle = nullptr;
  // The part wizard library, bound when the module is loaded and freed when it is unloaded.
  PartWizardLibrary PartWizard;

 private:
  void FreeResourceLibrary();

  bool ready_ = false;
  char resourceText_[kResourceTextSize] = {};
};

// True when the module's route commands (or with forPicker its item picker) can run. Otherwise the module's
// NotReadyText (or, without the module's application, that it was not started) goes to the host's command line (its
// alt_prompt) and the answer is false: each export calls it first and answers its failure without doing anything.
bool TellNotReady(bool forPicker = false);

// ---- Settings files --------------------------------------------------------------------------------------------

// The key, followed by "T" while the route kind is "T". Every key of [ROUTEV] in "QOR.INI" passes through it.
std::string MakeRouteIniKey(const std::string& key);
// A key of [ROUTEV] in "QOR.INI" (the key through MakeRouteIniKey): its text, at most size - 1 bytes, or the
// default when the key is missing (the first values of a fresh profile: velocity 5, temperature 20, density 1.2,
// roughness 0.15, are the callers' defaults). WriteRouteSetting writes one (false when it cannot).
std::string ReadRouteSetting(const std::string& key, const char* defaultText, DWORD size = 256);
[[nodiscard]] bool WriteRouteSetting(const std::string& key, const char* text);
// A key of "ROUTEV.INI" (no suffix): at most size - 1 bytes; when the profile's file lacks it, the module's default
// settings' value of the key in [ROUTEV]; the default when neither has it.
std::string ReadRouteIni(const char* section, const char* key, const char* defaultText, DWORD size = 1000);
[[nodiscard]] bool WriteRouteIni(const char* section, const char* key, const char* text);
// The path of "QOR_SET.DAT" (callers cut it after its last backslash for the profile's "DAT" folder).
std::string GetSetDataPath();
// The path of "QOR.INI"; empty before start-up.
std::string GetSettingsPath();
// The string resource in the application's shared buffer; see CRouteModuleApp::LoadResString.
const char* LoadResString(UINT id);

// ---- The previews' settings ([VIEW] of "QOR.INI") -----------------------------------------------------------------

// The previews' background scheme: BGCOLOR's leading whole number (its first 20 bytes) when it is 0, 1 or 2; 0 when
// the key is missing or starts with no number; none for any other number, which leaves the preview's own.
std::optional<int> ReadPreviewScheme();

// ---- Description settings of labels ([DESC] and [TEXT_BEHIND] of "QOR.INI") -------------------------------------

// The drawing height of label text: HEIGHT (its default 2 when empty or outside its domain: above 0, drawn within
// what a drawing holds at the scale, route/stored_numbers.h) x scale x units per metre x 0.001.
double ReadDescTextHeight(double scale, double unitsPerMetre);
// The width factor of label text: SCFACTOR (its default 0.8 when missing or outside its domain), at the scale.
double ReadDescScaleFactor(double scale);

struct DescLayerSettings {
  std::string Layer;       // the layer of labels and dimension texts; empty when the host could not say
  std::string BehindText;  // the text behind labels ([TEXT_BEHIND] HISTORY0)
  int BehindColour = 4;    // its colour ([DESC] TEXT_BEHIND_COLOR); -1 when labels go to a layer of their own
};
// The layer of labels: with READLAYFROMENT 1 the host's layer of the entity layer key; otherwise LAYER itself, or
// for "Aktuální" the host's current layer ("CLAYER" through the layer keys), and then no behind-text and colour -1.
// The layer the label writers pass in decides nothing else. A missing host record or slot leaves the layer empty.
DescLayerSettings ReadDescLayerSettings(const Export2D* host, const char* entityLayerKey);

// ---- Host wrappers ----------------------------------------------------------------------------------------------

// Export2D::Select(prompt, a, b, c); -1 without the record or the slot.
int CallHostCommand(const Export2D* host, const char* prompt, int a, int b, int c);
// Export2D::Redraw(); -1 without the record or the slot.
int CallHostSlot47(const Export2D* host);
