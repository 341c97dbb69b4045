// The values the route dialog remembers between runs, in [ROUTEV] of "QOR.INI" (each key through MakeRouteIniKey,
// so a heating route reads its own): the air state, losses, roughness, label prefix and own flow typed last, the
// fixed side, the label options and the dialog's switches. The remembered entries of its combo boxes are selected
// by SelectIniValueInCombo (route/route_settings.h).
#pragma once

#include <string>
#include <vector>

#include "route/route_design.h"
#include "win/types.h"

// The buffer of a remembered text: at most 255 characters. A remembered number longer than that is none, as one
// cut would be another number.
inline constexpr DWORD kRememberedTextSize = 256;

// Where a remembered value stands, as the notes of unusable values name it: "QOR.INI [ROUTEV] <key>" (the key
// through MakeRouteIniKey).
std::string RememberedSettingName(const char* key);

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
// route/stored_numbers.h) that cannot be taken are told in UnusableValues too.
void LoadRememberedValues(RouteDesign& design, bool kindV, bool dimensionsOnly);
