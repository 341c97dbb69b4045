// The route module's commands and its wait window.
//
// The host calls the exports RouteV, RouteT, EditRouteV and EditRouteT (library/route_command_exports.cpp), each
// under the module's framework state for the whole call; they run the cores below:
//  - RunRouteDesign(flag, kind): a new route from the axes the user selects; the dialog runs until it ends with
//    something other than 4 (a pick in the drawing: the room outline or height, then the dialog again). The
//    result is the last modal result, or -1 when the dialog never ran.
//  - RunRouteEdit(kind): a route the module wrote, read back with its labels and blocks; when nothing of it can be
//    read, the route editor (RunRouteEditor without a selection of its own) takes over.
//  - RunRouteEditor(kind, select): the route editor; -1 on an early failure, else what the editor's modal run ended
//    with (1 OK, 2 Cancel, 0 failed), or 1 when it did not run.
//
// Common preamble (any failure gives -1): the host record, the item database of the kind (released by the core
// on every path), the host window, units per metre (a missing or non-positive value fails the preamble: the
// tolerances and every length are taken per metre), drawing scale and current layer; then, when selecting, the
// pick (string 50 for a design, 9 otherwise) handed over for reading with transfer (entities read leave the
// drawing until written again). A refused or cancelled selection shows string 18 captioned "VELMOR/QOR 2D".
//
// Change bracket: the cores open it before reading and close it when done: 1 when something was read, else -1
// (the drawing, the entities taken out by the reading included, as it was). RunRouteEdit closes its own bracket
// with -1 before the route editor opens its own.
#pragma once

#include <optional>

#include "mfc/dialog.h"

int RunRouteDesign(bool dimensionsOnly, char kind);
int RunRouteEdit(char kind);
int RunRouteEditor(char kind, bool select);

class CQorRouteV;
// Runs the route dialog until it ends with something other than a pick (4): after a pick of the room's outline
// (pick mode 1) or height (2) the dialog opens again, after a failed outline with message 65; any other pick mode
// opens it again at once. The last modal result.
int RunRouteDialogLoop(CQorRouteV& dialog);

// RouteV's flag (host_api/command_words.h): true for a first word that is a whole number above 0, false for one of
// 0 or below or none; none for a word that is no whole number, which is told (string 280, naming the word) and
// refuses the command.
std::optional<bool> RouteVFlag(int argc, char** argv);

// The wait window (template 1042): modeless, owned by the host window, moved 300 right and 200 down from its
// template's place, showing string 15 in its static 1081. Its pre-translation offers each message to its children
// first (first child, then its siblings in order).
class CWaitDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 1042;
  static constexpr int kText = 1081;
  static constexpr UINT kTextId = 15;

  CWaitDlg() = default;
  BOOL Create(CWnd* owner);
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  BOOL OnInitDialog() override;
};

// 1: creates and shows the module's single wait window unless it exists (1; -1 when it cannot be made). 0: destroys
// and deletes it; 5100.
int ShowWaitWindow(int show);
// The same with the owner given (the host's window, which a command knows): nothing of the host is looked up, so
// nothing waits on the libraries an OpenGL driver made ahead may be loading meanwhile.
int ShowWaitWindow(int show, HWND owner);
