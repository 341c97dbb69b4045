// Lets the windows run while the database library works inside a progress dialog's call: every message queued for
// the thread is taken and dispatched until the queue is empty. A WM_QUIT met on the way is put back for the
// program's own loop.
#pragma once

namespace qor::manager {

void PumpWaitingMessages();

}  // namespace qor::manager
