// The failures a settings file's replacement can meet, one at each of its steps, and the error each answers: the
// rows the settings writers' tests inject (atomic_file::ScopedFault) to see that a failed write leaves the old file.
#pragma once

#include <cerrno>

#include "win/atomic_file.h"

namespace qor::win::test {

struct ReplaceFault {
  atomic_file::Step step;
  int error;       // the errno value the step meets
  DWORD expected;  // the error the write answers
};

inline constexpr ReplaceFault kReplaceFaults[] = {
    {atomic_file::Step::CreateTemporary, EACCES, ERROR_ACCESS_DENIED},
    {atomic_file::Step::Write, ENOSPC, ERROR_DISK_FULL},
    {atomic_file::Step::Flush, EIO, ERROR_WRITE_FAULT},
    {atomic_file::Step::Close, EIO, ERROR_WRITE_FAULT},
    {atomic_file::Step::Rename, EROFS, ERROR_ACCESS_DENIED},
};

}  // namespace qor::win::test
