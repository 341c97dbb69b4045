/*
 * Replaces the first two picked polylines with their join and passes the other picked entities
 * back to the host. The output runs from DXF_HEADER_BIN to DXF_EOF_BIN, which gets 1 on success
 * and 0 on refusal.
 */
#include "info/polyline_commands.h"

#include <vector>

#include "host_api/resbuf_chain.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/polyline_join.h"
#include "mfc/string.h"

namespace {

constexpr UINT kCannotJoin = 52;
constexpr UINT kNotInOnePlane = 115;

// The entity's records after the host's header node.
const resbuf_16* Records(const resbuf_16* entity) {
  return entity != nullptr && entity->code == -1 ? entity->next : entity;
}

}  // namespace

int JoinPickedPolylines(HWND owner) {
  ModuleContext& host = theModuleContext;
  host.ownerWindow = owner;
  auto refuse = [&](UINT message = kCannotJoin) {
    // The check is needed because refuse also serves the case where this very callback is null.
    if (host.DXF_EOF_BIN != nullptr) host.DXF_EOF_BIN(0);
    CString text;
    text.LoadString(message);
    ShowMessage(owner, text, nullptr, 1);
    return -1;
  };
  if (host.alt_entnext == nullptr || host.alt_entmake_bin == nullptr || host.DXF_HEADER_BIN == nullptr ||
      host.DXF_EOF_BIN == nullptr) {
    return refuse();
  }
  host.DXF_HEADER_BIN();
  std::vector<const resbuf_16*> picked;
  for (const resbuf_16* entity = host.alt_entnext(1); entity != nullptr; entity = host.alt_entnext(0)) {
    picked.push_back(entity);
  }
  // The first two polylines of the pick.
  const resbuf_16* first = NextSelectedPolyline(true);
  // Passing false continues the walk behind the first polyline; true would restart it and find the
  // same entity, which JoinPolylines rejects.
  const resbuf_16* second = NextSelectedPolyline(false);
  resbuf_16* joined = nullptr;
  const int code = first != nullptr && second != nullptr ? JoinPolylines(Records(first), Records(second), &joined) : -1;
  if (code == kJoinNotInOnePlane) return refuse(kNotInOnePlane);
  // Codes 0 to 3 name the pair of ends joined; a polyline with group 42, for example, gives -3.
  if (code < 0) return refuse();
  const ResbufChain owned(joined);
  for (const resbuf_16* entity : picked) {
    if (entity != first && entity != second) host.alt_entmake_bin(Records(entity), 0);
  }
  host.alt_entmake_bin(owned.get(), 0);
  host.DXF_EOF_BIN(1);
  return 1;
}
