// The style of the drawn tables (see drawn_table_style.h).
#include "drawn_table_style.h"

#include <algorithm>
#include <cmath>

#include "evaluate/items_evaluate.h"

namespace qor::outside {
namespace {

// Reads an evaluation's drawing options into a DrawnTableStyle that the layout can use without
// further checks. The scale is worked out first, because the text heights, the gap and the sheet
// are multiplied by it as they are stored. Each value passes through a small helper that replaces
// what cannot be drawn, so one bad option leaves the others as they were set.
constexpr int kFirstLinePart = 6;
constexpr int kAllLinesPart = 10;
constexpr double kDefaultHeight = 2.5;
constexpr double kDefaultWidthFactor = 0.8;
constexpr double kDefaultSpace = 0.5;
constexpr double kLeastSpace = 0.2;
constexpr QvSheetSize kDefaultSheet = {210, 297};
// More rows than any table holds.
constexpr double kMostRows = 1e15;

// The line weights the CAD has (hundredths of a millimetre) and its three special values.
constexpr int kLineWeights[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35,  40,
                                50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

double Positive(double value, double otherwise) { return std::isfinite(value) && value > 0 ? value : otherwise; }

int Colour(int colour) { return colour >= 0 && colour <= kByLayer ? colour : kByLayer; }

int LineWeight(int weight) {
  return std::find(std::begin(kLineWeights), std::end(kLineWeights), weight) != std::end(kLineWeights)
             ? weight
             : kLineWeightByLayer;
}

std::size_t Rows(double value) {
  // Written as a negation so that NaN, which fails every comparison, gives 1 as well. The cap
  // below comes before the cast, since converting a double too large for the integer type is
  // undefined: 3.7 gives 3, infinity gives 1e15.
  if (!(value >= 1)) return 1;
  return static_cast<std::size_t>(std::floor(std::min(value, kMostRows)));
}

}  // namespace

DrawnTableStyle ReadDrawnTableStyle(const CQvDatItemsEvaluate& evaluation, double hostScale) {
  const CQvDatOptionTabDwg& options = evaluation.m_dwgOptions;
  DrawnTableStyle style;
  style.scale = Positive(hostScale, 1.0) * Positive(evaluation.m_dwgNumberA, 1.0);
  style.widthFactor = Positive(options.m_factor, kDefaultWidthFactor);
  const double space = evaluation.m_dwgNumberD;
  style.space = std::isfinite(space) ? std::max(space, kLeastSpace) : kDefaultSpace;
  for (int part = 0; part < kTextParts; ++part) {
    style.texts[part] = {Positive(options.m_parts[part].m_height, kDefaultHeight) * style.scale,
                         Colour(options.m_parts[part].m_color)};
  }
  // "All lines" stands for the four kinds when none of them is drawn on its own.
  const auto line = [&options](int part) -> std::optional<DrawnLine> {
    const CQvDatOptionEntDwg& entry = options.m_parts[part];
    if (!entry.m_use) return std::nullopt;
    return DrawnLine{Colour(entry.m_color), LineWeight(entry.m_lineWeight)};
  };
  bool anyKind = false;
  for (int kind = 0; kind < kLineKinds; ++kind) {
    // Kinds 0 to 3 read parts 6 to 9, so the order of LineKind must stay that of the option parts.
    style.lines[kind] = line(kFirstLinePart + kind);
    anyKind = anyKind || style.lines[kind].has_value();
  }
  if (!anyKind) {
    // When part 10 is not used either, every kind stays empty and no line is drawn.
    for (std::optional<DrawnLine>& kind : style.lines) kind = line(kAllLinesPart);
  }
  style.split = options.m_switchA;
  style.firstRows = Rows(options.m_valueA);
  style.nextRows = Rows(options.m_valueB);
  style.gap = std::isfinite(options.m_valueC) ? std::max(options.m_valueC, 0.0) * style.scale : 0.0;
  if (evaluation.m_dwgFlag) {
    QvSheetSize sheet = options.SheetSize();
    // One bad side replaces both: 0 x 500 becomes 210 x 297, not 210 x 500.
    if (!(Positive(sheet.width, 0) > 0 && Positive(sheet.height, 0) > 0)) sheet = kDefaultSheet;
    style.sheet = QvSheetSize{sheet.width * style.scale, sheet.height * style.scale};
  }
  style.framePerPart = options.m_switchB;
  style.namesOnEveryPart = options.m_switchC != 0;
  return style;
}

}  // namespace qor::outside
