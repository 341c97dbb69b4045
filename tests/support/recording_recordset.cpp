#include "support/recording_recordset.h"

namespace qor::test {

int RecordingRecordset::Release() {
  // Counted first, so that no member is touched after the forwarder's Release.
  Count("Release");
  return ItemRecordsetForwarder::Release();
}

int RecordingRecordset::Count(const char* name) {
  if (log_ != nullptr) log_->push_back(name);
  return ++calls_[name];
}

int RecordingRecordset::Answer(const char* operation, const std::function<int()>& call) {
  const int number = Count(operation);
  auto nth = nthFailures_.find(operation);
  // A numbered failure wins over a standing one, and both skip the call. After 3 calls, FailCall
  // with nth 2 and times 2 covers calls 5 and 6.
  if (nth != nthFailures_.end() && nth->second.Holds(number)) return nth->second.result;
  auto found = failures_.find(operation);
  if (found != failures_.end()) return found->second;
  const int answer = call();
  auto late = nthLateFailures_.find(operation);
  return late != nthLateFailures_.end() && late->second.Holds(number) ? late->second.result : answer;
}

HMODULE RecordingRecordset::GetResourceModule() {
  Count("GetResourceModule");
  return resourceModule_ != nullptr ? resourceModule_ : Inner().GetResourceModule();
}

int RecordingRecordset::MergeItems(ItemRecordset* target, int rootId, ItemMergeCallback callback, void* context) {
  return Answer("MergeItems", [&] {
    if (mergeInPlace) return mergeInPlace(callback, context);
    // The library copies into its own objects: a wrapped target is handed over unwrapped.
    auto* wrapped = dynamic_cast<RecordingRecordset*>(target);
    return Inner().MergeItems(wrapped != nullptr ? &wrapped->Inner() : target, rootId, callback, context);
  });
}

int RecordingRecordset::Relayed(const char* operation, ItemProgressCallback callback, void* context,
                                const std::function<int(ItemProgressCallback, void*)>& call) {
  return Answer(operation, [&] {
    if (progressInPlace) return progressInPlace(callback, context);
    // The relay lives on this stack frame, so its address is good only until call returns.
    // progressInPlace gets the caller's callback directly, and onProgress hears nothing then.
    ProgressRelay relay{this, callback, context};
    return call(&ProgressRelay::Call, &relay);
  });
}

int RecordingRecordset::ExportProduct(const char* productCode, const char* targetPath, ItemProgressCallback callback,
                                      void* context) {
  return Relayed("ExportProduct", callback, context, [&](ItemProgressCallback relay, void* relayContext) {
    return Inner().ExportProduct(productCode, targetPath, relay, relayContext);
  });
}

int RecordingRecordset::ImportByMask(const char* idMask, const char* sourcePath, ItemProgressCallback callback,
                                     void* context) {
  return Relayed("ImportByMask", callback, context, [&](ItemProgressCallback relay, void* relayContext) {
    return Inner().ImportByMask(idMask, sourcePath, relay, relayContext);
  });
}

}  // namespace qor::test
