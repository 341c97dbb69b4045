/*
 * Turns the stored property text into one value per property plus extra lines, and turns such a
 * list back into text in which position alone ties a value to its property.
 */
#include "property_text.h"

namespace qor::manager {

PropertyValues ReadPropertyText(std::string_view text, std::size_t propertyCount) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      lines.emplace_back(text);
      break;
    }
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    text.remove_prefix(end + 1);
  }
  PropertyValues out;
  out.values.resize(propertyCount);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i < propertyCount) {
      out.values[i] = std::move(lines[i]);
    } else if (i + 1 < lines.size() || text.empty() || lines[i].front() != '\r') {
      out.extras.push_back(std::move(lines[i]));
    }
  }
  return out;
}

PropertyText WritePropertyText(const std::vector<std::string>& values, bool cutLongValues) {
  // Only empty values at the end go; an inner one keeps its line so later values stay in place:
  // "a", "", "b", "" becomes "a\r\n\r\nb\r\n".
  std::size_t count = values.size();
  while (count > 0 && values[count - 1].empty()) --count;
  PropertyText out;
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view value = values[i];
    if (cutLongValues && value.size() > kMaxPropertyValue) {
      value = value.substr(0, kMaxPropertyValue);
      out.cut = true;
    }
    out.text.append(value).append("\r\n");
  }
  return out;
}

}  // namespace qor::manager
