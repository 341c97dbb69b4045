// A list of standard sizes (millimetre texts) as a set: whatever order the settings give them in, the list holds its
// sizes from the smallest up, each size once, with each entry's number read once, when the list is set: rounding a
// size to the list reads no text. An entry that is no size (no number, 0 or below) is not one of the list's sizes:
// IsSize tells them, and the settings' reader names those it leaves out (standard_size_settings.h).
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
  // The sizes among the texts, from the smallest up; of texts that read as one number the first is kept.
  StandardSizeList(std::initializer_list<std::string> texts);
  StandardSizeList(std::vector<std::string> texts);  // NOLINT: a list of texts is assigned as it is

  // Whether the text is a size: a whole number text (as a user types one, a decimal comma taken) above 0 that a
  // double holds.
  static bool IsSize(std::string_view text);

  // The sizes' texts, from the smallest up.
  const std::vector<std::string>& Texts() const { return texts_; }
  operator const std::vector<std::string>&() const { return texts_; }  // NOLINT: reads as its list of texts

  // A size: its text and that text read as a number.
  struct Size {
    std::string_view text;
    double number = 0.0;
  };
  // The size taken where there is no list to choose from.
  static constexpr Size kFallback{"80", 80.0};

  // The smallest size not below the value (the smallest that carries it); the largest when every one is below it;
  // kFallback for an empty list. The text is null-terminated and valid until the list changes.
  Size NotBelow(double value) const;

  void clear();
  bool empty() const { return texts_.empty(); }
  std::size_t size() const { return texts_.size(); }
  const_iterator begin() const { return texts_.begin(); }
  const_iterator end() const { return texts_.end(); }

  friend bool operator==(const StandardSizeList& a, const StandardSizeList& b) { return a.texts_ == b.texts_; }
  friend bool operator==(const StandardSizeList& a, const std::vector<std::string>& b) { return a.texts_ == b; }

 private:
  void TakeSizes(std::vector<std::string> texts);

  // The sizes' texts, from the smallest up.
  std::vector<std::string> texts_;
  // texts_[i] read as a number: ascending, no two equal.
  std::vector<double> numbers_;
};
