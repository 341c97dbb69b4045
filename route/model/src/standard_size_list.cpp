#include "route/standard_size_list.h"

#include <utility>

#include "route/number_text.h"

StandardSizeList::StandardSizeList(std::initializer_list<std::string> texts) : texts_(texts) { ReadNumbers(); }

StandardSizeList::StandardSizeList(std::vector<std::string> texts) : texts_(std::move(texts)) { ReadNumbers(); }

StandardSizeList::Size StandardSizeList::NotBelow(double value) const {
  if (texts_.empty()) return kFallback;
  std::size_t i = 0;
  while (i + 1 < numbers_.size() && numbers_[i] < value) ++i;
  return {texts_[i], numbers_[i]};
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
