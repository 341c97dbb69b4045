// The framework's window classes in one include: command targets and message maps, windows, dialogs, property
// pages and sheets, data exchange, the edit, button and static controls, the list and tree views, headers and date
// pickers, device contexts and drawing objects, image lists, the wait cursor and the application.
#pragma once

#include "mfc/afx.h"
#include "mfc/app.h"
#include "mfc/button.h"
#include "mfc/cmd_target.h"
#include "mfc/cmd_ui.h"
#include "mfc/data_exchange.h"
#include "mfc/date_time_ctrl.h"
#include "mfc/dc.h"
#include "mfc/dialog.h"
#include "mfc/edit.h"
#include "mfc/gdi_object.h"
#include "mfc/geometry.h"
#include "mfc/header_ctrl.h"
#include "mfc/image_list.h"
#include "mfc/list_ctrl.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"
#include "mfc/property_sheet.h"
#include "mfc/static.h"
#include "mfc/tree_ctrl.h"
#include "mfc/wait_cursor.h"
#include "mfc/wnd.h"
#include "win/user.h"
