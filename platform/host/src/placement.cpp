/*
 * Turns a TRANSFORM record into an offset and adds it to the points of records handed in later.
 * Take does not check the system names itself; that is left to Accepts. While moving_ is false,
 * both forms of Apply leave their nodes untouched.
 */
#include "placement.h"

#include <string_view>

#include "host/chain.h"
#include "win/codepage.h"

namespace qor::host {
namespace {

// A record that leaves a name out passes.
bool KnownSystem(const resbuf_16* node) {
  if (node == nullptr) return true;
  const std::string_view name = TextOf(node);
  return win::EqualNoCase(name, "WCS") || win::EqualNoCase(name, "UCS") || win::EqualNoCase(name, "UCS_2D");
}

bool IsVector(std::string_view type, int code) {
  if (code != 11) return false;
  for (const char* vectorType : {"ELLIPSE", "MTEXT", "RAY", "XLINE"}) {
    if (win::EqualNoCase(type, vectorType)) return true;
  }
  return false;
}

}  // namespace

bool Placement::Accepts(const resbuf_16* record) {
  return KnownSystem(FindInRecord(record, 1)) && KnownSystem(FindInRecord(record, 2));
}

// From (1,2,0) to (5,2,0) gives the move (4,0,0). Equal points give no move and so end an earlier
// one.
void Placement::Take(const resbuf_16* record) {
  const resbuf_16* from = FindInRecord(record, 10);
  const resbuf_16* to = FindInRecord(record, 15);
  moving_ = false;
  for (int i = 0; i < 3; ++i) {
    move_[i] = (to != nullptr ? to->value.point[i] : 0.0) - (from != nullptr ? from->value.point[i] : 0.0);
    if (move_[i] != 0.0) moving_ = true;
  }
}

void Placement::Apply(resbuf_16* record) const {
  if (!moving_ || record == nullptr) return;
  const std::string_view type = RecordType(record);
  // Stops at the next group 0, so each further record of a complex entity needs its own call. A
  // second call on the same record would move it again.
  for (resbuf_16* node = record->next; node != nullptr && node->code != 0; node = node->next) Apply(type, *node);
}

void Placement::Apply(std::string_view type, resbuf_16& node) const {
  if (!moving_) return;
  const bool point = (node.code >= 10 && node.code <= 18) || node.code == 1011;
  if (!point || IsVector(type, node.code)) return;
  for (int i = 0; i < 3; ++i) node.value.point[i] += move_[i];
}

}  // namespace qor::host
