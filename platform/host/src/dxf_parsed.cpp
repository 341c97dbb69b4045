/*
 * Cuts blanks from values, quotes them for messages, and walks chains in which group code 0 opens
 * each record. The functions keep no state, and the view Trim returns lasts only as long as the
 * text it was given.
 */
#include "dxf_parsed.h"

#include <cstdio>

#include "host_api/text_letters.h"

namespace qor::host::dxf {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Quote(std::string_view value) {
  std::string shown;
  for (std::size_t at = 0; at < value.size() && at < 40; ++at) {
    const auto byte = static_cast<unsigned char>(value[at]);
    if (byte < 0x80) {
      shown += value[at];
    } else {
      // Room for the backslash, "x", two digits and the closing null: byte 0xE1 becomes \xE1, so
      // 40 such bytes show as 160 characters.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      shown += hex;
    }
  }
  if (value.size() > 40) shown += "...";
  return "\"" + shown + "\"";
}

std::string QuoteText(std::string_view text) {
  constexpr std::size_t kLetters = 40;
  std::size_t at = 0;
  for (std::size_t letters = 0; at < text.size() && letters < kLetters; ++letters) {
    // Steps by whole letters, so the cut below never splits an escape.
    at += host_api::LetterAt(text, at).size;
  }
  return "\"" + std::string(text.substr(0, at)) + (at < text.size() ? "...\"" : "\"");
}

std::string QuoteName(std::string_view name) { return "\"" + std::string(name) + "\""; }

resbuf_16* NextRecord(const resbuf_16* record) {
  // Needs a non-null record; its own code is not tested.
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
  // An absent code makes FindInRecord return chain.size(), which text() must accept.
  return chain.text(chain.FindInRecord(record, code));
}

std::optional<Handle> OwnerOf(const CompactChain& chain) {
  const std::size_t node = chain.FindInRecord(0, 330);
  if (node == chain.size()) return std::nullopt;
  std::optional<Handle> owner = ParseHandle(Trim(chain.text(node)));
  // Handle 0 counts as no owner, like text that does not parse.
  return owner && *owner != 0 ? owner : std::nullopt;
}

}  // namespace qor::host::dxf
