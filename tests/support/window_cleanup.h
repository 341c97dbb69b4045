// Leaves no window behind a user-interface test.
#pragma once

namespace qor::test {

// Destroys every top-level window (and with it every child), empties the thread's queue (validating the paints
// still pending, which would otherwise stay), releases every key held by the input helpers and clears the focus.
void DestroyAllWindows();

}  // namespace qor::test
