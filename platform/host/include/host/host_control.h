// The CAD host stand-in ("VELMORLT.EXE": VELMORLT.so) and its own control interface.
//
// Modules reach the host through GetExport2D and the host functions bound by name (host_api/host_interface.h); tests
// and the host program set the host up and inspect it through HostControl, which the module's one extra export
// `QorHostControl` returns (there is one host per process, as there is one CAD). The interface is abstract, so a
// caller needs no other symbol of the module.
//
// What the host does, as the modules rely on it:
//  - Prompts. Export2D::Select and Export2D::GetPoint ask the current UI driver (host/host_prompts.h: the "pick"
//    and "point" prompts, answered by the script steps of the same names; a prompt no step answers is cancelled).
//    The host's window owns them.
//  - Picks. Export2D::Select(prompt, 1 or 2, 0, 0) asks for entities (5100; -5002 cancelled; -5001 nothing picked,
//    or only handles the drawing does not hold); Select(prompt or null, 0, h, 0) hands the last selection over for
//    reading with Export2D::EntNext and alt_entnext (5100; -5001 when there is none). The hand-over argument h says
//    how reading treats the drawing (PickUse): 4 transfer, 3 reference, any other value bracketed. A first call
//    with mode 1 or 2 and h 3 or 4 does both steps. The answer is not limited by the mode.
//  - Points. Export2D::GetPoint(base or null, prompt, point) fills the point (5100) or answers -5002 cancelled.
//  - Reading. EntNext / alt_entnext (1 first, 0 next) give each picked entity as a chain: a header node (group
//    -1, the entity's handle as its two words: low, high) and the entity's records, a complex entity's VERTEX or
//    ATTRIB records and SEQEND included. Null after the last; a call with 0 after that starts again at the first
//    picked entity. Chains handed out stay valid until unlink_DXF drops their pick (reading gives null until the
//    next one) or the command ends (EndCommand); a pick that another replaces (Select, DrawTemp) keeps its chains
//    until then. They are read-only: a pick's chains lie many to an allocation and their texts may be the
//    drawing's own, so a module never frees, relinks or writes a node, text or byte chunk of one; it copies what
//    it keeps past unlink_DXF or changes.
//  - Writing. EntMake, alt_entmake_txt and alt_entmake_bin are the same to this host, in a batch of either form
//    or none: a leading header node and -3 markers are skipped; each record is copied; a handle (group 5) that is
//    free is kept, else the entity gets a new one; a record without a layer (group 8) gets the current layer; a
//    complex entity may come in one chain or record by record (POLYLINE, VERTEX..., SEQEND), and one left
//    unfinished gets its SEQEND when the changes are committed. Each record gets the subclass markers (group 100)
//    of its kind where it lacks any, so that the drawing file reads back (host/subclass_markers.h). A chain that
//    breaks these rules, an INSERT of an undefined block, or a record of a kind the host cannot lay out that comes
//    without markers ("refused: ..." in the transcript) is refused whole (-5001). Written entities go to the end
//    of the drawing; their layers join the layer table and their extended-data applications the application
//    table. The block maker (alt_blkmake step 1) takes records by the same rules.
//  - Changes. BeginChanges/EndChanges, DXF_HEADER/DXF_EOF and DXF_HEADER_BIN/DXF_EOF_BIN open and close scopes of
//    changes; an open of a scope already open is one open (the route command may open its bracket twice and close
//    it once). The drawing as it was before the first uncommitted change (the first open, or the first entity a
//    transfer pick took out) is kept; a close with 1 commits when no other scope stays open; a close with any
//    other value restores that drawing: it undoes every uncommitted change, those of an enclosing scope included.
//    A close without an open is accepted (and a discard then gives back what a transfer pick took out).
//  - Blocks. BlkMake / alt_blkmake (0, name, 1, x, y, z as doubles) begin, (1, chain) add, (2, name) end a
//    definition; a definition begun while another is unfinished drops that one. A block name already in the
//    table is replaced, except an anonymous one ("*" first): the new block gets the first free name "*U<n>", and
//    INSERTs of the name written afterwards refer to it until the scopes of changes close (or the command ends).
//  - DrawTemp(chain) highlights a copy of the chain; DrawTemp(null) ends the sequence, which becomes the current
//    pick for reading in the order shown (a reference pick). Redraw clears the highlights.
//  - ext_send runs a few commands, one word a line, names with or without their underscore, in any case: "_erase",
//    "_L" (or "LAST") erases the drawing's last entity; "FILEDIA", value sets that variable; "_script", "path" (in
//    double quotes or not) runs the file's lines the same way (scripts nest four deep); "_line" followed by points
//    "x,y" writes a LINE from each point to the next on the current layer, up to an empty line. Other words are passed
//    over; every text sent is kept in the transcript. VMCommand only records its code, and
//    WriteAcadEnvStr records the value it stores.
//  - Edition. The host is the LT program (Export2D::IsLT 1, the module "VELMORLT.EXE") until SetEdition(false)
//    makes it the full one (IsLT 0); a program that stands the host as the full one also registers it under
//    "VELMOR2D.ARX" with the exports named by kHostExportNames.
//  - GetAcadEnvStr copies at most 41 characters and a zero: the caller gives no size, and the smallest buffer a
//    caller passes holds 42 bytes; WriteAcadEnvStr refuses longer values.
//  - GetProfilePath(0, buffer, size) gives the settings folder (QOR_PROFILE, else $XDG_CONFIG_HOME/qor, else
//    ~/.config/qor); a buffer too small gets an empty text and -5001.
//
// Where callers describe a call differently, this host accepts every form:
//  - Select's modes: (prompt, 1 or 2, 0, 0) then (prompt or null, 0, 3 or 4, 0). Reading a pick handed over with
//    3 never takes entities out of the drawing (the route module reads its source entities so inside its change
//    bracket and never writes them back, and the info module only looks at what it describes); with 4 every
//    entity read leaves the drawing at once (the profile cut reads its pick with no batch open and relies on the
//    picked entities being gone when it writes them back).
//  - DXF_EOF_BIN(-1) discards, as 0 does; only 1 commits. The same holds for DXF_EOF and EndChanges.
//  - alt_blknext / BlkNext walk the block table record by record: each block's BLOCK record, each of its entities
//    (a complex entity as one chain), then its ENDBLK record, each with a header node; the model and paper space
//    blocks are left out; null after the last. A caller that stops at ENDBLK and one that stops at the next BLOCK
//    both find the block's entities.
//  - TransPoint, TransVector and TransOrigin: this host's user coordinate system is the world system, so both
//    directions (0 user to world, 1 world to user) leave the point as it is and answer 5100.
//  - TRANSFORM records (alt_entmake_txt or _bin) are not drawn: (1 from) (2 to) name the systems ("WCS", "UCS",
//    "UCS_2D"; any other name refuses the chain) and (10 p) (15 q) a point of the first and where it lies in the
//    second; the entities written after it are placed at q + (their points - p), until the next TRANSFORM (the
//    marker back to "WCS" has no points: no move) or until the scopes of changes close. The profile cut writes
//    (2 "UCS_2D") (10 P) (15 P), so its profile stays where it computed it. Block definitions are never moved; their
//    references are. Direction vectors (group 11 of ELLIPSE, MTEXT, RAY, XLINE) and extended data other than 1011
//    are not moved (src/placement.h).
//
// Not done: real coordinate systems; command-line commands other than erasing the last entity; host commands by
// number; alt_makeblockdef (answers -5001); more than one thread (the host runs on one user-interface thread);
// object snaps, rubber bands and keyword or distance prompts (a point is given as numbers).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/drawing.h"
#include "host_api/host_interface.h"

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

// The host module's exports (the control entry QorHostControl aside), for a program that registers the host under
// another module name.
inline constexpr const char* kHostExportNames[] = {
    "GetExport2D", "GetProfilePath", "alt_entnext", "alt_blknext", "alt_entmake_txt", "alt_entmake_bin",
    "DXF_HEADER", "DXF_EOF", "DXF_HEADER_BIN", "DXF_EOF_BIN", "unlink_DXF", "ext_send", "alt_blkmake",
    "alt_prompt", "alt_makeblockdef", "GetAcadEnvStr", "WriteAcadEnvStr", "VMCommand", "SelectByItemData"};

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

  // The LT program (true, the start) or the full one: what Export2D::IsLT says.
  virtual void SetEdition(bool lt) = 0;
  virtual bool IsLT() const = 0;

  // Makes these entities the current pick, as the host does before it calls a command on picked entities.
  // False when none of them is in the drawing.
  virtual bool SetPick(const std::vector<Handle>& handles, PickUse use) = 0;

  // The host's main window: Export2D::HostWindow answers it and it owns the prompts. Borrowed; null for none.
  virtual void SetHostWindow(HWND window) = 0;
  // What Export2D::OpenItemDatabase gives. Without an opener (null, the start) the host opens the discipline's
  // database file through "qorDBase" for reading (where it looks: src/discipline_database.h).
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
  // "prompt: <text>", "command: <text>" (line breaks as "\n"), "VMCommand <code>", "env <name> = <value>",
  // "redraw", "refused: <why>", "told: <what the host did not use, and why>".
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
