// A request's record as the tree reads it (see copy_data_request.h).
#include "copy_data_request.h"

#include <cstring>

#include "server_broadcast.h"

namespace qor::manager {

// Sorts a WM_COPYDATA record by its code and puts its data into one request. A null data pointer
// counts as zero bytes whatever cbData says, so the size checks further down cover it too. The
// kind is set before the data is checked, so a refused record still says which request it was.
CopyDataRequest ReadCopyDataRequest(const COPYDATASTRUCT& data) {
  CopyDataRequest request;
  const char* bytes = static_cast<const char*>(data.lpData);
  const std::size_t size = bytes != nullptr ? data.cbData : 0;
  switch (static_cast<std::uint32_t>(data.dwData)) {
    case kRequestIsOpen:
    case kRequestOpen: {
      request.kind = data.dwData == kRequestIsOpen ? CopyDataRequest::kIsOpen : CopyDataRequest::kOpen;
      const void* end = size > 0 ? std::memchr(bytes, 0, size) : nullptr;
      if (end == nullptr) break;
      request.path.assign(bytes, static_cast<const char*>(end));
      request.readable = true;
      break;
    }
    case kRequestDefinitionCopy:
      request.kind = CopyDataRequest::kDefinitionCopy;
      // This view borrows the sender's buffer, which is valid only while the message is being
      // handled; path and record are copies.
      request.bytes = std::string_view(bytes, size);
      request.readable = true;
      break;
    case kRequestSelect:
      request.kind = CopyDataRequest::kSelect;
      if (size != sizeof request.record) break;
      std::memcpy(&request.record, bytes, sizeof request.record);
      request.readable = true;
      break;
    case kRequestBringForward:
      request.kind = CopyDataRequest::kBringForward;
      request.readable = true;
      break;
    default:
      break;
  }
  return request;
}

}  // namespace qor::manager
