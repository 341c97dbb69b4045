/*
 * Builds the node chains of texts, block references, lines and two-point polylines. Each builder
 * fills a local ChainWriter, group by group in the order the nodes are to have, and returns what
 * Finish gives. The writer remembers a failure, so the builders append without checking each step,
 * and the caller gets either the complete chain or an empty one.
 */
#include "route/entity_chains.h"

namespace {

// Appends nodes to a chain under construction; after the first failure it appends nothing more and the chain is
// given up whole.
class ChainWriter {
 public:
  ChainWriter() = default;
  // A copy would hold the same nodes and free them a second time, and its tail_ would still point
  // into the other writer's chain.
  ChainWriter(const ChainWriter&) = delete;
  ChainWriter& operator=(const ChainWriter&) = delete;
  // Frees the nodes of a chain that was given up; after a successful Finish head_.next is null and
  // no node is left to free.
  ~ChainWriter() { ReleaseResbufs(head_.next); }

  void Text(int code, const char* text) { Add(code, text != nullptr ? text : ""); }
  // 16-bit values are kept sign-extended in the whole 32-bit word, as every chain holds them.
  void Int16(int code, int value) {
    // The cast keeps the low 16 bits and their sign: 40000 is stored as -25536.
    if (resbuf_16* node = Add(code, nullptr)) node->value.int32 = static_cast<std::int16_t>(value);
  }
  void Int32(int code, std::int32_t value) {
    if (resbuf_16* node = Add(code, nullptr)) node->value.int32 = value;
  }
  void Real(int code, double value) {
    if (resbuf_16* node = Add(code, nullptr)) node->value.real = value;
  }
  void Point(int code, double x, double y, double z) {
    if (resbuf_16* node = Add(code, nullptr)) {
      node->value.point[0] = x;
      node->value.point[1] = y;
      node->value.point[2] = z;
    }
  }
  void Point(int code, const double* p) {
    if (p == nullptr) {
      // A missing point spoils the whole chain, because an entity without one of its points must
      // not reach the caller.
      failed_ = true;
      return;
    }
    Point(code, p[0], p[1], p[2]);
  }

  // Passes ownership of the nodes to the returned chain. It has to be the last call on a writer,
  // since tail_ still points into the nodes given away.
  ResbufChain Finish() {
    if (failed_) return {};
    ResbufChain chain(head_.next);
    head_.next = nullptr;
    return chain;
  }

 private:
  // Hangs a new node behind tail_ and moves tail_ onto it. The node is returned for its value to
  // be filled in; null means there is nothing to fill.
  resbuf_16* Add(int code, const char* text) {
    if (failed_ || !NewResbuf(tail_, code, text)) {
      failed_ = true;
      return nullptr;
    }
    tail_ = tail_->next;
    return tail_;
  }

  // A start node inside the writer that is not part of the result: the first real node is linked
  // behind it in the same way as the later ones.
  resbuf_16 head_{};
  resbuf_16* tail_ = &head_;
  bool failed_ = false;
};

bool Given(const char* text) { return text != nullptr && text[0] != '\0'; }

void WriteLinetype(ChainWriter& chain, const char* layer, const char* linetype, double linetypeScale) {
  if (Given(layer)) chain.Text(8, layer);
  // Only a null linetype is left out: an empty name is still written, unlike an empty layer. The
  // scale is written only along with a linetype.
  if (linetype != nullptr) {
    chain.Text(6, linetype);
    chain.Real(48, linetypeScale);
  }
}

}  // namespace

ResbufChain BuildTextEntity(const char* text, double height, double widthFactor, double rotation, double x, double y,
                            const char* layer, const char* style, int horizontalAlignment, int verticalAlignment,
                            int colour) {
  ChainWriter chain;
  chain.Text(0, "TEXT");
  chain.Text(100, "AcDbEntity");
  if (Given(layer)) chain.Text(8, layer);
  // Colour -1 means none given, and the text then carries no group 62.
  if (colour != -1) chain.Int16(62, colour);
  chain.Text(100, "AcDbText");
  chain.Point(10, x, y, 0.0);
  chain.Real(40, height);
  chain.Real(41, widthFactor);
  chain.Real(50, rotation);
  chain.Text(7, style);
  chain.Text(1, text);
  // A negative horizontal alignment leaves out groups 72, 11 and 73. Otherwise the alignment point
  // repeats the insertion point, and group 73 has to follow the second AcDbText marker while 72
  // comes before it.
  if (horizontalAlignment < 0) {
    chain.Text(100, "AcDbText");
  } else {
    chain.Int16(72, horizontalAlignment);
    chain.Point(11, x, y, 0.0);
    chain.Text(100, "AcDbText");
    chain.Int16(73, verticalAlignment);
  }
  return chain.Finish();
}

ResbufChain BuildInsertEntity(const char* blockName, const double* insertionPoint, double scaleX, double scaleY,
                              double scaleZ, double rotation, int colour, const char* layer) {
  ChainWriter chain;
  chain.Text(0, "INSERT");
  chain.Text(100, "AcDbEntity");
  // Here the colour is always written; -1 has no special meaning as it has for a text.
  chain.Int16(62, colour);
  if (Given(layer)) chain.Text(8, layer);
  chain.Text(100, "AcDbBlockReference");
  if (Given(blockName)) chain.Text(2, blockName);
  // A null insertion point makes Finish return an empty chain.
  chain.Point(10, insertionPoint);
  chain.Real(41, scaleX);
  chain.Real(42, scaleY);
  chain.Real(43, scaleZ);
  chain.Real(50, rotation);
  return chain.Finish();
}

namespace {

// A line or a two-point polyline: the type, the layer and linetype records, the subclass, then the two points
// (a polyline's after its vertex count, both under group 10).
ResbufChain BuildTwoPointEntity(bool polyline, const double* start, const double* end, const char* layer,
                                const char* linetype, double linetypeScale) {
  ChainWriter chain;
  chain.Text(0, polyline ? "LWPOLYLINE" : "LINE");
  chain.Text(100, "AcDbEntity");
  WriteLinetype(chain, layer, linetype, linetypeScale);
  chain.Text(100, polyline ? "AcDbPolyline" : "AcDbLine");
  if (polyline) chain.Int32(90, 2);
  chain.Point(10, start);
  chain.Point(polyline ? 10 : 11, end);
  return chain.Finish();
}

}  // namespace

ResbufChain BuildLineEntity(const double* start, const double* end, const char* layer, const char* linetype,
                            double linetypeScale) {
  return BuildTwoPointEntity(false, start, end, layer, linetype, linetypeScale);
}

ResbufChain BuildPolylineEntity(const double* start, const double* end, const char* layer, const char* linetype,
                                double linetypeScale) {
  return BuildTwoPointEntity(true, start, end, layer, linetype, linetypeScale);
}
