// What the evaluation's dialogs share: the library icon on their window and help through the table module.
#pragma once

#include "evaluate/items_evaluate.h"
#include "mfc/wnd.h"

namespace qor::evaluate::ui {

// The library icon (3006 of the current resource source) as the window's big and small icon.
void SetLibraryIcon(CWnd& dialog);
// Asks the table module for help on the dialog, when it gave a help callback.
void AskForHelp(const CWnd& dialog, QvDatTableType::QvTabHelp help, QvDatTableType::QvItemsEvaluateType type);

// The help button's command.
constexpr UINT kHelpCommand = 9;

}  // namespace qor::evaluate::ui
