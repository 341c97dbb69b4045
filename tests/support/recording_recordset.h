// A recording, failure-injecting wrapper around an ItemRecordset for the manager's and the route module's tests,
// made on ItemRecordsetForwarder: every call is logged by name (in the order made) and then reaches the wrapped
// object, unless a failure is set for that name, which is answered instead (the operations that answer a result
// code only). The wrapper owns the wrapped object and frees it with the library's qor7rs_delete.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host_api/item_recordset_forwarder.h"

namespace qor::test {

class RecordingRecordset : public ItemRecordsetForwarder {
 public:
  RecordingRecordset(ItemRecordset* inner, Qor7rsDeleteFn deleteInner, std::vector<std::string>* log,
                     std::map<std::string, int> failures = {})
      : ItemRecordsetForwarder(inner, deleteInner), log_(log), failures_(std::move(failures)) {}

  // Calls of that name answer `result` from now on.
  void Fail(const std::string& name, int result) { failures_[name] = result; }
  // Calls of that name reach the wrapped object again.
  void Heal(const std::string& name) { failures_.erase(name); }
  // Only the nth call of that name (from 1, counted from now), and the `times` - 1 after it, answer `result`, without
  // reaching the wrapped object.
  void FailCall(const std::string& name, int nth, int result, int times = 1) {
    nthFailures_[name] = {calls_[name] + nth, calls_[name] + nth + times - 1, result};
  }
  // Only the nth call of that name (from 1, counted from now) reaches the wrapped object and then answers `result`
  // in place of its answer (a call that did its work and still failed, as a rollback that finds the file busy).
  void FailAfterCall(const std::string& name, int nth, int result) {
    nthLateFailures_[name] = {calls_[name] + nth, calls_[name] + nth, result};
  }

  int Release() override;
  // The module GetResourceModule answers from now on instead of the database's (null: the database's again).
  void UseResourceModule(HMODULE module) { resourceModule_ = module; }
  HMODULE GetResourceModule() override;
  int MergeItems(ItemRecordset* target, int rootId, ItemMergeCallback callback, void* context) override;
  int ExportProduct(const char* productCode, const char* targetPath, ItemProgressCallback callback,
                    void* context) override;
  int ImportByMask(const char* idMask, const char* sourcePath, ItemProgressCallback callback, void* context) override;

  // The transfers' stand-ins: when set, MergeItems, ExportProduct and ImportByMask (after logging) call these in
  // place of the wrapped object, with the caller's callback and context.
  std::function<int(ItemMergeCallback, void*)> mergeInPlace;
  std::function<int(ItemProgressCallback, void*)> progressInPlace;
  // Called with each event the wrapped object's ExportProduct and ImportByMask report, before the caller's
  // callback gets it.
  std::function<void(int code)> onProgress;

 protected:
  // Logs the call, then answers the failure set for it, or the wrapped object's answer.
  int Answer(const char* operation, const std::function<int()>& call) override;
  void Noted(const char* operation) override { Count(operation); }

 private:
  // Logs the call; its number among the calls of its name.
  int Count(const char* name);
  // A transfer's call: answered as Answer does, its progress events relayed (or progressInPlace called instead).
  int Relayed(const char* operation, ItemProgressCallback callback, void* context,
              const std::function<int(ItemProgressCallback, void*)>& call);
  // Hands the wrapped object's progress events to onProgress, then to the caller's callback.
  struct ProgressRelay {
    RecordingRecordset* self;
    ItemProgressCallback callback;
    void* context;
    static int Call(int code, LONG_PTR first, LONG_PTR second, void* relay) {
      auto* r = static_cast<ProgressRelay*>(relay);
      if (r->self->onProgress) r->self->onProgress(code);
      return r->callback(code, first, second, r->context);
    }
  };

  std::vector<std::string>* log_;
  std::map<std::string, int> failures_;
  std::map<std::string, int> calls_;
  struct Calls {
    int first;
    int last;
    int result;
    bool Holds(int call) const { return first <= call && call <= last; }
  };
  std::map<std::string, Calls> nthFailures_;      // the calls' numbers and their result
  std::map<std::string, Calls> nthLateFailures_;  // the same, answered after the call was made
  HMODULE resourceModule_ = nullptr;                             // borrowed
};

}  // namespace qor::test
