// Item description masks in both forms: over an entity's item data and over a description record.
#include "info/desc_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chain_fixture.h"
#include "desc_fixture.h"
#include "win/profile.h"

namespace {

using info_test::DescItem;
using info_test::DescSettingsTest;

// One mask and what each form must make of it: entityText comes from BuildItemDescText, recordText
// from BuildRecordDescText.
struct MaskCase {
  const char* what;
  const char* mask;  // null: the stored one
  DescItem item;
  const char* entityText;  // null: the case does not apply to that form
  const char* recordText;
};

// Only the entity form is given these: there #E1 is the argument at index 1, "b", while the record
// form looks for an item key E1.
const char* kArgs[] = {"a", "b"};

// Each test gets settings files of its own from the base class, so a mask stored by one is not
// seen by the next.
class DescMaskTest : public DescSettingsTest {};

// Runs each mask over the same item in both forms. The entity form gets the mask as an argument;
// the record form has no such argument and reads it from the settings, so there it must be stored
// first.
TEST_F(DescMaskTest, MasksGiveTheItemsTextInBothForms) {
  // Two aliases in a row: _ALIASED leads to _OTHER, and _OTHER to _THIRD. An item that holds only
  // _THIRD must give nothing for #_ALIASED, which shows that one step is followed and no more.
  WriteSet("INFO", "_ALIASED", "_OTHER");
  WriteSet("INFO", "_OTHER", "_THIRD");
  const std::vector<std::pair<std::string, std::string>> pipe = {
      {"_LABEL", "A1"}, {"_MATERIAL", "St"}, {"_NAME", "Pipe"}};
  // The IDs all begin with V, so the record form reads MASK_VZDUCH for each row. The forms part at
  // "&DN.1" with DN 100: the entity form takes .1 as one decimal and gives 100.0, the record form
  // puts the value before a plain .1 and gives 100.1. The height 2500 is shown as 2.50 on a
  // polyline and as stored on an insert.
  const MaskCase cases[] = {
      {"the default mask", nullptr, {"VPH0000-0001", "INSERT", pipe}, "A1-St-Pipe", "A1-St-Pipe"},
      {"a missing key keeps its separators", nullptr,
       {"VPH0000-0001", "INSERT", {{"_LABEL", "A1"}, {"_NAME", "Pipe"}}}, "A1--Pipe", "A1--Pipe"},
      {"slope", "#O", {"VPH0000-0001", "INSERT", {{"_SLOPE", "1.5"}}}, "1.50%", "1.50%"},
      {"height on a polyline item", "#H", {"VPH0000-0001", "LWPOLYLINE", {{"_HEIGHT", "2500"}}}, "2.50", "2.50"},
      {"height on an insert", "#H", {"VPH0000-0001", "INSERT", {{"_HEIGHT", "2500"}}}, "2500", "2500"},
      // A bend falls by its shape: it holds no slope, and its label shows none (the separators stay).
      {"a slope the item does not hold", "#2 #O", {"VPH0000-0002", "INSERT", {{"_LABEL", "B1"}}}, "B1 ", "B1 "},
      {"an empty slope", "#2 #O", {"VPH0000-0002", "INSERT", {{"_LABEL", "B1"}, {"_SLOPE", ""}}}, "B1 ", "B1 "},
      {"a height the polyline item does not hold", "[#H]", {"VPH0000-0001", "LWPOLYLINE", {}}, "[]", "[]"},
      {"precision after the key", "&DN.1", {"VPH0000-0001", "INSERT", {{"DN", "100"}}}, "100.0", "100.1"},
      {"no precision", "&DN", {"VPH0000-0001", "INSERT", {{"DN", "100"}}}, "100", "100"},
      {"OZ is never reprinted", "&OZ", {"VPH0000-0001", "INSERT", {{"OZ", "007"}}}, "007", "007"},
      {"a value with letters stays", "&DN", {"VPH0000-0001", "INSERT", {{"DN", "DN 100"}}}, "DN 100", "DN 100"},
      {"a negative value stays", "&DN", {"VPH0000-0001", "INSERT", {{"DN", "-5"}}}, "-5", "-5"},
      {"first of two empty", "&A &B", {"VPH0000-0001", "INSERT", {{"A", ""}, {"B", "b"}}}, "b", "b"},
      {"second of two empty", "&A &B", {"VPH0000-0001", "INSERT", {{"A", "a"}, {"B", ""}}}, "a", "a"},
      {"& without a name", "&-x", {"VPH0000-0001", "INSERT", {}}, "-x", "-x"},
      {"an argument", "#E1", {"VPH0000-0001", "INSERT", {{"E1", "key"}}}, "b", "key"},
      {"an argument beyond the count", "#E5", {"VPH0000-0001", "INSERT", {{"E5", "key"}}}, "", "key"},
      {"a key name up to the blank", "#_X mm", {"VPH0000-0001", "INSERT", {{"_X", "12"}}}, "12 mm", "12 mm"},
      {"an alias reaches another key", "#_ALIASED", {"VPH0000-0001", "INSERT", {{"_OTHER", "o"}}}, "o", "o"},
      {"a key without an alias ends empty", "[#_NONE ]", {"VPH0000-0001", "INSERT", {}}, "[ ]", "[ ]"},
      {"one alias step only", "[#_ALIASED ]", {"VPH0000-0001", "INSERT", {{"_THIRD", "3"}}}, "[ ]", "[ ]"},
      {"pluvek by index", "#R1/#R", {"VPH0000-0001", "INSERT", {}, {"p0", "p1"}}, "p1/p0", "p1/p0"},
      {"pluvek eats a non-digit", "#Rx.", {"VPH0000-0001", "INSERT", {}, {"p0"}}, "p0.", "p0."},
      {"pluvek beyond the strings", "#R5", {"VPH0000-0001", "INSERT", {}, {"p0"}}, "", ""},
      {"# before a blank repeats the last key", "#2 # #", {"VPH0000-0001", "INSERT", {{"_LABEL", "L"}}},
       "L L L", "L L L"},
      {"# with no key named yet", "# x#", {"VPH0000-0001", "INSERT", {}}, " x", " x"},
      {"#E without a digit repeats the last key", "#2#Ex", {"VPH0000-0001", "INSERT", {{"_LABEL", "L"}}},
       "LLx", nullptr},
      {"codes are case-sensitive", "#o", {"VPH0000-0001", "INSERT", {{"o", "small"}, {"_SLOPE", "2"}}}, "small",
       "small"},
      {"an empty mask", "", {"VPH0000-0001", "INSERT", pipe}, "", nullptr},
  };
  for (const MaskCase& c : cases) {
    // The same chain serves as type entity and value entity; the test with two different chains is
    // further down.
    ResbufChain chain = c.item.Chain();
    // The casts only fit the parameter's type: the arguments are string literals and must not be
    // written to.
    char* argv[] = {const_cast<char*>(kArgs[0]), const_cast<char*>(kArgs[1])};
    if (c.entityText != nullptr) {
      std::string id;
      EXPECT_EQ(BuildItemDescText(chain.get(), chain.get(), &id, c.mask, 2, argv), c.entityText) << c.what;
      // The ID is handed back whatever the mask shows, even for an empty mask.
      EXPECT_EQ(id, c.item.id) << c.what;
    }
    if (c.recordText != nullptr) {
      // A null mask removes the key, which is how the rows for the default mask reach it.
      WriteIni("DESC", "MASK_VZDUCH", c.mask);
      EXPECT_EQ(BuildRecordDescText(c.item), c.recordText) << c.what;
      // Removed again, so that no row reads the mask of the row before.
      WriteIni("DESC", "MASK_VZDUCH", nullptr);
    }
  }
}

// A slope or a height is converted only from a text that is a number whole: "abc" is no slope of 0.00%, "1e400" no
// slope of inf%, "25OO" no height of 0.03 (the 25 before its letters O). Such a value gives nothing, as one not held,
// and is named for the caller to tell; a sound one is converted by hand: 2,5 % reads 2.50%, 2500 mm 2.50 m.
TEST_F(DescMaskTest, ASlopeOrHeightThatIsNoNumberGivesNothingAndIsNamed) {
  struct Row {
    const char* mask;
    const char* type;
    const char* key;
    const char* stored;
    const char* text;      // what both forms give
    bool named;            // whether the value is named as unusable
  };
  // A comma is taken as the decimal sign and a minus is allowed, but "2.5 %" is refused for what
  // follows the number. The brackets show that an unusable value leaves an empty place and the
  // rest of the mask stays.
  const Row rows[] = {
      {"[#O]", "INSERT", "_SLOPE", "abc", "[]", true},
      {"[#O]", "INSERT", "_SLOPE", "1e400", "[]", true},
      {"[#O]", "INSERT", "_SLOPE", "inf", "[]", true},
      {"[#O]", "INSERT", "_SLOPE", "2.5 %", "[]", true},
      {"[#O]", "INSERT", "_SLOPE", "2,5", "[2.50%]", false},
      {"[#O]", "INSERT", "_SLOPE", "-2.5", "[-2.50%]", false},
      {"[#H]", "LWPOLYLINE", "_HEIGHT", "25OO", "[]", true},
      {"[#H]", "LWPOLYLINE", "_HEIGHT", "2500", "[2.50]", false},
      // On an insert the height is shown as stored: no number is read.
      {"[#H]", "INSERT", "_HEIGHT", "25OO", "[25OO]", false},
      // A reprint of digits and points that is no number keeps the text.
      {"[&DN]", "INSERT", "DN", "1.2.3", "[1.2.3]", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.mask) + " " + row.stored);
    // An ID beginning with Z makes the record form read MASK_ZDRAVO, the key stored below.
    const DescItem item{"ZKA0000-0001", row.type, {{row.key, row.stored}}};
    ResbufChain chain = item.Chain();
    std::vector<std::string> unusable;
    EXPECT_EQ(BuildItemDescText(chain.get(), chain.get(), nullptr, row.mask, 0, nullptr, &unusable), row.text);
    // The name is the ID, the key and the stored text in quotes, as in ZKA0000-0001 _SLOPE "abc".
    const std::vector<std::string> named =
        row.named ? std::vector<std::string>{"ZKA0000-0001 " + std::string(row.key) + " \"" + row.stored + "\""}
                  : std::vector<std::string>{};
    EXPECT_EQ(unusable, named);
    WriteIni("DESC", "MASK_ZDRAVO", row.mask);
    // A list of its own, so that a name added by the entity form cannot pass for one from the
    // record form.
    std::vector<std::string> recordUnusable;
    EXPECT_EQ(BuildRecordDescText(item, &recordUnusable), row.text);
    EXPECT_EQ(recordUnusable, named);
    WriteIni("DESC", "MASK_ZDRAVO", nullptr);
  }
}

TEST_F(DescMaskTest, TheStoredMaskFollowsTheFirstLetterOfTheId) {
  // Each mask begins with its own letter, so the text shows which of the four was read.
  WriteIni("DESC", "MASK_ELEKTRO", "E:#2");
  WriteIni("DESC", "MASK_TOP", "T:#2");
  WriteIni("DESC", "MASK_VZDUCH", "V:#2");
  WriteIni("DESC", "MASK_ZDRAVO", "Z:#2");
  // The letter is compared by case: "vph0000-0001" does not find the V mask and falls to
  // MASK_ZDRAVO, as an item without an ID does.
  const std::pair<const char*, const char*> rows[] = {
      {"EKA0000-0001", "E:x"}, {"TRA0000-0001", "T:x"}, {"VPH0000-0001", "V:x"},
      {"ZKA0000-0001", "Z:x"}, {"vph0000-0001", "Z:x"}, {"", "Z:x"},
  };
  for (const auto& [id, text] : rows) {
    const DescItem item{id, "INSERT", {{"_LABEL", "x"}}};
    EXPECT_EQ(BuildRecordDescText(item), text) << id;
    ResbufChain chain = item.Chain();
    // A null mask sends the entity form to the stored masks, so both forms must choose alike.
    EXPECT_EQ(BuildItemDescText(chain.get(), chain.get(), nullptr, nullptr, 0, nullptr), text) << id;
  }
  EXPECT_STREQ(DescMaskKey("e"), "MASK_ZDRAVO");
}

TEST_F(DescMaskTest, TheTypeEntityDecidesTheHeightAndTheValueEntityGivesTheValues) {
  // The two items differ in type, ID and height, so each result shows which chain it was taken
  // from.
  const DescItem type{"VPH0000-0001", "lwpolyline", {{"_HEIGHT", "9000"}}};
  const DescItem values{"TPH0000-0001", "INSERT", {{"_HEIGHT", "1500"}}};
  ResbufChain typeChain = type.Chain();
  ResbufChain valueChain = values.Chain();
  std::string id;
  // The 1500 of the value entity becomes 1.50 because the type entity is a polyline; the type
  // entity's own height would have given 9.00.
  EXPECT_EQ(BuildItemDescText(typeChain.get(), valueChain.get(), &id, "#H", 0, nullptr), "1.50")
      << "the entity form compares the type without case";
  // The ID comes from the type entity, not from the one that gives the values.
  EXPECT_EQ(id, "VPH0000-0001");
  // The default mask has three keys with a separator between them, and only the two separators are
  // left.
  EXPECT_EQ(BuildRecordDescText(type), "--") << "no mask stored: the default, whose keys this item lacks";
  WriteIni("DESC", "MASK_VZDUCH", "#H");
  // With the type in small letters the item is no polyline to the record form, so 9000 is not
  // turned into 9.00.
  EXPECT_EQ(BuildRecordDescText(type), "9000") << "the record form compares the type exactly";
}

TEST_F(DescMaskTest, LongTextsAreCutAtTheirBuffers) {
  const std::string longValue(2000, 'v');
  // The short second value shows that a long one before it in the chain does not disturb the
  // reading of later pairs.
  const DescItem item{"VPH0000-0001", "INSERT", {{"_LABEL", longValue}, {"K", "k"}}};
  ResbufChain chain = item.Chain();
  // Two labels of 2000 characters would make 4000; the entity form's text ends at 1023.
  EXPECT_EQ(BuildItemDescText(chain.get(), chain.get(), nullptr, "#2#2", 0, nullptr), std::string(1023, 'v'));
  EXPECT_EQ(BuildItemDescText(chain.get(), chain.get(), nullptr, "&K", 0, nullptr), "k");
  WriteIni("DESC", "MASK_VZDUCH", "#2-&K");
  // The label alone is cut and "-k" still follows, so the limit holds for each value and not for
  // the whole text.
  EXPECT_EQ(BuildRecordDescText(item), std::string(255, 'v') + "-k") << "record values hold 255 characters";
  WriteIni("DESC", "MASK_VZDUCH", (std::string(300, '-') + "#2").c_str());
  // The key #2 stands behind 300 dashes, past the part that is read, so no label is shown.
  EXPECT_EQ(BuildRecordDescText(item), std::string(254, '-')) << "a stored mask is read up to 254 characters";
  const std::string longMask = std::string(1030, '-');
  // The limit of 1023 holds for a mask's plain characters too, with no item value in the text.
  EXPECT_EQ(BuildItemDescText(chain.get(), chain.get(), nullptr, longMask.c_str(), 0, nullptr),
            std::string(1023, '-'));
}

}  // namespace
