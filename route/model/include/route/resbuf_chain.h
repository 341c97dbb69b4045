// The route model holds its result-buffer chains as the module foundations do (scene/resbuf_chain.h).
#pragma once

#include "scene/resbuf_chain.h"
