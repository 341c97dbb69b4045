/*
 * Gathers the ini settings in one table and gives typed access to a single one. An IniKey carries
 * its section, name, default text and length limit, so callers pass the key alone and share one
 * default. All three access functions work on the file at theModuleContext.iniPath.
 */
#include "cut/qor_ini_keys.h"

#include "cut/settings_file.h"
#include "host_api/number_text.h"
#include "info/module_context.h"
#include "info/setting_number.h"

namespace {

constexpr IniKey kKeys[] = {
    kDescHeight,       kDescHeightTitle,    kDescHeightPos,       kDescHeightBranch,  kDescTextBound,
    kDescFlangeDist,   kDescFixedLine,      kDescUseFixedLine,    kDescNumBubble,     kDescNumBubbleDia,
    kDescBubbleDiameter, kDescBubbleBranch, kDescLayer,           kDescLayerTitle,    kDescLayerPos,
    kDescLayerBranch,  kDescMask, kDescLayerPosLine,   kDescCentred,         kDescDialog,        kDescRake,
    kDescNumVert,      kDescNumText,        kDescNum,             kDescColorPos,      kDescZLevel,
    kDescOnlyNumber,   kDescLineColorLinDesc, kPositionOffset,    kPositionOval,      kBudgetUnitsRound,
    kBudgetLengthRound, kBudgetOtherRound,  kBudgetLengthAdd,     k2LinEmptyXData,    kOverLineType,
    kOverLineColor,    kViewBgColor,        kPluvekCat,           kDimDlgShow,        kCutTitle,
    kCutHeight1,       kCutHeight2,         kCutBeddingDepth,     kCutAbsoluteLevel,  kCutStationAll,
    kCutStation,       kCutStationPrecision, kCutLegend,          kCutTitleOn,        kCutTable,
    kCutTableMaterial, kCutTableLength,     kCutTableSlope,       kCutExcavation,     kCutPipeInvert,
    kCutTerrain,       kCutRelativeHeight,  kCutSigns,            kCutAltitude,       kCutLineColor,
    kCutOrientation,   kCutTableSpace,      kCutTablePrecision,
};

}  // namespace

// The span refers to a constant array with static lifetime, so callers may keep it.
std::span<const IniKey> QorIniKeys() { return kKeys; }

// The limit counts characters and the extra one is for the closing zero: a limit of 254 asks for a
// buffer of 255. Longer text in the file is cut to the limit.
std::string ReadKey(const IniKey& key) { return QorIni().Text(key.section, key.key, key.defaultText, key.limit + 1); }

// The default is kept as text and converted here, so a default of "1" arrives as 1.
int ReadKeyInt(const IniKey& key) {
  return WholeSetting(key.section, key.key, qor::TextToInt(key.defaultText), theModuleContext.iniPath);
}

// The value is written whole, without a check against key.limit; ReadKey would cut a longer one.
// False means that the profile write failed.
bool WriteKey(const IniKey& key, const std::string& value) { return QorIni().Write(key.section, key.key, value); }
