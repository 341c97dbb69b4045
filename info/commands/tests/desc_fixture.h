// Items and settings files for the tests of the description masks and dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chain_fixture.h"
#include "info/desc_mask.h"
#include "info/module_context.h"
#include "support/temp_dir.h"
#include "win/profile.h"

namespace info_test {

// One item: its ID, entity type, key/value pairs and "_PLUVEK" strings, as a record of the masks' record form and
// as an entity chain.
struct DescItem : DescMaskRecord {
  DescItem(std::string itemId, std::string entityType, std::vector<std::pair<std::string, std::string>> itemPairs,
           std::vector<std::string> pluvekStrings = {})
      : id(std::move(itemId)), type(std::move(entityType)), pairs(std::move(itemPairs)),
        pluvek(std::move(pluvekStrings)) {}

  std::string ItemId() const override { return id; }
  bool KeyValue(const std::string& key, std::string& value) const override {
    for (const auto& [k, v] : pairs) {
      if (k == key) {
        value = v;
        return true;
      }
    }
    return false;
  }
  bool PluvekString(int index, std::string& value) const override {
    if (index < 0 || static_cast<std::size_t>(index) >= pluvek.size()) return false;
    value = pluvek[static_cast<std::size_t>(index)];
    return true;
  }
  bool IsPolyline() const override { return type == "LWPOLYLINE"; }

  // type, layer "0", "QOR_DATA" with the ID and the pairs (when there are any), then "_PLUVEK" with its count.
  ResbufChain Chain() const {
    ResbufChain chain = MakeChain({{0, type.c_str()}, {8, "0"}});
    resbuf_16* tail = chain.get()->next;
    auto add = [&tail](resbuf_16* node) {
      tail->next = node;
      tail = node;
    };
    if (!id.empty() || !pairs.empty()) {
      add(ResbufNewString(1001, "QOR_DATA"));
      add(ResbufNewString(1000, id.c_str()));
      for (const auto& [k, v] : pairs) {
        add(ResbufNewString(1000, k.c_str()));
        add(ResbufNewString(1000, v.c_str()));
      }
    }
    if (!pluvek.empty()) {
      add(ResbufNewString(1001, "_PLUVEK"));
      add(ResbufNewInt(1070, static_cast<int>(pluvek.size())));
      for (const std::string& text : pluvek) add(ResbufNewString(1000, text.c_str()));
    }
    return chain;
  }

  std::string id;
  std::string type;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<std::string> pluvek;
};

// The module context's QOR.INI and QOR_SET.DAT in a folder of the test's own.
class DescSettingsTest : public ::testing::Test {
 protected:
  DescSettingsTest() {
    savedIni_ = theModuleContext.iniPath;
    savedSet_ = theModuleContext.setPath;
    theModuleContext.iniPath = folder_ / "QOR.INI";
    theModuleContext.setPath = folder_ / "QOR_SET.DAT";
  }
  ~DescSettingsTest() override {
    theModuleContext.iniPath = savedIni_;
    theModuleContext.setPath = savedSet_;
  }

  // A null value removes the key.
  static void WriteIni(const char* section, const char* key, const char* value) {
    EXPECT_TRUE(WritePrivateProfileStringA(section, key, value, theModuleContext.iniPath.c_str()))
        << section << " " << key;
  }
  static void WriteSet(const char* section, const char* key, const char* value) {
    EXPECT_TRUE(WritePrivateProfileStringA(section, key, value, theModuleContext.setPath.c_str()))
        << section << " " << key;
  }
  static std::string ReadIni(const char* section, const char* key, const char* fallback = "<none>") {
    char value[1024] = {};
    GetPrivateProfileStringA(section, key, fallback, value, sizeof value, theModuleContext.iniPath.c_str());
    return value;
  }

  qor::test::TempDir folder_;

 private:
  std::string savedIni_;
  std::string savedSet_;
};

}  // namespace info_test
