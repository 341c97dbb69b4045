#include "cut_catalogue_memo.h"

#include "cut/cut_item.h"
#include "host_api/item_recordset.h"
#include "info/module_context.h"

namespace {

// PPGetResbufEx of the part wizard as it is called (the module's slot is bound untyped): (item database, definition,
// out entity chain, out item data, option block, its length, parameter ids, parameter values, 0, null, null) -> the
// entity chain made, the wizard's until it frees it.
using GetResbufExCall = resbuf_16* (*)(ItemRecordset* database, int definition, resbuf_16** entities,
                                       resbuf_16** itemData, void* options, int optionsLength, const char* ids,
                                       const char* values, int reserved, void* reserved2, void* reserved3);

// The definition (0 A, 1 B, 2 C) of the current record as a chain of one's own; empty when it has none.
ResbufChain FetchDefinition(ItemRecordset& database, int definition, int flags) {
  if ((static_cast<std::uint32_t>(flags) & DefinitionFlag(definition)) == 0) return nullptr;
  int (ItemRecordset::*getters[])(BSTR*) = {&ItemRecordset::GetDefinitionA, &ItemRecordset::GetDefinitionB,
                                            &ItemRecordset::GetDefinitionC};
  BSTR block = nullptr;
  const int result = (database.*getters[definition])(&block);
  ResbufChain chain;
  if (result == kItemDbOk && block != nullptr) chain = CopyChain(reinterpret_cast<const resbuf_16*>(block));
  SysFreeString(block);
  return chain;
}

std::string TextOf(BSTR text) {
  std::string bytes;
  if (text != nullptr) bytes.assign(reinterpret_cast<const char*>(text), SysStringByteLen(text));
  SysFreeString(text);
  return bytes;
}

}  // namespace

const CatalogueMemo::Item* CatalogueMemo::Find(const std::string& id) {
  auto [at, added] = items_.try_emplace(id);
  if (!added) return at->second.get();
  if (database_.GoToItemById(id.c_str()) != kItemDbOk) return nullptr;
  auto item = std::make_unique<Item>();
  database_.GetFlags(&item->flags);
  for (int definition = 0; definition < 3; ++definition)
    item->definitions[definition] = FetchDefinition(database_, definition, item->flags);
  BSTR parameterText = nullptr;
  database_.GetParameterTable(&parameterText);
  item->parameters = TextOf(parameterText);
  at->second = std::move(item);
  return at->second.get();
}

bool CatalogueMemo::MakesParts() { return theModuleContext.PPGetResbufEx != nullptr; }

const CatalogueMemo::Part& CatalogueMemo::MakePart(const std::string& id, int definition, const std::string& values) {
  auto [at, added] = parts_.try_emplace({id, definition, values});
  Part& part = at->second;
  if (!added || !MakesParts()) return part;
  // The wizard reads the current record.
  if (database_.GoToItemById(id.c_str()) != kItemDbOk) return part;
  const auto getResbufEx =
      reinterpret_cast<GetResbufExCall>(reinterpret_cast<void (*)()>(theModuleContext.PPGetResbufEx));
  resbuf_16* entities = nullptr;
  resbuf_16* itemData = nullptr;
  const resbuf_16* made = getResbufEx(&database_, definition, &entities, &itemData, nullptr, 0, "#L/#DN",
                                      values.c_str(), 0, nullptr, nullptr);
  part.entities = CopyChain(made);
  part.itemData = CopyChain(itemData);
  return part;
}

const std::vector<ItemConnector>& CatalogueMemo::Connectors(const resbuf_16* source, const resbuf_16* copy,
                                                            const std::string& parameters, int definition) {
  if (copy == nullptr) {  // a copy that failed reads as no connectors, and is not kept for the items after it
    static const std::vector<ItemConnector> kNone;
    return kNone;
  }
  auto [at, added] = connectors_.try_emplace({source, definition, parameters});
  if (added) ReadDefinitionConnectors(copy, at->second, parameters.c_str(), definition);
  return at->second;
}
