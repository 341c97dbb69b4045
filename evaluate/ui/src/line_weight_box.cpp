/*
 * Fills a combo box with the special weights and then the millimetre weights, each entry carrying
 * its weight as item data.
 */
#include "evaluate/ui/line_weight_box.h"

#include "combo_entries.h"
#include "mfc/string.h"

namespace qor::evaluate::ui {

namespace {

// The special weights and their resource strings: by layer, by block, default.
struct SpecialWeight {
  int weight;
  UINT text;
};
constexpr SpecialWeight kSpecialWeights[] = {{-1, 57}, {-2, 58}, {-3, 61}};
constexpr int kWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158,
                            200, 211};

// Widening through INT_PTR keeps the sign, so -1 reads back as -1 after a cast to int.
DWORD_PTR DataOf(int weight) { return static_cast<DWORD_PTR>(static_cast<INT_PTR>(weight)); }

}  // namespace

void FillLineWeightBox(CComboBox& box) {
  box.ResetContent();
  for (const SpecialWeight& special : kSpecialWeights) {
    CString text;
    text.LoadString(special.text);
    AddEntryWithData(box, text, DataOf(special.weight));
  }
  for (int weight : kWeights) {
    CString text;
    // Weights are hundredths of a millimetre: 5 gives "0.05 mm", 211 gives "2.11 mm".
    text.Format("%d.%02d mm", weight / 100, weight % 100);
    AddEntryWithData(box, text, DataOf(weight));
  }
}

}  // namespace qor::evaluate::ui
