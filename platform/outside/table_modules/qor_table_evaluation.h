// The evaluation a building-services table command builds from the drawing.
//
// The user picks the entities to evaluate (the host's prompt "Select items to evaluate:"); every picked entity that
// carries extended data of the application "QOR_DATA" is an item: its first string (group 1000) is the item's ID,
// the strings after it are pairs of key and value. The evaluation (type 0, the given profession code) gets one
// table "QOR" with the column "ID" and a column per key, in the order the keys first occur, and one item per
// entity with a text cell per value. It is exported with the text plug-in (export target 2) to the file that
// plug-in chooses (see platform/outside/export_plugins/text_export.h): with the host's settings folder as the
// evaluation's settings folder, "<settings folder>/DAT/Evaluation.txt".
//
// The evaluation library ("QvItemsEvaluate.dll") must be loaded, as the table-command loader does before it calls
// the command; this stand-in is linked against it to construct the tables.
//
// Not done: the evaluation dialogs (the export runs at once), the item database, templates, other table kinds.
#pragma once

namespace qor::outside {

// Builds the evaluation of the picked items and exports it. Without a host, with a cancelled pick or without any
// item, nothing is exported; a pick without items is reported in a message box.
void EvaluateDrawingItems(const char* professionCode);

}  // namespace qor::outside
