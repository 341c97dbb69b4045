#include "route/item_ids.h"

#include "win/codepage.h"

bool IsRoundDuctId(std::string_view itemId) {
  return qor::win::EqualNoCase(itemId, "VPH0000-0006") || qor::win::EqualNoCase(itemId, "VPH0000-0036");
}
