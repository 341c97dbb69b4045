/*
 * Keeps one drawing in memory and answers a module's calls against it: picking and walking
 * entities, writing records, building blocks, reading variables and running command text. Written
 * chains pass through Write, which checks a whole chain before storing it, then turns its records
 * into entities of the drawing or of the block in draft. A sequence such as a POLYLINE with its
 * VERTEX records waits in complex_ until something ends it. Open marks the drawing, and Close or
 * EndCommand drops the mark or rolls back to it. Chains given to callers stay owned by the
 * session, so callers must not use them after EndCommand.
 */
#include "host_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <span>
#include <unordered_set>

#include "discipline_database.h"
#include "host/dxf.h"
#include "host/host_prompts.h"
#include "host/subclass_markers.h"
#include "value_types.h"
#include "win/path.h"
#include "win/profile_folder.h"

namespace qor::host {
namespace {

const std::int32_t kListMode = 0;  // BuildResbufs lists that end at -9

// Makes line breaks visible, so that a noted text stays on one line. A backslash already in the
// text is copied as it is, so the result cannot be turned back with certainty.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

std::string Upper(std::string_view text) { return win::ToUpper(text); }

// Whether the text upper-cased is `upper` (a word in upper case), as Upper(text) == upper but in place: record types
// are compared for every record a module writes. The words are ASCII, and no other character of the code page
// upper-cases to an ASCII letter, so folding a-z is all it takes.
bool UpperIs(std::string_view text, std::string_view upper) {
  // Equal lengths are what lets the loop index both texts with the same i.
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

// A type that is not in the table, an empty one included, becomes kEntity, which Write stores as
// an entity of its own. Case does not matter: "Insert" gives kInsert.
RecordKind KindOfRecord(std::string_view type) {
  constexpr std::pair<std::string_view, RecordKind> kKinds[] = {
      {"INSERT", RecordKind::kInsert}, {"TRANSFORM", RecordKind::kTransform}, {"POLYLINE", RecordKind::kPolyline},
      {"VERTEX", RecordKind::kVertex}, {"ATTRIB", RecordKind::kAttrib},       {"SEQEND", RecordKind::kSeqend}};
  for (const auto& [word, kind] : kKinds) {
    if (UpperIs(type, word)) return kind;
  }
  return RecordKind::kEntity;
}

// The 64-bit handle is split into two 32-bit halves, the low one first: 0x100000002 gives name[0]
// = 2 and name[1] = 1. The zeroed node has no successor, so the callers can hang the records on
// it. FirstRecord skips such a node, because its code is not 0.
Chain HeaderNode(Handle handle) {
  auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
  if (node == nullptr) throw std::bad_alloc();
  node->code = -1;
  node->value.name[0] = static_cast<std::int32_t>(handle & 0xFFFFFFFFu);
  node->value.name[1] = static_cast<std::int32_t>(handle >> 32);
  return Chain(node);
}

// A header node followed by a copy of the records.
Chain WithHeader(Handle handle, const resbuf_16* records) {
  Chain chain = HeaderNode(handle);
  chain->next = CopyChain(records).release();
  return chain;
}

// The same for an entity, copied from its records as they are kept (no chain is built and kept with the entity).
Chain WithHeader(const Entity& entity) {
  // The header owns the copied records through its next pointer, so releasing the returned chain
  // releases both, and the entity in the drawing is not touched.
  Chain chain = HeaderNode(entity.handle());
  chain->next = entity.records().Copy().release();
  return chain;
}

// A text node at the end of the record being built.
void AppendText(PackedChainBuilder& record, int code, std::string_view text) {
  record.Append(code, kResbufText);
  record.SetText(text);
}

// The start of a BLOCK or ENDBLK record the host makes: its type, handle, layer "0" and subclass markers.
void AppendBlockRecordHead(PackedChainBuilder& record, std::string_view type, Handle handle, std::string_view marker) {
  AppendText(record, 0, type);
  AppendText(record, 5, FormatHandle(handle));
  AppendText(record, 100, "AcDbEntity");
  AppendText(record, 8, "0");
  AppendText(record, 100, marker);
}

// A record the host makes itself, built node by node as BuildResbufs builds one (each node and text from the C
// heap, a 16-bit value sign-extended), without the lists BuildResbufs keeps of what it made: the host ends every
// sequence a module writes with a SEQEND record.
class RecordBuilder {
 public:
  // Appends one text node and returns the builder, so that calls can be strung together. The node
  // is linked before its text is allocated, so if that allocation fails the node already belongs
  // to head_ and is released with it.
  RecordBuilder& Text(int code, std::string_view text) {
    resbuf_16& node = Add(code);
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) throw std::bad_alloc();
    // An empty view may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    node.value.text = copy;
    return *this;
  }
  // Clearing last_ makes the next Text start a new chain instead of writing through a node the
  // builder no longer owns.
  Chain Take() {
    last_ = nullptr;
    return std::move(head_);
  }

 private:
  // The node comes zeroed, so its next pointer already ends the chain. The first node goes to
  // head_, later ones behind last_.
  resbuf_16& Add(int code) {
    auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
    if (node == nullptr) throw std::bad_alloc();
    node->code = static_cast<std::int16_t>(code);
    if (last_ == nullptr)
      head_.reset(node);
    else
      last_->next = node;
    last_ = node;
    return *node;
  }

  Chain head_;
  resbuf_16* last_ = nullptr;
};

// Walks the whole chain, so the cost grows with its length; Write keeps the result in the open
// sequence to avoid walking it again. A null chain gives null.
resbuf_16* Tail(resbuf_16* chain) {
  while (chain != nullptr && chain->next != nullptr) chain = chain->next;
  return chain;
}


// The first record of a chain handed in by a module: host header nodes before it are skipped.
const resbuf_16* FirstRecord(const resbuf_16* chain) {
  while (chain != nullptr && chain->code != 0) chain = chain->next;
  return chain;
}

// A record that belongs to the complex entity before it.
bool IsSubRecord(RecordKind kind) {
  return kind == RecordKind::kVertex || kind == RecordKind::kAttrib || kind == RecordKind::kSeqend;
}

}  // namespace

HostSession::HostSession() { RegisterHostSteps(); }

// The shared session is built on the first call and lives until the program ends.
HostSession& HostSession::Instance() {
  static HostSession session;
  return session;
}

// --- Scopes of changes ---

int HostSession::Open(unsigned scope) {
  // The mark is set before any change of the scope can reach the drawing. Scopes are bits of
  // open_, so opening one that is already open leaves open_ as it was.
  drawing_.Mark();
  open_ |= scope;
  return kHostOk;
}

// Ends one scope. When changes are kept, they become final only once no scope is left: with bits 1
// and 2 open, closing 2 leaves the mark in place, so a later refusal of 1 still takes back the
// work done under 2. When they are not kept, the rollback happens at once, even while other scopes
// are open.
int HostSession::Close(unsigned scope, bool keep) {
  open_ &= ~scope;
  if (keep) {
    if (open_ == 0) {
      // A sequence still waiting for its SEQEND is completed while the mark stands, so it is part
      // of the drawing before the changes become final.
      FinishComplexes(true);
      drawing_.DropMark();
      renames_.clear();
      placement_.Reset();
    }
    return kHostOk;
  }
  // The half-written sequence and the block draft are not in the drawing yet, so RollBack cannot
  // reach them. Left in place, the sequence would be added to the rolled-back drawing by a later
  // Write or Close.
  FinishComplexes(false);
  draft_.reset();
  drawing_.RollBack();
  if (open_ == 0) {
    drawing_.DropMark();
    renames_.clear();
    placement_.Reset();
  }
  return kHostOk;
}

// Handles the sequence bound for the drawing and leaves the one bound for a block alone: BlkMake
// completes that one at its last step or drops it when a new block begins.
void HostSession::FinishComplexes(bool keep) {
  if (keep) {
    if (complex_[kToDrawing]) FinishComplex(kToDrawing, true);
  } else {
    complex_[kToDrawing].reset();
  }
}

// A handle that has already left the drawing is ignored, as happens when a module walks the same
// pick twice. The mark comes before the removal so that the entity can be brought back, even when
// no scope is open; it then stands until a later Close or EndCommand deals with it.
void HostSession::TakeOut(Handle handle) {
  if (drawing_.FindEntity(handle) == nullptr) return;
  drawing_.Mark();
  drawing_.RemoveEntity(handle);
}

// Takes back what was not made final and forgets all state of the command. Returns whether
// anything was left unfinished, which has to be worked out first because the lines after it clear
// the evidence. Variables and environment values are not touched and carry over to the next
// command.
bool HostSession::EndCommand() {
  bool pending = open_ != 0 || drawing_.Marked() || complex_[kToDrawing] || complex_[kToBlock] || draft_;
  drawing_.RollBack();
  drawing_.DropMark();
  open_ = 0;
  complex_[kToDrawing].reset();
  complex_[kToBlock].reset();
  draft_.reset();
  renames_.clear();
  placement_.Reset();
  pick_.reset();
  lastSelection_.reset();
  highlights_.clear();
  blockWalk_.clear();
  blockWalkStarted_ = false;
  // These three lists own what earlier calls returned as bare pointers, so those pointers end
  // here.
  handedOut_.clear();
  picksHandedOut_.clear();
  textsHandedOut_.clear();
  return pending;
}

// EndCommand runs while drawing_ is still the old drawing, so that the rollback, picks and open
// sequences that refer to it are finished before it is replaced.
void HostSession::ResetDrawing(Drawing drawing) {
  EndCommand();
  drawing_ = std::move(drawing);
  drawing_.DropMark();
}

// The file is read completely before anything changes: when reading fails, the current drawing and
// the running command stay as they were. The error text is optional.
bool HostSession::OpenDrawing(std::string_view path, std::string* error) {
  DxfReadResult result = ReadDxf(path);
  if (!result) {
    if (error != nullptr) *error = result.error.ToString();
    return false;
  }
  ResetDrawing(std::move(*result.drawing));
  return true;
}

// Writes what is in drawing_ at this moment. Records still waiting in an open sequence or a block
// draft are not part of it.
bool HostSession::SaveDrawing(std::string_view path, std::string* error) {
  if (auto failure = WriteDxf(drawing_, path)) {
    if (error != nullptr) *error = failure->ToString();
    return false;
  }
  return true;
}

// --- Picks and reading ---

resbuf_16* HostSession::HandOut(Chain chain) {
  // The bare pointer is taken before the chain moves into handedOut_, since the moved-from chain
  // no longer holds it. The caller may read the result but does not own it.
  resbuf_16* raw = chain.get();
  handedOut_.push_back(std::move(chain));
  return raw;
}

// The old pick is kept rather than destroyed, because the module may still hold chains that
// EntNext gave it. EndCommand releases it.
void HostSession::RetirePick() {
  if (!pick_) return;
  picksHandedOut_.push_back(std::move(pick_));
}

void HostSession::SetPickChains(std::unique_ptr<Pick> pick) {
  RetirePick();
  pick_ = std::move(pick);
}

// Builds a pick from the handles, leaving out those no longer in the drawing and repeated ones: 7,
// 9, 7 with 9 erased gives one chain, for 7. If nothing is left, the pick in use stays as it is.
bool HostSession::HandOver(const std::vector<Handle>& handles, PickUse use) {
  auto pick = std::make_unique<Pick>();
  pick->use = use;
  std::unordered_set<Handle> seen;
  for (Handle handle : handles) {
    const Entity* entity = drawing_.FindEntity(handle);
    if (entity == nullptr || !seen.insert(handle).second) continue;
    // chains and handles grow together, since EntNext uses one index for both.
    pick->chains.push_back(pick->store.Add(handle, entity->records()));
    pick->handles.push_back(handle);
  }
  if (pick->chains.empty()) return false;
  SetPickChains(std::move(pick));
  return true;
}

// Walks the pick one chain at a time. After the last chain it returns null once, and the following
// call starts over: two chains come out as first, second, null, first. A nonzero argument starts
// over at once.
resbuf_16* HostSession::EntNext(int first) {
  if (!pick_) return nullptr;
  if (first != 0 || pick_->ended) {
    pick_->next = 0;
    pick_->ended = false;
  }
  if (pick_->next >= pick_->chains.size()) {
    pick_->ended = true;
    return nullptr;
  }
  std::size_t index = pick_->next++;
  // A Transfer pick takes each entity out of the drawing as its chain is given out, a Bracketed
  // one does so only while a scope is open, and a Reference pick leaves the drawing alone.
  // Entities the module does not walk to therefore stay in the drawing. Handle 0 stands for a
  // record without a readable handle, so there is nothing to remove.
  bool takeOut = pick_->use == PickUse::Transfer || (pick_->use == PickUse::Bracketed && open_ != 0);
  if (takeOut && pick_->handles[index] != 0) TakeOut(pick_->handles[index]);
  return pick_->chains[index];
}

// With mode 1 or more the user is asked and the answer is remembered; with a lower mode the
// remembered selection is handed over. An asking call goes on to hand over only when handOver is 3
// or 4, so the usual course is two calls, first asking and then fetching.
int HostSession::Select(const char* prompt, int mode, int handOver, int) {
  std::string text = prompt != nullptr ? prompt : "";
  if (mode >= 1) {
    Note("select: " + text);
    std::optional<std::vector<Handle>> picked = AskSelection({text, mode}, drawing_, window_);
    // A cancelled question leaves the earlier selection in place.
    if (!picked) return kHostCancel;
    // Handles in the answer that the drawing does not know are left out, so lastSelection_ is not
    // replaced by an empty list.
    std::vector<Handle> present;
    for (Handle handle : *picked) {
      if (drawing_.FindEntity(handle) != nullptr) present.push_back(handle);
    }
    if (present.empty()) return kHostError;
    lastSelection_ = std::move(present);
    if (handOver != 3 && handOver != 4) return kHostOk;
  }
  if (!lastSelection_) return kHostError;
  PickUse use = handOver == 4 ? PickUse::Transfer : handOver == 3 ? PickUse::Reference : PickUse::Bracketed;
  return HandOver(*lastSelection_, use) ? kHostOk : kHostError;
}

// Picks the entities whose extended data holds the application name (group 1001) directly followed
// by the value (group 1000). The application is compared in any case, the value exactly: "A1" does
// not find "a1". The remembered selection of Select is not changed.
int HostSession::SelectByItemData(const char* application, const char* value, int handOver) {
  if (application == nullptr || value == nullptr) return kHostError;
  std::vector<Handle> found;
  for (const Entity& entity : drawing_.entities()) {
    const CompactChain& records = entity.records();
    for (std::size_t node = 0; node < records.size(); ++node) {
      if (records.code(node) != 1001 || !win::EqualNoCase(records.text(node), application)) continue;
      // The value has to be the very next node; the bounds test covers an application name that
      // ends the record.
      if (node + 1 < records.size() && records.code(node + 1) == 1000 && records.text(node + 1) == value) {
        found.push_back(entity.handle());
      }
      // The first group of this application decides for the entity, so it is found at most once
      // and a second group of the same name is not looked at.
      break;
    }
  }
  if (found.empty()) return kHostError;
  const PickUse use = handOver == 4 ? PickUse::Transfer : handOver == 3 ? PickUse::Reference : PickUse::Bracketed;
  return HandOver(found, use) ? kHostOk : kHostError;
}

// Unlike RetirePick, this destroys the current pick together with its chains, so the module must
// be done with them. EntNext then returns null until a new pick is made.
int HostSession::UnlinkDxf() {
  pick_.reset();
  return kHostOk;
}

int HostSession::Redraw() {
  Note("redraw");
  highlights_.clear();
  return kHostOk;
}

// Works in two directions. A chain is copied and kept as a highlight; a null chain turns the
// highlights kept so far into the current pick, for EntNext to walk, and empties the list. With no
// highlights the null call succeeds and leaves the current pick alone.
int HostSession::DrawTemp(const resbuf_16* chain) {
  if (chain != nullptr) {
    const resbuf_16* records = FirstRecord(chain);
    if (records == nullptr) return kHostError;
    // The copy starts at the first record, so a header node the module sent along is not kept and
    // the one added on the way back is the only one in front.
    highlights_.push_back(CopyChain(records));
    return kHostOk;
  }
  if (highlights_.empty()) return kHostOk;
  auto pick = std::make_unique<Pick>();
  pick->use = PickUse::Reference;
  for (Chain& shown : highlights_) {
    // The handle is read while the records still belong to shown; two lines on they pass to the
    // new header chain.
    Handle handle = ParseHandle(TextOf(FindInRecord(shown.get(), 5))).value_or(0);
    Chain chain = HeaderNode(handle);
    chain->next = shown.release();
    pick->chains.push_back(chain.get());
    pick->shown.push_back(std::move(chain));
    pick->handles.push_back(handle);
  }
  highlights_.clear();
  SetPickChains(std::move(pick));
  return kHostOk;
}

// --- Writing ---

bool HostSession::HandleTaken(Handle handle) const {
  // Handle 0 counts as taken, so a record that carries it is given a new one. Records in open
  // sequences and in the block draft are searched as well, because they are not in the drawing yet
  // and a handle used there must not be given twice.
  if (handle == 0 || drawing_.HandleInUse(handle)) return true;
  auto in = [handle](const resbuf_16* chain) {
    for (Handle h : RecordHandlesOf(chain)) {
      if (h == handle) return true;
    }
    return false;
  };
  for (const auto& complex : complex_) {
    if (complex && in(complex->chain.get())) return true;
  }
  if (draft_) {
    if (in(draft_->begin.get())) return true;
    for (const Entity& entity : draft_->entities) {
      for (Handle h : RecordHandlesOf(entity.records())) {
        if (h == handle) return true;
      }
    }
  }
  return false;
}

// Gives the name under which a block was really stored, or the name itself when it was not
// renamed. The result is a view into renames_ or into the argument, so it must be used before
// either changes.
std::string_view HostSession::BlockNameFor(std::string_view name) const {
  if (renames_.empty()) return name;
  auto it = renames_.find(name);
  return it != renames_.end() ? std::string_view(it->second) : name;
}

bool HostSession::BlockDefined(std::string_view name) const { return drawing_.FindBlock(name) != nullptr; }

// Gives the record a free handle and a layer, and points an INSERT at the block its name now stands for.
Chain HostSession::Normalise(Chain record, std::string_view defaultLayer) {
  // Works in place on a record the caller has passed over. The handle is kept when it can be read,
  // is not 0 and is free; otherwise a new one takes its place.
  resbuf_16* node5 = const_cast<resbuf_16*>(FindInRecord(record.get(), 5));
  std::optional<Handle> handle = node5 != nullptr ? ParseHandle(TextOf(node5)) : std::nullopt;
  if (handle && !HandleTaken(*handle)) {
    drawing_.ReserveHandle(*handle);  // no new handle may take it while the record waits in a block or sequence
  } else {
    std::string fresh = FormatHandle(drawing_.NewHandle());
    if (node5 != nullptr) {
      char* text = DupString(fresh.c_str());
      if (text == nullptr) throw std::bad_alloc();
      // The old text is released only after the new one exists, so a failed allocation leaves the
      // record whole.
      std::free(node5->value.text);
      node5->value.text = text;
    } else if (!NewResbuf(record.get(), 5, fresh.c_str())) {
      throw std::bad_alloc();
    }
  }
  if (FindInRecord(record.get(), 8) == nullptr) {
    // Group 5 exists by now, as the code above adds one when it is missing, so there is a node to
    // insert after. The last "AcDbEntity" marker is preferred over it, to place the layer within
    // that subclass.
    resbuf_16* after = const_cast<resbuf_16*>(FindInRecord(record.get(), 5));
    for (resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) {
      if (node->code == 100 && TextOf(node) == "AcDbEntity") after = node;
    }
    if (!NewResbuf(after, 8, std::string(defaultLayer).c_str())) throw std::bad_alloc();
  }
  if (UpperIs(RecordType(record.get()), "INSERT")) {
    if (auto* name = const_cast<resbuf_16*>(FindInRecord(record.get(), 2))) {
      // The copy gives DupString a terminated string that does not depend on the text about to be
      // released.
      const std::string actual(BlockNameFor(TextOf(name)));
      if (actual != TextOf(name)) {
        char* text = DupString(actual.c_str());
        if (text == nullptr) throw std::bad_alloc();
        std::free(name->value.text);
        name->value.text = text;
      }
    }
  }
  return record;
}

void HostSession::Add(Chain entity, Target target) { Add(Entity(std::move(entity)), target); }

void HostSession::Add(Entity entity, Target target) {
  // The draft must exist here: Write and BlkMake both check for it before an entity bound for a
  // block can arrive.
  if (target == kToBlock) {
    draft_->entities.push_back(std::move(entity));
    return;
  }
  drawing_.AddEntity(std::move(entity));
}

// Closes the open sequence and stores it as one entity. withSeqend is false when the module's own
// SEQEND is already linked at the tail, so that the entity does not end twice. Without an open
// sequence nothing happens.
void HostSession::FinishComplex(Target target, bool withSeqend) {
  std::optional<Complex>& complex = complex_[target];
  if (!complex) return;
  if (withSeqend) {
    Chain seqend = RecordBuilder()
                       .Text(0, "SEQEND")
                       .Text(5, FormatHandle(drawing_.NewHandle()))
                       .Text(100, "AcDbEntity")
                       .Text(8, complex->layer)
                       .Take();
    complex->tail->next = seqend.release();
  }
  // The chain leaves the slot before it is stored, so the next record finds no sequence open. The
  // tail pointer goes with the slot.
  Chain chain = std::move(complex->chain);
  complex.reset();
  Add(std::move(chain), target);
}

namespace {

// A record copied node by node into a chain of its own, to be changed in place.
Chain CopyRecord(std::span<const resbuf_16* const> nodes) {
  // The nodes are in the order of the span, which need not be the order of their own next
  // pointers, so each is copied singly and linked here. If a copy fails, those made so far are
  // released with record.
  Chain record;
  resbuf_16* last = nullptr;
  for (const resbuf_16* node : nodes) {
    resbuf_16* copy = CopyResbufChain(node, false, true, false);
    if (copy == nullptr) throw std::bad_alloc();
    if (last == nullptr) {
      record.reset(copy);
    } else {
      last->next = copy;
    }
    last = copy;
  }
  return record;
}

}  // namespace

// A record that stands as an entity of its own, written from the module's nodes straight into its compact block: the
// nodes in the order the markers of its kind give them, moved by the placement, the handle and layer given as
// Normalise gives them, each value copied once as CopyResbufChain copies it (a missing text as "", a chunk without
// bytes as none, a 16-bit number sign-extended, the rest of the value zero). A pass over the nodes tells what the
// record becomes and how large it is; the next writes it.
Entity HostSession::MakeEntity(std::span<const resbuf_16* const> order, RecordKind kind,
                               std::string_view defaultLayer, Target target) {
  const std::size_t count = order.size();
  std::vector<NodeFacts>& facts = writeFacts_;
  // facts[i] describes order[i]. The list is a member that keeps its memory between calls, and the
  // loop below overwrites every slot.
  facts.resize(count);
  // For these three indexes the value count means not found, as real ones are smaller.
  std::size_t handleAt = count;  // the first handle
  std::size_t nameAt = count;    // an INSERT's first name
  std::size_t lastEntityMarker = count;
  bool hasLayer = false;
  for (std::size_t i = 0; i < count; ++i) {
    const resbuf_16& node = *order[i];
    const std::uint32_t type = ValueTypeOf(node.code);
    const unsigned valueKind = ResbufKindOf(type);
    std::uint32_t length = 0;  // of a text or chunk
    if (valueKind == kResbufText) {
      length = node.value.text != nullptr ? static_cast<std::uint32_t>(std::strlen(node.value.text)) : 0;
    } else if (valueKind == kResbufBinary && node.value.binary.bytes != nullptr && node.value.binary.length > 0) {
      length = static_cast<std::uint32_t>(node.value.binary.length);
    }
    facts[i] = {type, length};
    // Node 0 is the record type and can be neither handle, layer, name nor marker.
    if (i == 0) continue;
    switch (node.code) {
      case 5:
        if (handleAt == count) handleAt = i;
        break;
      case 8:
        hasLayer = true;
        break;
      case 2:
        if (kind == RecordKind::kInsert && nameAt == count) nameAt = i;
        break;
      case 100:
        // Testing the length first keeps memcmp within the text and skips a missing text, whose
        // length is 0.
        if (length == 10 && std::memcmp(node.value.text, "AcDbEntity", 10) == 0) lastEntityMarker = i;
        break;
      default:
        break;
    }
  }
  auto textAt = [&](std::size_t i) {
    const char* text = order[i]->value.text;
    return text != nullptr ? std::string_view(text, facts[i].length) : std::string_view();
  };

  // The handle: the record's own when free, else a new one in place of it or after the type.
  std::string fresh;
  std::optional<Handle> handle = handleAt < count ? ParseHandle(textAt(handleAt)) : std::nullopt;
  if (handle && !HandleTaken(*handle)) {
    drawing_.ReserveHandle(*handle);
  } else {
    handle = drawing_.NewHandle();
    fresh = FormatHandle(*handle);
    // The size pass must see the text that will be written: replacing "1F" with "10A3" changes the
    // length from 2 to 4.
    if (handleAt < count) facts[handleAt].length = static_cast<std::uint32_t>(fresh.size());
  }
  // The layer, when the record has none: after the last "AcDbEntity" marker, else after the handle.
  const std::size_t layerAfter = hasLayer ? count : lastEntityMarker;
  // An INSERT names the block its name now stands for.
  std::string_view blockName;
  // When the name stays the same, nameAt goes back to count and the node is copied like any other
  // text.
  if (nameAt < count) {
    blockName = BlockNameFor(textAt(nameAt));
    if (blockName == textAt(nameAt))
      nameAt = count;
    else
      facts[nameAt].length = static_cast<std::uint32_t>(blockName.size());
  }

  // Adds up the values the second pass writes, under the same conditions. A node added, left out
  // or changed in length below must be counted here as well, or the block and its contents no
  // longer agree.
  CompactChainWriter::Size size;
  if (handleAt == count) size.Text(fresh.size());
  if (!hasLayer) size.Text(defaultLayer.size());
  for (const NodeFacts& node : facts) {
    const unsigned valueKind = ResbufKindOf(node.type);
    if (valueKind == kResbufText)
      size.Text(node.length);
    else if (valueKind == kResbufBinary)
      size.Chunk(node.length);
    else
      size.Scalar(valueKind);
  }

  CompactChainWriter out(size, entityArena_);
  const std::string_view type = textAt(0);
  // Points bound for the drawing are moved by the placement; those bound for a block keep the
  // coordinates the module gave.
  const bool moving = target == kToDrawing;
  auto handleAndLayer = [&] {
    // An empty fresh means that the record keeps its own handle, written as the module spelled it.
    // The layer follows here only when there is no "AcDbEntity" marker to carry it.
    out.Text(5, fresh.empty() ? textAt(handleAt) : std::string_view(fresh));
    if (!hasLayer && layerAfter == count) out.Text(8, defaultLayer);
  };
  out.Text(0, type);
  if (handleAt == count) handleAndLayer();
  for (std::size_t i = 1; i < count; ++i) {
    const resbuf_16& node = *order[i];
    if (i == handleAt) {
      handleAndLayer();
      // Skipping the layer test at the end of the loop loses nothing, since layerAfter is a group
      // 100 node and this one is group 5.
      continue;
    }
    const std::uint32_t valueType = facts[i].type;
    switch (const unsigned valueKind = ResbufKindOf(valueType)) {
      case kResbufText:
        out.Text(node.code, i == nameAt ? blockName : textAt(i));
        break;
      case kResbufBinary:
        out.Chunk(node.code, node.value.binary.bytes, node.value.binary.length);
        break;
      case kResbufInt16:
      case kResbufSmallInt:
      case kResbufFlag16: {
        resval_16 value{};
        // Assigning to the wider field carries the sign over: the 16-bit value 0xFFFF, which is
        // -1, is stored as 0xFFFFFFFF.
        value.int32 = node.value.int16;
        out.Scalar(node.code, value, valueKind);
        break;
      }
      case kResbufPoint:
        if (moving) {
          // The module's node is read-only, so the move is made on a copy of it.
          resbuf_16 moved = node;
          placement_.Apply(type, moved);
          out.Scalar(node.code, moved.value, valueKind);
        } else {
          out.Scalar(node.code, node.value, valueKind);
        }
        break;
      default: {
        // Numbers of four or eight bytes, the rest of the eight zero.
        resval_16 value{};
        if (ResbufSizeOf(valueType) == sizeof value.int32)
          value.int32 = node.value.int32;
        else
          std::memcpy(&value, &node.value, sizeof value.int64);
        out.Scalar(node.code, value, valueKind);
        break;
      }
    }
    if (i == layerAfter) out.Text(8, defaultLayer);
  }
  return Entity(out.Take(), *handle);
}

// Works in passes: split the chain into records, order each with its markers, check the sequence,
// then store. All refusals come before the storing pass, so a chain with one bad record adds
// nothing.
int HostSession::Write(const resbuf_16* chain, Target target) {
  if (target == kToBlock && !draft_) return kHostError;
  // Split into records, leaving out host header nodes and extended-data markers; nothing is copied yet. Record i
  // is nodes[records[i].start] up to the next record's start. What the checks look up in a record (an INSERT's name,
  // whether attributes follow) is noted on the way. The lists keep their memory from one call to the next.
  std::vector<const resbuf_16*>& nodes = writeNodes_;
  std::vector<WrittenRecord>& records = writeRecords_;
  nodes.clear();
  records.clear();
  // The first node looked at has code 0, so a record has been started before the branches that use
  // records.back() can run.
  for (const resbuf_16* node = FirstRecord(chain); node != nullptr; node = node->next) {
    const unsigned kind = ValueKindOf(node->code);
    if (kind == kResbufEntityName || node->code == -3) continue;
    // A group code without a known value type makes the whole chain refused, as its value could
    // not be read or copied.
    if (kind == kResbufUnknown) return kHostError;
    if (node->code == 0) {
      records.push_back({nodes.size(), KindOfRecord(TextOf(node))});
    } else if (node->code == 2 && records.back().name == nullptr) {
      records.back().name = node;
    } else if (node->code == 66 && records.back().follows == nullptr) {
      records.back().follows = node;
    }
    nodes.push_back(node);
  }
  if (records.empty()) return kHostError;
  const std::size_t count = records.size();
  // With this extra entry, recordAt can use the start of record i + 1 for the last record too.
  // count was taken before it, so the loops do not visit it.
  records.push_back({nodes.size(), RecordKind::kEntity});  // the end of the last record
  auto recordAt = [&](std::size_t i) {
    return std::span<const resbuf_16* const>(nodes).subspan(records[i].start, records[i + 1].start - records[i].start);
  };
  // The kind of the records that follow a record as its parts (VERTEX, ATTRIB); kEntity when none do.
  auto childOf = [&](std::size_t i) {
    const RecordKind kind = records[i].kind;
    if (kind == RecordKind::kPolyline) return RecordKind::kVertex;
    // Group 66 with value 1 announces that ATTRIB records follow the INSERT; without it the INSERT
    // is stored as a single entity.
    if (kind == RecordKind::kInsert && records[i].follows != nullptr && records[i].follows->value.int16 == 1) {
      return RecordKind::kAttrib;
    }
    return RecordKind::kEntity;
  };

  // Every record gets the subclass markers of its kind, so that the drawing file reads back; a record the host
  // cannot lay out is refused. Record i's nodes in that order are order[orderStarts[i]] up to the next one's.
  std::vector<const resbuf_16*>& order = writeOrder_;
  std::vector<std::size_t>& orderStarts = writeOrderStarts_;
  order.clear();
  orderStarts.clear();
  // Allows for about four added markers a record; it saves memory moves and is not a limit.
  order.reserve(nodes.size() + 4 * count);
  for (std::size_t i = 0; i < count; ++i) {
    orderStarts.push_back(order.size());
    // A TRANSFORM record steers the placement and is not stored. Its start is noted all the same,
    // leaving an empty range, so that the indexes of records and orderStarts stay in step.
    if (records[i].kind == RecordKind::kTransform) continue;
    if (OrderWithSubclassMarkers(recordAt(i), order) == SubclassMarkers::kUnknownKind) {
      Note("refused: " + std::string(RecordType(nodes[records[i].start])) +
           " without subclass markers (group 100): the host cannot lay out this kind of entity");
      return kHostError;
    }
  }
  orderStarts.push_back(order.size());
  auto orderAt = [&](std::size_t i) {
    return std::span<const resbuf_16* const>(order).subspan(orderStarts[i], orderStarts[i + 1] - orderStarts[i]);
  };

  // Check the whole chain before anything is written.
  RecordKind child = complex_[target] ? complex_[target]->child : RecordKind::kEntity;
  for (std::size_t i = 0; i < count; ++i) {
    const RecordKind kind = records[i].kind;
    if (kind == RecordKind::kTransform) {
      if (!Placement::Accepts(nodes[records[i].start])) return kHostError;
      continue;
    }
    // Follows the sequence as the storing pass will. POLYLINE, VERTEX, VERTEX, SEQEND, LINE
    // passes, and so it does without the SEQEND, since the LINE also ends the sequence. LINE,
    // VERTEX is refused, because no sequence is open at the VERTEX.
    if (child != RecordKind::kEntity) {
      if (kind == child) continue;
      child = RecordKind::kEntity;
      if (kind == RecordKind::kSeqend) continue;
    }
    if (IsSubRecord(kind)) return kHostError;
    // An INSERT needs its block in the drawing, looked up under the name it was stored by. A block
    // still in draft is not there yet and does not count.
    if (kind == RecordKind::kInsert && !BlockDefined(BlockNameFor(TextOf(records[i].name)))) return kHostError;
    child = childOf(i);
  }

  for (std::size_t i = 0; i < count; ++i) {
    const resbuf_16* source = nodes[records[i].start];
    const RecordKind kind = records[i].kind;
    if (kind == RecordKind::kTransform) {
      // For a block the TRANSFORM has been checked but has no effect, since points there are not
      // moved.
      if (target == kToDrawing) placement_.Take(source);
      continue;
    }
    std::optional<Complex>& complex = complex_[target];
    if (complex) {
      const bool end = kind == RecordKind::kSeqend;
      if (end || kind == complex->child) {
        Chain record = CopyRecord(orderAt(i));
        if (target == kToDrawing) placement_.Apply(record.get());
        // A part without a layer of its own gets the layer of the entity that opened the sequence,
        // not the current one.
        std::string layer = complex->layer;
        // Normalise must run before the record is linked in: HandleTaken searches the open
        // sequence, would find the record's own handle there and replace it.
        Chain normal = Normalise(std::move(record), layer);
        resbuf_16* normalTail = Tail(normal.get());
        complex->tail->next = normal.release();
        complex->tail = normalTail;
        if (end) FinishComplex(target, false);
        continue;
      }
      // A record of another kind ends the sequence, and as the module sent no SEQEND the host adds
      // one. The record itself is then handled as the start of something new.
      FinishComplex(target, true);
    }
    const RecordKind childKind = childOf(i);
    if (childKind == RecordKind::kEntity) {
      Add(MakeEntity(orderAt(i), kind, drawing_.currentLayer(), target), target);
      continue;
    }
    Chain record = CopyRecord(orderAt(i));
    if (target == kToDrawing) placement_.Apply(record.get());
    Chain normal = Normalise(std::move(record), drawing_.currentLayer());
    // The layer and the tail are read before the chain moves into the slot. Normalise has made
    // sure that there is a layer.
    std::string layer(TextOf(FindInRecord(normal.get(), 8)));
    resbuf_16* tail = Tail(normal.get());
    // The sequence stays open when the call returns, so its parts may arrive in later calls to
    // Write.
    complex_[target] = Complex{std::move(normal), childKind, layer, tail};
  }
  return kHostOk;
}

// --- Blocks ---

int HostSession::BlkMake(int step, va_list args) {
  // The steps follow one another: 0 begins a draft, 1 writes records into it and may be repeated,
  // 2 ends it and adds the block to the drawing. Steps 1 and 2 fail without a draft. Each step
  // reads its own arguments, so their types and order must match the call.
  switch (step) {
    case 0: {
      const char* name = va_arg(args, const char*);
      // This argument is not used, but it has to be read to reach the three coordinates behind it.
      va_arg(args, int);
      double x = va_arg(args, double), y = va_arg(args, double), z = va_arg(args, double);
      if (name == nullptr || *name == '\0') return kHostError;
      // A sequence left over from an unfinished block must not run on into this one. The old draft
      // itself is replaced below.
      complex_[kToBlock].reset();
      std::string actual = name;
      bool anonymous = name[0] == '*';
      // Only a name starting with "*" is exchanged when it is taken; any other name is kept even
      // if such a block exists, and AddBlock decides at step 2.
      if (anonymous && BlockDefined(actual)) actual = drawing_.FreeBlockName("*U");
      const double base[3] = {x, y, z};
      PackedChainBuilder& record = entityBuilder_;
      AppendBlockRecordHead(record, "BLOCK", drawing_.NewHandle(), "AcDbBlockBegin");
      AppendText(record, 2, actual);
      record.Append(70).value.int32 = anonymous ? 1 : 0;
      std::memcpy(record.Append(10).value.point, base, sizeof base);
      AppendText(record, 3, actual);
      AppendText(record, 1, "");
      PackedChain begin = record.Take();
      // The requested name is kept beside the name in the record, because the module does not
      // learn of a changed name and goes on using its own.
      draft_ = BlockDraft{name, std::move(begin), {}};
      return kHostOk;
    }
    case 1: {
      const resbuf_16* chain = va_arg(args, const resbuf_16*);
      if (!draft_) return kHostError;
      return Write(chain, kToBlock);
    }
    case 2: {
      const char* name = va_arg(args, const char*);
      if (!draft_ || name == nullptr) return kHostError;
      // Copied now, because the BLOCK record this text lies in is moved into the block below.
      std::string actual(TextOf(FindInRecord(draft_->begin.get(), 2)));
      if (!host_api::SameNameInAnyCase(name, draft_->requested) && !host_api::SameNameInAnyCase(name, actual)) {
        return kHostError;
      }
      // Must come before the draft's entities are moved out, or a sequence still open would be
      // missing from the block.
      FinishComplex(kToBlock, true);
      PackedChainBuilder& record = entityBuilder_;
      AppendBlockRecordHead(record, "ENDBLK", drawing_.NewHandle(), "AcDbBlockEnd");
      PackedChain end = record.Take();
      Block block(std::move(draft_->begin), std::move(end));
      block.entities = std::move(draft_->entities);
      std::string requested = draft_->requested;
      draft_.reset();
      // The draft is gone by now, so after a refusal the module has to begin again at step 0.
      if (!drawing_.AddBlock(std::move(block))) return kHostError;
      // If "*U3" was taken and the block was stored as "*U8", later INSERT records naming "*U3"
      // are pointed at "*U8". When the block got the name it asked for, an older entry is removed
      // so that it no longer leads elsewhere.
      if (requested != actual)
        renames_[requested] = actual;
      else
        renames_.erase(requested);
      return kHostOk;
    }
    default:
      return kHostError;
  }
}

// The first call, or a nonzero argument, lists all blocks as they are then, each as its BLOCK
// record, its entities and its ENDBLK: a block with two entities gives four chains. Blocks added
// later appear after a restart. Past the end it keeps returning null, where EntNext would start
// over.
resbuf_16* HostSession::BlkNext(int first) {
  if (first != 0 || !blockWalkStarted_) {
    blockWalk_.clear();
    blockNext_ = 0;
    blockWalkStarted_ = true;
    for (const Block& block : drawing_.blocks()) {
      blockWalk_.push_back(HandOut(WithHeader(block.handle(), block.begin.get())));
      for (const Entity& entity : block.entities) {
        blockWalk_.push_back(HandOut(WithHeader(entity)));
      }
      Handle endHandle = ParseHandle(TextOf(FindInRecord(block.end.get(), 5))).value_or(0);
      blockWalk_.push_back(HandOut(WithHeader(endHandle, block.end.get())));
    }
  }
  if (blockNext_ >= blockWalk_.size()) return nullptr;
  return blockWalk_[blockNext_++];
}

// --- Variables, prompts and the rest ---

int HostSession::LayerFromKey(const char* key, char* buffer, int size) {
  // Returns 1 for a known key and 0 otherwise. An unknown key that fits is still copied to the
  // buffer, so the caller can use it as a layer name. If the name does not fit with its
  // terminator, the buffer is emptied: size 5 holds "WALL" but not "WALLS".
  if (key == nullptr || buffer == nullptr || size <= 0) return 0;
  std::string layer = key;
  bool known = false;
  // The key table goes before the drawing's layers. A layer found in the drawing is returned in
  // the spelling stored there.
  if (auto it = layerKeys_.find(layer); it != layerKeys_.end()) {
    layer = it->second;
    known = true;
  } else if (const TableEntry* entry = drawing_.FindLayer(key)) {
    layer = entry->name;
    known = true;
  }
  if (layer.size() + 1 > static_cast<std::size_t>(size)) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, layer.c_str(), layer.size() + 1);
  return known ? 1 : 0;
}

// These two names are answered from the drawing, so they change with it, and an entry of the same
// name in variables_ is not reached. The pointer leads to the live value, so the callers copy from
// it at once.
const std::string* HostSession::VariableValue(std::string_view name) const {
  if (win::EqualNoCase(name, "CLAYER")) return &drawing_.currentLayer();
  if (win::EqualNoCase(name, "TEXTSTYLE")) return &drawing_.textStyle();
  auto it = variables_.find(std::string(name));
  return it != variables_.end() ? &it->second : nullptr;
}

resbuf_16* HostSession::GetVar(const char* name, int code) {
  // The value is given as text, so a group code of another value type is refused.
  if (name == nullptr || ValueKindOf(code) != kResbufText) return nullptr;
  const std::string* value = VariableValue(name);
  if (value == nullptr) return nullptr;
  Chain node(BuildResbufs(&kListMode, code, value->c_str(), -9));
  if (!node) throw std::bad_alloc();
  return HandOut(std::move(node));
}

const char* HostSession::GetVarText(const char* name) {
  if (name == nullptr) return nullptr;
  const std::string* value = VariableValue(name);
  if (value == nullptr) return nullptr;
  // The copy is kept until EndCommand, apart from the variable itself, which may change in the
  // meantime.
  textsHandedOut_.push_back(*value);
  return textsHandedOut_.back().c_str();
}

// The prompt is noted even when the call then fails. On an error or a cancelled question the
// caller's point keeps its old coordinates.
int HostSession::GetPoint(const double* base, const char* prompt, double* point) {
  std::string text = prompt != nullptr ? prompt : "";
  Note("point: " + text);
  if (point == nullptr) return kHostError;
  PointRequest request{text, std::nullopt};
  if (base != nullptr) request.base = Point3{base[0], base[1], base[2]};
  std::optional<Point3> given = AskPoint(request, window_);
  if (!given) return kHostCancel;
  point[0] = given->x;
  point[1] = given->y;
  point[2] = given->z;
  return kHostOk;
}

// Leaves the coordinates as they are; the result only tells whether a point was given.
int HostSession::Transform(double* point, int) { return point != nullptr ? kHostOk : kHostError; }

ItemRecordset* HostSession::OpenItemDatabase(int letter) {
  // An opener set on the session takes the place of the discipline databases, and nothing is noted
  // for it.
  if (opener_) return opener_(static_cast<char>(letter));
  std::string told;
  ItemRecordset* database = OpenDisciplineDatabase(static_cast<char>(letter), &told);
  if (!told.empty()) Note("told: " + told);
  return database;
}

// Splits the text at line feeds and runs the pieces. Two line feeds in a row give an empty word,
// which ends the points of a LINE: "LINE\n0,0\n1,0\n\n" becomes LINE, 0,0, 1,0 and an empty word.
// A single line feed at the end adds no word.
int HostSession::ExtSend(const char* text) {
  if (text == nullptr) return kHostError;
  Note("command: " + Escaped(text));
  std::vector<std::string> words;
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    words.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return RunCommandWords(words, 0);
}

// Each branch takes the words of its command and moves i past them. An error is remembered in
// result, but the words after it still run.
int HostSession::RunCommandWords(const std::vector<std::string>& words, int depth) {
  // A command's name with its underscore (the language-neutral form) or without, in any case.
  auto name = [](const std::string& word) {
    std::string upper = Upper(word);
    return !upper.empty() && upper[0] == '_' ? upper.substr(1) : upper;
  };
  auto point = [](const std::string& word, double* xy) {
    // Both numbers must be read, so "5" is not a point. Text after the second number is ignored,
    // and z is left at 0 by the caller.
    return std::sscanf(word.c_str(), "%lf,%lf", &xy[0], &xy[1]) == 2;
  };
  int result = kHostOk;
  for (std::size_t i = 0; i < words.size();) {
    const std::string command = name(words[i]);
    const std::string argument = i + 1 < words.size() ? words[i + 1] : std::string();
    if (command == "ERASE" && (name(argument) == "L" || name(argument) == "LAST")) {
      if (drawing_.entities().empty()) {
        result = kHostError;
      } else {
        drawing_.RemoveEntity(drawing_.entities().back().handle());
      }
      i += 2;
    } else if (command == "FILEDIA" && i + 1 < words.size()) {
      variables_["FILEDIA"] = argument;
      i += 2;
    } else if (command == "SCRIPT" && i + 1 < words.size()) {
      // The file's lines, run as if typed; a script may run another, a few deep.
      std::string path = argument;
      // The length test keeps a lone quotation mark from being taken as both the opening and the
      // closing one.
      if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
      std::ifstream file(win::HostPath(path), std::ios::binary);
      std::vector<std::string> lines;
      for (std::string line; std::getline(file, line);) {
        // The file is opened in binary mode, so lines that end in CR LF still carry the CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
      }
      // A file that cannot be opened does not reach its end state, so it is reported here. The
      // depth test stops a script that runs itself.
      if (!file.eof() || depth >= kScriptDepth) {
        result = kHostError;
      } else if (RunCommandWords(lines, depth + 1) != kHostOk) {
        result = kHostError;
      }
      i += 2;
    } else if (command == "LINE") {
      // Points "x,y" one after the other, each pair of neighbours a LINE, up to an empty line.
      double from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
      bool started = false;
      // Stops at the first word that is not a point and leaves it to the outer loop, which skips
      // an empty word and runs a command. The points 0,0, 1,0 and 1,1 give two lines.
      for (++i; i < words.size() && point(words[i], to); ++i) {
        if (started) {
          const std::int32_t mode = 1;
          resbuf_16* line = BuildResbufs(&mode, 5020, "LINE", 10, from, 11, to, 5000);
          // Write copies the values it stores, so the list can be released right after.
          if (line == nullptr || Write(line, kToDrawing) != kHostOk) result = kHostError;
          ReleaseResbufs(line);
        }
        std::copy(to, to + 3, from);
        started = true;
      }
    } else {
      ++i;  // recorded only
    }
  }
  return result;
}

int HostSession::Prompt(const char* text) {
  Note("prompt: " + Escaped(text != nullptr ? text : ""));
  return kHostOk;
}

// The longest value in characters, without the terminator, so the buffer given to GetEnv needs 42
// bytes.
constexpr std::size_t kEnvironmentValueMax = 41;

// The buffer's size is not passed, so the caller must provide room for the longest value. A longer
// one is refused, and the buffer is untouched on failure.
int HostSession::GetEnv(const char* name, char* buffer) {
  if (name == nullptr || buffer == nullptr) return kHostError;
  auto it = environment_.find(name);
  if (it == environment_.end() || it->second.size() > kEnvironmentValueMax) return kHostError;
  std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
  return kHostOk;
}

// A value of 41 characters is accepted and one of 42 refused, which keeps each value set here
// readable through GetEnv. An empty value is allowed, an empty name is not.
int HostSession::SetEnv(const char* name, const char* value) {
  if (name == nullptr || *name == '\0' || value == nullptr || std::strlen(value) > kEnvironmentValueMax) {
    return kHostError;
  }
  environment_[name] = value;
  Note("env " + std::string(name) + " = " + Escaped(value));
  return kHostOk;
}

// A name that is not set and one set to an empty value give the same result.
std::string HostSession::EnvironmentValue(std::string_view name) const {
  auto it = environment_.find(std::string(name));
  return it != environment_.end() ? it->second : std::string();
}

// The code is noted and nothing is run, yet the module is told that it succeeded.
int HostSession::RunCommand(int code) {
  Note("VMCommand " + std::to_string(code));
  return kHostOk;
}

int HostSession::ProfilePath(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return kHostError;
  std::string folder = win::ProfileFolder();
  // The terminator needs room too: a folder of 10 characters takes a size of 11. If it does not
  // fit, the caller gets an empty string and an error instead of a shortened path.
  if (folder.size() + 1 > static_cast<std::size_t>(size)) {
    buffer[0] = '\0';
    return kHostError;
  }
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return kHostOk;
}

}  // namespace qor::host
