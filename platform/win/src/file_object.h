// An open file behind a file handle (private to the platform library).
#pragma once

#include <memory>
#include <string>

#include "file_share.h"
#include "handle_table.h"

namespace qor::win::kernel {

class FileObject : public Object {
 public:
  static constexpr ObjectType kType = ObjectType::File;

  // Takes the descriptor and the claim; the claim is on this descriptor.
  FileObject(int fd, DWORD access, std::unique_ptr<ShareClaim> claim);
  ~FileObject() override;

  int fd() const { return fd_; }
  bool CanRead() const { return (access_ & kAccessRead) != 0; }
  bool CanWrite() const { return (access_ & kAccessWrite) != 0; }

 private:
  int fd_;
  DWORD access_;
  std::unique_ptr<ShareClaim> claim_;
};

struct OpenRequest {
  DWORD access = 0;  // kAccess* bits
  DWORD share = 0;   // FILE_SHARE_* bits
  DWORD disposition = 0;
  bool readOnly = false;  // the attribute of a file created
};

struct OpenResult {
  std::shared_ptr<FileObject> file;  // null on failure
  DWORD error = 0;                   // the failure, or on success 0 or ERROR_ALREADY_EXISTS
  bool created = false;
};

// Opens or creates the file at a host path as CreateFileA does.
OpenResult OpenFile(const std::string& hostPath, const OpenRequest& request);

}  // namespace qor::win::kernel
