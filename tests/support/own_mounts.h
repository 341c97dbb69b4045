// Tests of a full disk and of a file system mounted read-only. Such a file system is made for the test alone: a
// forked child takes a mount namespace of its own (as root, as CI runs; another user in a user namespace of its own,
// where the kernel allows it), so that no mount of the machine changes and the mounts go with the child. The child
// runs the test's body there, on a small file system (a tmpfs of a given size) or a folder bound read-only over
// itself; what the body finds it leaves in files outside those mounts, for the test to read once the child is done.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace qor::test {

// Runs `body` in a forked child whose mounts are its own: true or false as the body answered; nullopt where this
// machine gives no mount namespace to the test (`whyNot` then says why, for the test's skip). The body mounts what it
// needs (MountSmallFileSystem, MountReadOnly) and may start programs, which see the same mounts.
std::optional<bool> InOwnMounts(const std::function<bool()>& body, std::string& whyNot);

// In InOwnMounts' body: an empty file system of `bytes` (rounded up to whole pages) on the folder, which must be
// there. False when it cannot be mounted.
bool MountSmallFileSystem(const std::string& folder, std::size_t bytes);

// In InOwnMounts' body: fills the file system that holds the folder with a file `name` in it until nothing more
// fits (every write after fails with ENOSPC). False when the file cannot be made.
bool FillFileSystem(const std::string& folder, const std::string& name = "filler");

// In InOwnMounts' body: the folder, with what it holds, bound read-only over itself. False when it cannot be.
bool MountReadOnly(const std::string& folder);

}  // namespace qor::test
