// A record of a request another window sent the manager's tree (server_broadcast.h), read from its WM_COPYDATA
// before the tree serves it. The bytes come from another process: a record whose data does not fit its code is
// refused (readable false), and only the record's own cbData bytes are ever read:
//   is-open, open      the bytes up to the first NUL are the path; none within the data (or no data): refused
//   select             exactly 4 bytes, the record id (little-endian); any other size or no data: refused
//   definition copy    any bytes, none too (the clipboard is emptied)
//   bring forward      the data is not looked at
// A record of another code is not the manager's (kind kNotOurs): the tree leaves it to the framework.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "win/messages.h"

namespace qor::manager {

struct CopyDataRequest {
  enum Kind { kNotOurs, kIsOpen, kOpen, kDefinitionCopy, kSelect, kBringForward } kind = kNotOurs;
  bool readable = false;    // the data fits the code
  std::string path;         // is-open, open
  std::int32_t record = 0;  // select
  std::string_view bytes;   // definition copy: the record's data (empty: no data)
};

CopyDataRequest ReadCopyDataRequest(const COPYDATASTRUCT& data);

}  // namespace qor::manager
