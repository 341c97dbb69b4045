// The host stand-in's state and behaviour behind the host record and the host functions bound by name.
//
// What the host does, as the modules rely on it:
//  - Picks. Export2D::Select(prompt, 1 or 2, 0, 0) asks the input source for entities (5100; -5002 cancelled;
//    -5001 nothing picked); Select(prompt or null, 0, h, 0) hands the last selection over for reading with
//    Export2D::EntNext and alt_entnext (5100; -5001 when there is none). The hand-over argument h says how reading
//    treats the drawing (PickUse): 4 transfer (entities read leave the drawing until written again), 3 reference
//    (entities read stay: the route module reads its source entities this way inside its change bracket and never
//    writes them back), any other value the bracketed use (entities read leave the drawing only inside an open
//    bracket or batch). A first call with mode 1 or 2 and h 3 or 4 does both steps. The input source's pick is
//    not limited by the mode.
//  - Reading. EntNext / alt_entnext (1 first, 0 next) give each picked entity as a chain: a header node (group
//    -1, the entity's handle as its two words) and the entity's records, a complex entity's VERTEX or ATTRIB
//    records and SEQEND included. Null after the last; a call with 0 after that starts again at the first picked
//    entity. unlink_DXF drops the pick (reading gives null until the next one).
//  - Writing. EntMake, alt_entmake_txt and alt_entmake_bin are the same to this host, in a batch of either form
//    or none: a leading header node and -3 markers are skipped; each record is copied; a handle (group 5) that is
//    free is kept, else the entity gets a new one; a record without a layer (group 8) gets the current layer; a
//    complex entity may come in one chain or record by record (POLYLINE, VERTEX..., SEQEND), and one left
//    unfinished gets its SEQEND when the changes are committed. A chain that breaks these rules, or an INSERT of
//    an undefined block, is refused whole (-5001). Written entities go to the end of the drawing.
//  - Changes. BeginChanges/EndChanges, DXF_HEADER/DXF_EOF and DXF_HEADER_BIN/DXF_EOF_BIN open and close scopes of
//    changes; an open of a scope already open is one open. The drawing as it was before the first uncommitted
//    change (the first open, or the first entity a transfer pick took out) is kept; a close with 1 commits when no
//    other scope stays open; a close with any other value (0, -1) restores that drawing: it undoes every
//    uncommitted change, those of an enclosing scope included. A close without an open is accepted (and a discard
//    then gives back what a transfer pick took out).
//  - Blocks. BlkMake / alt_blkmake (0, name, 1, x, y, z) begin, (1, chain) add, (2, name) end a definition; a
//    definition begun while another is unfinished drops that one. A block name already in the table is replaced,
//    except an anonymous one ("*" first): that block gets the first free name "*U<n>", and INSERTs of the name
//    written afterwards refer to it until the scope of changes that was open closes (or the command ends).
//    BlkNext / alt_blknext walk the block table record by record: each block's BLOCK record, its entities (a
//    complex entity as one chain) and its ENDBLK record, each with a header node; the model and paper space blocks
//    are left out; null after the last.
//  - DrawTemp(chain) highlights a copy of the chain; DrawTemp(null) ends the sequence, which becomes the current
//    pick for reading, in the order shown (a reference pick). Redraw clears the highlights.
//  - TRANSFORM records are accepted and not drawn: this host's user coordinate system is the world system, so
//    TransPoint, TransVector and TransOrigin leave points as they are in either direction (0 or 1) and answer
//    5100, and entities after a TRANSFORM record are placed as given.
//  - ext_send erases the drawing's last entity for "_erase\n_L\n\n" (also without underscores or with "LAST");
//    every text sent is kept in the transcript and otherwise not run. VMCommand only records its code.
//  - GetAcadEnvStr copies at most 41 characters and a zero (the smallest buffer a caller passes holds 42 bytes; the
//    caller gives no size); WriteAcadEnvStr refuses longer values.
// Not done: real coordinate systems, command-line commands other than erasing the last entity, host commands by
// number, alt_makeblockdef (answers -5001), more than one thread (the host runs on one user-interface thread).
#pragma once

#include <cstdarg>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_control.h"
#include "win/codepage.h"

namespace qor::host {

std::string ProfileFolder();

class HostSession final : public HostControl {
  enum Scope : unsigned { kBracket = 1, kTextBatch = 2, kBinaryBatch = 4 };
  enum Target : int { kToDrawing = 0, kToBlock = 1 };

 public:
  static HostSession& Instance();

  // Host record slots.
  int LayerFromKey(const char* key, char* buffer, int size);
  resbuf_16* EntNext(int first);
  int EntMake(const resbuf_16* chain) { return Write(chain, kToDrawing); }
  int BeginChanges() { return Open(kBracket); }
  int EndChanges(int keep) { return Close(kBracket, keep == 1); }
  HWND HostWindow() const { return window_; }
  resbuf_16* BlkNext(int first);
  int BlkMake(int step, va_list args);
  resbuf_16* GetVar(const char* name, int code);
  const char* GetVarText(const char* name);
  double DrawingScale() const { return drawing_.drawingScale(); }
  int UnitsPerMetre() const { return drawing_.unitsPerMetre(); }
  int GetPoint(const double* base, const char* prompt, double* point);
  int Transform(double* point, int direction);
  int Select(const char* prompt, int mode, int handOver, int reserved);
  int Redraw();
  int DrawTemp(const resbuf_16* chain);
  ItemRecordset* OpenItemDatabase(int letter);

  // Host functions bound by name.
  int OpenBatch(bool binary) { return Open(binary ? kBinaryBatch : kTextBatch); }
  int CloseBatch(bool binary, int code) { return Close(binary ? kBinaryBatch : kTextBatch, code == 1); }
  int UnlinkDxf();
  int ExtSend(const char* text);
  int Prompt(const char* text);
  int GetEnv(const char* name, char* buffer);
  int SetEnv(const char* name, const char* value);
  int RunCommand(int code);
  int ProfilePath(char* buffer, int size);

  // HostControl
  Drawing& drawing() override { return drawing_; }
  void ResetDrawing(Drawing drawing) override;
  bool OpenDrawing(std::string_view path, std::string* error) override;
  bool SaveDrawing(std::string_view path, std::string* error) override;
  void SetInputSource(InputSource* source) override { input_ = source; }
  bool SetPick(const std::vector<Handle>& handles, PickUse use) override { return HandOver(handles, use); }
  void SetHostWindow(HWND window) override { window_ = window; }
  void SetItemDatabaseOpener(ItemDatabaseOpener opener) override { opener_ = std::move(opener); }
  void SetLayerKey(std::string_view key, std::string_view layer) override { layerKeys_[std::string(key)] = layer; }
  void SetVariable(std::string_view name, std::string_view value) override { variables_[std::string(name)] = value; }
  std::string EnvironmentValue(std::string_view name) const override;
  bool ChangesPending() const override { return open_ != 0 || mark_.has_value(); }
  bool EndCommand() override;
  const std::vector<std::string>& transcript() const override { return transcript_; }
  void ClearTranscript() override { transcript_.clear(); }
  std::size_t highlightCount() const override { return highlights_.size(); }

 private:
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return win::CompareNoCase(a, b) < 0; }
  };
  struct Pick {
    std::vector<Chain> chains;  // a header node, then the entity's records
    std::vector<Handle> handles;
    PickUse use = PickUse::Bracketed;
    std::size_t next = 0;
    bool ended = false;
  };
  // A complex entity being written record by record.
  struct Complex {
    Chain chain;
    std::string child;  // "VERTEX" or "ATTRIB"
    std::string layer;
  };
  struct BlockDraft {
    std::string requested;
    Chain begin;
    std::vector<Entity> entities;
  };

  HostSession() = default;

  int Open(unsigned scope);
  int Close(unsigned scope, bool keep);
  void FinishComplexes(bool keep);
  bool HandOver(const std::vector<Handle>& handles, PickUse use);
  void SetPickChains(std::unique_ptr<Pick> pick);
  void RetirePick();
  void TakeOut(Handle handle);

  int Write(const resbuf_16* chain, Target target);
  bool HandleTaken(Handle handle) const;
  Chain Normalise(Chain record, std::string_view defaultLayer);
  void Add(Chain entity, Target target);
  void FinishComplex(Target target, bool withSeqend);
  std::string BlockNameFor(std::string_view name) const;
  bool BlockDefined(std::string_view name) const;

  const std::string* VariableValue(std::string_view name) const;
  void Note(std::string line) { transcript_.push_back(std::move(line)); }
  resbuf_16* HandOut(Chain chain);

  Drawing drawing_;
  std::optional<Drawing> mark_;
  unsigned open_ = 0;
  std::optional<std::vector<Handle>> lastSelection_;
  std::unique_ptr<Pick> pick_;
  std::vector<Chain> highlights_;
  std::vector<Chain> handedOut_;           // every chain handed out, kept until the command ends
  std::deque<std::string> textsHandedOut_;  // likewise for texts
  std::optional<Complex> complex_[2];
  std::optional<BlockDraft> draft_;
  std::map<std::string, std::string, NoCaseLess> renames_;  // anonymous block name asked -> name given
  std::vector<resbuf_16*> blockWalk_;
  std::size_t blockNext_ = 0;
  bool blockWalkStarted_ = false;
  InputSource* input_ = nullptr;
  HWND window_ = nullptr;
  ItemDatabaseOpener opener_;
  std::map<std::string, std::string, NoCaseLess> layerKeys_;
  std::map<std::string, std::string, NoCaseLess> variables_;
  std::map<std::string, std::string, NoCaseLess> environment_;
  std::vector<std::string> transcript_;
};

}  // namespace qor::host
