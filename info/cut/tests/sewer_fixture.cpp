/*
 * Builds item chains node by node and puts them before the module as if they had been picked, by
 * swapping its alt_entnext for EntNext, which walks a list kept in this file. That list and its
 * position are shared by every Pick, so only one may live at a time: the end of an inner one would
 * empty the outer one's list. The other helpers set up the resource handle, a database copy and
 * plain items for the tests.
 */
#include "sewer_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host_api/item_recordset.h"
#include "mfc/module_state.h"
#include "win/module.h"

namespace cut_test {
namespace {

// Only pointers are kept, so the caller's chains must outlive the Pick.
std::vector<const resbuf_16*> picked;
std::size_t nextPicked = 0;

// A nonzero `first` starts again from the first chain; null marks the end, also for an empty pick.
resbuf_16* EntNext(int first) {
  if (first != 0) nextPicked = 0;
  if (nextPicked >= picked.size()) return nullptr;
  return const_cast<resbuf_16*>(picked[nextPicked++]);
}

// tail_ holds the address of the slot the next node goes into, at first head_ itself, so the first
// Add needs no case of its own. A copied writer would still point into the original.
class ChainWriter {
 public:
  void Add(resbuf_16* node) {
    *tail_ = node;
    tail_ = &node->next;
  }
  ResbufChain Take() { return ResbufChain(head_); }

 private:
  resbuf_16* head_ = nullptr;
  resbuf_16** tail_ = &head_;
};

}  // namespace

ResbufChain SewerItem(const char* id, InfoPoint origin, const std::vector<Connection>& connections,
                      const std::vector<std::pair<std::string, std::string>>& data) {
  ChainWriter chain;
  chain.Add(ResbufNewInt(-1, 7));
  chain.Add(ResbufNewString(0, "INSERT"));
  chain.Add(ResbufNewString(8, "KAN"));
  chain.Add(ResbufNewString(2, (std::string("QOR_") + id).c_str()));
  chain.Add(ResbufNewPoint(10, origin));
  chain.Add(ResbufNewString(1001, "QOR_INSPT"));
  chain.Add(ResbufNewInt(1070, 0));
  // The record is the count, then four lines for each connection: a pipe gives 2, then 150, 1, 3,
  // A, then 150, 1, 3, B.
  std::string pts = std::to_string(connections.size());
  for (const Connection& c : connections) {
    chain.Add(ResbufNewPoint(1010, c.at));
    // The direction is stored as a second point one step outward: B of a 3 long pipe gives (3, 0)
    // and (4, 0). The height is that of the connection, so direction.z has no effect.
    chain.Add(ResbufNewPoint(1010, {c.at.x + c.direction.x, c.at.y + c.direction.y, c.at.z}));
    pts += std::string("\n150\n1\n3\n") + c.letter;
  }
  chain.Add(ResbufNewString(1001, "QOR_DATA"));
  chain.Add(ResbufNewString(1000, id));
  chain.Add(ResbufNewString(1000, "_PTS"));
  chain.Add(ResbufNewString(1000, pts.c_str()));
  for (const auto& [key, value] : data) {
    chain.Add(ResbufNewString(1000, key.c_str()));
    chain.Add(ResbufNewString(1000, value.c_str()));
  }
  return chain.Take();
}

ResbufChain Pipe(InfoPoint origin, double length, const std::vector<std::pair<std::string, std::string>>& data) {
  return SewerItem("ZKA0000-0001", origin, {{'A', {0, 0, 0}, {-1, 0, 0}}, {'B', {length, 0, 0}, {1, 0, 0}}}, data);
}

ResbufChain OtherEntity(const char* type, InfoPoint point) {
  ChainWriter chain;
  chain.Add(ResbufNewInt(-1, 9));
  chain.Add(ResbufNewString(0, type));
  chain.Add(ResbufNewString(8, "0"));
  chain.Add(ResbufNewPoint(10, point));
  return chain.Take();
}

Pick::Pick(std::vector<const resbuf_16*> chains)
    : savedEntNext_(theModuleContext.alt_entnext), savedUnits_(theModuleContext.units) {
  picked = std::move(chains);
  nextPicked = 0;
  theModuleContext.alt_entnext = &EntNext;
  theModuleContext.units = 1;
}

Pick::~Pick() {
  picked.clear();
  theModuleContext.alt_entnext = savedEntNext_;
  theModuleContext.units = savedUnits_;
}

ModuleResources::ModuleResources()
    : library_(LoadLibraryA((qor::test::BinDir() + "/QOR_INFO.vmr").c_str())), previous_(AfxGetResourceHandle()) {
  AfxSetResourceHandle(library_);
}

ModuleResources::~ModuleResources() {
  // The handle goes back before the library is freed, so that it never names an unloaded module.
  AfxSetResourceHandle(previous_);
  FreeLibrary(library_);
}

SewerDatabase::SewerDatabase() {
  HMODULE library = LoadLibraryA("qorDBase");
  auto open = reinterpret_cast<Qor7rsNewBFn>(GetProcAddress(library, "qor7rs_new_b"));
  const std::string path = dir_.path() + "/QOR_Z.MDB";
  std::filesystem::copy_file(qor::test::BinDir() + "/QOR_Z.MDB", path);
  // Without the entry point db_ stays null, and the destructor then releases nothing.
  if (open != nullptr) db_ = open(path.c_str(), nullptr, 0, 256);
}

SewerDatabase::~SewerDatabase() {
  if (db_ != nullptr) db_->Release();
}

void SewerDatabase::SetFlags(const char* itemId, std::uint32_t flags) {
  // The record is found and put into edit before the flags are set, and Update comes last. A
  // failed ASSERT leaves only this method; the calling test runs on.
  ASSERT_EQ(db_->GoToItemById(itemId), kItemDbOk);
  ASSERT_EQ(db_->Edit(kItemTableItem), kItemDbOk);
  ASSERT_EQ(db_->SetFlags(static_cast<int>(flags)), kItemDbOk);
  ASSERT_EQ(db_->Update(kItemTableItem), kItemDbOk);
}

void MakeStraightItems(CutItemArray& array, const std::vector<double>& lengths) {
  for (double length : lengths) {
    CutItem& item = *array.At(array.Add(nullptr));
    item.length = length;
    item.slope = 2.0;
  }
}

}  // namespace cut_test
