// The evaluation a table command builds from the drawing, as an outside table module does with the evaluation
// library: construct the evaluation, set the library's statics and the module's three callbacks, fill it, load the
// last settings (LoadInital), open the evaluation dialogs (RunDialog) and delete it.
//
// The user picks the entities to evaluate (the host's prompt "Select items to evaluate:"); every picked entity that
// carries extended data of the application "QOR_DATA" is an item: its first string (group 1000) is the item's ID, the
// strings after it are pairs of key and value (drawing_item.h). The building-services commands take the items of their
// own item database alone: the air-duct (V), heating (T), sewer (Z) or electrical (E) database, which the item's ID
// names (ItemDatabase, drawing_item.h); the other commands take every item. The evaluation (the command's type and
// profession code) gets one table titled "Items of the drawing" with a text column "ID" and one per key, in the order
// the keys first occur (captioned with the key; its title is the key too, unless the key is the title of one of the
// table's own columns, "ID", "Count", "Length" or "Area", or ends with " (key)": then " (key)" follows it, so that no
// key's column takes the title by which an own column is matched to templates and joined evaluations), then the numbers
// the engine sums (each with the sum flag and the sum-row label "Total"): "Count" (integer, 1 per entity, column type
// 2) and, where the picked entities have one (entity_measure.h), "Length" in metres and "Area" in square metres (reals;
// drawing units divided by the host's units per metre). The items are laid out so that the merge rules of the type add
// the numbers of equal items:
//  - building services, bubbles, blocks, 2-D concrete: one item per entity with its texts and numbers; lengths and
//    areas are of column type 1 (added by the merge); blocks have the count only (their merge adds nothing else);
//    the ID is the filter column (extended type 1) of bubble and block tables, whose merged copy needs one; the
//    lengths of building services carry the additional-length mark, so that the dialog's "Additional length (%)"
//    lengthens them before they are merged and summed (the other tables' dialogs do not offer the setting, so a
//    percentage kept in the shared last settings leaves their lengths as measured);
//  - rooms, floor structures, marker points: an item of texts per entity with one sub-item holding its numbers
//    (their merge keeps the sub-items, so each entity stays a row of its own under the texts);
//  - facings: one group item holding such an item of texts per entity, each with its sub-item of numbers;
//  - lintels: one group item holding an item per entity with texts and numbers, the length of column type 12 (the
//    lintel merge adds the count and type 12);
//  - ceilings: as lintels, the pieces of kind 100 (the table's kind filter), the ID and every key compared by the
//    extended types 100 to 105 and 107 (the sixth key and every later one 107), the count and the length or area
//    added as types 106 and 108.
// Its export target is the text plug-in (target 2), unless the stored last settings name another; the CAD version
// is 2005 (so the drawing-table target and the table style are offered) and the drawing units are the host's units
// per metre. The collection of the room dialogs is named as the table.
//
// The evaluation library ("QvItemsEvaluate.dll") must be loaded, as the table-command loader does before it calls
// the command; the modules are linked against it.
//
// Not done: the item database's records, the item kinds of each table type's real module (floors, lintel and
// ceiling keys).
#pragma once

#include <string>

#include "evaluate/items_evaluate.h"
#include "table_module_log.h"

namespace qor::outside {

// The module's callbacks; each adds a line to the module's call log.
struct TableModuleCallbacks {
  void (*tableStyleDialog)();
  const char* (*currentTableStyle)();
  void (*help)(HWND dialog, QvDatTableType::QvTabHelp help, QvDatTableType::QvItemsEvaluateType type);
};

// Builds the evaluation of the picked items of the item database `database` ('V', 'T', 'Z' or 'E'; 0 for every
// item) and runs its dialogs. Without a host or with a cancelled pick nothing happens; a pick of nothing ("Nothing
// was selected."), a pick without items ("The selection holds no items to evaluate.") and a pick without items of
// the database ("The selection holds no items of the sewer database (Z).") are reported in a warning box titled
// "Evaluation". Items whose outlines cannot be measured
// (entity_measure.h) are counted without a length or area; a warning box titled "Evaluation" names them first
// ("Counted without a length or area, as their outlines cannot be measured:", then a line for each, its ID, entity
// type and handle, "V-2: SPLINE, handle 2F"; twenty at most, then "and N more").
void EvaluateDrawingItems(QvDatTableType::QvItemsEvaluateType type, const char* professionCode, const char* tableName,
                          const TableModuleCallbacks& callbacks, char database = 0);

}  // namespace qor::outside

// The three callbacks of a module (after QOR_TABLE_MODULE), as kTableModuleCallbacks.
#define QOR_TABLE_MODULE_CALLBACKS                                                                          \
  namespace {                                                                                                \
  void TableStyleDialog() { qor::outside::RecordTableEvent(kTableModuleName, "table-style dialog"); }       \
  const char* CurrentTableStyle() {                                                                         \
    qor::outside::RecordTableEvent(kTableModuleName, "current table style");                                \
    return "Standard";                                                                                       \
  }                                                                                                          \
  void Help(HWND, QvDatTableType::QvTabHelp help, QvDatTableType::QvItemsEvaluateType type) {               \
    qor::outside::RecordTableEvent(kTableModuleName,                                                        \
                                   "help " + std::to_string(help) + " for type " + std::to_string(type));  \
  }                                                                                                          \
  constexpr qor::outside::TableModuleCallbacks kTableModuleCallbacks{&TableStyleDialog, &CurrentTableStyle, \
                                                                      &Help};                                \
  }

// A command that evaluates the picked items as a table of `type`.
#define QOR_TABLE_MODULE_EVALUATION(name, type, professionCode, tableName)                    \
  QOR_OUTSIDE_EXPORT int name(int first, int second) {                                         \
    const int answer = qor::outside::RecordTableCommand(kTableModuleName, #name, first, second); \
    qor::outside::EvaluateDrawingItems(type, professionCode, tableName, kTableModuleCallbacks);  \
    return answer;                                                                             \
  }

// A building-services command: the picked items of the item database `letter` ("V", "T", "Z" or "E", also the
// evaluation's profession code) as a table.
#define QOR_TABLE_MODULE_DATABASE_EVALUATION(name, letter)                                                 \
  QOR_OUTSIDE_EXPORT int name(int first, int second) {                                                      \
    const int answer = qor::outside::RecordTableCommand(kTableModuleName, #name, first, second);            \
    qor::outside::EvaluateDrawingItems(QvDatTableType::evalBuildingServices, letter, "QOR", kTableModuleCallbacks, \
                                       letter[0]);                                                          \
    return answer;                                                                                          \
  }
