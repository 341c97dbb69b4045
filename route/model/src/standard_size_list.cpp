#include "route/standard_size_list.h"

#include <utility>

#include "route/number_text.h"

StandardSizeList::StandardSizeList(std::initializer_list<std::string> texts) : texts_(texts) { ReadNumbers(); }

StandardSizeList::StandardSizeList(std::vector<std::string> texts) : texts_(std::move(texts)) { ReadNumbers(); }

StandardSizeList::Size StandardSizeList::NotBelow(double value) const {
  if (texts_.empty()) return kFallback;
  for (std::size_t i = 0; i < numbers_.size(); ++i) {
    if (!(numbers_[i] < value)) return {texts_[i], numbers_[i]};
  }
  return {texts_.back(), numbers_.back()};
}

void StandardSizeList::clear() {
  texts_.clear();
  numbers_.clear();
}

void StandardSizeList::ReadNumbers() {
  numbers_.clear();
  numbers_.reserve(texts_.size());
  for (const std::string& text : texts_) numbers_.push_back(qor::route::TextToDouble(text));
}
