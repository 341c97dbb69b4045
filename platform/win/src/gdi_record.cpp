/*
 * Turns the arguments of drawing calls, and the objects behind graphics handles, into the short
 * text of transcript lines, and lets callers create, switch and read the device contexts that keep
 * those lines. The flag formatters pass a name table to FlagsText, where the order of entries
 * decides which name wins. A drawing call such as TextOutA joins these pieces into one line and
 * hands it to Dc::Record. The functions in qor::win take the graphics lock themselves; the
 * formatters take none, so DescribeObject relies on a caller that already holds it.
 */
#include "gdi_record.h"

#include <cstdio>
#include <cstring>

#include "gdi_dc.h"
#include "gdi_object_types.h"
#include "win/dc_record.h"
#include "win/icon.h"
#include "win/imagelist.h"

namespace qor::win::gdi {

// Written red first, whatever the byte order inside a COLORREF: RGB(10, 36, 106) gives "#0A246A".
std::string ColorText(COLORREF color) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return buf;
}

// Escapes quotes, backslashes and control characters, so that text with line breaks still fills a
// single transcript line and the closing quote stays unambiguous.
std::string QuoteText(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    // The unsigned copy matters where char is signed: a byte such as 0xE9 would be negative there
    // and pass the test for control characters below.
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Byte 0x01 becomes \x01. Bytes from 0x80 up are copied unchanged, so the result keeps the
        // encoding of the input.
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::string PointText(LONG x, LONG y) { return std::to_string(x) + "," + std::to_string(y); }

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

namespace {

// Indexed by the style's value, so the names must stay in the numeric order of the PS_ constants;
// values past the table give "PS_?" instead of reading beyond it.
const char* PenStyleName(UINT style) {
  static const char* const names[] = {"PS_SOLID", "PS_DASH", "PS_DOT", "PS_DASHDOT",
                                      "PS_DASHDOTDOT", "PS_NULL", "PS_INSIDEFRAME"};
  return style < 7 ? names[style] : "PS_?";
}

const char* HatchName(ULONG_PTR hatch) {
  static const char* const names[] = {"HS_HORIZONTAL", "HS_VERTICAL", "HS_FDIAGONAL",
                                      "HS_BDIAGONAL", "HS_CROSS", "HS_DIAGCROSS"};
  return hatch < 6 ? names[hatch] : "HS_?";
}

}  // namespace

// Looks the handle up without asking for a kind, then casts by the kind the object reports. Null,
// unknown and removed handles all read "null". The object pointer is used only within the call,
// and the table must not change meanwhile.
std::string DescribeObject(const void* handle) {
  Object* object = Objects().Find(handle);
  if (object == nullptr) return "null";
  switch (object->kind()) {
    case Kind::Pen: {
      const LOGPEN& p = static_cast<Pen*>(object)->log;
      // A null pen draws nothing, so its width and colour are left out.
      if (p.lopnStyle == PS_NULL) return "pen PS_NULL";
      return std::string("pen ") + PenStyleName(p.lopnStyle) + " " + std::to_string(p.lopnWidth.x) + " " +
             ColorText(p.lopnColor);
    }
    case Kind::Brush: {
      const LOGBRUSH& b = static_cast<Brush*>(object)->log;
      if (b.lbStyle == BS_NULL) return "brush BS_NULL";
      if (b.lbStyle == BS_HATCHED) return std::string("brush BS_HATCHED ") + HatchName(b.lbHatch) + " " + ColorText(b.lbColor);
      return "brush BS_SOLID " + ColorText(b.lbColor);
    }
    case Kind::Font: {
      const LOGFONTA& f = static_cast<Font*>(object)->log;
      // The face name may fill its array with no terminating zero, hence the bounded length.
      std::string face(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE));
      std::string text = "font " + QuoteText(face) + " " + std::to_string(f.lfHeight) + " " + std::to_string(f.lfWeight);
      // The remaining attributes appear only when set: an upright font of height -13 and weight
      // 400 ends after "-13 400", and an italic one adds " italic".
      if (f.lfWidth != 0) text += " width " + std::to_string(f.lfWidth);
      if (f.lfEscapement != 0) text += " escapement " + std::to_string(f.lfEscapement);
      if (f.lfItalic) text += " italic";
      if (f.lfUnderline) text += " underline";
      if (f.lfStrikeOut) text += " strikeout";
      return text;
    }
    case Kind::Bitmap: {
      const PixelBuffer& px = static_cast<Bitmap*>(object)->pixels;
      return "bitmap " + std::to_string(px.width()) + "x" + std::to_string(px.height()) + "x" +
             std::to_string(px.bitsPerPixel());
    }
    case Kind::Region:
      return "region " + RectText(static_cast<Region*>(object)->rect);
    case Kind::Palette:
      return "palette " + std::to_string(static_cast<Palette*>(object)->entries.size());
    case Kind::Icon: {
      const Icon* icon = static_cast<Icon*>(object);
      return "icon " + std::to_string(icon->color.width()) + "x" + std::to_string(icon->color.height());
    }
    // Device contexts, image lists and OpenGL contexts end up here.
    default:
      return "object";
  }
}

// Walks the table in order and strikes each named bit from `left`, so entries that combine several
// bits must come before the entries for their single bits.
std::string FlagsText(UINT value, const std::vector<FlagName>& names, const char* zero) {
  std::string out;
  UINT left = value;
  for (const FlagName& n : names) {
    // The first mask test needs the entry's bits complete in the original value; the second needs
    // at least one of them still unnamed. With BF_RECT listed first, a value of 0xF gives
    // "BF_RECT" alone, because the four sides then find nothing left to name.
    if (n.value != 0 && (value & n.value) == n.value && (left & n.value) != 0) {
      if (!out.empty()) out += "|";
      out += n.name;
      left &= ~n.value;
    }
  }
  // Bits that no entry named are kept as one hex number, so no part of the value is lost from the
  // transcript.
  if (left != 0) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", left);
    if (!out.empty()) out += "|";
    out += buf;
  }
  return out.empty() ? zero : out;
}

std::string RopText(DWORD rop) {
  static const std::pair<DWORD, const char*> names[] = {
      {SRCCOPY, "SRCCOPY"},         {SRCPAINT, "SRCPAINT"},       {SRCAND, "SRCAND"},
      {SRCINVERT, "SRCINVERT"},     {SRCERASE, "SRCERASE"},       {NOTSRCCOPY, "NOTSRCCOPY"},
      {NOTSRCERASE, "NOTSRCERASE"}, {MERGECOPY, "MERGECOPY"},     {MERGEPAINT, "MERGEPAINT"},
      {PATCOPY, "PATCOPY"},         {PATPAINT, "PATPAINT"},       {PATINVERT, "PATINVERT"},
      {DSTINVERT, "DSTINVERT"},     {BLACKNESS, "BLACKNESS"},     {WHITENESS, "WHITENESS"},
  };
  // The whole 32-bit code must match; any other operation is written as eight hex digits.
  for (const auto& [value, name] : names) {
    if (value == rop) return name;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", rop);
  return buf;
}

// TA_CENTER (6) contains the bit of TA_RIGHT (2), and TA_BASELINE (24) that of TA_BOTTOM (8). The
// wider values are therefore compared in full and first; a plain bit test would call right-aligned
// text centred.
std::string TextAlignText(UINT align) {
  std::string h = (align & TA_CENTER) == TA_CENTER ? "TA_CENTER" : (align & TA_RIGHT) != 0 ? "TA_RIGHT" : "TA_LEFT";
  std::string v = (align & TA_BASELINE) == TA_BASELINE ? "TA_BASELINE" : (align & TA_BOTTOM) != 0 ? "TA_BOTTOM" : "TA_TOP";
  std::string text = h + "|" + v;
  if ((align & TA_UPDATECP) != 0) text += "|TA_UPDATECP";
  return text;
}

// DT_LEFT and DT_TOP are zero and cannot be found as bits. The horizontal alignment is always
// written, with DT_LEFT as the fallback, while top alignment is left unsaid.
std::string DrawTextFormatText(UINT format) {
  std::string text = (format & DT_CENTER) != 0 ? "DT_CENTER" : (format & DT_RIGHT) != 0 ? "DT_RIGHT" : "DT_LEFT";
  if ((format & DT_VCENTER) != 0) {
    text += "|DT_VCENTER";
  } else if ((format & DT_BOTTOM) != 0) {
    text += "|DT_BOTTOM";
  }
  // The alignment bits are already expressed above; masking them out keeps FlagsText from adding
  // them again as a hex remainder.
  UINT rest = format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM);
  if (rest != 0) {
    text += "|" + FlagsText(rest,
                            {{DT_WORDBREAK, "DT_WORDBREAK"},
                             {DT_SINGLELINE, "DT_SINGLELINE"},
                             {DT_EXPANDTABS, "DT_EXPANDTABS"},
                             {DT_TABSTOP, "DT_TABSTOP"},
                             {DT_NOCLIP, "DT_NOCLIP"},
                             {DT_EXTERNALLEADING, "DT_EXTERNALLEADING"},
                             {DT_CALCRECT, "DT_CALCRECT"},
                             {DT_NOPREFIX, "DT_NOPREFIX"},
                             {DT_INTERNAL, "DT_INTERNAL"},
                             {DT_EDITCONTROL, "DT_EDITCONTROL"},
                             {DT_PATH_ELLIPSIS, "DT_PATH_ELLIPSIS"},
                             {DT_END_ELLIPSIS, "DT_END_ELLIPSIS"},
                             {DT_MODIFYSTRING, "DT_MODIFYSTRING"},
                             {DT_RTLREADING, "DT_RTLREADING"},
                             {DT_WORD_ELLIPSIS, "DT_WORD_ELLIPSIS"},
                             {DT_NOFULLWIDTHCHARBREAK, "DT_NOFULLWIDTHCHARBREAK"},
                             {DT_HIDEPREFIX, "DT_HIDEPREFIX"},
                             {DT_PREFIXONLY, "DT_PREFIXONLY"}},
                            "");
  }
  return text;
}

// The four EDGE_ names each stand for one outer and one inner border together, so they are matched
// as exact values. A single border, or another mixture, is spelled out by its BDR_ parts.
std::string EdgeText(UINT edge) {
  switch (edge) {
    case EDGE_RAISED:
      return "EDGE_RAISED";
    case EDGE_SUNKEN:
      return "EDGE_SUNKEN";
    case EDGE_ETCHED:
      return "EDGE_ETCHED";
    case EDGE_BUMP:
      return "EDGE_BUMP";
    default:
      return FlagsText(edge,
                       {{BDR_RAISEDOUTER, "BDR_RAISEDOUTER"},
                        {BDR_SUNKENOUTER, "BDR_SUNKENOUTER"},
                        {BDR_RAISEDINNER, "BDR_RAISEDINNER"},
                        {BDR_SUNKENINNER, "BDR_SUNKENINNER"}},
                       "0");
  }
}

// The type selects a name by position, and a type beyond the table is written as its number. What
// the low byte of the state means depends on the type, so only buttons have it named.
std::string FrameControlText(UINT type, UINT state) {
  static const char* const kTypes[] = {"0", "DFC_CAPTION", "DFC_MENU", "DFC_SCROLL", "DFC_BUTTON"};
  std::string text = type < std::size(kTypes) ? kTypes[type] : std::to_string(type);
  const std::vector<FlagName> states = {{DFCS_INACTIVE, "DFCS_INACTIVE"}, {DFCS_PUSHED, "DFCS_PUSHED"},
                                        {DFCS_CHECKED, "DFCS_CHECKED"},   {DFCS_ADJUSTRECT, "DFCS_ADJUSTRECT"},
                                        {DFCS_FLAT, "DFCS_FLAT"},         {DFCS_MONO, "DFCS_MONO"}};
  // For other types the low byte comes out as the hex remainder: DFC_SCROLL with state 0x201 gives
  // "DFC_SCROLL DFCS_PUSHED|0x1".
  if (type != DFC_BUTTON) return text + " " + FlagsText(state, states, "0");
  // A button's kind first (its first byte), then its state.
  const UINT kind = state & 0xFF;
  // DFCS_BUTTONCHECK is zero, so it serves as the text for an empty kind. State 0x210 gives
  // "DFC_BUTTON DFCS_BUTTONPUSH|DFCS_PUSHED", and state 0 gives "DFC_BUTTON DFCS_BUTTONCHECK".
  text += " " + FlagsText(kind,
                          {{DFCS_BUTTONRADIOIMAGE, "DFCS_BUTTONRADIOIMAGE"},
                           {DFCS_BUTTONRADIOMASK, "DFCS_BUTTONRADIOMASK"},
                           {DFCS_BUTTONRADIO, "DFCS_BUTTONRADIO"},
                           {DFCS_BUTTON3STATE, "DFCS_BUTTON3STATE"},
                           {DFCS_BUTTONPUSH, "DFCS_BUTTONPUSH"}},
                          "DFCS_BUTTONCHECK");
  if ((state & ~0xFFu) != 0) text += "|" + FlagsText(state & ~0xFFu, states, "0");
  return text;
}

// BF_RECT is the union of the four sides and has to stay ahead of them; three sides alone are
// still listed one by one.
std::string BorderFlagsText(UINT flags) {
  return FlagsText(flags,
                   {{BF_RECT, "BF_RECT"},
                    {BF_LEFT, "BF_LEFT"},
                    {BF_TOP, "BF_TOP"},
                    {BF_RIGHT, "BF_RIGHT"},
                    {BF_BOTTOM, "BF_BOTTOM"},
                    {BF_MIDDLE, "BF_MIDDLE"},
                    {BF_SOFT, "BF_SOFT"},
                    {BF_ADJUST, "BF_ADJUST"},
                    {BF_FLAT, "BF_FLAT"},
                    {BF_MONO, "BF_MONO"}},
                   "0");
}

// ILD_NORMAL is zero, so it can only be the text for no flags at all.
std::string ImageListStyleText(UINT style) {
  return FlagsText(style,
                   {{ILD_TRANSPARENT, "ILD_TRANSPARENT"},
                    {ILD_BLEND25, "ILD_BLEND25"},
                    {ILD_BLEND50, "ILD_BLEND50"},
                    {ILD_MASK, "ILD_MASK"}},
                   "ILD_NORMAL");
}

// DI_NORMAL is DI_MASK and DI_IMAGE together and must come first, or both parts would be named
// instead.
std::string IconFlagsText(UINT flags) {
  return FlagsText(flags, {{DI_NORMAL, "DI_NORMAL"}, {DI_MASK, "DI_MASK"}, {DI_IMAGE, "DI_IMAGE"},
                           {DI_DEFAULTSIZE, "DI_DEFAULTSIZE"}},
                   "0");
}

}  // namespace qor::win::gdi

namespace qor::win {

// A size of zero is accepted; a negative one sets the last error and returns null. Recording is on
// before the context gets its handle, so the first call on it is already written down.
HDC CreateRecordingDC(int width, int height) {
  gdi::Lock lock(gdi::Mutex());
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto dc = std::make_unique<gdi::Dc>(gdi::DcKind::Recording, width, height);
  dc->recording = true;
  return gdi::AddDc(std::move(dc));
}

// Changes the flag only: lines gathered so far stay in the transcript. Unknown handles are
// ignored.
void SetRecording(HDC handle, bool on) {
  gdi::Lock lock(gdi::Mutex());
  if (gdi::Dc* dc = gdi::FindDc(handle)) dc->recording = on;
}

bool IsRecording(HDC handle) {
  gdi::Lock lock(gdi::Mutex());
  gdi::Dc* dc = gdi::FindDc(handle);
  return dc != nullptr && dc->recording;
}

// Returns a copy made under the lock, so the caller can read it while other threads go on drawing.
// The context keeps its lines, unlike with TakeTranscript.
std::vector<std::string> Transcript(HDC handle) {
  gdi::Lock lock(gdi::Mutex());
  gdi::Dc* dc = gdi::FindDc(handle);
  return dc != nullptr ? dc->transcript : std::vector<std::string>();
}

std::vector<std::string> TakeTranscript(HDC handle) {
  gdi::Lock lock(gdi::Mutex());
  gdi::Dc* dc = gdi::FindDc(handle);
  if (dc == nullptr) return {};
  std::vector<std::string> lines = std::move(dc->transcript);
  // A moved-from vector has no guaranteed contents, so it is cleared explicitly and the next line
  // starts an empty transcript.
  dc->transcript.clear();
  return lines;
}

}  // namespace qor::win
