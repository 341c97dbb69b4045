// The controls that keep their items sorted order them as lstrcmpiA does: for the user's locale, not by bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl_fixture.h"
#include "support/profile_folder.h"

namespace {

using qor::test::ScopedVariable;

// Czech item names in Windows-1250, in the order they are added.
const std::vector<std::string> kNames = {"Trubka", "\x8Aoup\xEC", "\xC8" "erpadlo", "Dmychadlo", "chladi\xE8",
                                         "Hrdlo",  "c\xEDvka",    "Sifon"};

// A locale name and the order its rules give to kNames. In root, accents and case count only after
// the letters, so the names starting with C, with or without a caron, are mixed by their second
// letter: e, h, i. In cs_CZ the C with caron is a letter of its own after C, and "ch" is one after
// H, so "chladi\xE8" follows "Hrdlo".
struct Locale {
  const char* name;
  std::vector<std::string> sorted;
} const kLocales[] = {
    {"root", {"\xC8" "erpadlo", "chladi\xE8", "c\xEDvka", "Dmychadlo", "Hrdlo", "Sifon", "\x8Aoup\xEC", "Trubka"}},
    {"cs_CZ", {"c\xEDvka", "\xC8" "erpadlo", "Dmychadlo", "Hrdlo", "chladi\xE8", "Sifon", "\x8Aoup\xEC", "Trubka"}},
};

// The three usual locale variables are held at null for the length of a test, so that the
// machine's own settings do not decide the order and QOR_LOCALE, set in each round, does.
class SortedControls : public qor::test::CommonControlTest {
 protected:
  ScopedVariable all_{"LC_ALL", nullptr};
  ScopedVariable collate_{"LC_COLLATE", nullptr};
  ScopedVariable lang_{"LANG", nullptr};
};

TEST_F(SortedControls, ListAndComboBoxesSortForTheUserLocale) {
  for (const Locale& locale : kLocales) {
    // Set before items are added, because a sorted control finds an item's place when it is
    // inserted. It lasts until the end of the round.
    ScopedVariable setting("QOR_LOCALE", locale.name);
    HWND list = MakeControl("LISTBOX", 1, LBS_SORT | LBS_HASSTRINGS);
    HWND combo = MakeControl("COMBOBOX", 2, CBS_SORT | CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    for (const std::string& name : kNames) {
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    std::vector<std::string> inList, inCombo;
    // The index is a position in the control; kNames gives just the number of items.
    for (size_t i = 0; i < kNames.size(); ++i) {
      // LB_GETTEXT and CB_GETLBTEXT are not told the buffer's size, so it must hold the longest
      // name and its end mark. The longest here has 9 characters.
      char text[32] = {};
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      inList.push_back(text);
      SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      inCombo.push_back(text);
    }
    EXPECT_EQ(inList, locale.sorted) << locale.name;
    EXPECT_EQ(inCombo, locale.sorted) << locale.name;
    // The next round makes controls with the same ids and must start with empty ones.
    DestroyWindow(list);
    DestroyWindow(combo);
  }
}

// A tree can sort in two ways, each with its own tree here: TVI_SORT places an item on insertion,
// TVM_SORTCHILDREN reorders items already there. Both must agree with the list view's
// LVS_SORTASCENDING.
TEST_F(SortedControls, TreeAndListViewsSortForTheUserLocale) {
  for (const Locale& locale : kLocales) {
    ScopedVariable setting("QOR_LOCALE", locale.name);
    HWND tree = MakeControl(WC_TREEVIEWA, 3, 0);
    HWND unsorted = MakeControl(WC_TREEVIEWA, 4, 0);
    HWND view = MakeControl(WC_LISTVIEWA, 5, LVS_REPORT | LVS_SORTASCENDING);
    for (const std::string& name : kNames) {
      TVINSERTSTRUCTA in{};
      in.hParent = TVI_ROOT;
      in.item.mask = TVIF_TEXT;
      // The structure is shared with reading messages and so has a non-const pointer; inserting
      // just reads the text.
      in.item.pszText = const_cast<char*>(name.c_str());
      in.hInsertAfter = TVI_SORT;
      SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&in));
      in.hInsertAfter = TVI_LAST;
      SendMessageA(unsorted, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&in));
      // The row index stays 0 for each insertion. Without sorting, each row would land on top and
      // the names would come out reversed.
      LVITEMA item{};
      item.mask = LVIF_TEXT;
      item.pszText = const_cast<char*>(name.c_str());
      SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(unsorted, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    for (HWND sortedTree : {tree, unsorted}) {
      std::vector<std::string> texts;
      // The items were inserted under TVI_ROOT, so following the siblings from the first until
      // null visits the whole tree.
      for (auto item = reinterpret_cast<HTREEITEM>(SendMessageA(sortedTree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item;
           item = reinterpret_cast<HTREEITEM>(
               SendMessageA(sortedTree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        char buffer[32] = {};
        TVITEMA tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = buffer;
        // The control writes into the caller's buffer, so pointer and size must be set before
        // TVM_GETITEMA.
        tv.cchTextMax = sizeof buffer;
        SendMessageA(sortedTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        texts.push_back(buffer);
      }
      EXPECT_EQ(texts, locale.sorted) << locale.name << (sortedTree == tree ? " TVI_SORT" : " TVM_SORTCHILDREN");
    }
    std::vector<std::string> rows;
    for (size_t i = 0; i < kNames.size(); ++i) {
      char buffer[32] = {};
      LVITEMA item{};
      item.pszText = buffer;
      item.cchTextMax = sizeof buffer;
      // The row is given in wParam, and the zeroed iSubItem picks the first column.
      SendMessageA(view, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
      rows.push_back(buffer);
    }
    EXPECT_EQ(rows, locale.sorted) << locale.name << " LVS_SORTASCENDING";
    DestroyWindow(tree);
    DestroyWindow(unsorted);
    DestroyWindow(view);
  }
}

}  // namespace
