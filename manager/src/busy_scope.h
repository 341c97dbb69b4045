// Marks a view busy while one of its handlers runs: the flag is set for the scope and the value it had before is
// put back on every way out, exceptions included.
#pragma once

class BusyScope {
 public:
  explicit BusyScope(int& busy) : busy_(busy), saved_(busy) { busy_ = 1; }
  ~BusyScope() { busy_ = saved_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int& busy_;
  int saved_;
};
