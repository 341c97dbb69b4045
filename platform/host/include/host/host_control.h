// The host stand-in's own control interface: how tests and the host program set up the drawing, answer prompts
// and inspect what modules did. Modules never see it; they reach the host through GetExport2D and the host
// functions bound by name (scene/host_interface.h).
//
// The host module exports one entry for it, `QorHostControl`, which returns the process's host (there is one host
// per process, as there is one CAD). The interface is abstract, so a caller needs no other symbol of the module.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/drawing.h"
#include "host/input_source.h"
#include "scene/host_interface.h"

namespace qor::host {

// How reading a handed-over pick (Export2D::EntNext, alt_entnext) treats the drawing. Values are the hand-over
// argument of Export2D::Select that asks for them.
enum class PickUse : int {
  // Entities read leave the drawing only while a change bracket or batch is open (the picks the host makes itself
  // before it calls a command on picked entities).
  Bracketed = 0,
  // Entities read stay in the drawing: the pick is looked at, not rewritten (Select(.., 0, 3, 0), the sequence of
  // DrawTemp).
  Reference = 3,
  // Entities read leave the drawing at once, until written again (Select(.., 0, 4, 0)).
  Transfer = 4,
};

using ItemDatabaseOpener = std::function<ItemRecordset*(char letter)>;

class HostControl {
 public:
  // The drawing. Changes made here take effect at once, outside any bracket.
  virtual Drawing& drawing() = 0;
  // Replaces the drawing; ends the current pick and any open bracket or batch (discarding them).
  virtual void ResetDrawing(Drawing drawing) = 0;
  // Reads a drawing file (Windows-style path). On failure the drawing stays as it was and `error` says why.
  virtual bool OpenDrawing(std::string_view path, std::string* error) = 0;
  virtual bool SaveDrawing(std::string_view path, std::string* error) = 0;

  // The answers to the host's selection and point prompts; borrowed, null for none (every prompt is cancelled).
  virtual void SetInputSource(InputSource* source) = 0;
  // Makes these entities the current pick, as the host does before it calls a command on picked entities.
  // False when none of them is in the drawing.
  virtual bool SetPick(const std::vector<Handle>& handles, PickUse use) = 0;

  virtual void SetHostWindow(HWND window) = 0;
  virtual void SetItemDatabaseOpener(ItemDatabaseOpener opener) = 0;
  // A layer key that Export2D::LayerFromKey knows (keys compare without regard to case).
  virtual void SetLayerKey(std::string_view key, std::string_view layer) = 0;
  // A host variable for GetVar and GetVarText other than "CLAYER" and "TEXTSTYLE", which the drawing holds.
  virtual void SetVariable(std::string_view name, std::string_view value) = 0;
  // A CAD environment value as GetAcadEnvStr gives it; empty when unset.
  virtual std::string EnvironmentValue(std::string_view name) const = 0;

  // True while a change bracket or batch is open, or entities taken out of the drawing wait for a commit.
  virtual bool ChangesPending() const = 0;
  // Ends the command the host called: an unfinished bracket, batch or transfer is discarded (the drawing becomes
  // what it was before them), the current pick is dropped and every chain and text the host handed out is freed.
  // True when something had to be discarded.
  virtual bool EndCommand() = 0;

  // What the host showed and was sent, one line each: "select: <prompt>", "point: <prompt>",
  // "prompt: <text>", "command: <text>" (line breaks as "\n"), "VMCommand <code>", "redraw".
  virtual const std::vector<std::string>& transcript() const = 0;
  virtual void ClearTranscript() = 0;
  // The chains shown by Export2D::DrawTemp since the last Redraw or the end of a sequence.
  virtual std::size_t highlightCount() const = 0;

 protected:
  ~HostControl() = default;
};

}  // namespace qor::host

extern "C" {
// The process's host. Exported by the host module.
qor::host::HostControl* QorHostControl();
using QorHostControlFn = qor::host::HostControl* (*)();
}
