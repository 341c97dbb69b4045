#include "cut/cut_item_data.h"

#include "win/codepage.h"

bool CutItemData::Get(std::string_view key, std::string& value) const {
  const resbuf_16* node = nodes_.id != nullptr && qor::win::EqualNoCase(key, "ID") ? nodes_.id : nodes_.ValueOf(key);
  if (node == nullptr) return false;
  value = IsStringResbuf(node) && node->value.text != nullptr ? node->value.text : "";
  return true;
}
