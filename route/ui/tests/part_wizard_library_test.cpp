// The binding of the part wizard library: the wrappers pass their arguments through (the dialog's in its own
// order), and without the library every wrapper does nothing and answers 0.
#include "route/part_wizard_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/module.h"

namespace {

// What the recording library was called with, one line per call.
std::vector<std::string>& Calls() {
  // One list is shared by all the tests, since the recorders are plain functions with no context
  // to hold it; each test empties it before its calls.
  static std::vector<std::string> calls;
  return calls;
}

// Puts a space before each value but the first, so {1, 2, 3} gives "1 2 3" and an empty list gives
// an empty string.
std::string Join(std::initializer_list<long long> values) {
  std::string text;
  for (long long v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
  return text;
}

extern "C" {
// Notes the fifteen arguments in the order they arrive, pointers as plain numbers, so a test can
// compare the whole order in one string. The 1 it returns tells a shown dialog from the 0 given
// without PPDlg.
int RecordDialog(HWND owner, ItemRecordset* database, int definition, resbuf_16** entities, resbuf_16** itemData,
                 void* options, int optionsLength, int unitsPerMetre, int a, int b, int c, int d, int e, int f,
                 int g) {
  Calls().push_back("PPDlg " + Join({reinterpret_cast<long long>(owner), reinterpret_cast<long long>(database),
                                      definition, reinterpret_cast<long long>(entities),
                                      reinterpret_cast<long long>(itemData), reinterpret_cast<long long>(options),
                                      optionsLength, unitsPerMetre, a, b, c, d, e, f, g}));
  return 1;
}
void RecordSlope(int slope) { Calls().push_back("SetSlope " + std::to_string(slope)); }
resbuf_16* RecordGetResbufEx(ItemRecordset* database, int definition, resbuf_16** entities, resbuf_16** itemData,
                             void* options, int optionsLength, const char* ids, const char* values, int reserved,
                             void*, void*) {
  Calls().push_back("PPGetResbufEx " + std::to_string(definition) + " " + ids + " " + values + " " +
                    std::to_string(optionsLength) + " " + std::to_string(reserved));
  return nullptr;
}
// Notes only whether a mirror came, as its address can differ from run to run.
void RecordMirror(const void* mirror) { Calls().push_back(mirror != nullptr ? "SetPPMirror set" : "SetPPMirror null"); }
// Leaves no entry in the list, so the expected calls hold no line for it.
int RecordGetMirror() { return 1; }
void RecordData(int a, int b, int c) { Calls().push_back("SetPPData " + Join({a, b, c})); }
void RecordFree() { Calls().push_back("PPFree"); }
}

class PartWizardLibraryTest : public ::testing::Test {
 protected:
  // Registers the recorders as the exports of Wizard.dll and empties the call list. The tests that
  // use it call it before they construct PartWizardLibrary; withDialog false leaves out PPDlg
  // alone.
  void Register(bool withDialog) {
    std::vector<qor::win::ModuleExport> exports = {
        {"SetSlope", reinterpret_cast<FARPROC>(&RecordSlope)},
        {"PPGetResbufEx", reinterpret_cast<FARPROC>(&RecordGetResbufEx)},
        {"SetPPMirror", reinterpret_cast<FARPROC>(&RecordMirror)},
        {"GetPPMirror", reinterpret_cast<FARPROC>(&RecordGetMirror)},
        {"SetPPData", reinterpret_cast<FARPROC>(&RecordData)},
        {"PPFree", reinterpret_cast<FARPROC>(&RecordFree)},
    };
    if (withDialog) exports.push_back({"PPDlg", reinterpret_cast<FARPROC>(&RecordDialog)});
    module_ = qor::win::RegisterModule("Wizard.dll", "/nowhere/Wizard.dll", std::move(exports));
    Calls().clear();
  }
  // Takes the module out again so that the next test starts without its exports; module_ stays
  // null when nothing was registered.
  void TearDown() override {
    if (module_ != nullptr) qor::win::UnregisterModule(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(PartWizardLibraryTest, TheDialogGetsItsArgumentsInTheLibrarysOrderAfterTheSlope) {
  Register(true);
  PartWizardLibrary wizard;
  ASSERT_TRUE(wizard.IsBound());
  // Makes pointers of small numbers that serve only as marks: the recorder prints them and never
  // follows them.
  const auto p = [](long long n) { return reinterpret_cast<void*>(n); };
  EXPECT_EQ(wizard.ShowDialog(static_cast<HWND>(p(1)), static_cast<ItemRecordset*>(p(2)), 3,
                              static_cast<resbuf_16**>(p(4)), static_cast<resbuf_16**>(p(5)), p(6), 7, 8, 9, 10, 11,
                              12, 13, 14, 15, 16),
            1);
  // Arguments 9, 10 and 11 arrive reversed as 11 10 9, and 13 is missing from PPDlg because it
  // went to SetSlope first; the others keep their sequence.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"SetSlope 13", "PPDlg 1 2 3 4 5 6 7 8 11 10 9 12 14 15 16"}));
}

TEST_F(PartWizardLibraryTest, TheOtherWrappersPassTheirArgumentsThrough) {
  Register(false);
  PartWizardLibrary wizard;
  resbuf_16* entities = nullptr;
  resbuf_16* data = nullptr;
  EXPECT_EQ(wizard.GetResbufEx(nullptr, 1, &entities, &data, nullptr, 0, "#A/#B/#L/", "400/200/2500.00/", 0, nullptr,
                               nullptr),
            nullptr);
  // The thirteenth argument, 5, is the slope: it still reaches SetSlope, while the missing PPDlg
  // makes the result 0.
  EXPECT_EQ(wizard.ShowDialog(nullptr, nullptr, 0, &entities, &data, nullptr, 0, 1000, 1, 0, 0, 0, 5, 0, 0, 0), 0)
      << "no dialog without PPDlg";
  int mirror = 1;
  wizard.SetMirror(&mirror);
  wizard.SetMirror(nullptr);
  EXPECT_TRUE(wizard.GetMirror());
  wizard.SetData(0, 0, 0);
  wizard.Free();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"PPGetResbufEx 1 #A/#B/#L/ 400/200/2500.00/ 0 0", "SetSlope 5",
                                               "SetPPMirror set", "SetPPMirror null", "SetPPData 0 0 0", "PPFree"}))
      << "the slope is set also without the dialog";
}

TEST_F(PartWizardLibraryTest, WithoutTheLibraryEveryWrapperGivesZero) {
  // A host in a folder without the wizard.
  module_ = qor::win::RegisterModule("VELMORLT.EXE", "/nowhere/VELMORLT.EXE", {});
  // Register, which empties the list, is not used here, so entries left by an earlier test would
  // fail the final check.
  Calls().clear();
  // No part wizard is registered here: the library found beside the binaries, if any, offers none of these exports.
  PartWizardLibrary wizard;
  resbuf_16* entities = nullptr;
  EXPECT_EQ(wizard.GetResbufEx(nullptr, 0, &entities, nullptr, nullptr, 0, "", "", 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(wizard.ShowDialog(nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, 1000, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_FALSE(wizard.GetMirror());
  wizard.SetMirror(nullptr);
  wizard.SetData(0, 0, 0);
  wizard.Free();
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
