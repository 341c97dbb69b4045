/*
 * Turns a definition's command id into its flag bit, then tests those bits in an order set by the
 * definition shown before.
 */
#include "definition_choice.h"

#include <array>

namespace qor::manager {

std::uint32_t DefinitionFlag(int definition) {
  switch (definition) {
    case kDefinitionA: return 1u << 31;
    case kDefinitionB: return 1u << 30;
    case kDefinitionC: return 1u << 29;
    case kDefinitionD: return 1u << 28;
    default: return 0;
  }
}

int ChooseDefinition(int current, std::uint32_t flags) {
  using Order = std::array<int, 4>;
  Order order{};
  switch (current) {
    case kDefinitionA: order = {kDefinitionA, kDefinitionB, kDefinitionC, kDefinitionD}; break;
    case kDefinitionB: order = {kDefinitionB, kDefinitionC, kDefinitionD, kDefinitionA}; break;
    case kDefinitionC: order = {kDefinitionC, kDefinitionD, kDefinitionB, kDefinitionA}; break;
    case kDefinitionD: order = {kDefinitionD, kDefinitionC, kDefinitionB, kDefinitionA}; break;
    default: return 0;
  }
  // The first set bit wins: from kDefinitionC with flags 0x90000000 (A and D), C's bit 29 is clear
  // and D's bit 28 is set, so D is returned before A is tried.
  for (int definition : order) {
    if (flags & DefinitionFlag(definition)) return definition;
  }
  return 0;
}

}  // namespace qor::manager
