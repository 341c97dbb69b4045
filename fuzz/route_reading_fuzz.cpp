// A route read from the drawing as the route commands read it: the route dialog's own reading of the picked
// entities (CQorRouteV::ReadRouteFromDrawing: as EditRouteV reads a route the dialog wrote, and as RouteV reads
// lines drawn by hand; a route read taken into the dialog as it opens) and the route editor's
// (CRouteEditDlg::ReadRouteFromDrawing: the routes the pick names by their stamps, each taken out whole by the
// host's selection by item data, their sections built from the axes, the parts chosen read back from their block
// references with the sample air database, and the route derived again by the route stage), each through a host
// record whose pick is the input's entities. The input is definition bytes (as the definition target's): each
// record with the VERTEX and SEQEND records after it is one picked entity, except the records from a BLOCK record
// to its ENDBLK, which are the drawing's block definitions the host walks for the editor. The seeds are what RouteV,
// RouteT and EditRouteV write on the samples (axes, labels, dimension texts and the block references of ducts and
// fittings, with their block definitions), the edit sample and axes drawn by hand (arcs; item data for each way of
// giving the air).
// Checks: every picked entity the route dialog reads is kept by it (as an axis or as an entity of the route) or
// handed back to the drawing, once, and whatever goes back is a chain the drawing can hold; every section names an
// axis that is there, or none. The route editor hands the whole pick back, once, and keeps every entity its
// stamps take out, or on a refusal hands each of them back, once; every section names an axis it read, and the
// stage marks no more sections than the route has.
// What it cannot reach: the dialogs' pages and previews beyond what the reading makes, the part wizard's drawing of
// each item (a module of its own; part_parameters_fuzz reads the part lists and parameters), the item database's
// records beyond the sample's.
// reads: route/model/src/near_points.cpp
// reads: route/model/src/route_axis.cpp
// reads: route/model/src/route_axis_chains.cpp
// reads: route/model/src/route_check.cpp
// reads: route/model/src/route_segment_xdata.cpp
// reads: route/model/src/written_parts.cpp
// reads: route/ui/src/route_dialog_read.cpp
// reads: route/ui/src/route_edit_read.cpp
// reads: route/ui/src/route_edit_route.cpp
// not reading: WriteXdata|ConnectionPoints|MovesItsEndPoint|FollowsTheFitting|ShowMessage|AddPositionMarker
// not reading: AddConnectionMarker|PickRoom|ReadUnderlay|ParseParameterTable
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_modules.h"
#include "fuzz_profile.h"
#include "host_api/host_interface.h"
#include "itemdb/database_file.h"
#include "itemdb/definition_codec.h"
#include "mfc/module_state.h"
#include "route/route_dialog.h"
#include "route/route_context.h"
#include "route/route_edit_dlg.h"
#include "route/item_data.h"
#include "win/module.h"

namespace {

using qor::itemdb::ChainPtr;
using qor::itemdb::Groups;

constexpr std::size_t kMaxEntities = 96;
constexpr int kUnitsPerMetre = 1000;

// A walk over chains, each behind a header node of its own.
class HeaderWalk {
 public:
  void Reset(const std::vector<resbuf_16*>& chains) {
    headers_.assign(chains.size(), resbuf_16{});
    for (std::size_t i = 0; i < chains.size(); ++i) headers_[i] = resbuf_16{chains[i], -1, {}};
    next_ = 0;
    ended_ = false;
  }
  resbuf_16* Next(int first) {
    if (first != 0 || ended_) next_ = 0;
    ended_ = next_ >= headers_.size();
    return ended_ ? nullptr : &headers_[next_++];
  }

 private:
  std::vector<resbuf_16> headers_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

// The host the commands read through: the pick and the block table of the input, each record handed out with a
// header node before it as the host hands them, null after the last and the first again after that; what a
// command writes to the drawing is counted and checked.
class FuzzHost {
 public:
  static void Set(const Groups& groups) {
    picked_.clear();
    blocks_.clear();
    const std::vector<qor::itemdb::Record> records = qor::itemdb::RecordsOf(groups);
    const auto chain = [&groups](std::size_t begin, std::size_t end) {
      return qor::itemdb::ChainOfGroups(Groups(groups.begin() + static_cast<std::ptrdiff_t>(begin),
                                               groups.begin() + static_cast<std::ptrdiff_t>(end)));
    };
    bool inBlock = false;
    for (std::size_t i = 0; i < records.size();) {
      const std::string& type = groups[records[i].begin].text;
      if (inBlock || type == "BLOCK") {
        inBlock = type != "ENDBLK";
        blocks_.emplace_back(chain(records[i].begin, records[i].end));
        ++i;
        continue;
      }
      // An entity with the VERTEX and SEQEND records after it.
      const std::size_t begin = records[i].begin;
      std::size_t end = records[i++].end;
      while (i < records.size() &&
             (groups[records[i].begin].text == "VERTEX" || groups[records[i].begin].text == "SEQEND")) {
        end = records[i++].end;
      }
      if (picked_.size() < kMaxEntities) picked_.emplace_back(chain(begin, end));
    }
    made = 0;
    taken = 0;
    pick_.Reset(Pointers(picked_));
    table_.Reset(Pointers(blocks_));
  }
  static std::size_t PickedCount() { return picked_.size(); }

  static resbuf_16* EntNext(int first) { return pick_.Next(first); }
  static resbuf_16* BlkNext(int first) { return table_.Next(first); }
  static int EntMake(const resbuf_16* chain, int) {
    FUZZ_CHECK(qor::itemdb::GroupsOfChain(chain));
    ++made;
    return kHostOk;
  }

  // The host's selection by item data: the pick becomes every picked entity whose item data of the application
  // holds the value first (the drawing here is the pick).
  static int SelectByItemData(const char* application, const char* value, int) {
    std::vector<resbuf_16*> selected;
    for (const ChainPtr& chain : picked_) {
      std::string found;
      if (XdataFindValue(chain.get(), 1001, application, found) == 1 && found == value) selected.push_back(chain.get());
    }
    if (selected.empty()) return kHostError;
    taken += selected.size();
    pick_.Reset(selected);
    return kHostOk;
  }

  static inline std::size_t made = 0;   // entities written to the drawing
  static inline std::size_t taken = 0;  // entities the selections by item data picked

 private:
  static std::vector<resbuf_16*> Pointers(const std::vector<ChainPtr>& chains) {
    std::vector<resbuf_16*> pointers;
    for (const ChainPtr& chain : chains) pointers.push_back(chain.get());
    return pointers;
  }

  static inline std::vector<ChainPtr> picked_, blocks_;
  static inline HeaderWalk pick_, table_;
};

Export2D host{};
qor::itemdb::RecordsetPtr database;  // the sample air database, opened once

// ---- The route dialog ----------------------------------------------------------------------------------------

void ReadWithTheRouteDialog(int edit) {
  const RouteContext context = RouteContext::ForRoute(kUnitsPerMetre, "");
  CQorRouteV dialog(nullptr, nullptr, kUnitsPerMetre, 1.0, "0", &context);
  dialog.Route.Host = &host;
  // The standard sizes the module's settings give the dialog as it opens.
  dialog.Route.RectSizes = {"100", "200", "300", "400", "500"};
  dialog.Route.RoundSizes = {"100", "200", "315", "400"};
  FuzzHost::made = 0;
  if (dialog.ReadRouteFromDrawing(edit) != 1) return;
  // What the reading did not keep went back to the drawing, once.
  FUZZ_CHECK(FuzzHost::made + static_cast<std::size_t>(dialog.AxisEntities.GetSize()) +
                 static_cast<std::size_t>(dialog.RouteEntities.GetSize()) ==
             FuzzHost::PickedCount());
  for (const std::int32_t axis : dialog.SectionAxes) FUZZ_CHECK(axis >= -1 && axis < dialog.AxisEntities.GetSize());
  dialog.TakeRouteAsRead();
}

// ---- The route editor ----------------------------------------------------------------------------------------

void ReadWithTheRouteEditor() {
  CRouteEditDlg editor(nullptr, database.get(), kUnitsPerMetre, 1.0);
  editor.host = &host;
  FuzzHost::made = 0;
  FuzzHost::taken = 0;
  const int read = editor.ReadRouteFromDrawing(0);
  if (read != 1) {
    // Refused: the pick and everything the stamps took out went back to the drawing, once.
    FUZZ_CHECK(FuzzHost::made == FuzzHost::PickedCount() + FuzzHost::taken);
    return;
  }
  // The pick went back whole; what the stamps took out the editor keeps.
  FUZZ_CHECK(FuzzHost::made == FuzzHost::PickedCount());
  const std::size_t kept = static_cast<std::size_t>(editor.routeEntities.GetSize() + editor.textEntities.GetSize() +
                                                    editor.axisEntities.GetSize() + editor.ownedEntities.GetSize());
  FUZZ_CHECK(kept == FuzzHost::taken);
  for (const std::int32_t axis : editor.sectionAxes) {
    FUZZ_CHECK(axis >= -1 && axis < editor.axisEntities.GetSize());
  }
  FUZZ_CHECK(editor.lostSections.size() <= static_cast<std::size_t>(editor.Route.Sections.GetSize()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  const std::filesystem::path binaries = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  // The module's strings and dialog templates (the problem view's among them).
  HINSTANCE resources = LoadLibraryA((binaries / "QOR_ROUTEV.vmr").c_str());
  FUZZ_CHECK(resources != nullptr);
  AfxSetResourceHandle(resources);
  qor::fuzz::KeepModulesLoaded({"VM_9_MS.crx", "Wizard.dll", "LYRSET.CRX"});
  database = qor::itemdb::OpenDatabaseFile((binaries / "QOR_V.MDB").string(), qor::itemdb::OpenMode::ReadOnly);
  FUZZ_CHECK(database != nullptr);
  host.EntNext = &FuzzHost::EntNext;
  host.BlkNext = &FuzzHost::BlkNext;
  host.EntMake = &FuzzHost::EntMake;
  // The host program the editor's selection by item data reaches, beside the modules.
  qor::win::RegisterModule(kHostModuleLT, (binaries / kHostModuleLT).string(),
                           {{"SelectByItemData", reinterpret_cast<FARPROC>(&FuzzHost::SelectByItemData)}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<Groups> groups = qor::itemdb::DecodeGroups(data, size);
  if (!groups) return 0;
  FuzzHost::Set(*groups);
  ReadWithTheRouteDialog(1);
  ReadWithTheRouteDialog(0);
  ReadWithTheRouteEditor();
  FuzzHost::Set({});
  return 0;
}
