#include "support/recording_recordset.h"

namespace qor::test {

RecordingRecordset::~RecordingRecordset() { deleteInner_(inner_); }

int RecordingRecordset::Release() {
  Enter("Release");
  delete this;
  return 0;
}

std::optional<int> RecordingRecordset::Enter(const char* name) {
  if (log_ != nullptr) log_->push_back(name);
  int call = ++calls_[name];
  auto nth = nthFailures_.find(name);
  if (nth != nthFailures_.end() && nth->second.first == call) return nth->second.second;
  auto found = failures_.find(name);
  if (found == failures_.end()) return std::nullopt;
  return found->second;
}

}  // namespace qor::test
