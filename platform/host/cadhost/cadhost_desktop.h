// The host program's desktop forms: the CAD's DDE service (--dde-serve) and the registry values of an installed
// host (--register), which the item database manager's hand-over to the macro editor reads.
#pragma once

#include <ostream>

#include "cadhost_options.h"
#include "win/dde.h"

namespace qor::host {

// Serves one conversation of the service; each execute string is printed as command input (ESC as "\e", LF as
// "\n", a zero byte as "\0"), followed by the "ItemID" under HKEY_CURRENT_USER "Software\Norvel\Velmor
// LT\MakroEditor"; the topic is shown the same way. 0 after a conversation, 1 when the service cannot be offered.
int ServeCadDde(const CadHostOptions& options, std::ostream& out, std::ostream& err);
// The same on a server already offering the service: one conversation, up to the client's disconnecting.
void ServeCadDdeConversation(win::DdeServer& server, std::ostream& out);
// Writes the values; 0 when all were written, else 1.
int RegisterCadHost(const CadHostOptions& options, std::ostream& out, std::ostream& err);

}  // namespace qor::host
