// Settings the module could not write, told to the user.
#pragma once

#include "win/settings_batch.h"
#include "win/types.h"

// Shows string `textId` of the module's resources in an error box, its "%s" the folder of the module's settings
// file ("QOR.INI" of the profile's DAT folder).
void TellSettingsNotWritten(HWND owner, UINT textId);

// Writes what the command's settings batch gathered (the values its dialogs remember for the next run) and tells
// the user when a settings file could not be written: those values are lost, and what the command did stands.
void CommitCommandSettings(qor::win::SettingsWriteBatch& settings, HWND owner);
