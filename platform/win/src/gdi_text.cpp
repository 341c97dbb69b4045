// Text output: TextOut, ExtTextOut and DrawText, laid out with the selected font's real metrics.
#include <cstring>
#include <vector>

#include "gdi_object_types.h"
#include "gdi_paint.h"
#include "gdi_record.h"
#include "win/gdi.h"

using namespace qor::win::gdi;
using qor::win::font::RealFont;

namespace {

// Null when the handle names no font or the font has no real face behind it; the callers then draw
// nothing.
RealFont* SelectedFont(Dc& dc) {
  Font* font = Find<Font>(dc.state.font);
  return font != nullptr ? font->Real() : nullptr;
}

// One line of text as drawn: its characters, the pen advance of each, and the character to underline (-1: none).
struct Run {
  // `text` and `advances` run in parallel, one advance for each byte, and `underline` is an index
  // into both.
  std::string text;
  std::vector<int> advances;
  int underline = -1;
  LONG Width() const {
    LONG w = 0;
    for (int a : advances) w += a;
    return w;
  }
};

// Explicit widths win over everything, tabs included, and need one entry for each byte of the
// text. A tabWidth of zero turns tab stops off, and a tab then takes the font's own advance.
Run MakeRun(RealFont& font, std::string_view text, const INT* widths, LONG tabWidth) {
  Run run;
  run.text = std::string(text);
  LONG x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int advance = 0;
    if (widths != nullptr) {
      advance = widths[i];
    } else if (text[i] == '\t' && tabWidth > 0) {
      // Moves to the next stop, counted from the start of the run: with stops every 40, a tab at x
      // = 50 advances 30, and one exactly at 40 advances a full 40.
      advance = static_cast<int>((x / tabWidth + 1) * tabWidth - x);
    } else {
      advance = font.Advance(static_cast<unsigned char>(text[i]));
    }
    run.advances.push_back(advance);
    x += advance;
  }
  return run;
}

// Draws a run with its cell's top-left corner at the device point; the background only when `opaque`.
void DrawRun(Dc& dc, const Canvas& canvas, RealFont& font, const Run& run, POINT topLeft, bool opaque) {
  const TEXTMETRICA& tm = font.Metrics();
  LONG width = run.Width();
  if (opaque) {
    BrushPaint bk;
    bk.none = false;
    bk.color = dc.state.bkColor;
    // The background and the ink are always copied, so both work on a canvas whose raster
    // operation is reset, leaving the caller's canvas as it was.
    Canvas plain = canvas;
    plain.rop2 = R2_COPYPEN;
    FillRectangle(plain, RECT{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + tm.tmHeight}, bk);
  }
  Canvas ink = canvas;
  ink.rop2 = R2_COPYPEN;
  COLORREF color = dc.state.textColor;
  LONG baseline = topLeft.y + tm.tmAscent;
  LONG pen = topLeft.x;
  qor::win::font::GlyphImage image;
  for (size_t i = 0; i < run.text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(run.text[i]);
    if (c != '\t' && font.Render(c, image)) {
      for (int row = 0; row < image.rows; ++row) {
        for (int col = 0; col < image.width; ++col) {
          // Glyph images are placed relative to the pen and the baseline: `left` shifts right, and
          // `top` is how far the first row lies above the baseline. Coverage is stored row by row,
          // `width` values to a row.
          ink.Blend(pen + image.left + col, baseline - image.top + row, color,
                    image.coverage[static_cast<size_t>(row) * image.width + col]);
        }
      }
    }
    // Underlines the marked character alone, across its whole advance; an underlined font gets its
    // line under the full run after the loop.
    if (static_cast<int>(i) == run.underline) {
      BrushPaint line;
      line.none = false;
      line.color = color;
      LONG y = baseline + font.UnderlineOffset();
      FillRectangle(ink, RECT{pen, y, pen + run.advances[i], y + font.LineThickness()}, line);
    }
    pen += run.advances[i];
  }
  BrushPaint line;
  line.none = false;
  line.color = color;
  if (tm.tmUnderlined) {
    LONG y = baseline + font.UnderlineOffset();
    FillRectangle(ink, RECT{topLeft.x, y, topLeft.x + width, y + font.LineThickness()}, line);
  }
  if (tm.tmStruckOut) {
    LONG y = baseline - font.StrikeOutOffset();
    FillRectangle(ink, RECT{topLeft.x, y, topLeft.x + width, y + font.LineThickness()}, line);
  }
}

// The text at a reference point by the device context's alignment; moves the current position with TA_UPDATECP.
void OutputText(Dc& dc, int x, int y, std::string_view text, const INT* widths, std::optional<RECT> clip,
                bool opaque) {
  RealFont* font = SelectedFont(dc);
  if (font == nullptr) return;
  Run run = MakeRun(*font, text, widths, 0);
  LONG width = run.Width();
  UINT align = dc.state.textAlign;
  // With TA_UPDATECP the current position replaces x and y. It is copied here, before the position
  // is moved below, so the text starts where the last output ended.
  POINT ref = (align & TA_UPDATECP) != 0 ? dc.state.position : POINT{x, y};
  LONG left = ref.x;
  // TA_CENTER includes the TA_RIGHT bit, so it has to be compared in full and before TA_RIGHT.
  if ((align & TA_CENTER) == TA_CENTER) {
    left -= width / 2;
  } else if ((align & TA_RIGHT) != 0) {
    left -= width;
  }
  LONG top = ref.y;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    top -= font->Metrics().tmAscent;
  } else if ((align & TA_BOTTOM) != 0) {
    top -= font->Metrics().tmHeight;
  }
  if ((align & TA_UPDATECP) != 0) {
    // Centred text leaves the current position alone; right-aligned text moves it back by the
    // width and left-aligned text forward. This happens before the canvas is fetched, so the
    // position moves even when there is nothing to draw on.
    if ((align & TA_CENTER) == TA_CENTER) {
    } else if ((align & TA_RIGHT) != 0) {
      dc.state.position.x -= width;
    } else {
      dc.state.position.x += width;
    }
  }
  std::optional<Canvas> canvas = CanvasOf(dc);
  if (!canvas) return;
  // The extra clip can only narrow the context's own clip, never widen it.
  if (clip) canvas->clip = Intersect(canvas->clip, *clip);
  DrawRun(dc, *canvas, *font, run, dc.ToDevice(left, top), opaque);
}

}  // namespace

BOOL TextOutA(HDC handle, int x, int y, LPCSTR text, int length) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  // Null text is allowed as long as the length is zero.
  if (length < 0 || (text == nullptr && length > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string_view s(text == nullptr ? "" : text, static_cast<size_t>(length));
  // Recorded before the font is checked, so a call that fails for lack of a font still appears in
  // the transcript.
  dc->Record("TextOutA " + PointText(x, y) + " " + QuoteText(s));
  if (SelectedFont(*dc) == nullptr) return FALSE;
  OutputText(*dc, x, y, s, nullptr, std::nullopt, dc->state.bkMode == OPAQUE);
  return TRUE;
}

BOOL ExtTextOutA(HDC handle, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT* widths) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (text == nullptr && length > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string_view s(text == nullptr ? "" : text, length);
  dc->Record("ExtTextOutA " + PointText(x, y) + " " +
             FlagsText(options, {{ETO_OPAQUE, "ETO_OPAQUE"}, {ETO_CLIPPED, "ETO_CLIPPED"}}, "0") + " " +
             (rect != nullptr ? RectText(*rect) : std::string("-")) + " " + QuoteText(s));
  std::optional<RECT> deviceRect;
  // Mapping to device coordinates can swap the sides, so the rectangle is put in order before it
  // is used for filling and clipping.
  if (rect != nullptr) deviceRect = Normalised(dc->ToDevice(*rect));
  if ((options & ETO_OPAQUE) != 0 && deviceRect) {
    if (std::optional<Canvas> canvas = CanvasOf(*dc, false)) {
      BrushPaint bk;
      bk.none = false;
      bk.color = dc->state.bkColor;
      FillRectangle(*canvas, *deviceRect, bk);
    }
  }
  // Comes after the fill, so a call with ETO_OPAQUE and no text simply paints the rectangle, and
  // needs no font for it.
  if (s.empty()) return TRUE;
  if (SelectedFont(*dc) == nullptr) return FALSE;
  std::optional<RECT> clip;
  if ((options & ETO_CLIPPED) != 0 && deviceRect) clip = deviceRect;
  // With ETO_OPAQUE the run paints no background of its own, even in OPAQUE mode.
  OutputText(*dc, x, y, s, widths, clip, dc->state.bkMode == OPAQUE && (options & ETO_OPAQUE) == 0);
  return TRUE;
}

namespace {

// Removes the prefix marks of a line: "&x" underlines x, "&&" is one '&'.
void StripPrefixes(std::string& line, int& underline, bool showUnderline) {
  // `underline` is an index into the stripped text: "Save &As" becomes "Save As" with 5. If
  // several characters are marked the last one wins, and a lone '&' at the end is dropped.
  std::string out;
  underline = -1;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '&' && i + 1 < line.size()) {
      ++i;
      if (line[i] != '&' && showUnderline) underline = static_cast<int>(out.size());
      out += line[i];
    } else if (line[i] != '&') {
      out += line[i];
    }
  }
  line = out;
}

// CR, LF and the pair CR LF each count as one break. There is always at least one line: empty text
// gives one empty line, and "a\n" gives "a" and an empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(current);
      current.clear();
    } else {
      current += text[i];
    }
  }
  lines.push_back(current);
  return lines;
}

// Breaks a line at blanks so that each part fits the width; a word wider than the width stands alone.
std::vector<std::string> WrapLine(RealFont& font, const std::string& line, LONG width, LONG tabWidth) {
  std::vector<std::string> out;
  std::string current;
  size_t i = 0;
  while (i < line.size()) {
    size_t wordEnd = line.find(' ', i);
    if (wordEnd == std::string::npos) wordEnd = line.size();
    std::string word = line.substr(i, wordEnd - i);
    std::string candidate = current.empty() ? word : current + " " + word;
    // The whole candidate is measured again because a tab's advance depends on where it falls. If
    // "one two" fits but "one two three" does not, the parts are "one two" and "three", and the
    // blank at the break belongs to neither. An empty `current` always accepts the word, so the
    // loop moves on however narrow the width.
    if (!current.empty() && MakeRun(font, candidate, nullptr, tabWidth).Width() > width) {
      out.push_back(current);
      current = word;
    } else {
      current = candidate;
    }
    i = wordEnd + 1;
  }
  out.push_back(current);
  return out;
}

// Shortens the line from its end until it fits together with the dots. If even the dots are too
// wide, they are returned anyway.
std::string WithEllipsis(RealFont& font, const std::string& line, LONG width, LONG tabWidth) {
  if (MakeRun(font, line, nullptr, tabWidth).Width() <= width) return line;
  std::string cut = line;
  while (!cut.empty() && MakeRun(font, cut + "...", nullptr, tabWidth).Width() > width) cut.pop_back();
  return cut + "...";
}

}  // namespace

int DrawTextA(HDC handle, LPCSTR text, int length, LPRECT rect, UINT format) {
  Lock lock(Mutex());
  Dc* dc = FindDc(handle);
  if (dc == nullptr) return 0;
  if (text == nullptr || rect == nullptr || length < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A length of -1 means the text ends at its terminating zero.
  std::string_view s(text, length == -1 ? std::strlen(text) : static_cast<size_t>(length));
  std::string record = "DrawTextA " + RectText(*rect) + " " + DrawTextFormatText(format) + " " + QuoteText(s);
  RealFont* font = SelectedFont(*dc);
  if (font == nullptr) {
    dc->Record(record);
    return 0;
  }
  const TEXTMETRICA& tm = font->Metrics();
  LONG lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) != 0 ? tm.tmExternalLeading : 0);
  LONG tabWidth = (format & DT_EXPANDTABS) != 0 ? 8 * tm.tmAveCharWidth : 0;
  LONG boxWidth = rect->right - rect->left;
  bool single = (format & DT_SINGLELINE) != 0;

  // With DT_SINGLELINE the text is not split, and line breaks in it remain ordinary characters of
  // the one run.
  std::vector<std::string> paragraphs = single ? std::vector<std::string>{std::string(s)} : SplitLines(s);
  std::vector<Run> runs;
  std::string shown;
  for (std::string& paragraph : paragraphs) {
    int underline = -1;
    // Prefixes are removed before wrapping and measuring, so the marks take up no width.
    // DT_HIDEPREFIX still removes them but asks for no underline.
    if ((format & DT_NOPREFIX) == 0) StripPrefixes(paragraph, underline, (format & DT_HIDEPREFIX) == 0);
    std::vector<std::string> lines = (format & DT_WORDBREAK) != 0 && !single
                                         ? WrapLine(*font, paragraph, boxWidth, tabWidth)
                                         : std::vector<std::string>{paragraph};
    size_t offset = 0;
    for (std::string& line : lines) {
      if ((format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0) {
        line = WithEllipsis(*font, line, boxWidth, tabWidth);
      }
      Run run = MakeRun(*font, line, nullptr, tabWidth);
      // Finds the wrapped line that holds the marked character, where `offset` is the line's start
      // in the paragraph. For "Save As file" with mark 5, broken after "Save", the second line
      // starts at 4 + 1 = 5 and gets underline 0. An underline of -1 matches no line.
      if (underline >= static_cast<int>(offset) && underline < static_cast<int>(offset + line.size())) {
        run.underline = underline - static_cast<int>(offset);
      }
      offset += line.size() + 1;
      // The check on `runs` keeps the break after an empty first line, when `shown` is still
      // empty.
      if (!shown.empty() || !runs.empty()) shown += "\n";
      shown += line;
      runs.push_back(std::move(run));
    }
  }
  // Notes the text as drawn only if prefixes, wrapping or dots changed it; line breaks are written
  // as "\n" in it.
  if (shown != s) record += " shown " + QuoteText(shown);

  LONG maxWidth = 0;
  for (const Run& run : runs) maxWidth = std::max(maxWidth, run.Width());
  LONG total = lineHeight * static_cast<LONG>(runs.size());

  if ((format & DT_CALCRECT) != 0) {
    // Measuring only: the left and top edges stay, and nothing is drawn. `record` was built
    // earlier with the incoming rectangle, so the transcript line shows both the old and the new
    // one.
    rect->right = rect->left + maxWidth;
    rect->bottom = rect->top + total;
    dc->Record(record + " -> " + RectText(*rect));
    return total;
  }
  dc->Record(record);

  LONG top = rect->top;
  if (single && (format & DT_VCENTER) != 0) {
    // Vertical placement applies to single lines only. A 16 high line in a 20 high rectangle
    // starts 2 below its top.
    top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  } else if (single && (format & DT_BOTTOM) != 0) {
    top = rect->bottom - lineHeight;
  }
  std::optional<Canvas> canvas = CanvasOf(*dc);
  if (canvas) {
    if ((format & DT_NOCLIP) == 0) canvas->clip = Intersect(canvas->clip, Normalised(dc->ToDevice(*rect)));
    LONG y = top;
    for (const Run& run : runs) {
      LONG w = run.Width();
      LONG x = rect->left;
      if ((format & DT_CENTER) != 0) {
        // Negative when the run is wider than the box, so centred text hangs over on both sides
        // and is cut there unless DT_NOCLIP is set.
        x = rect->left + (boxWidth - w) / 2;
      } else if ((format & DT_RIGHT) != 0) {
        x = rect->right - w;
      }
      DrawRun(*dc, *canvas, *font, run, dc->ToDevice(x, y), dc->state.bkMode == OPAQUE);
      y += lineHeight;
    }
  }
  // The height is counted from the rectangle's top to the bottom of the text, so it includes the
  // space above: 2 + 16 = 18 for the centred line in the example above.
  if (single && (format & (DT_VCENTER | DT_BOTTOM)) != 0) return top + total - rect->top;
  return total;
}
