// The layer of labels and dimension texts from the description settings, with the CAD host stand-in loaded.
#include <gtest/gtest.h>

#include <string>

#include "host/host_control.h"
#include "route/route_module_app.h"
#include "route_module_fixture.h"
#include "win/module.h"

namespace qor::route::test {
namespace {

// "Aktuální" in the settings file's code page.
constexpr char kCurrentLayerWord[] = "Aktu\xE1ln\xED";

class DescLayerSettingsTest : public RouteModuleTest {
 protected:
  void SetUp() override {
    hostModule_ = LoadLibraryA("VELMORLT.EXE");
    ASSERT_NE(hostModule_, nullptr) << qor::win::LastLoadError();
    // The host's control and its Export2D record are reached through functions looked up by name
    // in the loaded module.
    control_ = reinterpret_cast<QorHostControlFn>(GetProcAddress(hostModule_, "QorHostControl"))();
    record_ = reinterpret_cast<GetExport2DFn>(GetProcAddress(hostModule_, "GetExport2D"))();
    ASSERT_NE(record_, nullptr);
    // The key's layer and the current layer have different names, so a result shows which of the
    // two was used.
    control_->SetLayerKey("VZT_POPIS", "V-LABELS");
    control_->drawing().SetCurrentLayer("DUCTS");
    app.SettingsPath = QorIni();
    WriteSetting("TEXT_BEHIND", "HISTORY0", "WIPEOUT");
    WriteSetting("DESC", "TEXT_BEHIND_COLOR", "2");
  }
  void TearDown() override {
    // TearDown runs even when an assertion in SetUp failed, so the handle can still be null here.
    if (hostModule_ != nullptr) FreeLibrary(hostModule_);
    RouteModuleTest::TearDown();
  }

  HMODULE hostModule_ = nullptr;
  qor::host::HostControl* control_ = nullptr;
  Export2D* record_ = nullptr;
};

// One combination of the two settings, with or without the host, and the three values expected
// from it.
struct LayerCase {
  const char* name;
  const char* readFromEntity;  // READLAYFROMENT, null: missing
  const char* layer;           // LAYER, null: missing
  bool withHost;
  const char* expectedLayer;
  const char* expectedBehind;
  int expectedColour;
};

// READLAYFROMENT at 1 outranks LAYER: TEXTS is ignored and the entity's key decides. Without the
// host the layer is then empty, but the background text and colour are still read. In the other
// cases those stay empty and -1, although the settings hold WIPEOUT and 2.
TEST_F(DescLayerSettingsTest, DecidesTheLayerAsTheSettingsSay) {
  const LayerCase cases[] = {
      {"FromTheEntitysLayerKey", "1", "TEXTS", true, "V-LABELS", "WIPEOUT", 2},
      {"FromTheEntityWithoutHost", "1", "TEXTS", false, "", "WIPEOUT", 2},
      {"CurrentLayerOfTheHost", "0", kCurrentLayerWord, true, "DUCTS", "", -1},
      {"CurrentLayerWithoutHost", nullptr, kCurrentLayerWord, false, "", "", -1},
      {"ANamedLayer", "0", "TEXTS", true, "TEXTS", "", -1},
      {"ANamedLayerWithoutHost", "0", "TEXTS", false, "TEXTS", "", -1},
      {"NoLayerAtAll", nullptr, nullptr, true, "", "", -1},
      {"CaseCountsInTheCurrentLayerWord", "0", "aktu\xE1ln\xED", true, "aktu\xE1ln\xED", "", -1},
  };
  for (const LayerCase& c : cases) {
    // Both keys are written for each case, null included, so no case inherits a value from the one
    // before.
    WriteSetting("DESC", "READLAYFROMENT", c.readFromEntity);
    WriteSetting("DESC", "LAYER", c.layer);
    const DescLayerSettings settings = ReadDescLayerSettings(c.withHost ? record_ : nullptr, "VZT_POPIS");
    EXPECT_EQ(settings.Layer, c.expectedLayer) << c.name;
    EXPECT_EQ(settings.BehindText, c.expectedBehind) << c.name;
    EXPECT_EQ(settings.BehindColour, c.expectedColour) << c.name;
  }
}

TEST_F(DescLayerSettingsTest, HostWrappersAnswerMinusOneWithoutTheirSlot) {
  EXPECT_EQ(CallHostSlot47(nullptr), -1);
  EXPECT_EQ(CallHostCommand(nullptr, "Select:", 2, 0, 0), -1);
  // The braces zero the record, so this covers a record whose slots are null, as opposed to no
  // record at all.
  Export2D empty{};
  EXPECT_EQ(CallHostSlot47(&empty), -1);
  EXPECT_EQ(CallHostCommand(&empty, "Select:", 2, 0, 0), -1);
  EXPECT_EQ(CallHostSlot47(record_), kHostOk);
  // The host's own transcript shows that the call reached it and that the result was not merely a
  // default.
  EXPECT_EQ(control_->transcript().back(), "redraw");
}

}  // namespace
}  // namespace qor::route::test
