// Tests of files that cannot be written or read: the superuser passes every file permission, so such a test, when
// run as root (as CI runs), makes its check in a child process that has given up the superuser's rights: it becomes
// the unprivileged user "nobody" (uid and gid 65534, no supplementary groups).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::test {

// True when `check` holds where file permissions apply: called here for an ordinary user; as root, in a forked
// child that becomes "nobody" first. The files the check opens must be open to others as far as the test wants
// them to be (folders searchable, files readable).
bool HoldsWithoutSuperuserRights(const std::function<bool()>& check);

// Runs `program` as RunProgram does; as root, the program runs as "nobody" (its standard output and error files in
// `scratch` are opened before the rights are given up). The program, the folders on its way and what it reads must
// be open to others; when "nobody" cannot start it, the exit code is 127 and standard error says why.
ProgramRun RunProgramWithoutSuperuserRights(const std::string& program, const std::vector<std::string>& args,
                                            const TempDir& scratch);

}  // namespace qor::test
