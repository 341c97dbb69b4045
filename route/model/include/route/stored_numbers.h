// Numbers the route module reads from the settings file ("QOR.INI"): a stored text is taken when it is a number a
// drawing can hold (host_api/decimal_text.h) no longer than its reader takes (cut, it would be another number);
// otherwise the number's default is used, and that is told.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The note that tells a stored number not taken: "<where>=<text> is not a number: <used> is used", or for a text
// longer than `longest` characters "<where>=<its first 20 characters>... is longer than <longest> characters:
// <used> is used".
std::string StoredNumberNote(const std::string& where, const std::string& text, std::size_t longest,
                             const std::string& used);

// A number of section [DESC] the route module draws with, its default, and the longest text its reader takes.
struct DescNumber {
  const char* key;
  const char* fallback;
  std::size_t longest;
};

// The labels' text height (mm on the sheet) and width factor.
inline constexpr DescNumber kDescTextHeight{"HEIGHT", "2", 255};
inline constexpr DescNumber kDescWidthFactor{"SCFACTOR", "0.8", 255};
// The bends' radii: a round bend's as a factor of its diameter; a rectangular bend's 100, 150, 200 or 300 mm by the
// side it turns about (below RADIUS100; from RADIUS150A to RADIUS150B; and so on).
inline constexpr DescNumber kDescRoundBendFactor{"ZLEVEL_RADIUS", "1.0", 119};
inline constexpr DescNumber kDescRadius100Below{"RADIUS100", "280.0", 119};
inline constexpr DescNumber kDescRadius150From{"RADIUS150A", "280.0", 119};
inline constexpr DescNumber kDescRadius150To{"RADIUS150B", "710.0", 119};
inline constexpr DescNumber kDescRadius200From{"RADIUS200A", "800.0", 119};
inline constexpr DescNumber kDescRadius200To{"RADIUS200B", "1150.0", 119};
inline constexpr DescNumber kDescRadius300From{"RADIUS300", "1250.0", 119};

// The number's text in the settings file at the path: the stored text when it can be taken, else the default (also
// without a file or a value).
std::string ReadDescNumber(const std::string& settingsPath, const DescNumber& number);

// The notes (StoredNumberNote) of the module's [DESC] numbers (the labels' and the bends') stored in the settings
// file at the path that cannot be taken, in the order of the keys; an empty value is none stored.
std::vector<std::string> UnusableDescNumbers(const std::string& settingsPath);
