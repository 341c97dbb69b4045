#include "orbit_texts.h"

std::optional<OrbitTexts> LoadOrbitTexts(std::int32_t) { return std::nullopt; }
