// Builds result-buffer chains of drawing definitions node by node for the conversion tests.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "host_api/resbuf.h"

namespace preview_test {

// Hands the head node to ReleaseResbufs; unique_ptr skips the call when it holds null, so an empty
// chain needs no care.
struct ChainFree {
  void operator()(resbuf_16* chain) const { ReleaseResbufs(chain); }
};
using OwnedChain = std::unique_ptr<resbuf_16, ChainFree>;

// Each setter appends one node, so the groups stand in the order of the calls. The caller must
// pick the setter that fits the code's value type, as nothing checks the pair.
class ChainBuilder {
 public:
  ChainBuilder& Text(int code, const std::string& text) {
    resbuf_16* node = Append(code);
    node->value.text = DupString(text.c_str());
    return *this;
  }
  ChainBuilder& Int(int code, std::int32_t value) {
    Append(code)->value.int32 = value;
    return *this;
  }
  ChainBuilder& Real(int code, double value) {
    Append(code)->value.real = value;
    return *this;
  }
  ChainBuilder& Point(int code, double x, double y, double z = 0.0) {
    resbuf_16* node = Append(code);
    node->value.point[0] = x;
    node->value.point[1] = y;
    node->value.point[2] = z;
    return *this;
  }
  ChainBuilder& Type(const std::string& type) { return Text(0, type); }

  // The chain built so far; the builder starts again empty.
  OwnedChain Take() {
    // Without this reset the next Append would link its node onto the chain just handed out.
    tail_ = nullptr;
    return std::move(head_);
  }
  const resbuf_16* Head() const { return head_.get(); }

 private:
  resbuf_16* Append(int code) {
    // Zeroed memory leaves next null, so the newest node ends the chain.
    auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
    if (node == nullptr) std::abort();
    node->code = static_cast<std::int16_t>(code);
    if (tail_ == nullptr) {
      head_.reset(node);
    } else {
      tail_->next = node;
    }
    tail_ = node;
    return node;
  }

  // Owns the nodes; tail_ only points at the last of them.
  OwnedChain head_;
  resbuf_16* tail_ = nullptr;
};

}  // namespace preview_test
