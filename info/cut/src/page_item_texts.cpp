/*
 * Pulls display texts from the entity data of cut items: a label and size pair for one item, and a
 * shortened branch name from the first item that has one.
 */
#include "cut/page_item_texts.h"

#include "info/item_data.h"

ItemRowTexts RowTextsOf(const CutItem& item, const char* labelKey, const char* sizeKey) {
  ItemRowTexts texts;
  ItemDataGetValue(item.entityData, labelKey, texts.label);
  ItemDataGetValue(item.entityData, sizeKey, texts.size);
  return texts;
}

std::optional<std::string> BranchTitle(const CutItemArray& items, std::size_t length) {
  for (int i = 0; i < items.Count(); ++i) {
    std::string branch;
    if (ItemDataGetValue(items.At(i)->entityData, "_BRANCH", branch) == 1) return branch.substr(0, length);
  }
  return std::nullopt;
}
