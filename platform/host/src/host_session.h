// The host stand-in's state behind the host record, the host functions bound by name and the control interface.
// What it does, and what it does not, is told in host/host_control.h.
#pragma once

#include <cstdarg>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/host_control.h"
#include "host/packed_chain.h"
#include "handed_chains.h"
#include "host_api/text_letters.h"
#include "placement.h"
#include "win/codepage.h"

namespace qor::host {

// What writing tells apart of a record a module hands in, told once from its type (any case).
enum class RecordKind : unsigned char { kEntity, kTransform, kPolyline, kVertex, kInsert, kAttrib, kSeqend };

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
  double UnitsPerMetre() const { return drawing_.unitsPerMetre(); }
  int GetPoint(const double* base, const char* prompt, double* point);
  int Transform(double* point, int direction);
  int Select(const char* prompt, int mode, int handOver, int reserved);
  int SelectByItemData(const char* application, const char* value, int handOver);
  int Redraw();
  int DrawTemp(const resbuf_16* chain);
  ItemRecordset* OpenItemDatabase(int letter);

  // Host functions bound by name.
  int OpenBatch(bool binary) { return Open(binary ? kBinaryBatch : kTextBatch); }
  int CloseBatch(bool binary, int code) { return Close(binary ? kBinaryBatch : kTextBatch, code == 1); }
  int UnlinkDxf();
  int ExtSend(const char* text);
  // Runs command-line words (one a line): the erase of the last entity, FILEDIA, a script file's lines and the line
  // command; every other word is passed over.
  int RunCommandWords(const std::vector<std::string>& words, int depth);
  static constexpr int kScriptDepth = 4;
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
  void SetEdition(bool lt) override;
  bool IsLT() const override;
  bool SetPick(const std::vector<Handle>& handles, PickUse use) override { return HandOver(handles, use); }
  void SetHostWindow(HWND window) override { window_ = window; }
  void SetItemDatabaseOpener(ItemDatabaseOpener opener) override { opener_ = std::move(opener); }
  void SetLayerKey(std::string_view key, std::string_view layer) override { layerKeys_[std::string(key)] = layer; }
  void SetVariable(std::string_view name, std::string_view value) override { variables_[std::string(name)] = value; }
  std::string EnvironmentValue(std::string_view name) const override;
  bool ChangesPending() const override { return open_ != 0 || drawing_.Marked(); }
  bool EndCommand() override;
  const std::vector<std::string>& transcript() const override { return transcript_; }
  void ClearTranscript() override { transcript_.clear(); }
  std::size_t highlightCount() const override { return highlights_.size(); }

 private:
  // Names (of blocks, layers, variables) in any case, in every alphabet.
  struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
      return host_api::CompareNamesInAnyCase(a, b) < 0;
    }
  };
  struct Pick {
    std::vector<resbuf_16*> chains;  // a header node, then the entity's records; in `store` or `shown`
    HandedChains store;              // the chains of picked entities
    std::vector<Chain> shown;        // the chains of a sequence shown (DrawTemp)
    std::vector<Handle> handles;
    PickUse use = PickUse::Bracketed;
    std::size_t next = 0;
    bool ended = false;
  };
  // A complex entity being written record by record.
  struct Complex {
    Chain chain;
    RecordKind child;  // kVertex or kAttrib
    std::string layer;
    resbuf_16* tail = nullptr;  // the chain's last node, where the next record goes
  };
  struct BlockDraft {
    std::string requested;
    PackedChain begin;
    std::vector<Entity> entities;
  };

  HostSession();

  int Open(unsigned scope);
  int Close(unsigned scope, bool keep);
  void FinishComplexes(bool keep);
  bool HandOver(const std::vector<Handle>& handles, PickUse use);
  void SetPickChains(std::unique_ptr<Pick> pick);
  void RetirePick();
  void TakeOut(Handle handle);

  int Write(const resbuf_16* chain, Target target);
  Entity MakeEntity(std::span<const resbuf_16* const> order, RecordKind kind, std::string_view defaultLayer,
                    Target target);
  bool HandleTaken(Handle handle) const;
  Chain Normalise(Chain record, std::string_view defaultLayer);
  void Add(Chain entity, Target target);
  void Add(Entity entity, Target target);
  void FinishComplex(Target target, bool withSeqend);
  // The name the block asked for under `name` was given (anonymous names may be given anew); valid until the next
  // block is made.
  std::string_view BlockNameFor(std::string_view name) const;
  bool BlockDefined(std::string_view name) const;

  const std::string* VariableValue(std::string_view name) const;
  void Note(std::string line) { transcript_.push_back(std::move(line)); }
  resbuf_16* HandOut(Chain chain);

  Drawing drawing_;  // marked while changes may still be taken back
  unsigned open_ = 0;
  std::optional<std::vector<Handle>> lastSelection_;
  std::unique_ptr<Pick> pick_;
  std::vector<Chain> highlights_;
  std::vector<Chain> handedOut_;            // every chain handed out, kept until the command ends
  std::vector<std::unique_ptr<Pick>> picksHandedOut_;  // likewise for the chains of earlier picks
  std::deque<std::string> textsHandedOut_;  // likewise for texts
  std::optional<Complex> complex_[2];
  std::optional<BlockDraft> draft_;
  std::map<std::string, std::string, NoCaseLess> renames_;  // anonymous block name asked -> name given
  PackedChainBuilder entityBuilder_;  // keeps its memory from one record made to the next
  CompactChainArena entityArena_;      // the records of the entities written, many to an allocation
  Placement placement_;  // of entities written after a TRANSFORM record
  // A record of a chain a module writes: where its nodes start among Write's nodes, its kind, and the nodes the
  // checks look up in it.
  struct WrittenRecord {
    std::size_t start;
    RecordKind kind;
    const resbuf_16* name = nullptr;     // the first group 2 (an INSERT's block)
    const resbuf_16* follows = nullptr;  // the first group 66 (an INSERT's attributes follow)
  };
  // Write's lists of a module's nodes and records and of the records' nodes in file order, kept between calls.
  std::vector<const resbuf_16*> writeNodes_, writeOrder_;
  std::vector<WrittenRecord> writeRecords_;
  std::vector<std::size_t> writeOrderStarts_;
  // MakeEntity's facts of a record's nodes, kept between calls: each node's value type and the length of its text
  // or chunk as written.
  struct NodeFacts {
    std::uint32_t type;
    std::uint32_t length;
  };
  std::vector<NodeFacts> writeFacts_;
  std::vector<resbuf_16*> blockWalk_;
  std::size_t blockNext_ = 0;
  bool blockWalkStarted_ = false;
  HWND window_ = nullptr;
  ItemDatabaseOpener opener_;
  std::map<std::string, std::string, NoCaseLess> layerKeys_;
  std::map<std::string, std::string, NoCaseLess> variables_;
  std::map<std::string, std::string, NoCaseLess> environment_;
  std::vector<std::string> transcript_;
};

}  // namespace qor::host
