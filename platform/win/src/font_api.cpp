// Logical fonts and the text-measuring calls.
#include <cstring>

#include "gdi_dc.h"
#include "gdi_object_types.h"
#include "win/font.h"
#include "win/screen.h"

namespace qor::win::gdi {

// Opens the real font on first use and keeps it, so the screen's dots per inch are read at that
// moment and a later change does not reach a font already open. A failed open leaves real_ null
// and is tried again at the next call.
font::RealFont* Font::Real() {
  if (!real_) real_ = font::RealFont::Open(log, GetScreenSettings().dotsPerInch);
  return real_.get();
}

}  // namespace qor::win::gdi

using namespace qor::win::gdi;
using qor::win::font::RealFont;

namespace {

// Goes from the device context to the font handle selected in it, then to the real font. The
// pointer belongs to the Font object, so callers take the lock first and hold it until they are
// done with the result.
RealFont* FontOf(HDC handle) {
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return nullptr;
  Font* font = Find<Font>(dc->state.font);
  return font != nullptr ? font->Real() : nullptr;
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (font == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Works on a copy so that the face name can be cut off with a null: the caller's array may be
  // full, and later readers need an end.
  LOGFONTA log = *font;
  log.lfFaceName[LF_FACESIZE - 1] = '\0';
  Lock lock(Mutex());
  return static_cast<HFONT>(Objects().Add(std::make_unique<Font>(log)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA log{};
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfEscapement = escapement;
  log.lfOrientation = orientation;
  log.lfWeight = weight;
  log.lfItalic = static_cast<BYTE>(italic);
  log.lfUnderline = static_cast<BYTE>(underline);
  log.lfStrikeOut = static_cast<BYTE>(strikeOut);
  log.lfCharSet = static_cast<BYTE>(charSet);
  log.lfOutPrecision = static_cast<BYTE>(outPrecision);
  log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  log.lfQuality = static_cast<BYTE>(quality);
  log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
  // always ends in a null. A null faceName leaves it empty.
  if (faceName != nullptr) std::strncpy(log.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&log);
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
  Lock lock(Mutex());
  if (metrics == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RealFont* font = FontOf(dc);
  if (font == nullptr) return FALSE;
  *metrics = font->Metrics();
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
  Lock lock(Mutex());
  // A null text is accepted with length 0, which gives width 0 characters to measure but still the
  // font's height.
  if (size == nullptr || length < 0 || (text == nullptr && length > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RealFont* font = FontOf(dc);
  if (font == nullptr) return FALSE;
  // The length alone bounds the text, so it needs no null at the end and may contain one.
  size->cx = font->TextWidth(std::string_view(text == nullptr ? "" : text, static_cast<size_t>(length)));
  size->cy = font->Metrics().tmHeight;
  return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size) {
  return GetTextExtentPoint32A(dc, text, length, size);
}

BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, int* widths) {
  Lock lock(Mutex());
  // Characters are single bytes, so the range ends at 0xFF at the latest.
  if (widths == nullptr || first > last || last > 0xFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RealFont* font = FontOf(dc);
  if (font == nullptr) return FALSE;
  // Results are stored from index 0, not from the character code: first 65 and last 67 fill
  // widths[0] to widths[2]. The caller must have room for last - first + 1 entries.
  for (UINT c = first; c <= last; ++c) widths[c - first] = font->Advance(static_cast<unsigned char>(c));
  return TRUE;
}

BOOL GetCharWidthA(HDC dc, UINT first, UINT last, int* widths) { return GetCharWidth32A(dc, first, last, widths); }

BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths) {
  Lock lock(Mutex());
  if (widths == nullptr || first > last || last > 0xFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RealFont* font = FontOf(dc);
  if (font == nullptr) return FALSE;
  // Indexed from the start of the range as in GetCharWidth32A, with one ABC for each character.
  for (UINT c = first; c <= last; ++c) widths[c - first] = font->AbcWidths(static_cast<unsigned char>(c));
  return TRUE;
}

int GetTextFaceA(HDC dc, int count, LPSTR faceName) {
  Lock lock(Mutex());
  RealFont* font = FontOf(dc);
  if (font == nullptr) return 0;
  const std::string& name = font->FaceName();
  // Without a buffer the answer is the room needed, null included; with one it is the number of
  // characters copied, without the null.
  if (faceName == nullptr) return static_cast<int>(name.size()) + 1;
  if (count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A long name is cut to leave room for the null: 5 characters with a count of 4 copy 3 and
  // return 3. The check above keeps count - 1 from going negative.
  size_t n = std::min(name.size(), static_cast<size_t>(count - 1));
  std::memcpy(faceName, name.data(), n);
  faceName[n] = '\0';
  return static_cast<int>(n);
}

DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size, LPVOID buffer,
                       const MAT2* transform) {
  Lock lock(Mutex());
  // Failure is GDI_ERROR here, not 0. A null buffer is not refused but passed on with its size to
  // the real font.
  if (metrics == nullptr || transform == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  RealFont* font = FontOf(dc);
  if (font == nullptr) return GDI_ERROR;
  return font->GlyphOutline(character, format, metrics, size, buffer, *transform);
}

namespace qor::win {

// Needs no device context and takes no lock, since it only chooses a face for the logical font and
// looks up that face's file.
std::string FontFileFor(const LOGFONTA& font) {
  font::FaceChoice choice = font::ChooseFace(font);
  return font::FaceFile(choice.family, choice.bold, choice.italic);
}

}  // namespace qor::win
