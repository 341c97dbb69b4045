// A list of standard sizes (millimetre texts, in the order the settings give them) with each entry's number read
// once, when the list is set: rounding a size to the list reads no text. The texts are the list; the numbers follow
// every change, as a change replaces the whole list.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class StandardSizeList {
 public:
  // The lists a size is rounded to, by the size: heights and widths (both the rectangular list) and diameters.
  enum Kind : int { kHeights = 0, kWidths = 1, kDiameters = 2 };
  using value_type = std::string;
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = const_iterator;

  StandardSizeList() = default;
  StandardSizeList(std::initializer_list<std::string> texts);
  StandardSizeList(std::vector<std::string> texts);  // NOLINT: a list of texts is assigned as it is

  // The texts in their order.
  const std::vector<std::string>& Texts() const { return texts_; }
  operator const std::vector<std::string>&() const { return texts_; }  // NOLINT: reads as its list of texts

  // A size: its text and that text read as a number (as TextToDouble reads it).
  struct Size {
    std::string_view text;
    double number = 0.0;
  };
  // The size taken where there is no list to choose from.
  static constexpr Size kFallback{"80", 80.0};

  // The first entry whose number is not below the value; the last entry when every one is below it; kFallback for
  // an empty list. The text is null-terminated and valid until the list changes.
  Size NotBelow(double value) const;

  void clear();
  bool empty() const { return texts_.empty(); }
  std::size_t size() const { return texts_.size(); }
  const_iterator begin() const { return texts_.begin(); }
  const_iterator end() const { return texts_.end(); }

  friend bool operator==(const StandardSizeList& a, const StandardSizeList& b) { return a.texts_ == b.texts_; }
  friend bool operator==(const StandardSizeList& a, const std::vector<std::string>& b) { return a.texts_ == b; }

 private:
  void ReadNumbers();

  std::vector<std::string> texts_;
  // texts_[i] read as a number.
  std::vector<double> numbers_;
};
