#include "definition_dump.h"

#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <optional>

namespace qor::manager {
namespace {

struct Range {
  int low, high;
};

// Both ends of a range belong to it, so a single code such as 100 is written {100, 100}.
template <size_t N>
bool InAny(int code, const Range (&ranges)[N]) {
  for (const Range& range : ranges) {
    if (code >= range.low && code <= range.high) return true;
  }
  return false;
}

constexpr Range kTextCodes[] = {{0, 9},     {100, 100}, {102, 102}, {105, 105}, {300, 309},
                                {320, 369}, {390, 399}, {410, 419}, {470, 479}, {999, 1009}};
constexpr Range kByteCodes[] = {{270, 289}, {370, 389}};
constexpr Range kWordCodes[] = {{60, 79}, {170, 179}, {400, 409}, {1060, 1070}};
constexpr Range kLongCodes[] = {{90, 99}, {450, 459}, {1071, 1071}, {420, 429}};
constexpr Range kPointCodes[] = {{10, 19}, {110, 119}, {210, 219}, {1010, 1019}};
constexpr Range kRealCodes[] = {{1020, 1059}, {38, 59}, {460, 469}};

unsigned KindOf(const resbuf_16& node) { return ResbufKindOf(DxfValueType(node.code)); }

// The node's number, whatever numeric kind it holds.
std::optional<double> NumberOf(const resbuf_16& node) {
  switch (KindOf(node)) {
    case kResbufInt32: return node.value.int32;
    case kResbufInt16:
    case kResbufSmallInt:
    case kResbufFlag16: return node.value.int16;
    case kResbufInt64: return static_cast<double>(node.value.int64);
    case kResbufReal: return node.value.real;
    default: return std::nullopt;
  }
}

std::optional<std::int64_t> IntegerOf(const resbuf_16& node) {
  switch (KindOf(node)) {
    case kResbufInt32: return node.value.int32;
    case kResbufInt16:
    case kResbufSmallInt:
    case kResbufFlag16: return node.value.int16;
    case kResbufInt64: return node.value.int64;
    // The cast drops the fraction, so 2.9 gives 2.
    case kResbufReal: return static_cast<std::int64_t>(node.value.real);
    default: return std::nullopt;
  }
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // One byte more than the limit, for the closing zero. A text that is cut loses its closing quote
  // as well.
  char line[kMaxDumpLine + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);  // cut at the line's size
  va_end(args);
  return line;
}

std::string Unknown(int code) { return Format("%i -> ???", code); }

}  // namespace

std::string FormatDumpLine(const resbuf_16& node) {
  const int code = node.code;
  if (InAny(code, kTextCodes)) {
    if (KindOf(node) != kResbufText) return Unknown(code);
    return Format("%i -> \"%s\"", code, node.value.text != nullptr ? node.value.text : "");
  }
  if (InAny(code, kByteCodes) || InAny(code, kWordCodes) || InAny(code, kLongCodes)) {
    std::optional<std::int64_t> value = IntegerOf(node);
    if (!value) return Unknown(code);
    // Only the low part of the number is shown, without a sign for byte and word codes: -1 shows
    // as 255 under code 280 and as 65535 under 62, but stays -1 under 90.
    long long shown = InAny(code, kByteCodes)   ? (*value & 0xFF)
                      : InAny(code, kWordCodes) ? (*value & 0xFFFF)
                                                : static_cast<std::int32_t>(*value);
    return Format("%i -> %lld", code, shown);
  }
  if (InAny(code, kPointCodes)) {
    if (KindOf(node) != kResbufPoint) return Unknown(code);
    const double* p = node.value.point;
    return Format("%i -> %.*f, %.*f, %.*f", code, 3, p[0], 3, p[1], 3, p[2]);
  }
  if (InAny(code, kRealCodes)) {
    std::optional<double> value = NumberOf(node);
    if (!value) return Unknown(code);
    return Format("%i -> %.*f", code, 3, *value);
  }
  return Unknown(code);
}

std::vector<DumpLine> DumpChain(const resbuf_16* chain) {
  std::vector<DumpLine> top;
  const resbuf_16* node = chain;
  while (node != nullptr) {
    // The entity's type line, when the entity has a node of code 0.
    const resbuf_16* type = node;
    while (type != nullptr && type->code != 0) type = type->next;
    std::vector<DumpLine>* entityLines = &top;
    if (type != nullptr) {
      std::string name = KindOf(*type) == kResbufText && type->value.text ? type->value.text : "???";
      top.push_back({name.substr(0, kMaxDumpLine), {}});
      entityLines = &top.back().children;
    }
    std::vector<DumpLine>* lines = entityLines;
    // Nodes before the entity's code 0 still belong to it: flag stays nonzero until code 0 has
    // passed, and only then does a further 0 or -1 end the entity. With the codes -1, 0, 8, -1, 0
    // the first three form one entity and the second -1 starts the next.
    int flag = 1;
    for (; node != nullptr; node = node->next) {
      if (flag == 0 && (node->code == 0 || node->code == -1)) break;  // the next entity
      if (flag != 0) flag = node->code;
      if (node->code == 1001) {
        // The push may move the vector's elements, so lines is taken anew from its last one.
        entityLines->push_back({"XData", {}});
        lines = &entityLines->back().children;
      }
      lines->push_back({FormatDumpLine(*node), {}});
    }
  }
  return top;
}

}  // namespace qor::manager
