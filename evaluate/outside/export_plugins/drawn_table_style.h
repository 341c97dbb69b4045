// How the drawing export draws an evaluation's tables: the evaluation's drawing options (CQvDatOptionTabDwg and the
// numbers of the drawing pages) read into the figures the layout uses (drawn_table_layout.h), each in drawing units.
//
// Every size of the options is a size on the sheet, in millimetres; the drawing is the sheet at the scale S, the
// host's drawing scale times the "Scale" of the drawing-options page (m_dwgNumberA). A value no table can be drawn
// with falls back to its default: a scale factor, a text height or the width factor that is not a positive number
// (1, 2.5, 0.8), a space around the texts that is not a number (0.5; below 0.2 it is 0.2, as the page keeps it), a
// sheet without a positive width and height (210 x 297), a number of rows below 1 (1); a negative gap is 0. A colour
// outside 0 .. 256 draws by layer (256), and so does a line weight the CAD does not have.
#pragma once

#include <cstddef>
#include <optional>

#include "evaluate/options.h"

class CQvDatItemsEvaluate;

namespace qor::outside {

// The six text parts, as the drawing-format page numbers them.
enum TextPart : int { kPageHeader = 0, kProjectData, kTitle, kColumnNames, kContent, kTotal, kTextParts };
// The four kinds of lines, the drawing-options page's line parts 6 to 9.
enum LineKind : int { kFrame = 0, kHeaderLine, kColumnLine, kRowLine, kLineKinds };

inline constexpr int kByLayer = 256;
inline constexpr int kLineWeightByLayer = -1;

struct DrawnText {
  double height = 0.0;  // drawing units
  int colour = kByLayer;
};

struct DrawnLine {
  int colour = kByLayer;
  int weight = kLineWeightByLayer;  // hundredths of a millimetre, or the CAD's -1 by layer, -2 by block, -3 default
};

struct DrawnTableStyle {
  double scale = 1.0;        // drawing units per millimetre of the sheet
  double widthFactor = 0.8;  // a character is this many text heights wide
  double space = 0.5;        // above, below and beside each text, in its text heights
  DrawnText texts[kTextParts];
  std::optional<DrawnLine> lines[kLineKinds];  // none: not drawn
  // "Split the table": the rows of a table's first part and of each next one, and the gap between two parts.
  bool split = false;
  std::size_t firstRows = 0;
  std::size_t nextRows = 0;
  double gap = 0.0;
  // "Limit the rows": a part ends where the next row would leave the sheet (drawing units).
  std::optional<QvSheetSize> sheet;
  bool framePerPart = false;      // "Frame around each part", else one frame around all parts
  bool namesOnEveryPart = true;   // the column names head every part, else the first only
};

// The style of the evaluation's drawn tables, with the host's drawing scale.
DrawnTableStyle ReadDrawnTableStyle(const CQvDatItemsEvaluate& evaluation, double hostScale);

}  // namespace qor::outside
