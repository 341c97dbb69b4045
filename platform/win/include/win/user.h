// The whole headless user interface in one include: windows, messages, dialogs, the standard controls, message
// boxes, timers, input helpers and the UI driver.
#pragma once

#include "win/control_button.h"
#include "win/control_edit.h"
#include "win/control_static.h"
#include "win/dialog.h"
#include "win/gdi_window.h"
#include "win/input.h"
#include "win/message_box.h"
#include "win/message_queue.h"
#include "win/messages.h"
#include "win/metrics.h"
#include "win/rect.h"
#include "win/timer.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "win/window.h"
#include "win/window_styles.h"
