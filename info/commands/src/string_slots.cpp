/*
 * Holds optional texts by index, keeping an unset slot (null) apart from an empty text.
 */
#include "info/string_slots.h"

bool StringSlots::SetAt(unsigned index, const char* text) {
  if (index >= slots_.size()) return false;
  if (text != nullptr) {
    slots_[index] = text;
  } else {
    slots_[index].reset();
  }
  return true;
}

const char* StringSlots::GetAt(unsigned index) const {
  if (index >= slots_.size() || !slots_[index].has_value()) return nullptr;
  return slots_[index]->c_str();
}

unsigned StringSlots::Resize(unsigned count) {
  // assign drops the earlier texts too, even when the count stays the same.
  slots_.assign(count, std::nullopt);
  return count;
}
