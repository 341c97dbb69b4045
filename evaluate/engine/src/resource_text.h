// String resources of the evaluation library, read from the framework's current resource source.
#pragma once

#include "mfc/string.h"

namespace qor::evaluate {

// String resources the engine reads.
constexpr UINT kStringSumRowLabel = 3;
constexpr UINT kStringOtherEvaluation = 15;   // an "itab" file of another type or profession code
constexpr UINT kStringTemplateRooms = 20;     // template folders of the evaluation types
constexpr UINT kStringTemplateFloorStructure = 21;
constexpr UINT kStringTemplateBubbles = 22;
constexpr UINT kStringTemplateLintels = 23;
constexpr UINT kStringTemplateFacing = 31;
constexpr UINT kStringTemplateCeilingFirst = 62;  // 62 to 65: the four ceiling types
constexpr UINT kStringTemplateBlocks = 82;
constexpr UINT kStringTemplateMarkerPoints = 83;
constexpr UINT kStringTemplate2dConcrete = 84;
constexpr UINT kStringFloorSplitCount = 24;
constexpr UINT kStringMaskPair = 81;
constexpr UINT kStringUserColumnBase = 112;
constexpr UINT kStringUnitLengthFirst = 400;  // 400 to 404: millimetre to kilometre
constexpr UINT kStringUnitOwn = 500;
constexpr UINT kStringUnitMassFirst = 501;    // 501 to 504
constexpr UINT kStringUnitOwnFirst = 505;     // 505 to 510: the own units 160 to 210

// The text of string resource `id`; empty when there is no resource source or no such string.
CString ResourceText(UINT id);

}  // namespace qor::evaluate
