// Tests of files that cannot be written or read: the superuser passes every file permission, so such a test, when
// run as root (as CI runs), makes its check in a child process that has given up the superuser's rights.
#pragma once

#include <functional>

namespace qor::test {

// True when `check` holds where file permissions apply: called here for an ordinary user; as root, in a forked
// child that becomes the unprivileged user "nobody" (uid and gid 65534) first. The files the check opens must be
// open to others as far as the test wants them to be (folders searchable, files readable).
bool HoldsWithoutSuperuserRights(const std::function<bool()>& check);

}  // namespace qor::test
