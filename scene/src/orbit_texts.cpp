#include "orbit_texts.h"

#include "win/module.h"
#include "win/resource.h"

namespace {

// The numbers of the texts in the resource file.
constexpr UINT kLibraryTitle = 1;
constexpr UINT kErrorTitle = 1000;
constexpr UINT kMessageLayout = 1001;

// Each text is read into a buffer of this many bytes (longer texts are cut).
constexpr int kTextBuffer = 500;

std::string LoadText(HMODULE library, UINT id) {
  char buffer[kTextBuffer] = {};
  const int length = LoadStringA(library, id, buffer, kTextBuffer);
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace

std::optional<OrbitTexts> LoadOrbitTexts(std::int32_t code) {
  HMODULE library = LoadLibraryA(kOrbitResourceFile);
  if (library == nullptr) return std::nullopt;
  OrbitTexts texts;
  texts.caption = LoadText(library, kLibraryTitle) + " " + LoadText(library, kErrorTitle);
  texts.format = LoadText(library, kMessageLayout);
  texts.message = LoadText(library, static_cast<UINT>(code));
  FreeLibrary(library);
  return texts;
}
