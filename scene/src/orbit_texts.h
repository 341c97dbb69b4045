// The texts of the library's resource file "GLORBIT.GLR": the caption and the layout of its message boxes and the
// message of each error code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct OrbitTexts {
  std::string caption;  // strings 1 and 1000 joined by one blank
  std::string format;   // string 1001
  std::string message;  // the string numbered by the code ("" when the file has none)
};

// The name the resource file is loaded by.
inline constexpr const char* kOrbitResourceFile = "GLORBIT.GLR";

// Loads the resource file by its plain name (the library search), reads the texts for an error code and frees the
// file again. Nothing when the file cannot be loaded.
std::optional<OrbitTexts> LoadOrbitTexts(std::int32_t code);
