// A module with an entry point, for the tests of module entry points. Every event (its static initialiser, each call of
// its entry point, its static destructor) is told to the test through the export "EntryProbeEvent" of the module the
// test registers as "EntryProbeSink"; the sink's answer to an attach is what the entry point returns.
#include "win/module.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using EventSink = BOOL (*)(const char* event, HINSTANCE module);

BOOL Tell(const char* event, HINSTANCE module) {
  HMODULE sinkModule = GetModuleHandleA("EntryProbeSink");
  auto sink = sinkModule ? reinterpret_cast<EventSink>(GetProcAddress(sinkModule, "EntryProbeEvent")) : nullptr;
  return sink != nullptr ? sink(event, module) : TRUE;
}

struct LifeTime {
  LifeTime() { Tell("construct", nullptr); }
  ~LifeTime() { Tell("destroy", nullptr); }
};

const LifeTime lifeTime;

}  // namespace

namespace {

BOOL EntryPoint(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      return Tell("attach", instance);
    case DLL_PROCESS_DETACH:
      Tell("detach", instance);
      return TRUE;
    default:
      Tell("other", instance);
      return TRUE;
  }
}

}  // namespace

QOR_MODULE_ENTRY_POINT(&EntryPoint);

// What its declaration answered when the module was opened.
PROBE_EXPORT BOOL EntryProbeDeclared() { return qorModuleEntryPointDeclared; }
