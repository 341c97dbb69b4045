// Creating events and mutexes, named or not (private to the platform library).
#pragma once

#include <functional>
#include <memory>

#include "sync_dispatcher.h"

namespace qor::win::kernel {

// A handle to a new object made by `make`, or, for a name already in use by an object of the same type, to that
// object. Sets the last error as CreateEventA and CreateMutexA document; NULL on failure.
HANDLE CreateSyncObject(LPCSTR name, ObjectType type, const std::function<std::shared_ptr<Waitable>()>& make);

}  // namespace qor::win::kernel
