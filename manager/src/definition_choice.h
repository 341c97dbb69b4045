// Which drawing definition of an item the manager shows: the item's flags say which of A-D it has (bits 31-28),
// and the definition shown before decides where the search starts.
#pragma once

#include <cstdint>

namespace qor::manager {

// The command ids that name the definitions (0: none).
constexpr int kDefinitionA = 32772;
constexpr int kDefinitionB = 32773;
constexpr int kDefinitionC = 32774;
constexpr int kDefinitionD = 32785;

// The item's flag bit of a definition command id; 0 for anything else.
std::uint32_t DefinitionFlag(int definition);

// The first definition the item has, searched from `current`: A: A B C D; B: B C D A; C: C D B A; D: D C B A.
// 0 when `current` is 0 or the item has none of them.
int ChooseDefinition(int current, std::uint32_t flags);

}  // namespace qor::manager
