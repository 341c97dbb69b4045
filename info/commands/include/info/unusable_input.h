// What a command of the module cannot use, told to the user instead of used: a drawing scale that sizes nothing
// drawn, and the entities of the user's pick that the command does not take.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "host_api/left_out_entities.h"
#include "win/types.h"

// True when the scale (its denominator) sizes texts and marks: a number above 0. Otherwise tells the user so,
// naming the scale (string 150), and returns false: the command then refuses.
bool DrawingScaleUsable(HWND owner, double scale);

// Tells the user that a command's word is refused (string 280 naming it: the reading's message, from
// host_api/command_words.h), in a box owned by `owner`.
void TellRefusedWord(HWND owner, const std::string& message);

// The messages of a typed value refused by its declaration (host_api/outside_value.h), each naming the field and the
// value: a value of an item the window shows (a slope typed into the cut's item list), and a setting of the settings
// window.
inline constexpr UINT kItemValueRefused = 282;
inline constexpr UINT kSettingValueRefused = 283;
// Shows the message `id` with the reading's message in it, in a box owned by `owner`.
void TellRefusedValue(HWND owner, UINT id, const std::string& message);

// True when the drawing's units per metre (what the command was handed) are a number above 0: every length is drawn
// in them. Otherwise tells the user so, naming the units (string 284), and returns false: the command then refuses.
bool DrawingUnitsUsable(HWND owner, double units);

// Names the entities left out of the pick (string 151) when there are any.
void TellLeftOut(HWND owner, const LeftOutEntities& leftOut);

// The curves of the running command's pick (walked with the module's alt_entnext, from its first entity on, after
// the first `skipped` ones) whose kind is none of `taken`: an arc, an old-style polyline or a spline among what a
// command reads as lines or lightweight polylines.
LeftOutEntities PickedCurvesNotOf(std::initializer_list<std::string_view> taken, int skipped = 0);

// Names them to the user (TellLeftOut).
void TellPickedCurvesNotOf(HWND owner, std::initializer_list<std::string_view> taken, int skipped = 0);
