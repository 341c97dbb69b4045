/*
 * Turns a finished part drawing and its request into two linked chains of resbuf nodes. Both
 * builders append through one ChainWriter, which owns the nodes until Take hands them to the
 * caller. A failed allocation is remembered, so the builders need no checks of their own and a
 * half-built chain is never handed out.
 */
#include "part_chains.h"

#include <cstdio>
#include <vector>

namespace qor::wizard {
namespace {

// Appends nodes to a chain; after a failed allocation it appends nothing more and Take gives null.
class ChainWriter {
 public:
  ChainWriter() = default;
  // The writer releases its chain on destruction, so a copy would release the same nodes twice.
  ChainWriter(const ChainWriter&) = delete;
  ChainWriter& operator=(const ChainWriter&) = delete;
  ~ChainWriter() { ReleaseResbufs(head_); }

  void Text(int code, const std::string& text) { Append(code, text.c_str()); }
  void Int16(int code, int value) {
    if (resbuf_16* node = Append(code, nullptr)) node->value.int16 = static_cast<std::int16_t>(value);
  }
  void Real(int code, double value) {
    if (resbuf_16* node = Append(code, nullptr)) node->value.real = value;
  }
  void Point(int code, Pt p) {
    if (resbuf_16* node = Append(code, nullptr)) {
      node->value.point[0] = p.x;
      node->value.point[1] = p.y;
      node->value.point[2] = 0.0;
    }
  }
  // Clearing head_ passes ownership to the caller; after a failure the head stays, and the
  // destructor releases the partial chain.
  resbuf_16* Take() {
    if (failed_) return nullptr;
    resbuf_16* chain = head_;
    head_ = nullptr;
    return chain;
  }

 private:
  resbuf_16* Append(int code, const char* text) {
    if (failed_) return nullptr;
    ResbufTailLink tail = ResbufTail(&head_);
    // The last node is noted before the new one is linked, because afterwards the new node is
    // reached as last->next, or as head_ when the chain was empty.
    resbuf_16* last = tail;
    if (!NewResbuf(tail, code, text)) {
      failed_ = true;
      return nullptr;
    }
    return last == nullptr ? head_ : last->next;
  }

  resbuf_16* head_ = nullptr;
  bool failed_ = false;
};

void Line(ChainWriter& w, Pt a, Pt b, const char* layer, int colour) {
  w.Text(0, "LINE");
  w.Text(8, layer);
  // A negative colour leaves out group 62, so the line takes its layer's colour.
  if (colour >= 0) w.Int16(62, colour);
  w.Point(10, a);
  w.Point(11, b);
}

// The size text with every "#name" replaced by the part's value of that name.
std::string SizeWithValues(const PartRequest& request, const std::string& size) {
  std::string result;
  std::size_t start = 0;
  while (start <= size.size()) {
    std::size_t end = size.find('/', start);
    if (end == std::string::npos) end = size.size();
    std::string field = size.substr(start, end - start);
    if (!field.empty() && field.front() == '#') {
      // With A = 400, "#A/#X" becomes "400/X": a name the request lacks stays as text without its
      // mark, and a field without "#" is copied as it is.
      const std::string* value = request.Find(field.substr(1));
      field = value != nullptr ? *value : field.substr(1);
    }
    result += field;
    if (end < size.size()) result += '/';
    start = end + 1;
  }
  return result;
}

}  // namespace

resbuf_16* MakeEntityChain(const PartDrawing& drawing) {
  ChainWriter w;
  for (const Segment& s : drawing.lines) Line(w, s.a, s.b, "0", -1);
  for (const ArcPiece& arc : drawing.arcs) {
    w.Text(0, "ARC");
    w.Text(8, "0");
    w.Point(10, arc.centre);
    w.Real(40, arc.radius);
    w.Real(50, arc.start);
    w.Real(51, arc.end);
  }
  for (const Connector& c : drawing.connectors) {
    // The line runs from the connection point along its direction, so its length is right as long
    // as the direction is a unit vector.
    const Pt outward{c.at.x + c.direction.x * kConnectionLineLength, c.at.y + c.direction.y * kConnectionLineLength};
    Line(w, c.at, outward, "DEFPOINTS", 7);
  }
  return w.Take();
}

std::string PointsText(const PartRequest& request) {
  std::string text = std::to_string(request.connections.size());
  for (const TableEntry& entry : request.connections) {
    // The line feed leads each line, so the text ends without one.
    text += "\n" + SizeWithValues(request, entry.size) + "\n" + entry.first + "\n" + entry.second + "\n" + entry.name;
  }
  return text;
}

resbuf_16* MakeItemData(const PartRequest& request) {
  ChainWriter w;
  w.Text(1001, "QOR_DATA");
  w.Text(1000, request.itemId);
  w.Text(1000, "_TYPE");
  w.Text(1000, std::to_string(request.type));
  for (const auto& [key, value] : request.values) {
    // VO is held back here and written once after the loop, which keeps it last and gives it "0"
    // when it is missing or empty.
    if (key == "VO") continue;
    w.Text(1000, key);
    w.Text(1000, value);
  }
  const std::string* loss = request.Find("VO");
  w.Text(1000, "VO");
  w.Text(1000, loss != nullptr && !loss->empty() ? *loss : "0");
  w.Text(1000, "_PTS");
  w.Text(1000, PointsText(request));
  return w.Take();
}

}  // namespace qor::wizard
