// DIALOG and DIALOGEX statements: the frame's options and the control statements with their implied styles.
#pragma once

#include "resources/dialog_template.h"
#include "script_reader.h"

namespace qor::res::script {

// Reads what follows the DIALOG or DIALOGEX keyword, up to and including the END of the control list.
DialogTemplate ParseDialog(ScriptReader& in, bool extended);

}  // namespace qor::res::script
