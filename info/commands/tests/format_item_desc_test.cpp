// FormatItemDesc as the host and other modules find it: an export of the loaded module.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chain_fixture.h"
#include "desc_fixture.h"
#include "fake_host.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace {

using info_test::DescItem;
using info_test::FakeHost;
using info_test::MakeChain;

using FormatItemDescFn = unsigned char (*)(char* text, const resbuf_16* chain, const char* mask, char* letter,
                                           int argc, char** argv);

// Calls the function through the pointer the loaded module exports. The fake host is a member, so
// it is registered before SetUp loads the module and withdrawn only after TearDown has freed it.
class FormatItemDescTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeHost::profile = profile_.path();
    profile_.Write("DAT/QOR.INI", "[DESC]\nMASK_TOP=#2/#E0\n");
    module_ = LoadLibraryA("QOR_INFO.CRX");
    ASSERT_NE(module_, nullptr) << qor::win::LastLoadError();
    format_ = reinterpret_cast<FormatItemDescFn>(GetProcAddress(module_, "FormatItemDesc"));
    ASSERT_NE(format_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp has failed, so the module may be null here.
    if (module_ != nullptr) FreeLibrary(module_);
  }

  FakeHost host_{"VELMOR2D.ARX"};
  qor::test::TempDir profile_;
  HMODULE module_ = nullptr;
  FormatItemDescFn format_ = nullptr;
};

// A LINE is refused although it carries item data, the INSERT and the LWPOLYLINE because they
// carry none. The prefilled text and letter show that a refusal leaves both outputs alone.
TEST_F(FormatItemDescTest, OnlyItemsAreDescribed) {
  ResbufChain line = MakeChain({{0, "LINE"}, {8, "0"}, {1001, "QOR_DATA"}, {1000, "VPH0000-0001"}});
  ResbufChain plainInsert = MakeChain({{0, "INSERT"}, {8, "0"}, {2, "BLOCK"}});
  ResbufChain bareLine = MakeChain({{0, "LWPOLYLINE"}, {8, "0"}, {90, 2}});
  const resbuf_16* chains[] = {line.get(), plainInsert.get(), bareLine.get(), nullptr};
  for (const resbuf_16* chain : chains) {
    char text[16] = "untouched";
    char letter = '?';
    EXPECT_EQ(format_(text, chain, nullptr, &letter, 0, nullptr), 0);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(letter, '?');
  }
}

// A null mask falls back to the profile's "#2/#E0": #2 gives the label H1 and #E0 the first
// argument, hence "H1/first". The mask "[#2]" passed in the second call takes the place of the
// stored one.
TEST_F(FormatItemDescTest, AnItemGivesItsTextAndDisciplineLetter) {
  const DescItem pipe{"TPH0000-0001", "LWPOLYLINE", {{"_LABEL", "H1"}}};
  ResbufChain chain = pipe.Chain();
  char arg0[] = "first";
  char* argv[] = {arg0};
  char text[1024] = "old text";
  char letter = '?';
  EXPECT_EQ(format_(text, chain.get(), nullptr, &letter, 1, argv), 1);
  EXPECT_STREQ(text, "H1/first") << "the mask stored for T items in the profile";
  EXPECT_EQ(letter, 'T');
  EXPECT_EQ(format_(text, chain.get(), "[#2]", &letter, 0, nullptr), 1);
  EXPECT_STREQ(text, "[H1]");

  // The caller's buffer holds 1024 bytes: the longest text fills it exactly.
  const DescItem big{"VPH0000-0001", "INSERT", {{"_LABEL", std::string(3000, 'x')}}};
  ResbufChain bigChain = big.Chain();
  // One byte longer than the function may fill. Of the 3000 characters 1023 fit, the terminator
  // takes index 1023, and the '#' at index 1024 must survive.
  char full[1025];
  std::memset(full, '#', sizeof full);
  EXPECT_EQ(format_(full, bigChain.get(), "#2", &letter, 0, nullptr), 1);
  EXPECT_EQ(std::strlen(full), 1023u);
  EXPECT_EQ(full[1024], '#') << "nothing written past 1024 bytes";
  EXPECT_EQ(letter, 'V');
}

}  // namespace
