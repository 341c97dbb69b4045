// The drawing export plug-in (see drawing_export.h).
#include "drawing_export.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "drawn_table_layout.h"
#include "evaluate/export_base.h"
#include "evaluate/items_evaluate.h"
#include "host_api/host_binding.h"
#include "host_api/left_out_entities.h"
#include "table_fields.h"
#include "win/message_box.h"

#define QOR_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace qor::outside {
namespace {

constexpr int kPreviewMode = 2;
constexpr char kUnusableScale[] =
    "The drawing's scale is %g: the tables' texts are sized by the scale, which must be a number from 0.001 to "
    "1000000. Give the drawing a scale (DIMSCALE) and draw the tables again.";

// The entities of the drawn tables, as chains for EntMake (freed by the owner).
class TableEntities final : public TableSink {
 public:
  TableEntities() = default;
  TableEntities(const TableEntities&) = delete;
  TableEntities& operator=(const TableEntities&) = delete;
  ~TableEntities() override {
    for (resbuf_16* chain : chains_) ReleaseResbufs(chain);
  }

  void Line(double x1, double y1, double x2, double y2, const DrawnLine& style) override {
    const std::int32_t mode = 1;
    const double start[3] = {x1, y1, 0}, end[3] = {x2, y2, 0};
    resbuf_16* chain = BuildResbufs(&mode, 5020, "LINE", 10, start, 11, end, 5000);
    if (style.colour != kByLayer) Append(chain, BuildResbufs(&mode, 62, style.colour, 5000));
    if (style.weight != kLineWeightByLayer) Append(chain, BuildResbufs(&mode, 370, style.weight, 5000));
    Add(chain);
  }
  void Text(double x, double y, const std::string& text, const DrawnText& style, double widthFactor) override {
    const std::int32_t mode = 1;
    const double at[3] = {x, y, 0};
    resbuf_16* chain = BuildResbufs(&mode, 5020, "TEXT", 10, at, 40, style.height, 1, text.c_str(), 41, widthFactor, 5000);
    if (style.colour != kByLayer) Append(chain, BuildResbufs(&mode, 62, style.colour, 5000));
    Add(chain);
  }
  const std::vector<resbuf_16*>& chains() const { return chains_; }

 private:
  // Links `more` behind the chain's last node (a chain that could not be made stays null, and `more` is freed).
  static void Append(resbuf_16*& chain, resbuf_16* more) {
    if (chain == nullptr) {
      ReleaseResbufs(more);
      return;
    }
    resbuf_16* last = chain;
    while (last->next != nullptr) last = last->next;
    last->next = more;
  }
  void Add(resbuf_16* chain) {
    if (chain != nullptr) chains_.push_back(chain);
  }
  std::vector<resbuf_16*> chains_;
};

// The preview window's picture, through the library's preview interface: lines and texts (anchored at their top
// left) in their parts' colours, white where those are by layer or by block, the status flag held around the
// rebuild.
class PreviewPicture final : public TableSink {
 public:
  PreviewPicture() {
    CQvDatItemsEvaluate::setStatusPreviewDialog(false);
    CQvDatItemsEvaluate::removeAllEntPreviewDialog();
  }
  ~PreviewPicture() override { CQvDatItemsEvaluate::setStatusPreviewDialog(true); }
  PreviewPicture(const PreviewPicture&) = delete;
  PreviewPicture& operator=(const PreviewPicture&) = delete;

  void Line(double x1, double y1, double x2, double y2, const DrawnLine& style) override {
    CQvDatItemsEvaluate::addLineToPreviewDialog(x1, y1, x2, y2, kSolidPen, kPenWidth, Shown(style.colour));
  }
  void Text(double x, double y, const std::string& text, const DrawnText& style, double widthFactor) override {
    CQvDatItemsEvaluate::addTextToPreviewDialog(x, y + style.height, text.c_str(), style.height, widthFactor,
                                                kSolidPen, kPenWidth, Shown(style.colour), QvDatTableType::alignLeft);
  }

 private:
  static constexpr int kSolidPen = 0;
  static constexpr float kPenWidth = 1.0F;
  static constexpr int kWhite = 7;
  // By layer (256) and by block (0) show white.
  static int Shown(int colour) { return colour >= 1 && colour <= 255 ? colour : kWhite; }
};

class DrawingExport final : public QvExportBase {
 public:
  explicit DrawingExport(const CQvDatItemsEvaluate& evaluation) : m_evaluation(evaluation) {}

  int DoExport(HWND parent, int mode) override {
    Export2D* host = GetHostExports();
    const double hostScale = host != nullptr && host->DrawingScale != nullptr ? host->DrawingScale() : 1.0;
    // The tables' texts and spacing are sized by the drawing's scale: a drawing without one (0 or below) is told,
    // in the preview as in the drawing, and nothing is laid out.
    if (!IsUsableDrawingScale(hostScale)) {
      char text[256];
      std::snprintf(text, sizeof text, kUnusableScale, hostScale);
      const std::string title = m_evaluation.m_messageTitle.empty() ? "Drawing export" : m_evaluation.m_messageTitle;
      MessageBoxA(parent, text, title.c_str(), MB_OK | MB_ICONERROR);
      return -1;
    }
    const DrawnTableStyle style = ReadDrawnTableStyle(m_evaluation, hostScale);
    double corner[3] = {0, 0, 0};
    if (mode == kPreviewMode) {
      PreviewPicture picture;
      LayOutTables(m_evaluation, style, corner[0], corner[1], picture);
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
    LayOutTables(m_evaluation, style, corner[0], corner[1], entities);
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
