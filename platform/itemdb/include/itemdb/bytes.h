// A byte string of the item database: a definition's byte form, a value its file keeps as a blob.
#pragma once

#include <cstdint>
#include <vector>

namespace qor::itemdb {

using Bytes = std::vector<std::uint8_t>;

}  // namespace qor::itemdb
