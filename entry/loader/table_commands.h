// The loader's command table: each command the host may call, and the outside table module that has the command
// of the same name.
#pragma once

#include <array>
#include <string_view>

namespace qor::entry {

// The evaluation library every table command needs loaded while the table module runs.
inline constexpr char kEvaluationLibrary[] = "QvItemsEvaluate.dll";
// The building-services table module.
inline constexpr char kServicesTableModule[] = "qor_ItemsEvaluate.crx";
// The module of the room, block, marker-point, ceiling, floor-structure, bubble, lintel, facing and 2-D concrete
// tables and of the 2-D concrete wall and column commands.
inline constexpr char kItemsTableModule[] = "QvTableItems.crx";

// One exported command: its name, which is also the name of the export it calls, and the module of that export.
struct TableCommand {
  const char* name;
  const char* targetModule;
};

inline constexpr std::array<TableCommand, 21> kTableCommands = {{
    {"TABS_QOR_Z", kServicesTableModule},
    {"TABS_QOR_E", kServicesTableModule},
    {"TABS_QOR_V", kServicesTableModule},
    {"TABS_QOR_T", kServicesTableModule},
    {"TABS_ROOM_EX", kItemsTableModule},
    {"TABS_BLOCKS_EX", kItemsTableModule},
    {"TABS_MARKER_POINTS_EX", kItemsTableModule},
    {"TABS_CEILING_BEAM", kItemsTableModule},
    {"TABS_CEILING_FILLING", kItemsTableModule},
    {"TABS_CEILING_PANEL", kItemsTableModule},
    {"TABS_CEILING_EX", kItemsTableModule},
    {"TABS_FLOOR_STRUCT_EX", kItemsTableModule},
    {"TABS_BUBBLE_EX", kItemsTableModule},
    {"TABS_LINTEL_EX", kItemsTableModule},
    {"TABS_FACING_EX", kItemsTableModule},
    {"TABS_2DCONCRETE_EX", kItemsTableModule},
    {"Qv2dConcreteWallAdd", kItemsTableModule},
    {"Qv2dConcreteWallEdit", kItemsTableModule},
    {"Qv2dConcreteColumnAdd", kItemsTableModule},
    {"Qv2dConcreteColumnEdit", kItemsTableModule},
    {"Qv2dConcreteWallColumnView", kItemsTableModule},
}};

// The row of a command, by its exact name; null for a name not in the table.
constexpr const TableCommand* FindTableCommand(std::string_view name) {
  for (const TableCommand& command : kTableCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace qor::entry
