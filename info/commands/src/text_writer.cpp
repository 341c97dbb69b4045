/*
 * Builds TEXT entities as chains and hands them to the host's binary or text function.
 * WriteTextAlong takes the place and angle from two points and calls WriteText, which splits at
 * line feeds by calling itself and has MakeTextChain build each line. WriteText multiplies the
 * height by units and scale, so MakeTextChain expects it in drawing units already.
 */
#include "info/text_writer.h"

#include <cstring>
#include <string>

#include "info/module_context.h"
#include "info/plane_geometry.h"

resbuf_16* MakeTextChain(const char* layer, const char* text, const InfoPoint& point, double angle, double height,
                         double widthFactor, int alignment, const char* style, int colour) {
  resbuf_16* head = ResbufNewString(0, "TEXT");
  resbuf_16* tail = head;
  auto add = [&tail](resbuf_16* node) {
    // A node that came back null leaves `tail` null: later nodes are released here, and the chain
    // begun is released at the end.
    if (tail == nullptr) {
      ReleaseResbufs(node);
      return;
    }
    tail->next = node;
    tail = node;
  };
  add(ResbufNewString(100, "AcDbEntity"));
  add(ResbufNewString(8, layer));
  if (colour != -1) add(ResbufNewInt(62, colour));
  add(ResbufNewString(100, "AcDbText"));
  add(ResbufNewPoint(10, point));
  add(ResbufNewReal(40, height));
  add(ResbufNewString(1, text));
  add(ResbufNewReal(50, angle));
  add(ResbufNewReal(41, widthFactor));
  if (style != nullptr) add(ResbufNewString(7, style));
  if (alignment > 0) {
    // Alignments other than 0 are placed by the second point, group 11, so it must be given as
    // well.
    add(ResbufNewInt(72, alignment));
    add(ResbufNewPoint(11, point));
  }
  add(ResbufNewString(100, "AcDbText"));
  if (tail == nullptr) {
    ReleaseResbufs(head);
    return nullptr;
  }
  return head;
}

int WriteText(const char* layer, const char* text, InfoPoint point, double angle, double height, double widthFactor,
              int alignment, double gap, const char* style, int colour, bool binary) {
  if (text == nullptr) return 0;
  const double drawing = theModuleContext.units * theModuleContext.scale;
  if (const char* feed = std::strchr(text, '\n'); feed != nullptr) {
    const std::string firstLine(text, feed);
    int written = WriteText(layer, firstLine.c_str(), point, angle, height, widthFactor, alignment, gap, style, colour,
                            binary);
    // In heights of 2.5, a gap of 1 gives -3.5 times `drawing` and no gap gives -15 times.
    const double spacing = gap != 0.0 ? -(gap + height) * drawing : -6.0 * height * drawing;
    OffsetLabelPoint(point, angle, spacing, gap != 0.0 ? 2.0 * spacing : 0.0);
    // The rest goes on with gap 0, so any further line feed takes the wider spacing.
    return written + WriteText(layer, feed + 1, point, angle, height, widthFactor, alignment, 0.0, style, colour,
                               binary);
  }
  // A blank line writes nothing, but the caller has already moved the point past it, so its room
  // stays free.
  if (IsBlankText(text)) return 0;
  const AltEntMakeFn write = binary ? theModuleContext.alt_entmake_bin : theModuleContext.alt_entmake_txt;
  if (write == nullptr) return 0;
  ResbufChain chain(MakeTextChain(layer, text, point, angle, height * drawing, widthFactor, alignment, style,
                                  binary ? colour : -1));
  if (chain == nullptr) return 0;
  write(chain.get(), 0);
  return 1;
}

int WriteTextAlong(const char* layer, const char* text, const InfoPoint& first, const InfoPoint& second,
                   double height, double widthFactor, int alignment, const char* style, int colour, bool binary) {
  InfoPoint at = first;
  if (alignment == 2) {
    at.x = (first.x + second.x) / 2.0;
    at.y = (first.y + second.y) / 2.0;
  }
  return WriteText(layer, text, at, AngleOf(first, second), height, widthFactor, alignment, 0.0, style, colour,
                   binary);
}
