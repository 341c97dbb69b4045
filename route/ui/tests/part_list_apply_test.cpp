// A part list brought into an item of the route editor: its parameters with their values from the item data, the
// parts nobody set kept out of data rewrites, and the sizes offered in the size combos and taken by the item's
// dimension record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host_api/resbuf.h"
#include "mfc/combo_box.h"
#include "route/part_list.h"
#include "route/route_dimensions.h"
#include "route/route_item.h"
#include "route_module_fixture.h"
#include "support/control_dialog.h"
#include "support/window_cleanup.h"

namespace qor::route::test {
namespace {

using qor::test::Entries;

// The combos are real windows, since ApplyToItem fills them and the tests read their entries back;
// their parent is a popup created without the visible style.
class PartListApplyTest : public RouteModuleTest {
 protected:
  void SetUp() override {
    CopyResourceLibrary();
    Start(profileFolder.path());
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    int id = 1100;
    for (CComboBox* combo : {&width_, &height_, &diameter_}) {
      ASSERT_TRUE(combo->Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 100, 100), CWnd::FromHandle(parent_), ++id));
    }
  }
  void TearDown() override {
    // The combos' windows go first, while what the base fixture set up is still there.
    qor::test::DestroyAllWindows();
    RouteModuleTest::TearDown();
  }
  // A part of kind 1 ends up in KeptPointNames whatever its status, and one of kind 2 stays out of
  // it. Status 0 or 16 decides separately whether the part becomes a parameter.
  void Add(const char* key, const char* shortName, std::int32_t status, std::int32_t kind = 1) {
    auto part = std::make_unique<PartItem>();
    part->SetText(PartItem::kKey, key);
    part->SetText(PartItem::kShortName, shortName);
    part->RangeStatus = status;
    part->Kind = kind;
    ASSERT_TRUE(list_.AddTail(std::move(part)));
  }
  HWND parent_ = nullptr;
  CComboBox width_, height_, diameter_;
  // No recordset here: the parts come from Add alone.
  PartList list_{nullptr};
};

TEST_F(PartListApplyTest, ThePartsBecomeTheItemsParametersAndSizes) {
  Add("A", "width", 0);
  Add("B", "Height", 16, 2);
  Add("d", "Diameter", 0);
  Add("L", "Length", 0, 2);
  Add("x", "Width", 1);   // not a parameter: its status is neither 0 nor 16
  Add("VO", "Loss", 4);  // nor this one
  width_.AddString("400");
  height_.AddString("250");
  // After the item id the data runs in pairs of key and value. "a" has to find the part "A"
  // regardless of case, and "d" is left out so that one parameter has no value.
  resbuf_16* chain = BuildResbufs(nullptr, 0, "INSERT", 1001, "QOR_DATA", 1000, "VPH0000-0006", 1000, "a", 1000,
                                  "500.00", 1000, "B", 1000, "250", 1000, "L", 1000, "1200", -9);
  ASSERT_NE(chain, nullptr);
  RouteItem item(1000);
  list_.ApplyToItem(chain, &width_, &height_, &diameter_, &item);
  ReleaseResbufs(chain);

  EXPECT_EQ(item.ParameterNames, (std::vector<std::string>{"A", "B", "d", "L"}));
  EXPECT_EQ(item.ParameterTexts, (std::vector<std::string>{"500.00", "250", "", "1200"}));
  EXPECT_EQ(item.ParameterTags, "#A/#B/#d/#L/");
  // Each value ends in a slash, so the missing "d" shows as the empty place between 250/ and
  // /1200, and the values stay in step with the tags.
  EXPECT_EQ(item.ParameterValues, "500.00/250//1200/");
  EXPECT_EQ(item.KeptPointNames, (std::vector<std::string>{"A", "d", "x", "VO"})) << "the parts nobody set";
  // The item's parameter text keeps "500.00", but the combo and the dimension record get the size
  // as "500".
  EXPECT_EQ(Entries(width_), (std::vector<std::string>{"500", "400"})) << "a size not listed goes to the top";
  EXPECT_EQ(Entries(height_), (std::vector<std::string>{"250"})) << "a listed size is not added again";
  // A missing diameter is offered as "0", although its parameter text stays empty.
  EXPECT_EQ(Entries(diameter_), (std::vector<std::string>{"0"}));
  EXPECT_EQ(item.Dimensions->GetWidth(0), "500");
  EXPECT_EQ(item.Dimensions->GetHeight(0), "250");
  EXPECT_EQ(item.Dimensions->GetDiameter(0), "0");
}

TEST_F(PartListApplyTest, WithoutCombosTheItemStillTakesItsParameters) {
  Add("d", "Diameter", 0);
  resbuf_16* chain = BuildResbufs(nullptr, 1001, "QOR_DATA", 1000, "VPS0000-0001", 1000, "d", 1000, "160", -9);
  RouteItem item(1000);
  list_.ApplyToItem(chain, nullptr, nullptr, nullptr, &item);
  // There is nothing to check beyond the call returning: a null item must be accepted too.
  list_.ApplyToItem(chain, nullptr, nullptr, nullptr, nullptr);
  ReleaseResbufs(chain);
  EXPECT_EQ(item.ParameterValues, "160/");
  EXPECT_EQ(item.Dimensions->GetDiameter(0), "160");
}

}  // namespace
}  // namespace qor::route::test
