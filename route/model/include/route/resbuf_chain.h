// The route model holds its result-buffer chains as the host interface library does (host_api/resbuf_chain.h).
#pragma once

#include "host_api/resbuf_chain.h"
