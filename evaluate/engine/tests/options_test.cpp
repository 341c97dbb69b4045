// The option classes in the registry, the registry key object in the library's form, deleting a key tree, and the
// option sets kept per evaluation type and profession code.
#include <gtest/gtest.h>

#include <fstream>

#include "itab_golden.h"
#include "settings/reg_key_helper.h"
#include "win/profile_folder.h"

namespace {

using namespace qor::evaluate::test;

// The helpers read through the Win32 calls rather than through RegKeyHelper, so what the option
// classes write is checked independently of the class they may share for reading and writing.
class RegistryTest : public FilesTest {
 protected:
  // A string value below HKEY_CURRENT_USER; "<missing>" when it is not there.
  static std::string ReadText(const char* key, const char* name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<missing>";
    char buffer[512] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LSTATUS status =
        RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    // A value of a type other than REG_SZ, or a query that fails, gives the same "<missing>" as an
    // absent key.
    return status == ERROR_SUCCESS && type == REG_SZ ? std::string(buffer) : "<missing>";
  }
  static DWORD ReadDword(const char* key, const char* name) {
    HKEY handle = nullptr;
    // The marker tells a key that cannot be opened from a stored 0, so a test expecting 0 cannot
    // pass on a missing key.
    DWORD value = 0xDEAD;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return value;
    DWORD size = sizeof value;
    RegQueryValueExA(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(handle);
    return value;
  }
  static bool KeyExists(const char* key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
  }
};

TEST_F(RegistryTest, KeyObjectAppendsTheNameToTheBasePathAsItStands) {
  // With kAsGiven, "Software\Qor\Tabs" and "Fonts" become "Software\Qor\TabsFonts", and "Sub" is
  // opened below that. A base path meant as the parent of the name must therefore end in a
  // backslash itself, as in the other tests here.
  RegKeyHelper key("Software\\Qor\\Tabs", HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(key.Open("Fonts", "Sub"));
  EXPECT_TRUE(key.WriteString("v", "x"));
  key.Close();
  EXPECT_EQ(ReadText("Software\\Qor\\TabsFonts\\Sub", "v"), "x") << "no backslash between base path and name";
  EXPECT_FALSE(key.WriteString("v", "y")) << "no key open";
  // A failed read must leave the output argument as it was, so that a caller can put its default
  // there beforehand.
  std::string text = "kept";
  EXPECT_FALSE(key.ReadString("v", text, 10));
  EXPECT_EQ(text, "kept");
}

TEST_F(RegistryTest, FontsAreStoredAsSizeTextsAndFlagWords) {
  // The fonts share one key, the given path plus the class name, and each value is named after the
  // font and its field. Sizes are written as text without needless zeros: 12.0 becomes "12" and
  // 10.5 stays "10.5". The flags are numbers.
  CQvDatOptionFont fonts;
  fonts.PageHeader = CQvDatFont(12.0, true, false);
  fonts.Total = CQvDatFont(10.5, false, true);
  EXPECT_TRUE(fonts.SaveLastToReg("Software\\Qor\\"));
  EXPECT_EQ(ReadText("Software\\Qor\\CQvDatOptionFont", "PageHeader.m_size"), "12");
  EXPECT_EQ(ReadText("Software\\Qor\\CQvDatOptionFont", "Total.m_size"), "10.5");
  EXPECT_EQ(ReadDword("Software\\Qor\\CQvDatOptionFont", "PageHeader.m_bold"), 1u);
  EXPECT_EQ(ReadDword("Software\\Qor\\CQvDatOptionFont", "Total.m_italic"), 1u);
  // Content was not set above, yet its flag is stored: 0 and not the marker 0xDEAD.
  EXPECT_EQ(ReadDword("Software\\Qor\\CQvDatOptionFont", "Content.m_bold"), 0u);

  // A second object does the loading, so the values checked below can only have come from the
  // registry or from its defaults, not from what was assigned above.
  CQvDatOptionFont read;
  read.LoadLastFromReg("Software\\Qor\\");
  EXPECT_DOUBLE_EQ(read.PageHeader.m_size, 12.0);
  EXPECT_TRUE(read.PageHeader.m_bold);
  EXPECT_DOUBLE_EQ(read.Total.m_size, 10.5);
  EXPECT_TRUE(read.Total.m_italic);
}

TEST_F(RegistryTest, FontsFromAnEmptyKeyStayAsTheyAre) {
  CQvDatOptionFont fonts;
  // Values unlike the defaults, so that a load which reset the font would show. Content is left
  // alone and has to keep its default size of 10.
  fonts.Title = CQvDatFont(7.25, true, true);
  fonts.LoadLastFromReg("Software\\Empty\\");
  EXPECT_DOUBLE_EQ(fonts.Title.m_size, 7.25);
  EXPECT_TRUE(fonts.Title.m_bold);
  EXPECT_TRUE(fonts.Title.m_italic);
  EXPECT_DOUBLE_EQ(fonts.Content.m_size, 10.0);
}

TEST_F(RegistryTest, ProjectRowsHaveAKeyEachAndMissingValuesKeepTheText) {
  // The escape ends before the k, which is no hexadecimal digit. The byte above 127 must come back
  // unchanged from saving and loading.
  CQvDatProjectDataRow row("Client", "Nov\xE1k");
  EXPECT_TRUE(row.SaveLastToReg("Software\\Qor\\", 3));
  // The row number is part of the key name, so row 3 lies in "DataRow3" and rows do not overwrite
  // each other.
  EXPECT_EQ(ReadText("Software\\Qor\\DataRow3\\", "Name"), "Client");
  CQvDatProjectDataRow read("old", "old value");
  read.LoadLastFromReg("Software\\Qor\\", 3);
  EXPECT_EQ(read.m_value, "Nov\xE1k");
  // Row 4 was never saved, so loading it must keep both the name and the value given here.
  CQvDatProjectDataRow untouched("mine", "stays");
  untouched.LoadLastFromReg("Software\\Qor\\", 4);
  EXPECT_EQ(untouched.m_name, "mine");
  EXPECT_EQ(untouched.m_value, "stays");

  CQvDatOptionTabDwg drawing;
  drawing.SaveLastToReg("Software\\Qor\\");
  EXPECT_TRUE(KeyExists("Software\\Qor\\CQvDatOptionTabDwg")) << "the key is made and nothing is stored";
}

TEST_F(RegistryTest, DeleteRegistryTreeRemovesKeysValuesAndSubKeys) {
  // The tree covers the cases a recursive deletion must handle: a branch two levels deep, a second
  // branch beside it and a value in the top key itself. "Other" is a neighbour that has to
  // survive.
  RegKeyHelper key("Software\\Qor\\", HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(key.Open("Tree\\a\\deep"));
  EXPECT_TRUE(key.WriteString("x", "1"));
  ASSERT_TRUE(key.Open("Tree\\b"));
  EXPECT_TRUE(key.WriteDword("y", 2));
  ASSERT_TRUE(key.Open("Tree"));
  EXPECT_TRUE(key.WriteString("z", "3"));
  key.Close();
  ASSERT_TRUE(key.Open("Other"));
  key.Close();

  // Forward slashes and a slash at the end are accepted here and name the same key as
  // "Software\Qor\Tree".
  EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, "Software/Qor/Tree/"));
  EXPECT_FALSE(KeyExists("Software\\Qor\\Tree"));
  EXPECT_TRUE(KeyExists("Software\\Qor\\Other"));
  EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, "Software\\Qor\\Missing")) << "made, then deleted";
  EXPECT_FALSE(KeyExists("Software\\Qor\\Missing"));
}

// Such a name cannot be passed as zero-terminated text, so the keys are written straight into the
// registry file. The stream is a temporary and closes at the end of its statement, before the
// deletion starts.
TEST_F(RegistryTest, DeleteRegistryTreeStopsAtASubKeyNoPathCanName) {
  // A sub-key named with a zero byte (as the registry file keeps it, "%00"): its path would end at the zero byte.
  std::ofstream(qor::win::ProfileFolder() + "/HKCU.reg", std::ios::binary)
      << "; HKEY_CURRENT_USER\n[Software]\n[Software\\Qor]\n[Software\\Qor\\Other]\n[Software\\Qor\\Tree]\n"
         "[Software\\Qor\\Tree\\a%00b]\n";
  // Cut at the zero byte, the path would name "Software\Qor\Tree\a", a different key. The deletion
  // has to give up with false.
  EXPECT_FALSE(DeleteRegistryTree(HKEY_CURRENT_USER, "Software\\Qor\\Tree"));
  EXPECT_TRUE(KeyExists("Software\\Qor\\Other"));
}

TEST_F(RegistryTest, DeleteRegistryTreeRefusesWhatItCannotName) {
  EXPECT_FALSE(DeleteRegistryTree(nullptr, "Software"));
  EXPECT_FALSE(DeleteRegistryTree(HKEY_CURRENT_USER, nullptr));
  // In the registry calls an empty sub-key path stands for the root handle itself, so accepting it
  // would aim the deletion at the whole of HKEY_CURRENT_USER.
  EXPECT_FALSE(DeleteRegistryTree(HKEY_CURRENT_USER, ""));
  EXPECT_FALSE(DeleteRegistryTree(HKEY_CURRENT_USER, "\\Software"));
  EXPECT_FALSE(DeleteRegistryTree(HKEY_CURRENT_USER, std::string(1024, 'k').c_str()));
}

// Option sets.

TEST(SeparateSets, FirstSetOfATypeAndCodeHoldsTheEvaluationsSettings) {
  auto evaluate = NewEvaluation(T::evalRooms, "A");
  auto table = std::make_unique<CQvDatTable>("R");
  table->m_title = "Title";
  table->m_templatePath = "C:\\Templates\\Template\\x.ttab";
  evaluate->AddTable(std::move(table));
  evaluate->m_dwgNumberB = 42.0;
  evaluate->m_charCaseType = T::caseLower;
  evaluate->m_tabManager.m_mode = 0;
  // The first call for a type and profession code creates the set and fills it from the
  // evaluation: the numbers and modes from the evaluation itself, the title and template from its
  // table. A later call with the same pair returns the same pointer, as checked below.
  CQvDatIESeparateSet* set = evaluate->m_separateSets.getSet(evaluate.get());
  ASSERT_NE(set, nullptr);
  EXPECT_DOUBLE_EQ(set->m_dwgNumberB, 42.0);
  EXPECT_EQ(set->m_charCaseType, T::caseLower);
  EXPECT_EQ(set->m_managerMode, 0);
  EXPECT_EQ(set->m_title, "Title");
  // Of "C:\Templates\Template\x.ttab" the set keeps the file name, with "?" in place of the
  // folders before it.
  EXPECT_EQ(set->m_templateMask, "?x.ttab");
  EXPECT_EQ(evaluate->m_separateSets.getSet(evaluate.get()), set);
  EXPECT_EQ(evaluate->m_separateSets.getSet(nullptr), nullptr);

  // The code is looked up at the time of the call, so changing it on the same evaluation leads to
  // a new set, while the first one stays in the array.
  evaluate->m_professionCode = "B";
  EXPECT_NE(evaluate->m_separateSets.getSet(evaluate.get()), set);
  EXPECT_EQ(evaluate->m_separateSets.m_sets.size(), 2u) << "two profession codes, two sets";
}

TEST(SeparateSets, CopiesOwnTheirSets) {
  auto evaluate = NewEvaluation(T::evalRooms, "A");
  evaluate->m_separateSets.getSet(evaluate.get());
  auto copy = std::make_unique<CQvDatIESeparateSetArray>(evaluate->m_separateSets);
  CQvDatIESeparateSetArray assigned;
  assigned = *copy;
  // Construction and assignment both have to clone the sets. Copying the pointers instead would
  // leave two arrays owning one object.
  EXPECT_NE(copy->m_sets[0].get(), evaluate->m_separateSets.m_sets[0].get());
  EXPECT_NE(assigned.m_sets[0].get(), copy->m_sets[0].get());
  copy.reset();  // each array deletes its own sets once (the address sanitizer checks it)
  EXPECT_EQ(assigned.m_sets.size(), 1u);
}

TEST(SeparateSets, SetToAServicesEvaluationLeavesItsTablesAlone) {
  auto evaluate = NewEvaluation(T::evalBuildingServices, "V");
  evaluate->AddTable(std::make_unique<CQvDatTable>("T"));
  CQvDatIESeparateSet set;
  set.m_type = 0;
  set.m_professionCode = "V";
  set.m_title = "other";
  set.m_templateMask = "?t.ttab";
  set.m_dwgNumberC = 9.0;
  set.m_managerName = "joined";
  // Drawing number and manager name go over to the evaluation, while the table keeps its title
  // "T", which it got from the constructor.
  set.setTo(evaluate.get());
  EXPECT_EQ(evaluate->GetTable(0)->m_title, "T");
  EXPECT_EQ(evaluate->GetTable(0)->m_templatePath, "");
  EXPECT_DOUBLE_EQ(evaluate->m_dwgNumberC, 9.0);
  EXPECT_EQ(evaluate->m_tabManager.m_name, "joined");
}

}  // namespace
