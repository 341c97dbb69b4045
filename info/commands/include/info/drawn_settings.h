// The numbers of the settings files the module draws with, declared once as outside values
// (host_api/outside_value.h): text heights and width factors draw something (above 0), gaps and lengths lie at 0 or
// above, a shift either way; each also within what a drawing holds once the drawing's scale applies. A value outside
// its domain is told, naming the setting, and its default taken (DrawnSetting, info/setting_number.h).
#pragma once

#include "host_api/outside_value.h"

namespace drawn_settings {

// Text heights in millimetres on the sheet, and the width factors of those texts.
inline constexpr qor::OutsideValue kHeight =
    qor::Setting("DESC", "HEIGHT").Within(qor::Above(0).Drawn()).ToldOr("2.5").Longest(119);
inline constexpr qor::OutsideValue kWidthFactor =
    qor::Setting("DESC", "SCFACTOR").Within(qor::Above(0).Drawn()).ToldOr("0.8").Longest(119);
inline constexpr qor::OutsideValue kBranchHeight =
    qor::Setting("DESC", "HEIGHT_BRANCH").Within(qor::Above(0).Drawn()).ToldOr("2.5").Longest(119);
inline constexpr qor::OutsideValue kBranchWidthFactor =
    qor::Setting("DESC", "SCFACTOR_BRANCH").Within(qor::Above(0).Drawn()).ToldOr("0.8").Longest(119);
inline constexpr qor::OutsideValue kDescTextHeight =
    qor::Setting("DESC", "DESC_TEXT_HEIGHT").Within(qor::Above(0).Drawn()).ToldOr("2.5").Longest(255);
inline constexpr qor::OutsideValue kDescTextWidth =
    qor::Setting("DESC", "DESC_TEXT_WIDTH").Within(qor::Above(0).Drawn()).ToldOr("0.8").Longest(255);
// Gaps and lengths in millimetres on the sheet: the gap around a text, the fixed guide line's length, the spacing of
// a flange's lines, the oblique end of a rake (QOR_SET.DAT [DEFAULTS]); a flange's shift along its item either way.
inline constexpr qor::OutsideValue kTextBound =
    qor::Setting("DESC", "TEXT_BOUND").Within(qor::AtLeast(0).Drawn()).ToldOr("2.5").Longest(255);
inline constexpr qor::OutsideValue kFixedLine =
    qor::Setting("DESC", "FIXED_LINE").Within(qor::Above(0).Drawn()).ToldOr("10.0").Longest(255);
inline constexpr qor::OutsideValue kFlangeSpacing =
    qor::Setting("DESC", "FLANGE_SPACING").Within(qor::AtLeast(0).Drawn()).ToldOr("0.5").Longest(119);
inline constexpr qor::OutsideValue kFlangeShift =
    qor::Setting("DESC", "FLANGE_DIST").Within(qor::AnyNumber().Drawn()).ToldOr("0.0").Longest(118);
inline constexpr qor::OutsideValue kObliqueLength =
    qor::Setting("DEFAULTS", "OBLIQUE_LENGTH").Within(qor::Above(0).Drawn()).ToldOr("2.0").Longest(255);

// The layer the marks (height marks, flange marks) are written on: a layer's name, whole.
inline constexpr qor::OutsideValue kMarkLayer =
    qor::Setting("DESC", "LAYER")
        .Without(qor::kLayerNameForbidden)
        .Says("a layer's name (none of < > / \\ \" : ; ? * | = `)")
        .ToldOr("POP1");

// Every number of them, for the walk over the declarations.
inline constexpr const qor::OutsideValue* kAll[] = {&kHeight,        &kWidthFactor,   &kBranchHeight, &kBranchWidthFactor,
                                                     &kDescTextHeight, &kDescTextWidth, &kTextBound,    &kFixedLine,
                                                     &kFlangeSpacing,  &kFlangeShift,   &kObliqueLength};

}  // namespace drawn_settings
