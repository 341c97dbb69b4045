// The keys of the module's settings file "QOR.INI" that the settings and cut windows read and write: section, key,
// the default of the window's reader, the longest value that reader takes, and the default of another module's
// reader where it differs. One table, so that every reader is tested against it.
#pragma once

#include <span>
#include <string>

struct IniKey {
  const char* section;
  const char* key;
  const char* defaultText;   // the settings and cut windows' reader default
  int limit;                 // the longest value read (buffer size - 1)
  const char* otherDefault;  // another reader's default where it differs (the route module, an annotation reader)
};

// Section DESC.
inline constexpr IniKey kDescHeight{"DESC", "HEIGHT", "2.5", 119, ""};
inline constexpr IniKey kDescHeightTitle{"DESC", "HEIGHT_TITLE", "2.5", 119, nullptr};
inline constexpr IniKey kDescHeightPos{"DESC", "HEIGHT_POS", "2.5", 119, nullptr};
inline constexpr IniKey kDescHeightBranch{"DESC", "HEIGHT_BRANCH", "2.5", 119, nullptr};
inline constexpr IniKey kDescTextBound{"DESC", "TEXT_BOUND", "2.5", 119, nullptr};
inline constexpr IniKey kDescFlangeDist{"DESC", "FLANGE_DIST", "0.0", 119, nullptr};
inline constexpr IniKey kDescFixedLine{"DESC", "FIXED_LINE", "10.0", 119, nullptr};
inline constexpr IniKey kDescUseFixedLine{"DESC", "USE_FIXED_LINE", "0", 119, nullptr};
inline constexpr IniKey kDescNumBubble{"DESC", "NUM_BUBBLE", "0", 119, nullptr};
inline constexpr IniKey kDescNumBubbleDia{"DESC", "NUM_BUBBLE_DIA", "5.0", 119, nullptr};
inline constexpr IniKey kDescBubbleDiameter{"DESC", "BUBBLE_DIAMETER", "2.0", 119, nullptr};
inline constexpr IniKey kDescBubbleBranch{"DESC", "BUBBLE_BRANCH", "0", 119, nullptr};
inline constexpr IniKey kDescLayer{"DESC", "LAYER", "POP1", 119, ""};
inline constexpr IniKey kDescLayerTitle{"DESC", "LAYER_TITLE", "POP1", 119, nullptr};
inline constexpr IniKey kDescLayerPos{"DESC", "LAYER_POS", "POP1", 119, nullptr};
inline constexpr IniKey kDescLayerBranch{"DESC", "LAYER_BRANCH", "POP1", 119, nullptr};
inline constexpr IniKey kDescMask{"DESC", "MASK", "", 119, nullptr};
inline constexpr IniKey kDescLayerPosLine{"DESC", "LAYER_POS_LINE", "0", 119, nullptr};
inline constexpr IniKey kDescCentred{"DESC", "CENTRED", "0", 119, nullptr};
inline constexpr IniKey kDescDialog{"DESC", "DIALOG", "1", 119, nullptr};
inline constexpr IniKey kDescRake{"DESC", "RAKE", "0", 119, nullptr};
inline constexpr IniKey kDescNumVert{"DESC", "NUM_VERT", "0", 119, nullptr};
inline constexpr IniKey kDescNumText{"DESC", "NUM_TEXT", "S", 119, nullptr};
inline constexpr IniKey kDescNum{"DESC", "NUM", "1", 119, nullptr};
inline constexpr IniKey kDescColorPos{"DESC", "COLOR_POS", "4", 119, nullptr};
inline constexpr IniKey kDescZLevel{"DESC", "ZLEVEL", "3", 119, nullptr};
inline constexpr IniKey kDescOnlyNumber{"DESC", "ONLY_NUMBER", "0", 249, nullptr};
inline constexpr IniKey kDescLineColorLinDesc{"DESC", "LineColorLinDesc", "0", 249, nullptr};
// Section POSITION.
inline constexpr IniKey kPositionOffset{"POSITION", "OFFSET", "0.5", 119, nullptr};
inline constexpr IniKey kPositionOval{"POSITION", "OVAL", "0", 119, nullptr};
// Section BUDGET.
inline constexpr IniKey kBudgetUnitsRound{"BUDGET", "UnitsRound", "0", 15, nullptr};
inline constexpr IniKey kBudgetLengthRound{"BUDGET", "LengthRound", "0", 15, nullptr};
inline constexpr IniKey kBudgetOtherRound{"BUDGET", "OtherRound", "0", 15, nullptr};
inline constexpr IniKey kBudgetLengthAdd{"BUDGET", "LengthAdd", "1", 254, nullptr};
// Sections 2LIN, OVER, VIEW, PLUVEK, DIM_DLG.
inline constexpr IniKey k2LinEmptyXData{"2LIN", "EMPTY_XDATA", "0", 249, nullptr};
inline constexpr IniKey kOverLineType{"OVER", "LineType", "Dashed", 31, nullptr};
inline constexpr IniKey kOverLineColor{"OVER", "LineColor", "-1", 119, nullptr};
inline constexpr IniKey kViewBgColor{"VIEW", "BGCOLOR", "0", 119, ""};
inline constexpr IniKey kPluvekCat{"PLUVEK", "PLUVEK_CAT", "0", 119, nullptr};
inline constexpr IniKey kDimDlgShow{"DIM_DLG", "SHOW_DIM_DLG", "1", 254, nullptr};

// Section CUT: the cut window and its options page. The title itself is only written (it is read back through the
// title box's history C4P3H_).
inline constexpr IniKey kCutTitle{"CUT", "TITLE", "", 59, nullptr};
inline constexpr IniKey kCutHeight1{"CUT", "HEIGHT1", "0.000", 63, nullptr};
inline constexpr IniKey kCutHeight2{"CUT", "HEIGHT2", "2.500", 63, nullptr};
inline constexpr IniKey kCutBeddingDepth{"CUT", "HLOUBKA_PODSYPU", "100", 63, nullptr};
inline constexpr IniKey kCutAbsoluteLevel{"CUT", "ABSOLUTNI_VYSKA", "2.500", 63, nullptr};
inline constexpr IniKey kCutStationAll{"CUT", "IS_STANICENI_VSECH", "0", 119, nullptr};
inline constexpr IniKey kCutStation{"CUT", "IS_STANICENI", "0", 119, nullptr};
inline constexpr IniKey kCutStationPrecision{"CUT", "STANICENI_PRECISION", "0.0", 1023, nullptr};
inline constexpr IniKey kCutLegend{"CUT", "IS_LEGENDA", "0", 119, nullptr};
inline constexpr IniKey kCutTitleOn{"CUT", "IS_TITLE", "1", 119, nullptr};
inline constexpr IniKey kCutTable{"CUT", "IS_TAB", "0", 119, nullptr};
inline constexpr IniKey kCutTableMaterial{"CUT", "IS_TAB_MATERIAL", "0", 119, nullptr};
inline constexpr IniKey kCutTableLength{"CUT", "IS_TAB_LENGTH", "0", 119, nullptr};
inline constexpr IniKey kCutTableSlope{"CUT", "IS_TAB_SLOPE", "0", 119, nullptr};
inline constexpr IniKey kCutExcavation{"CUT", "IS_HLOUBKA_VYKOPU", "0", 119, nullptr};
inline constexpr IniKey kCutPipeInvert{"CUT", "IS_DNO_POTRUBI", "0", 119, nullptr};
inline constexpr IniKey kCutTerrain{"CUT", "IS_TEREN", "0", 119, nullptr};
inline constexpr IniKey kCutRelativeHeight{"CUT", "IS_RELATIVE_HEIGHT", "0", 119, nullptr};
inline constexpr IniKey kCutSigns{"CUT", "IS_SIGNS", "0", 119, nullptr};
inline constexpr IniKey kCutAltitude{"CUT", "IS_ALTITUDE", "0", 119, nullptr};
inline constexpr IniKey kCutLineColor{"CUT", "LineColorCutDesc", "0", 119, nullptr};
inline constexpr IniKey kCutOrientation{"CUT", "ORIENTATION", "0", 119, nullptr};
inline constexpr IniKey kCutTableSpace{"CUT", "TAB_CUT_SPACE", "5.0", 249, nullptr};
inline constexpr IniKey kCutTablePrecision{"CUT", "TAB_CUT_PRECISION", "3", 119, nullptr};

// Every key above.
std::span<const IniKey> QorIniKeys();

// The key's value in "QOR.INI" (the module's path), cut to its limit; its default when missing.
std::string ReadKey(const IniKey& key);
// The value's leading integer (atoi); the default's when missing.
int ReadKeyInt(const IniKey& key);
[[nodiscard]] bool WriteKey(const IniKey& key, const std::string& value);
