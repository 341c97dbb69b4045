// The route model's numbers kept as texts: the host interface library's reading and writing
// (host_api/number_text.h), by the names the route model's code uses.
#pragma once

#include "host_api/number_text.h"

namespace qor::route {

using qor::FixedText;
using qor::FormatFixed;
using qor::TextToDouble;
using qor::TextToInt;

}  // namespace qor::route
