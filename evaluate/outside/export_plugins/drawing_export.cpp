// The drawing export plug-in (see drawing_export.h).
#include "drawing_export.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "evaluate/export_base.h"
#include "evaluate/items_evaluate.h"
#include "host_api/host_binding.h"
#include "table_fields.h"
#include "table_rows.h"
#include "win/message_box.h"

#define QOR_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace qor::outside {
namespace {

constexpr int kPreviewMode = 2;

// Where the laid-out tables go: lines, and texts given by the left end of their baseline.
class TableSink {
 public:
  virtual ~TableSink() = default;
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  virtual void Text(double x, double y, double height, const std::string& text) = 0;
};

// The entities of the drawn tables, as chains for EntMake (freed by the owner).
class TableEntities final : public TableSink {
 public:
  TableEntities() = default;
  TableEntities(const TableEntities&) = delete;
  TableEntities& operator=(const TableEntities&) = delete;
  ~TableEntities() {
    for (resbuf_16* chain : chains_) ReleaseResbufs(chain);
  }

  void Line(double x1, double y1, double x2, double y2) override {
    const std::int32_t mode = 1;
    const double start[3] = {x1, y1, 0}, end[3] = {x2, y2, 0};
    Add(BuildResbufs(&mode, 5020, "LINE", 10, start, 11, end, 5000));
  }
  void Text(double x, double y, double height, const std::string& text) override {
    const std::int32_t mode = 1;
    const double at[3] = {x, y, 0};
    Add(BuildResbufs(&mode, 5020, "TEXT", 10, at, 40, height, 1, text.c_str(), 5000));
  }
  const std::vector<resbuf_16*>& chains() const { return chains_; }

 private:
  void Add(resbuf_16* chain) {
    if (chain != nullptr) chains_.push_back(chain);
  }
  std::vector<resbuf_16*> chains_;
};

// The preview window's picture, through the library's preview interface: white lines and texts (anchored at their
// top left), the status flag held around the rebuild.
class PreviewPicture final : public TableSink {
 public:
  PreviewPicture() {
    CQvDatItemsEvaluate::setStatusPreviewDialog(false);
    CQvDatItemsEvaluate::removeAllEntPreviewDialog();
  }
  ~PreviewPicture() override { CQvDatItemsEvaluate::setStatusPreviewDialog(true); }
  PreviewPicture(const PreviewPicture&) = delete;
  PreviewPicture& operator=(const PreviewPicture&) = delete;

  void Line(double x1, double y1, double x2, double y2) override {
    CQvDatItemsEvaluate::addLineToPreviewDialog(x1, y1, x2, y2, kSolidPen, kPenWidth, kWhite);
  }
  void Text(double x, double y, double height, const std::string& text) override {
    CQvDatItemsEvaluate::addTextToPreviewDialog(x, y + height, text.c_str(), height, kCharWidth / kTextHeight,
                                                kSolidPen, kPenWidth, kWhite, QvDatTableType::alignLeft);
  }

 private:
  static constexpr int kSolidPen = 0;
  static constexpr float kPenWidth = 1.0F;
  static constexpr int kWhite = 7;
};

// A field as a TEXT shows it: its TAB, CR and LF bytes as blanks (table_fields.h).
std::string TextOf(std::string_view field) {
  std::string text(field);
  BlankSeparators(text.data(), text.data() + text.size());
  return text;
}

// Lays the evaluation's tables out downwards from the top left corner.
void LayOut(const CQvDatItemsEvaluate& evaluation, const double corner[3], double scale, TableSink& out) {
  const double row = kRowHeight * scale, text = kTextHeight * scale, margin = kCellMargin * scale;
  double top = corner[1];
  for (const auto& table : evaluation.m_tables) {
    if (table == nullptr) continue;
    out.Text(corner[0] + margin, top - row + (row - text) / 2, text,
             TextOf(table->m_title.empty() ? table->m_name : table->m_title));
    top -= row;
    const TableRows rows(*table, evaluation.m_decimalSeparator);
    std::vector<double> widths(rows.columns(), 0.0);
    for (std::size_t r = 0; r < rows.rows(); ++r) {
      for (std::size_t i = 0; i < rows.columns(); ++i) {
        const double width = static_cast<double>(rows.Field(r, i).size()) * kCharWidth * scale + 2 * margin;
        if (width > widths[i]) widths[i] = width;
      }
    }
    double right = corner[0];
    for (double width : widths) right += width;
    const double tableTop = top;
    for (std::size_t r = 0; r < rows.rows(); ++r) {
      out.Line(corner[0], top, right, top);
      double x = corner[0];
      for (std::size_t i = 0; i < rows.columns(); ++i) {
        const std::string_view field = rows.Field(r, i);
        if (!field.empty()) out.Text(x + margin, top - row + (row - text) / 2, text, TextOf(field));
        x += widths[i];
      }
      top -= row;
    }
    out.Line(corner[0], top, right, top);
    double x = corner[0];
    out.Line(x, tableTop, x, top);
    for (double width : widths) {
      x += width;
      out.Line(x, tableTop, x, top);
    }
    top -= row;
  }
}

class DrawingExport final : public QvExportBase {
 public:
  explicit DrawingExport(const CQvDatItemsEvaluate& evaluation) : m_evaluation(evaluation) {}

  int DoExport(HWND parent, int mode) override {
    Export2D* host = GetHostExports();
    const double scale =
        host != nullptr && host->DrawingScale != nullptr && host->DrawingScale() > 0 ? host->DrawingScale() : 1.0;
    double corner[3] = {0, 0, 0};
    if (mode == kPreviewMode) {
      PreviewPicture picture;
      LayOut(m_evaluation, corner, scale, picture);
      return 1;
    }
    if (host == nullptr || host->EntMake == nullptr || host->BeginChanges == nullptr ||
        host->EndChanges == nullptr || host->GetPoint == nullptr) {
      return -1;
    }
    if (std::none_of(m_evaluation.m_tables.begin(), m_evaluation.m_tables.end(),
                     [](const auto& table) { return table != nullptr; })) {
      const std::string title = m_evaluation.m_messageTitle.empty() ? "Drawing export" : m_evaluation.m_messageTitle;
      MessageBoxA(parent, kNothingToExport, title.c_str(), MB_OK | MB_ICONWARNING);
      return -1;
    }
    TableEntities entities;
    if (host->GetPoint(nullptr, "Insertion point of the table:", corner) != kHostOk) return 0;
    LayOut(m_evaluation, corner, scale, entities);
    int refused = 0;
    host->BeginChanges();
    for (const resbuf_16* chain : entities.chains()) {
      if (host->EntMake(chain, 0) != kHostOk) ++refused;
    }
    host->EndChanges(refused == 0 ? 1 : -1);
    m_reportFirst = refused;
    m_reportSecond = 0.0;
    return refused == 0 ? 1 : 0;
  }

 private:
  const CQvDatItemsEvaluate& m_evaluation;
};

}  // namespace
}  // namespace qor::outside

QOR_PLUGIN_EXPORT void NewExportBase(QvExportBase** out, CQvDatItemsEvaluate* evaluation) {
  if (out == nullptr) return;
  *out = evaluation != nullptr ? new qor::outside::DrawingExport(*evaluation) : nullptr;
}

QOR_PLUGIN_EXPORT void DelExportBase(QvExportBase** object) {
  if (object == nullptr) return;
  delete *object;
  *object = nullptr;
}
