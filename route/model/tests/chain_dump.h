// A chain written as (code, value) rows, for comparing built chains with tables.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host_api/resbuf.h"

namespace qor::route::test {

// One row per node: "code value"; texts as they stand, reals and points with up to six significant digits.
inline std::vector<std::string> DumpChain(const resbuf_16* chain) {
  std::vector<std::string> rows;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    char value[128] = {};
    switch (ResbufKindOf(DxfValueType(node->code))) {
      case kResbufText:
        rows.push_back(std::to_string(node->code) + " " + (node->value.text != nullptr ? node->value.text : "(null)"));
        continue;
      case kResbufPoint:
        std::snprintf(value, sizeof value, "%g,%g,%g", node->value.point[0], node->value.point[1],
                      node->value.point[2]);
        break;
      case kResbufReal:
        std::snprintf(value, sizeof value, "%g", node->value.real);
        break;
      default:
        std::snprintf(value, sizeof value, "%d", node->value.int32);
        break;
    }
    rows.push_back(std::to_string(node->code) + " " + value);
  }
  return rows;
}

}  // namespace qor::route::test
