#include "route/creation_stamp.h"
#include "route/route_design.h"

resbuf_16* RouteDesign::AppendAltitudeXdata(resbuf_16** chain) const {
  if (chain == nullptr) return nullptr;
  resbuf_16 stamp{};
  if (!NewResbuf(&stamp, 1001, kCreationStampApp) ||
      !NewResbuf(stamp.next, 1000, CreationStampText(CreationStamp).c_str())) {
    ReleaseResbufs(stamp.next);
    return nullptr;
  }
  ResbufTail(chain)->next = stamp.next;
  return stamp.next;
}

std::string RouteDesign::GetTextStyle(const Export2D* host) {
  std::string style = "STANDARD";
  if (host == nullptr || host->GetVar == nullptr) return style;
  const resbuf_16* value = host->GetVar("TEXTSTYLE", 5005);
  if (IsStringResbuf(value) && value->value.text != nullptr && value->value.text[0] != '\0') {
    style = value->value.text;
  }
  return style;
}
