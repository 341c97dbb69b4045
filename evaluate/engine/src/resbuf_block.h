// The graphic data of a cell in the evaluation file: its result-buffer chains, one after the other, each as a
// sequence of entries (the node's 16-bit group code, then its value in the form its code's kind gives) ended by
// the 16-bit value 30874. Entity names and handle texts are not written; a chain holding a code without a kind is
// left out whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "evaluate/cell.h"

namespace qor::evaluate {

constexpr int kResbufBlockEnd = 30874;  // bytes 9A 78

// Appends one chain's entries and the end value; false, with nothing appended, when a node's code has no kind.
[[nodiscard]] bool WriteResbufChain(const resbuf_16* chain, std::string& block);
// Appends every chain that can be written.
void AppendResbufBlock(const std::vector<QvResbufChain>& chains, std::string& block);
// Reads one chain from `block` at `offset` (moved past it). Null when the block ends before the chain's end value
// or in the middle of a value, or holds a code whose value has no form here; an empty chain (the end value alone)
// also gives null but succeeds. `ok` tells which.
QvResbufChain ReadResbufChain(std::string_view block, std::size_t& offset, bool& ok);
// The chains of a block, read until it is used up or a chain fails; the chains before a failure are kept.
std::vector<QvResbufChain> ReadResbufBlock(std::string_view block);

}  // namespace qor::evaluate
