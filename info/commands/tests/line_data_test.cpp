// The line-description data file and the lists both line dialogs build from it.
#include "info/line_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// The gaps are deliberate: V has rows 0, 1 and 5 and texts MAT0 and MAT2, so an entry's place in a
// list differs from the number in its key. A reader that counted entries instead of keeping the
// numbers would give the wrong key.
const char* kFixture =
    "[MODULE_V]\n"
    "0=VPO0000-0001;Round duct;VZT_ROUND\n"
    "1=VPO0000-0002;Square duct;VZT_SQUARE\n"
    "5=VPO0000-0005;Flexible duct;VZT_FLEX\n"
    "MJ0=mm\n"
    "MJ1=in\n"
    "DIM0=100;200\n"
    "DIM1=150\n"
    "DIM2=;300\n"
    "MAT0=Steel\n"
    "MAT2=Plastic\n"
    "INSUL_1=Wool 50\n"
    "[MODULE_Z]\n"
    "0=ZPO0000-0001 without a separator\n"
    "1=ZPO0000-0002;;Z_EMPTY\n"
    "2=ZPO0000-0003;Sewer\n"
    "3=ZPO0000-00031234;Long;ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n"
    "[MODULE_E]\n"
    "0=ECA0000-0001;Cable CYKY;E_POWER;Cu;3x1.5\n"
    "1=;Nameless ID\n"
    "3=ECA0000-0003\n"
    "DIM0=1;2\n"
    "DIM1=10;;20\n"
    "LAYER=E_CABLES\n";

// What a list entry should be. It stands on the left of the comparison, so the real LineListEntry
// needs no operator of its own for these tests.
struct Entry {
  std::string text;
  int key;
  bool operator==(const LineListEntry& entry) const { return text == entry.text && key == entry.key; }
};

// The size is asserted first because the loop indexes both vectors by the expected length. A
// failed ASSERT leaves only this helper, so the calling test goes on to its next list; `what` is
// then the only hint of which list was wrong.
void ExpectEntries(const std::vector<LineListEntry>& got, const std::vector<Entry>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(want[i] == got[i]) << what << " entry " << i;
}

class LineDataTest : public ::testing::Test {
 protected:
  qor::test::TempDir folder_;
  // Must stay declared after folder_: members are initialised in declaration order, and this
  // initialiser already writes into the folder.
  std::string file_ = folder_.Write("QOR_LIN.DAT", kFixture);
};

// One file serves three disciplines: the letter given to the constructor picks the section, so the
// same key, such as DIM0, means a different line for V and E.
TEST_F(LineDataTest, ListsFollowEachDialogsRules) {
  const LineDataFile v(file_, 'V');
  const LineDataFile z(file_, 'Z');
  const LineDataFile e(file_, 'E');
  EXPECT_EQ(v.Section(), "MODULE_V");
  ExpectEntries(v.LineItems(), {{"Round duct", 0}, {"Square duct", 1}, {"Flexible duct", 5}}, "rows 0, 1 and 5");
  EXPECT_EQ(v.ReadRow(v.LineItems()[2].key).id, "VPO0000-0005") << "the third entry reads row 5";
  ExpectEntries(z.LineItems(), {{"", 1}, {"Sewer", 2}},
                "no separator: not listed; empty name: listed; an ID longer than kept (row 3): left out");
  // Row 1 has a name but no ID and is dropped, while row 3 is an ID with no name and stays with an
  // empty text. For line items it is the other way round: there a row needs its separator, not a
  // name.
  ExpectEntries(e.ElectricItems(), {{"Cable CYKY", 0}, {"", 3}}, "electric items need an ID");
  ExpectEntries(v.NumberedTexts("MAT"), {{"Steel", 0}, {"Plastic", 2}}, "materials");
  ExpectEntries(v.NumberedTexts("INSUL_"), {{"Wool 50", 1}}, "insulations");
  // The unit's position picks one part of each DIMn: position 1 takes 200 from "100;200", finds
  // nothing in "150" and takes 300 from ";300", which keeps key 2. The "(none)" entry shares key 0
  // with DIM0, so the key alone does not tell the two apart.
  ExpectEntries(v.UnitDimensions(1, "(none)"), {{"(none)", 0}, {"200", 0}, {"300", 2}}, "unit position 1");
  ExpectEntries(v.UnitDimensions(0, "(none)"), {{"(none)", 0}, {"100", 0}, {"150", 1}}, "unit position 0");
  ExpectEntries(v.UnitDimensions(-1, "(none)"), {{"(none)", 0}}, "no unit");
  // For E the number selects one DIMn and its parts become the entries, each with the material's
  // number as key. "10;;20" gives two entries, since the empty part is skipped.
  ExpectEntries(e.MaterialDimensions(1), {{"10", 1}, {"20", 1}}, "material position 1");
  ExpectEntries(e.MaterialDimensions(7), {}, "a material without a series");
  // A series is a list as people write it: the last size with or without a ';' after it, blanks around sizes.
  const std::string series = folder_.Write(
      "SERIES.DAT", "[MODULE_E]\nDIM0=1.5;2.5;4\nDIM1=1.5;2.5;4;\nDIM2= 1.5 ; 2.5 ;4 \nDIM3=3x1.5\nDIM4=\n");
  const LineDataFile shapes(series, 'E');
  for (int k = 0; k < 3; ++k) {
    ExpectEntries(shapes.MaterialDimensions(k), {{"1.5", k}, {"2.5", k}, {"4", k}}, "three sizes");
  }
  ExpectEntries(shapes.MaterialDimensions(3), {{"3x1.5", 3}}, "one size");
  ExpectEntries(shapes.MaterialDimensions(4), {}, "none");
}

TEST_F(LineDataTest, RowsAreSplitAndCut) {
  // The fields come in the order ID, name, layer, material, dimension; fieldCount says how many
  // the row really had.
  const LineRow cable = LineDataFile(file_, 'E').ReadRow(0);
  EXPECT_EQ(cable.id, "ECA0000-0001");
  EXPECT_EQ(cable.layer, "E_POWER");
  EXPECT_EQ(cable.material, "Cu");
  EXPECT_EQ(cable.dimension, "3x1.5");
  EXPECT_EQ(cable.fieldCount, 5);
  // ReadRow still returns a row whose ID and layer are too long, with both cut to what is kept: 16
  // characters become 12 and 36 become 31. Only the lists leave such a row out.
  const LineRow longRow = LineDataFile(file_, 'Z').ReadRow(3);
  EXPECT_EQ(longRow.id, "ZPO0000-0003") << "IDs hold 12 characters";
  EXPECT_EQ(longRow.layer, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234") << "layers hold 31";
  // A row number that is not in the section gives a field count of 0, which is how a caller tells
  // it from a row with few fields.
  EXPECT_EQ(LineDataFile(file_, 'Z').ReadRow(9).fieldCount, 0);
  EXPECT_EQ(LineDataFile::SplitRow("A;B").fieldCount, 2);
  EXPECT_EQ(LineDataFile::SplitRow("A;B").layer, "");
}

TEST_F(LineDataTest, TheElectricLayer) {
  EXPECT_EQ(LineDataFile::ElectricLayer(file_), "E_CABLES");
  // Both a section without LAYER and a file that does not exist end in layer "0", so callers get a
  // usable name without checking the file first.
  EXPECT_EQ(LineDataFile::ElectricLayer(folder_.Write("OTHER.DAT", "[MODULE_E]\n0=x;y\n")), "0");
  EXPECT_EQ(LineDataFile::ElectricLayer(folder_ / "missing.dat"), "0");
}

// A value that holds more than is read (249 characters, 2047 for a dimension series) or kept (an ID of 12, a layer of
// 31) is never taken cut: its entry is left out of the list (and told, see line_command_cadhost_test.cpp), the
// entries beside it stay. Cut, row 0 would have been listed with 247 of its name's 300 characters, the series
// 2100 sevens as one size of 2047, and MAT1 and DIM1 read as other texts.
TEST_F(LineDataTest, ValuesLongerThanReadOrKeptAreLeftOutOfTheLists) {
  // The lengths sit at or just past the limits: layers of 31 and 32, MAT texts of 249 and 250, an
  // ID of 13 characters against one of 12. Changing a limit in the reader means changing these
  // numbers with it.
  const std::string file = folder_.Write(
      "LONG.DAT", "[MODULE_V]\n0=ID;" + std::string(300, 'n') + "\n1=VPO0000-0001;Kept;VZT_K\n" +
                      "2=VPO0000-0002;Long layer;" + std::string(32, 'L') + "\n3=VPO0000-0003;Layer of 31;" +
                      std::string(31, 'L') + "\nMAT0=Steel\nMAT1=" + std::string(250, 'm') + "\nMAT2=" +
                      std::string(249, 'm') + "\nDIM0=100;0.1\nDIM1=" + std::string(250, '2') +
                      "\n[MODULE_E]\n0=ECA0000-00011;Long ID;E_X\n1=ECA0000-0001;Cable;E_X\nDIM0=" +
                      std::string(2100, '7') + "\nDIM1=" + std::string(2047, '7') + "\n");
  const LineDataFile v(file, 'V');
  const LineDataFile e(file, 'E');
  EXPECT_EQ(v.Row(0), "") << "a row longer than read is none";
  ExpectEntries(v.LineItems(), {{"Kept", 1}, {"Layer of 31", 3}}, "rows 0 (read cut) and 2 (layer cut) left out");
  ExpectEntries(v.NumberedTexts("MAT"), {{"Steel", 0}, {std::string(249, 'm'), 2}}, "MAT1 left out");
  ExpectEntries(v.UnitDimensions(1, "-"), {{"-", 0}, {"0.1", 0}}, "DIM1 left out");
  ExpectEntries(e.ElectricItems(), {{"Cable", 1}}, "row 0 (ID cut) left out");
  ExpectEntries(e.MaterialDimensions(0), {}, "a series longer than read gives no size");
  ExpectEntries(e.MaterialDimensions(1), {{std::string(2047, '7'), 1}}, "a series of 2047 is read whole");
}

TEST_F(LineDataTest, AnElectricLayerLongerThanALayerNameIsNotTaken) {
  // 31 characters is the longest name taken. One more gives "0" and not the first 31 characters,
  // which would name a different layer.
  EXPECT_EQ(LineDataFile::ElectricLayer(folder_.Write("L31.DAT", "[MODULE_E]\nLAYER=" + std::string(31, 'E') + "\n")),
            std::string(31, 'E'));
  EXPECT_EQ(LineDataFile::ElectricLayer(folder_.Write("L32.DAT", "[MODULE_E]\nLAYER=" + std::string(32, 'E') + "\n")),
            "0")
      << "the default layer, told";
}

}  // namespace

namespace {

TEST(SampleLineDataTest, EachDisciplineOffersItsLineItems) {
  const std::string file = qor::test::SourceDir() + "/samples/profile/DAT/QOR_LIN.DAT";
  for (char letter : {'V', 'T', 'Z'}) {
    const LineDataFile data(file, letter);
    const std::vector<LineListEntry> items = data.LineItems();
    // Without this check an empty list would skip the loop below and the test would pass having
    // looked at nothing.
    ASSERT_FALSE(items.empty()) << letter;
    for (const LineListEntry& item : items) {
      const LineRow row = data.ReadRow(item.key);
      // In the sample an ID begins with the letter of its section, so a row read from the wrong
      // section shows up here.
      EXPECT_EQ(row.id.front(), letter) << row.id;
      EXPECT_FALSE(row.layer.empty()) << row.id;
    }
    // The placeholder is one entry by itself; more than one means the second unit has at least one
    // real size.
    EXPECT_GT(data.UnitDimensions(1, "-").size(), 1u) << letter;
  }
  const LineDataFile electric(file, 'E');
  // E is tested apart from the loop because its items come from ElectricItems and its sizes go by
  // material, not by unit. The counts and the layer belong to the sample file and change with it.
  EXPECT_EQ(electric.ElectricItems().size(), 3u);
  EXPECT_EQ(electric.MaterialDimensions(1).size(), 3u);
  EXPECT_EQ(LineDataFile::ElectricLayer(file), "E_KABELY");
}

}  // namespace
