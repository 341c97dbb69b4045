#include "dxf_parsed.h"

namespace qor::host::dxf {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Quote(std::string_view text) {
  std::string shown(text.substr(0, 40));
  if (text.size() > 40) shown += "...";
  return "\"" + shown + "\"";
}

resbuf_16* NextRecord(const resbuf_16* record) {
  resbuf_16* node = record->next;
  while (node != nullptr && node->code != 0) node = node->next;
  return node;
}

std::size_t NextRecord(const CompactChain& chain, std::size_t record) {
  std::size_t node = record + 1;
  while (node < chain.size() && chain.code(node) != 0) ++node;
  return node;
}

std::string_view TextInRecord(const CompactChain& chain, std::size_t record, int code) {
  return chain.text(chain.FindInRecord(record, code));
}

std::optional<Handle> OwnerOf(const CompactChain& chain) {
  const std::size_t node = chain.FindInRecord(0, 330);
  if (node == chain.size()) return std::nullopt;
  std::optional<Handle> owner = ParseHandle(Trim(chain.text(node)));
  return owner && *owner != 0 ? owner : std::nullopt;
}

}  // namespace qor::host::dxf
