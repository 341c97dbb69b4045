// The values the route dialog remembers between runs, in [ROUTEV] of "QOR.INI" (each key through MakeRouteIniKey,
// so a heating route reads its own): the air state, losses, roughness, label prefix and own flow typed last, the
// fixed side, the label options and the dialog's switches. The remembered entries of its combo boxes are selected
// by SelectIniValueInCombo (route/route_settings.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host_api/outside_value.h"
#include "route/route_design.h"
#include "win/types.h"

// The buffer of a remembered text: at most 255 characters. A remembered number longer than that is none, as one
// cut would be another number.
inline constexpr DWORD kRememberedTextSize = 256;

// Where a remembered value stands, as the notes of unusable values name it: "QOR.INI [ROUTEV] <key>" (the key
// through MakeRouteIniKey).
std::string RememberedSettingName(const char* key);

// The remembered numbers, declared (host_api/outside_value.h): the air state within what each measures, the other
// losses any number, the own flow above 0 (a zero air value sizes nothing); a value outside is told and its
// default used.
namespace remembered {
inline constexpr qor::OutsideValue kVelocity =
    qor::Setting("ROUTEV", "LAST_W").Within(qor::Above(0)).Says("a velocity above 0").ToldOr("5").Longest(255);
inline constexpr qor::OutsideValue kTemperature = qor::Setting("ROUTEV", "LAST_T")
                                                      .Within(qor::Above(-273.15))
                                                      .Says("a temperature above -273.15")
                                                      .ToldOr("20")
                                                      .Longest(255);
inline constexpr qor::OutsideValue kDensity =
    qor::Setting("ROUTEV", "LAST_RO").Within(qor::Above(0)).Says("a density above 0").ToldOr("1.2").Longest(255);
inline constexpr qor::OutsideValue kRoughness = qor::Setting("ROUTEV", "LAST_ROUGH")
                                                    .Within(qor::AtLeast(0))
                                                    .Says("a roughness of at least 0")
                                                    .ToldOr("0.15")
                                                    .Longest(255);
inline constexpr qor::OutsideValue kLoss1 = qor::Setting("ROUTEV", "LAST_LOSS1").ToldOr("0.0").Longest(255);
inline constexpr qor::OutsideValue kLoss2 = qor::Setting("ROUTEV", "LAST_LOSS2").ToldOr("0.0").Longest(255);
inline constexpr qor::OutsideValue kLoss3 = qor::Setting("ROUTEV", "LAST_LOSS3").ToldOr("0.0").Longest(255);
inline constexpr qor::OutsideValue kLoss4 = qor::Setting("ROUTEV", "LAST_LOSS4").ToldOr("0.0").Longest(255);
inline constexpr qor::OutsideValue kLoss5 = qor::Setting("ROUTEV", "LAST_LOSS5").ToldOr("0.0").Longest(255);
inline constexpr qor::OutsideValue kOwnFlow =
    qor::Setting("ROUTEV", "LAST_OWNQ").Within(qor::Above(0)).ToldOr("300.0").Longest(255);
}  // namespace remembered

// The route dialog's number boxes, declared by the key they are remembered under: the sizes (millimetres) above 0
// and within what a drawing holds, the room's area and height, the air changes and the persons above 0, the air
// state as remembered. Null for a box that measures nothing (a prefix, a layer, a loss).
const qor::OutsideValue* DialogBoxValue(std::string_view key);
// What a millimetre of a size spans in metres.
inline constexpr double kBoxMillimetreMetres = 0.001;

// The remembered number of [ROUTEV] (the key through MakeRouteIniKey), judged by its declaration; the message names
// the key as RememberedSettingName does. A missing key reads as its default; an empty one as none given.
qor::OutsideReading ReadRememberedNumber(const qor::OutsideValue& value);

// Every remembered number and choice the route dialog reads, for the walk over them.
std::vector<const qor::OutsideValue*> RememberedNumbers();

// A remembered choice of [ROUTEV] (a switch, a side, a method: the whole numbers 0 to highest): the stored one; the
// current one when none is stored; when the stored text is no whole number from 0 to highest ("abc", "1x", "2" for
// a switch, one longer than a remembered text) the current one, and with notes given the note "<where>=<text> is
// not one of 0 to <highest>: <current> is used" (the text cut to 20 characters and "..." when longer).
int ReadRememberedChoice(const char* key, int current, int highest, std::vector<std::string>* notes);

// Reads them into the design, as the route dialog loads its settings:
//  - always BASE_COLOR (0), DESC_CHECK1 to DESC_CHECK6 (0 each; the label options become exactly the bits read)
//    and DRAW_DIM (the current switch);
//  - DELETE_PLINE (0) only with dimensionsOnly;
//  - for an air route (kindV) without dimensionsOnly: LAST_AORB (the current side) and the texts LAST_W ("5"),
//    LAST_T ("20"), LAST_RO ("1.2"), LAST_ROUGH ("0.15"), LAST_PREFIX (""), LAST_LOSS1 to LAST_LOSS5 ("0.0") and
//    LAST_OWNQ ("300.0"); a text read empty keeps the design's value. A heating route counts as dimensions only.
//    A velocity, temperature, density or roughness outside what it measures (route/air_value_domain.h), and a
//    number that is none or longer than a remembered text, gives the default and is told in the design's
//    UnusableValues.
// Defaults in brackets stand for missing keys. The switches and LAST_AORB are choices (ReadRememberedChoice: 0 or 1)
// whose unusable values are told in UnusableValues. The numbers of [DESC] the route is drawn with (labels and bends:
// route/stored_numbers.h, checked as drawn at the drawing's scale) that cannot be taken are told in UnusableValues
// too.
void LoadRememberedValues(RouteDesign& design, bool kindV, bool dimensionsOnly, double drawingScale);
