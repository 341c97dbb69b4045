// The window transport between the processes of the user's desktop (see win/desktop_socket.h and
// win/message_queue.h): installed by the window layer when the process makes its first window.
//
// Each process listens on the socket "win-<process id>" of the runtime folder (following the folder when
// QOR_RUNTIME_DIR changes, checked whenever a window is made and whenever the peers are listed). The peer timeout
// that bounds the listener's waits is read at the same moments: the listener never reads the environment, which
// another thread may be changing when a request comes. A listener thread answers the requests of peers:
// questions on the window tree it answers itself (the table is shared by the threads); messages, showing, focus
// and the foreground it hands to the window's own thread, as a send from another thread, delivered when that
// thread next retrieves messages. It never touches the UI driver.
//
// A send carries a registered message by its name, WM_COPYDATA with its bytes (and dwData), or a message whose
// parameters are plain numbers (WM_NULL, WM_CLOSE, WM_COMMAND, WM_SYSCOMMAND, WM_USER up to the registered
// range); any other message is not sent and answers 0. A waiting sender serves the requests sent to its own
// windows; a peer gone or silent past the peer timeout answers 0.
#pragma once

namespace qor::win::user {

// Starts (or moves to the current runtime folder) this process's listener and installs the transport unless
// another one is installed. Does nothing when the folder is refused.
void EnsureDesktopTransport();

}  // namespace qor::win::user
