/*
 * Keeps the catalogue of modules and commands the host may call, and answers questions about it.
 * The catalogue is built once, on first use, and the lookups hand out pointers into it. One module
 * is listed without commands: its entry carries a function that makes a command from an export's
 * name, and a copy of the entry is filled once the exports are known. A command's call form
 * decides both the argument text shown to a user and the declarations its typed words are checked
 * against. Those two are separate switches over the same enumeration, so they have to be changed
 * together.
 */
#include "module_commands.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string_view>

#include "host/chain.h"
#include "host_api/command_words.h"
#include "win/codepage.h"

namespace qor::host {
namespace {

// What the outside table modules' stand-ins (evaluate/outside) do with the loader's table commands: the sixteen
// table commands evaluate the picked entities' items as a table of their type in the evaluation dialog; the five
// 2-D concrete wall and column commands reach the stand-in of kRecordingTableModule, which only records the call.
struct TableCommandWork {
  // Compared with the export's name exactly, case included.
  const char* command;
  const char* table;     // the table the command evaluates; null: the stand-in only records the call
  bool measures = true;  // a length or area column where the entities have one (block tables count only)
};
constexpr const char* kRecordingTableModule = "QvTableItems.crx";
// Only the descriptions come from here; which commands exist is decided by the loader's exports.
// An entry without a third value keeps measures at true, so only the block table is described as a
// bare count.
constexpr TableCommandWork kTableCommandWork[] = {
    {"TABS_QOR_Z", "the table of the sewer database's items (Z)"},
    {"TABS_QOR_E", "the table of the electrical database's items (E)"},
    {"TABS_QOR_V", "the table of the air-duct database's items (V)"},
    {"TABS_QOR_T", "the table of the heating database's items (T)"},
    {"TABS_ROOM_EX", "the room table"},
    {"TABS_BLOCKS_EX", "the block table", false},
    {"TABS_MARKER_POINTS_EX", "the marker-point table"},
    {"TABS_CEILING_BEAM", "the ceiling table of beams"},
    {"TABS_CEILING_FILLING", "the ceiling table of fillings"},
    {"TABS_CEILING_PANEL", "the ceiling table of panels"},
    {"TABS_CEILING_EX", "the ceiling table"},
    {"TABS_FLOOR_STRUCT_EX", "the floor-structure table"},
    {"TABS_BUBBLE_EX", "the bubble table"},
    {"TABS_LINTEL_EX", "the lintel table"},
    {"TABS_FACING_EX", "the facing table"},
    {"TABS_2DCONCRETE_EX", "the 2-D concrete table"},
    {"Qv2dConcreteWallAdd", nullptr},
    {"Qv2dConcreteWallEdit", nullptr},
    {"Qv2dConcreteColumnAdd", nullptr},
    {"Qv2dConcreteColumnEdit", nullptr},
    {"Qv2dConcreteWallColumnView", nullptr},
};

// Finds the command by a linear search and builds its description from the entry. TABS_BLOCKS_EX,
// for instance, gives "the block table: asks for entities, evaluates their items (a count) in the
// evaluation dialog" and so on, while TABS_ROOM_EX gets the longer text about length or area in
// the brackets.
std::string TableCommandDoes(std::string_view command) {
  for (const TableCommandWork& work : kTableCommandWork) {
    if (std::string_view(work.command) != command) continue;
    // Has to come before the text below, because building a std::string from a null pointer is
    // undefined behaviour.
    if (work.table == nullptr) {
      return std::string("forwarded to ") + kRecordingTableModule + ", whose stand-in here only records the call";
    }
    return std::string(work.table) + ": asks for entities, evaluates their items (" +
           (work.measures ? "a count, and a length or area where they have one" : "a count") +
           ") in the evaluation dialog and exports the table to the target chosen there (text: the profile's "
           "DAT/Evaluation.txt)";
  }
  // Reached for an export the table above does not name. Such an export still becomes a command
  // that can be called; only its description is general.
  return "forwarded to an outside table module; this host does not know what its stand-in does";
}

// A command of the table-command loader: each of its exports.
ModuleCommand TableCommand(const std::string& name) {
  // The declared words stay empty, and with this form CheckCommandWords refuses anything typed
  // after the command's name.
  return {name, CallForm::kNoArguments, "", TableCommandDoes(name),
          "always 0: table commands tell the host nothing; their messages say what happened"};
}

HostModule TableCommandLoader() {
  // The values fill HostModule by position: name, description, built, test, commands,
  // exportedCommand. The command list is left empty on purpose and the last value is what lets
  // WithExportedCommands fill it in a copy; without it the module would be listed as having no
  // commands.
  return {"QvItemsEvaluateLoader.crx",
          "the table-command loader: forwards the host's table commands to "
          "the outside table modules, with the evaluation library loaded",
          true,
          false,
          {},
          &TableCommand};
}

// Builds the list in the order in which HostModules presents it and FindHostModule searches it,
// with the test module last. Entries are positional, so the two booleans after the description are
// built and then test. For a kWords command the argument text and the declarations at the end of
// its entry describe the same words, one for the user and one for the check, and must be changed
// together.
std::vector<HostModule> MakeHostModules() {
  std::vector<HostModule> modules;
  modules.push_back(TableCommandLoader());
  // The route and info modules load and start up; their commands come with their dialogs.
  modules.push_back({"QOR_ROUTEV.crx",
                     "the route module: air-duct and heating-pipe routes",
                     true,
                     false,
                     {{"selectDBItem", CallForm::kItemRecordIds, "",
                       "the item picker over the records of discipline LETTER's database; prints the record chosen",
                       "1 when a record was chosen, else 0"},
                      {"selectDBItemID", CallForm::kItemTextIds, "",
                       "the item picker over the items of discipline LETTER's database; prints the item ID chosen",
                       "1 when an item was chosen, else 0"},
                      {"RouteV", CallForm::kWords, "[FLAG]",
                       "a new air-duct route from the route lines the user selects (a \"pick\" step), the source "
                       "entities of its fittings (a second \"pick\") and the route dialog; a FLAG above 0 designs "
                       "the sizes only",
                       "1 OK, 2 Cancel, -1 when nothing usable was selected or the dialog never ran",
                       {&command_words::kRouteFlag}},
                      {"RouteT", CallForm::kWords, "",
                       "a new heating-pipe route, as RouteV with its sizes only",
                       "1 OK, 2 Cancel, -1 when nothing usable was selected or the dialog never ran"},
                      {"EditRouteV", CallForm::kWords, "",
                       "an air-duct route this module wrote, picked (a \"pick\" step) and read back with its labels "
                       "and blocks into the route dialog; lines or nothing of such a route: the route editor",
                       "the dialog's last result (1 OK, 2 Cancel), or the route editor's (1 OK, 2 Cancel, 0 failed, 1 "
                       "when it did not run), -1 refused"},
                      {"EditRouteT", CallForm::kWords, "",
                       "the route editor on the heating-pipe route the user picks (a \"pick\" step)",
                       "1 OK, 2 Cancel, 0 when the editor failed, 1 when it did not run; -1 refused"}}});
  // QOR_INFO brings its own declaration of MODE, which WordsOf then uses in place of the general
  // one. ProbeMode further down has none and gets the general one.
  modules.push_back(
      {"QOR_INFO.crx",
       "the item annotation module: descriptions, item information, marks, the "
       "sewer profile cut and the settings window",
       true,
       false,
       {{"QOR_INFO", CallForm::kOwnerMode, "",
         "reads the item the user picked (a \"selected\" step) and hands the host its follow-up command (mode 0 "
         "information, 1 and 2 the item commands, 3 a description, 4 edit item, 5 route lines)",
         "0 read and handed over, -1 refused or failed",
         {&command_words::kInfoMode}},
        {"QOR_SHOW_INFO", CallForm::kOwnerDatabase, "",
         "shows the item QOR_INFO read last, with its name and properties from the database",
         "1 closed, 2 cancelled, 11 the next item, 1400 edit item; -1 without a database"},
        {"QorInfo", CallForm::kNoArguments, "", "asks for an item and shows its information, item after item",
         "the last result of the information dialog other than 11; -1 when the user stopped selecting"},
        {"QOR_INFO_MULTIPLE", CallForm::kNoArguments, "", "does nothing", "always 0"},
        {"QOR_PLEAT", CallForm::kOwner, "",
         "joins the first two polylines the user picked (a \"selected\" step) at their nearest ends; the other "
         "picked entities stay as they were",
         "1 joined, -1 refused"},
        {"QOR_ZLEVEL1", CallForm::kOwnerUnitsScale, "",
         "writes the height mark of the item the user picked, along the guide line picked first (a \"drawn\" "
         "line, then a \"selected\" step naming it and the item), and erases the guide line",
         "always 0"},
        {"QOR_FLANGE", CallForm::kOwnerUnitsScaleText, "",
         "writes a flange mark at the connection of the picked item nearest to the guide line picked last (a "
         "\"drawn\" line, then a \"selected\" step naming the item and it); the guide line is erased",
         "0 after a mark or the message that no connection has a size, -1 refused"},
        {"QOR_ZLEVEL2", CallForm::kOwner, "",
         "sets the level of the item the user picked (a \"selected\" step) in the heights dialog, or removes it",
         "always 0"},
        {"QOR_SET", CallForm::kOwner, "",
         "the settings window: its pages show QOR.INI and the lists of QOR_SET.DAT of the profile's DAT folder; OK "
         "writes them back, Cancel writes nothing",
         "1 OK, 2 Cancel, -1 when the window could not open or OK could not write its settings"},
        {"QOR_CUT", CallForm::kOwnerDatabaseUnitsScaleText, "",
         "the sewer profile cut of the picked sewer line (a \"selected\" step: the profile's POINT first, then the "
         "items): the cut window; OK rewrites the sewer items and writes the profile, Cancel puts the picked "
         "entities back; the POINT goes in both",
         "1 OK, 2 Cancel, -1 when the window could not open or the drawing's scale was refused"},
        {"QOR_CUT_NEWENTRY", CallForm::kNoArguments, "",
         "asks for the profile's insertion point and the sewer line's items (\"point\" and \"select\" steps) and "
         "runs the cut on them, pass after pass, until a prompt is cancelled",
         "always 0"},
        {"QOR_RASTR", CallForm::kOwnerUnitsScale, "",
         "hands the second picked entity, a closed polyline (a room outline), to QORroom, which writes a raster "
         "script, and runs that script",
         "0 when a second entity was picked, else -1"},
        {"FormatItemDesc", CallForm::kItemDescription, "",
         "the description of the item HANDLE by MASK (- or left out: the profile's mask of the item's discipline), "
         "#E0, #E1 ... standing for the WORDS in order; prints the text and the item's discipline letter",
         "1 for an item (an INSERT or LWPOLYLINE with item data), else 0 with the text and letter untouched"},
        {"QOR_LIN", CallForm::kOwnerDatabaseUnitsScale, "",
         "describes the route lines the user picked (a \"selected\" step): the first line's item data is offered "
         "in the line dialog of discipline LETTER (the electric line dialog for E), and every picked line of the "
         "discipline is written again as a 2D polyline with the data chosen",
         "1 when a dialog ran, 0 nothing described or the warning declined, -1 refused or without a database"},
        {"QOR_DESC", CallForm::kOwnerDatabaseUnitsScaleText, "",
         "labels the items the user picked with the guide line drawn first (a \"drawn\" line, then a \"selected\" "
         "step naming it and the items): one item gets its description along the line, route lines crossed by it "
         "a rake (a tick at every crossing and their texts at the line's end, on LAYER when the settings say \"*\")",
         "1 written, 0 the description dialog cancelled, -1 nothing to describe, without a database or the scale refused"},
        {"QOR_DESC_MULTIPLE", CallForm::kWords, "[LETTER [MODE]]",
         "asks for items (a \"pick\" step) and the guide line's two points (\"point\" steps) and labels them as "
         "QOR_DESC does, until a prompt is cancelled; LETTER names the item database, MODE 1 sets rakes of one line, "
         "2 rakes of rows",
         "0 when the user ended the loop, -1 when the picked items or the drawing's scale were refused, or the mode "
         "could not be set",
         {&command_words::kDescribeLetter, &command_words::kRakeMode}},
        {"QOR_DESC_EX", CallForm::kOwnerUnitsScaleText, "",
         "the description of the item the user picked after drawing a leader polyline to it (a \"drawn\" polyline, "
         "then a \"selected\" step naming it and the item): the leader and shelf drawn as lines, the text above "
         "the shelf",
         "1 written, cancelled or an empty text told, -1 the pick or the scale refused"}}});
  // With no commands and no exportedCommand, this entry can be found and listed but offers nothing
  // to call, and WithExportedCommands leaves it that way whatever the library exports.
  modules.push_back({"ENVLOADR.dll",
                     "the variables library: envloadr reads and writes VARIABLE.DAT for its caller "
                     "(a library function, not a command)",
                     true,
                     false,
                     {}});
  modules.push_back({"QvItemsEvaluate.dll",
                     "the evaluation library the table modules build their tables with (no "
                     "commands of its own)",
                     true,
                     false,
                     {}});
  // The second true marks a test module. Its commands cover each call form except the two of the
  // item picker, so a change to how one of those forms is called can be tried here.
  modules.push_back(
      {"HOSTPROBE.crx",
       "a test module of the host: a command that works through the host record",
       true,
       true,
       {{"ProbeMark", CallForm::kWords, "[LAYER]",
         "asks for entities, asks whether to mark them and writes a label with item data for each, on LAYER (else "
         "the current layer)",
         "the number of labels written; 0 when the user said No, -1 when nothing was selected",
         {&command_words::kLayer}},
        {"ProbeOwner", CallForm::kOwner, "", "tells whether its owner is the host window",
         "how many times it was called in this session"},
        {"ProbeMode", CallForm::kOwnerMode, "", "tells its owner and mode", "the mode"},
        {"ProbeDatabase", CallForm::kOwnerDatabase, "", "tells its owner and whether it got a database",
         "1 with a database, else 0"},
        {"ProbeUnitsScale", CallForm::kOwnerUnitsScale, "", "tells its owner, units and scale", "the units"},
        {"ProbeUnitsScaleLayer", CallForm::kOwnerUnitsScaleText, "", "tells its owner, units, scale and layer",
         "the units"},
        {"ProbeDatabaseUnitsScale", CallForm::kOwnerDatabaseUnitsScale, "",
         "tells its owner, database, units and scale", "the units"},
        {"ProbeDatabaseUnitsScaleLayer", CallForm::kOwnerDatabaseUnitsScaleText, "",
         "tells its owner, database, units, scale and layer", "the units"},
        {"ProbeDescribe", CallForm::kItemDescription, "",
         "describes the entity by its type, the mask and the words; the letter is its layer's first", "1"},
        {"ProbeEdition", CallForm::kNoArguments, "", "tells the host's edition and the names the host stands under",
         "1 on the LT host, 0 on the full one"},
        {"ProbePicked", CallForm::kNoArguments, "", "tells the entities of the host's current pick",
         "their count"}}});
  return modules;
}

// Reduces a path to its file name without the last extension: "bin/QOR_INFO.crx" becomes
// "QOR_INFO". The result is a view into the text passed in and is valid only as long as that text.
std::string_view BaseName(std::string_view name) {
  // Both separators count on every platform. The folder is cut off before the dot is looked for,
  // so a dot in a folder's name cannot be taken for the start of an extension.
  std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::size_t dot = name.rfind('.');
  // A dot in first place does not count as an extension, so a name such as ".crx" stays whole
  // instead of becoming empty.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return name;
}

}  // namespace

std::span<const HostModule> HostModules() {
  // A local static is initialised once, on the first call, even when threads race for it. The
  // vector is const, so the span and the pointers taken from it stay valid while the program runs.
  static const std::vector<HostModule> modules = MakeHostModules();
  return modules;
}

const HostModule* FindHostModule(std::string_view name) {
  std::span<const HostModule> modules = HostModules();
  auto found = std::find_if(modules.begin(), modules.end(), [&](const HostModule& module) {
    // Both names are reduced the same way, so "tests/hostprobe.so", "HOSTPROBE" and
    // "HostProbe.crx" all find HOSTPROBE.crx. An empty name matches no entry.
    return win::EqualNoCase(BaseName(module.name), BaseName(name));
  });
  // Points into the shared list, so the caller neither owns nor frees it.
  return found != modules.end() ? &*found : nullptr;
}

HostModule WithExportedCommands(const HostModule& module, const std::vector<std::string>& exports) {
  // Works on a copy because the shared list is const. The learnt commands live only in the
  // returned module.
  HostModule learnt = module;
  if (module.exportedCommand == nullptr) return learnt;
  // Every name becomes a command without any filtering, and the order of the exports becomes the
  // order of the listing.
  for (const std::string& name : exports) learnt.commands.push_back(module.exportedCommand(name));
  return learnt;
}

// The pointer refers into the module passed in, so that module must outlive it; a temporary
// returned by WithExportedCommands has to be stored first. For the table-command loader the learnt
// copy must be passed, since the entry in the shared list has no commands to find.
const ModuleCommand* FindModuleCommand(const HostModule& module, std::string_view name) {
  auto found = std::find_if(module.commands.begin(), module.commands.end(),
                            [&](const ModuleCommand& command) { return command.name == name; });
  return found != module.commands.end() ? &*found : nullptr;
}

// Square brackets mark what may be left out and dots what may repeat. This has to agree with the
// least count and lastRepeats in WordsOf: "UNITS SCALE [LAYER]" goes with three declarations of
// which two are needed.
std::string FormArguments(CallForm form) {
  switch (form) {
    case CallForm::kNoArguments:
    case CallForm::kWords:
    case CallForm::kOwner:
      return "";
    case CallForm::kOwnerMode:
      return "MODE";
    case CallForm::kOwnerDatabase:
      return "LETTER";
    case CallForm::kOwnerUnitsScale:
      return "UNITS SCALE";
    case CallForm::kOwnerUnitsScaleText:
      return "UNITS SCALE [LAYER]";
    case CallForm::kOwnerDatabaseUnitsScale:
      return "LETTER UNITS SCALE";
    case CallForm::kOwnerDatabaseUnitsScaleText:
      return "LETTER UNITS SCALE [LAYER]";
    case CallForm::kItemDescription:
      return "HANDLE [MASK [WORDS...]]";
    case CallForm::kItemRecordIds:
      return "LETTER RECORD-ID...";
    case CallForm::kItemTextIds:
      return "LETTER ITEM-ID...";
  }
  // Reached only by a value that is none of the enumerators. The switch has no default label,
  // which lets a compiler warn when a new form is missing from it.
  return "";
}

namespace {

// The item picker's words after its discipline: the records or items it offers.
constexpr OutsideValue kRecordId = CommandWord("RECORD-ID").Whole();
constexpr OutsideValue kItemId = CommandWord("ITEM-ID").Text();
// Declared as plain text here; that it is a hexadecimal handle is tested separately at the end of
// CheckCommandWords.
constexpr OutsideValue kHandle = CommandWord("HANDLE").Text();

}  // namespace

// The result holds pointers to declarations, not copies, so whatever it points to must outlive it.
// That is why the picker's words and the handle are constants at namespace scope and not locals.
CommandWords WordsOf(const ModuleCommand& command) {
  using namespace command_words;
  switch (command.form) {
    case CallForm::kNoArguments:
    case CallForm::kOwner:
      return {};
    case CallForm::kWords:
      // Nothing is required, so words can be left out from the end on. A command that declares no
      // words accepts none, because the last one does not repeat.
      return {command.words, 0};
    case CallForm::kOwnerMode:
      // Only the first of the command's own declarations is used, since this form passes a single
      // mode.
      return {{command.words.empty() ? &kMode : command.words.front()}, 1};
    case CallForm::kOwnerDatabase:
      return {{&kLetter}, 1};
    case CallForm::kOwnerUnitsScale:
      return {{&kUnits, &kScale}, 2};
    case CallForm::kOwnerUnitsScaleText:
      return {{&kUnits, &kScale, &kLayer}, 2};
    case CallForm::kOwnerDatabaseUnitsScale:
      return {{&kLetter, &kUnits, &kScale}, 3};
    case CallForm::kOwnerDatabaseUnitsScaleText:
      return {{&kLetter, &kUnits, &kScale, &kLayer}, 3};
    case CallForm::kItemDescription:
      // The handle is required and the mask may be left out. The third declaration stands for all
      // further words: in "HANDLE - A B" both A and B are read as kMaskWord.
      return {{&kHandle, &kMask, &kMaskWord}, 1, true};
    case CallForm::kItemRecordIds:
      // Two words are the least, the letter and one ID, so the picker is not called with an empty
      // choice. The last declaration repeats for further IDs.
      return {{&kDescribeLetter, &kRecordId}, 2, true};
    case CallForm::kItemTextIds:
      return {{&kDescribeLetter, &kItemId}, 2, true};
  }
  return {};
}

// Checks in three steps: the number of words, then each word against its declaration, then the
// handle. The first failure is returned, and the later steps rely on the count being right.
std::string CheckCommandWords(const ModuleCommand& command, const std::vector<std::string>& words) {
  const std::string& name = command.name;
  const CommandWords declared = WordsOf(command);
  const std::size_t n = words.size();
  // For "UNITS SCALE [LAYER]" the least is 2 and there are 3 declarations, so 2 or 3 words pass
  // while 1 or 4 are refused. Where the last word repeats there is no upper limit.
  if (n < declared.least || (!declared.lastRepeats && n > declared.words.size())) {
    // With no declarations the least is 0, so this is reached only when something was typed after
    // a command that takes nothing.
    if (declared.words.empty()) return name + " takes no " + (command.form == CallForm::kWords ? "words" : "arguments");
    return name + " takes " + (command.form == CallForm::kWords ? command.arguments : FormArguments(command.form));
  }
  for (std::size_t i = 0; i < n; ++i) {
    // Words past the last declaration are read by that last one: with three declarations, five
    // words use numbers 0, 1, 2, 2 and 2. The subtraction cannot wrap around, because a command
    // without declarations has either returned above or has no words to loop over.
    const OutsideValue& word = *declared.words[std::min(i, declared.words.size() - 1)];
    if (const OutsideReading read = ReadOutsideAt(word, name, words[i]); read.outside()) return read.Message();
  }
  // words[0] exists here because this form needs at least one word and the count was checked
  // first.
  if (command.form == CallForm::kItemDescription && !ParseHandle(words[0])) {
    return name + ": the entity is a handle (hexadecimal), not " + words[0];
  }
  return "";
}

std::string CallFormText(const ModuleCommand& command) {
  // A kWords command brings its own argument text, while every other form gets it from
  // FormArguments. When that is empty the name stands alone, without a trailing space.
  const std::string arguments = command.form == CallForm::kWords ? command.arguments : FormArguments(command.form);
  return arguments.empty() ? command.name : command.name + " " + arguments;
}

// Lists the commands the given module object holds, so for the table-command loader it must be
// given the copy made by WithExportedCommands; the shared entry would give only "no commands the
// host calls".
std::string ListModule(const HostModule& module) {
  std::string text = module.name + ": " + module.does + "\n";
  // Tested before the commands, so a module that is not built shows none even if its entry already
  // lists some.
  if (!module.built) return text + "not part of the build yet: no commands\n";
  if (module.commands.empty()) return text + "no commands the host calls\n";
  for (const ModuleCommand& command : module.commands) {
    text += "  " + CallFormText(command) + "\n";
    text += "      " + command.does + "\n";
    text += "      result: " + command.result + "\n";
  }
  // The words the call forms share, said once.
  const auto takes = [&](const char* word) {
    // Searches the call form as the user sees it, with case counting, so ProbeUnitsScale matches
    // UNITS through its arguments and not through its name. The route module's listing, for
    // example, explains LETTER because of its item pickers, but neither UNITS nor SCALE.
    return std::any_of(module.commands.begin(), module.commands.end(), [&](const ModuleCommand& command) {
      return CallFormText(command).find(word) != std::string::npos;
    });
  };
  if (takes("LETTER")) {
    text += "LETTER: the discipline whose item database the command is handed (V air ducts, T heating, Z sewers, E "
            "electrical; - none)\n";
  }
  if (takes("UNITS")) {
    text += "UNITS: the drawing's units per metre (1000 in a millimetre drawing, 1 in a metre drawing), as its "
            "$INSUNITS says (millimetres when it names none)\n";
  }
  if (takes("SCALE")) {
    text += "SCALE: the drawing scale's denominator (50 for 1:50), from 0.001 to 1000000: texts and marks are sized "
            "for it\n";
  }
  return text;
}

}  // namespace qor::host
