// The loader module's exports: one plain C function per row of the command table, each called by the host with no
// arguments and answering 0, whatever happened. They are the module's export table, in the command table's order:
// a host learns the module's commands from it (win/module.h, ModuleExportNames).
#include <exception>
#include <string_view>

#include "mfc/exceptions.h"
#include "mfc/module_state.h"
#include "module_call.h"
#include "table_commands.h"
#include "win/module.h"

namespace {

int RunExportedCommand(std::string_view name) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Nothing may unwind into the host: a failure that escapes the outside module ends the command like any other.
  try {
    if (const qor::entry::TableCommand* command = qor::entry::FindTableCommand(name)) {
      qor::entry::RunTableCommand(*command, qor::entry::MessageBoxSink());
    }
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return 0;
}

}  // namespace

#define QOR_TABLE_COMMAND(name)                                                                   \
  extern "C" __attribute__((visibility("default"))) int name() { return RunExportedCommand(#name); } \
  QOR_MODULE_EXPORT(name);

QOR_TABLE_COMMAND(TABS_QOR_Z)
QOR_TABLE_COMMAND(TABS_QOR_E)
QOR_TABLE_COMMAND(TABS_QOR_V)
QOR_TABLE_COMMAND(TABS_QOR_T)
QOR_TABLE_COMMAND(TABS_ROOM_EX)
QOR_TABLE_COMMAND(TABS_BLOCKS_EX)
QOR_TABLE_COMMAND(TABS_MARKER_POINTS_EX)
QOR_TABLE_COMMAND(TABS_CEILING_BEAM)
QOR_TABLE_COMMAND(TABS_CEILING_FILLING)
QOR_TABLE_COMMAND(TABS_CEILING_PANEL)
QOR_TABLE_COMMAND(TABS_CEILING_EX)
QOR_TABLE_COMMAND(TABS_FLOOR_STRUCT_EX)
QOR_TABLE_COMMAND(TABS_BUBBLE_EX)
QOR_TABLE_COMMAND(TABS_LINTEL_EX)
QOR_TABLE_COMMAND(TABS_FACING_EX)
QOR_TABLE_COMMAND(TABS_2DCONCRETE_EX)
QOR_TABLE_COMMAND(Qv2dConcreteWallAdd)
QOR_TABLE_COMMAND(Qv2dConcreteWallEdit)
QOR_TABLE_COMMAND(Qv2dConcreteColumnAdd)
QOR_TABLE_COMMAND(Qv2dConcreteColumnEdit)
QOR_TABLE_COMMAND(Qv2dConcreteWallColumnView)
