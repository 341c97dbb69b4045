// The words a user types after a command (what the host hands a command as its arguments), declared once for the
// host that checks them before the command runs and for the module that reads them (host_api/outside_value.h).
// A word outside its domain is refused, naming the command, the word and what it must be
// ("QOR_ZLEVEL1: UNITS is a whole number above 0, not 0"); the command does not run.
#pragma once

#include <string_view>

#include "host_api/outside_value.h"

namespace qor::command_words {

inline constexpr std::string_view kDisciplines[] = {"V", "T", "Z", "E", "-"};
inline constexpr std::string_view kDescribedDisciplines[] = {"V", "T", "Z", "E"};
inline constexpr std::string_view kRakeModes[] = {"1", "2"};

// The discipline whose item database the host hands the command ("-": none).
inline constexpr OutsideValue kLetter =
    CommandWord("LETTER").Word(kDisciplines).Says("a discipline's letter (V, T, Z or E; - for none)");
// The drawing's units per metre (1000 in millimetres, 1 in metres): what every length drawn is multiplied by.
inline constexpr OutsideValue kUnits = CommandWord("UNITS").Whole().Within(Above(0));
// The denominator of the drawing's scale (50 for 1:50): what every text and mark is sized by.
// A drawing's scale, the denominator (50 for 1:50): from 1000:1 to 1:1000000, so that a sheet millimetre drawn at it
// spans a micrometre to a kilometre; a scale beyond draws texts and marks that leave the drawing or vanish in it.
inline constexpr double kSmallestScale = 0.001;
inline constexpr double kLargestScale = 1e6;
inline constexpr OutsideValue kScale =
    CommandWord("SCALE").Within(Between(kSmallestScale, kLargestScale)).Says("a number from 0.001 to 1000000");
// A command's mode, where the command takes any from 0.
inline constexpr OutsideValue kMode = CommandWord("MODE").Whole().Within(AtLeast(0));
// QOR_INFO's mode: the follow-up it hands the host (0 information to 5 route lines).
inline constexpr OutsideValue kInfoMode = CommandWord("MODE").Whole().Within(Between(0, 5));
// The layer a command writes on, as the drawing names layers.
inline constexpr OutsideValue kLayer =
    CommandWord("LAYER").Without(kLayerNameForbidden).Says("a layer's name (none of < > / \\ \" : ; ? * | = `)");
// The item description's mask and its words (#E0, #E1 ...): texts.
inline constexpr OutsideValue kMask = CommandWord("MASK").Text();
inline constexpr OutsideValue kMaskWord = CommandWord("WORDS").Text();
// RouteV's flag: a positive number designs the sizes only; 0 or below (or none) the whole route.
inline constexpr OutsideValue kRouteFlag = CommandWord("FLAG").Whole().Default("0");
// QOR_DESC_MULTIPLE's words: the item database's discipline, and the rake mode (1 rakes of one line, 2 of rows).
inline constexpr OutsideValue kDescribeLetter =
    CommandWord("LETTER").Word(kDescribedDisciplines).Says("a discipline's letter (V, T, Z or E)");
inline constexpr OutsideValue kRakeMode = CommandWord("MODE").Word(kRakeModes);

}  // namespace qor::command_words
