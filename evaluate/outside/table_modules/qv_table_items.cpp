// "QvTableItems.crx": the module of the room, block, marker-point, ceiling, floor-structure, bubble, lintel, facing
// and 2-D concrete tables (each evaluates the picked items as a table of its type, see qor_table_evaluation.h) and
// of the 2-D concrete wall and column commands (which only record their call, see table_module_log.h).
#include "qor_table_evaluation.h"
#include "table_module_log.h"

QOR_TABLE_MODULE("QvTableItems.crx")
QOR_TABLE_MODULE_CALLBACKS

// One table of each command's type.
QOR_TABLE_MODULE_EVALUATION(TABS_ROOM_EX, QvDatTableType::evalRooms, "A", "Rooms")
QOR_TABLE_MODULE_EVALUATION(TABS_BLOCKS_EX, QvDatTableType::evalBlocks, "A", "Blocks")
QOR_TABLE_MODULE_EVALUATION(TABS_MARKER_POINTS_EX, QvDatTableType::evalMarkerPoints, "A", "MarkerPoints")
QOR_TABLE_MODULE_EVALUATION(TABS_CEILING_BEAM, QvDatTableType::evalCeiling6, "A", "Ceiling1")
QOR_TABLE_MODULE_EVALUATION(TABS_CEILING_FILLING, QvDatTableType::evalCeiling7, "A", "Ceiling2")
QOR_TABLE_MODULE_EVALUATION(TABS_CEILING_PANEL, QvDatTableType::evalCeiling8, "A", "Ceiling3")
QOR_TABLE_MODULE_EVALUATION(TABS_CEILING_EX, QvDatTableType::evalCeiling9, "A", "Ceiling4")
QOR_TABLE_MODULE_EVALUATION(TABS_FLOOR_STRUCT_EX, QvDatTableType::evalFloorStructure, "A", "FloorStructure")
QOR_TABLE_MODULE_EVALUATION(TABS_BUBBLE_EX, QvDatTableType::evalBubbles, "A", "Bubbles")
QOR_TABLE_MODULE_EVALUATION(TABS_LINTEL_EX, QvDatTableType::evalLintels, "A", "Lintels")
QOR_TABLE_MODULE_EVALUATION(TABS_FACING_EX, QvDatTableType::evalFacing, "A", "Facing")
QOR_TABLE_MODULE_EVALUATION(TABS_2DCONCRETE_EX, QvDatTableType::eval2dConcrete, "A", "Concrete2D")

QOR_TABLE_MODULE_COMMAND(Qv2dConcreteWallAdd)
QOR_TABLE_MODULE_COMMAND(Qv2dConcreteWallEdit)
QOR_TABLE_MODULE_COMMAND(Qv2dConcreteColumnAdd)
QOR_TABLE_MODULE_COMMAND(Qv2dConcreteColumnEdit)
QOR_TABLE_MODULE_COMMAND(Qv2dConcreteWallColumnView)
