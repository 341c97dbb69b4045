// The part wizard stand-in as its callers use it: parts of the sample catalogues made from their part lists and the
// values passed, with their connection lines and item data, the part dialog, the mirror state and the freeing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "itemdb/database_file.h"
#include "support/host_profile.h"
#include "support/temp_dir.h"
#include "win/dialog.h"
#include "win/module.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "wizard/part_wizard_exports.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The tests reach the wizard through its exports alone, so they read the chains back into small
// types of their own.
struct Pt {
  double x = 0.0;
  double y = 0.0;
};

struct Line {
  Pt a;
  Pt b;
};

// Angles are in radians, as the comparison with "U" in the sample test shows.
struct Arc {
  Pt centre;
  double radius = 0.0;
  double start = 0.0;
  double end = 0.0;
};

// The connection lines (LINE on "DEFPOINTS" in colour 7) and the arcs of an entity chain.
struct Drawing {
  std::vector<Line> connections;
  std::vector<Arc> arcs;
};

// Parts the wizard made must state colour 7 on their connection lines. Catalogue drawings may
// leave the colour out, which reads as 256 (BYLAYER), and for them the caller passes true.
Drawing ReadDrawing(const resbuf_16* chain, bool connectionColourOptional) {
  Drawing d;
  std::string type, layer;
  int colour = 256;
  Pt p10, p11;
  double radius = 0, start = 0, end = 0;
  // An entity can be judged only when its groups have been read, so this runs when the next one
  // starts. The first call comes before any entity, finds an empty type and adds nothing.
  const auto flush = [&] {
    if (type == "LINE" && layer == "DEFPOINTS" && (colour == 7 || (connectionColourOptional && colour == 256))) {
      d.connections.push_back({p10, p11});
    }
    if (type == "ARC") d.arcs.push_back({p10, radius, start, end});
  };
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    switch (node->code) {
      case 0:
        flush();
        type = node->value.text;
        layer.clear();
        colour = 256;
        break;
      case 8: layer = node->value.text; break;
      case 62: colour = node->value.int16; break;
      case 10: p10 = {node->value.point[0], node->value.point[1]}; break;
      case 11: p11 = {node->value.point[0], node->value.point[1]}; break;
      case 40: radius = node->value.real; break;
      case 50: start = node->value.real; break;
      case 51: end = node->value.real; break;
      default: break;
    }
  }
  // No code 0 follows the last entity, so without this call it would be lost.
  flush();
  return d;
}

// The 1000 texts of an item-data chain after its "QOR_DATA" name.
std::vector<std::string> DataTexts(const resbuf_16* chain) {
  std::vector<std::string> texts;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 1001) {
      EXPECT_STREQ(node->value.text, "QOR_DATA");
    }
    if (node->code == 1000) texts.push_back(node->value.text);
  }
  return texts;
}

// Text 0 is the item ID, and from 1 on keys and values alternate. Stepping by two keeps a value
// that looks like a key from matching: in the straight duct's data "L" is found at 7 and its value
// returned from 8. The result "(none)" tells a missing key from an empty value.
std::string Value(const std::vector<std::string>& texts, const std::string& key) {
  for (std::size_t i = 1; i + 1 < texts.size(); i += 2) {
    if (texts[i] == key) return texts[i + 1];
  }
  return "(none)";
}

// Copies the bytes and frees the BSTR, so it is also a way to get rid of a text that only has to
// be tested for being empty.
std::string Take(BSTR text) {
  std::string s = text != nullptr ? std::string(reinterpret_cast<const char*>(text), SysStringByteLen(text)) : "";
  SysFreeString(text);
  return s;
}

double Distance(Pt a, Pt b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Loads the library afresh for each test and binds its exports by name. The chains a test receives
// belong to the library, so tests read them before calling free_ and do not release them
// themselves.
class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA((qor::test::BinDir() + "/Wizard.dll").c_str());
    ASSERT_NE(module_, nullptr);
    getResbufEx_ = Bind<PPGetResbufExFn>("PPGetResbufEx");
    getResbuf_ = Bind<PPGetResbufFn>("PPGetResbuf");
    dialog_ = Bind<PPDlgFn>("PPDlg");
    setMirror_ = Bind<SetPPMirrorFn>("SetPPMirror");
    getMirror_ = Bind<GetPPMirrorFn>("GetPPMirror");
    setData_ = Bind<SetPPDataFn>("SetPPData");
    setSlope_ = Bind<SetSlopeFn>("SetSlope");
    free_ = Bind<PPFreeFn>("PPFree");
    // A missing export is reported here and not as a call through a null pointer later. A fatal
    // failure in SetUp skips the test body but still runs TearDown, which is why TearDown checks
    // each pointer it uses.
    for (void* f : {reinterpret_cast<void*>(getResbufEx_), reinterpret_cast<void*>(getResbuf_),
                    reinterpret_cast<void*>(dialog_), reinterpret_cast<void*>(setMirror_),
                    reinterpret_cast<void*>(getMirror_), reinterpret_cast<void*>(setData_),
                    reinterpret_cast<void*>(setSlope_), reinterpret_cast<void*>(free_)}) {
      ASSERT_NE(f, nullptr);
    }
  }
  void TearDown() override {
    // The exports live in the module, so they must be called before FreeLibrary. The chains, the
    // slope and the mirror flag are library-wide state and would reach the next test if something
    // else kept the library loaded.
    if (free_ != nullptr) free_();
    if (setData_ != nullptr) setData_(0, 0, 0);
    if (setMirror_ != nullptr) setMirror_(nullptr);
    if (module_ != nullptr) FreeLibrary(module_);
  }

  template <typename Fn>
  Fn Bind(const char* name) {
    return reinterpret_cast<Fn>(GetProcAddress(module_, name));
  }

  // The result may be null when the file can't be opened, so callers check it before use.
  qor::itemdb::RecordsetPtr Open(const char* file) {
    return qor::itemdb::OpenDatabaseFile(qor::test::BinDir() + "/" + file, qor::itemdb::OpenMode::ReadOnly);
  }

  // The part made for the item with the names and values; the chains stay the wizard's.
  resbuf_16* Make(ItemRecordset& db, const char* id, const char* names, const char* values, resbuf_16** data) {
    // The wizard works on the database's current item, so the record has to be selected before the
    // call.
    EXPECT_EQ(db.GoToItemById(id), kItemDbOk) << id;
    resbuf_16* entities = nullptr;
    unsigned char options[5] = {0, 0, 0, 0, 1};
    resbuf_16* result = getResbufEx_(&db, 0, &entities, data, options, 5, names, values, 0, nullptr, nullptr);
    // The chain comes back twice, as the result and through the out pointer, and both must be the
    // same.
    EXPECT_EQ(result, entities);
    return result;
  }

  // Runs the part dialog of the catalogue's straight duct VPH0000-0005 with the script: its answer, the chains
  // (the wizard's) in the outs.
  int DuctDialog(const std::string& script, resbuf_16** entities, resbuf_16** data) {
    auto db = Open("QOR_V.MDB");
    EXPECT_NE(db, nullptr);
    // EXPECT does not end the function, so it returns by hand. The -1 differs from the dialog's
    // own answers 1, 0 and IDCANCEL.
    if (db == nullptr) return -1;
    EXPECT_EQ(db->GoToItemById("VPH0000-0005"), kItemDbOk);
    qor::win::ScriptedDriver driver;
    EXPECT_TRUE(driver.AppendScript(script));
    // The scripted driver answers the dialog in place of a user. It is a local object, so the
    // previous driver has to be back before this function returns.
    qor::win::UiDriver* previous = qor::win::SetUiDriver(&driver);
    const int result = dialog_(nullptr, db.get(), 0, entities, data, nullptr, 0, 1000, 0, 0, 1, 0, 0, 0, 0);
    qor::win::SetUiDriver(previous);
    // A script step that could not be carried out counts as a failure, even if the dialog still
    // gave the expected answer.
    EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
    return result;
  }

  // Null until SetUp fills them; the function pointers are valid only while module_ is loaded.
  HMODULE module_ = nullptr;
  PPGetResbufExFn getResbufEx_ = nullptr;
  PPGetResbufFn getResbuf_ = nullptr;
  PPDlgFn dialog_ = nullptr;
  SetPPMirrorFn setMirror_ = nullptr;
  GetPPMirrorFn getMirror_ = nullptr;
  SetPPDataFn setData_ = nullptr;
  SetSlopeFn setSlope_ = nullptr;
  PPFreeFn free_ = nullptr;
};

// The item data is compared as a whole, so its order counts too. "VO" is not passed and still
// appears, with the item's own value. In "_PTS" the 2 counts the connections, and each then takes
// four lines: its size with A and B filled in (400/200), two codes and its name.
TEST_F(WizardTest, AStraightDuctTakesTheValuesPassed) {
  auto db = Open("QOR_V.MDB");
  ASSERT_NE(db, nullptr);
  resbuf_16* data = nullptr;
  const resbuf_16* part = Make(*db, "VPH0000-0005", "#A/#B/#L", "400/200/2500.00", &data);
  ASSERT_NE(part, nullptr);
  const Drawing d = ReadDrawing(part, false);
  ASSERT_EQ(d.connections.size(), 2u);
  EXPECT_NEAR(Distance(d.connections[0].a, d.connections[1].a), 2500.0, 1e-9);
  EXPECT_NEAR(d.connections[0].a.x, 0.0, 1e-9) << "connection A at the origin";
  // Line A starts at the origin and runs towards negative x, line B starts at x = 2500 and runs on
  // towards positive x.
  EXPECT_LT(d.connections[0].b.x, d.connections[0].a.x) << "each line leaves its part outward";
  EXPECT_GT(d.connections[1].b.x, d.connections[1].a.x);
  EXPECT_EQ(DataTexts(data), (std::vector<std::string>{"VPH0000-0005", "_TYPE", "387", "A", "400", "B", "200", "L",
                                                       "2500.00", "VO", "0", "_PTS",
                                                       "2\n400/200\n1\n1\nA\n400/200\n1\n1\nB"}));
}

// Both texts end in "/", which must not add a pair. "L" is not passed and keeps the list's 1000,
// "X" is unknown to the list and must still come through, and the passed diameter has to reach the
// connection sizes in "_PTS".
TEST_F(WizardTest, ValuesLeftOutComeFromThePartListAndNamesItLacksAreAdded) {
  auto db = Open("QOR_V.MDB");
  ASSERT_NE(db, nullptr);
  resbuf_16* data = nullptr;
  ASSERT_NE(Make(*db, "VPS0000-0001", "#d/#X/", "160/7/", &data), nullptr);
  const std::vector<std::string> texts = DataTexts(data);
  EXPECT_EQ(Value(texts, "d"), "160");
  EXPECT_EQ(Value(texts, "L"), "1000") << "the part list's default";
  EXPECT_EQ(Value(texts, "X"), "7");
  EXPECT_EQ(Value(texts, "_PTS"), "2\n160\n1\n2\nA\n160\n1\n2\nB");
}

// One item with the values passed for it and where its two connections must then lie.
struct ShapeCase {
  const char* id;
  const char* names;
  const char* values;
  Pt a;           // where connection A lies
  Pt b;           // where connection B lies
  double degrees;  // the direction in which B leaves
};

TEST_F(WizardTest, TheValuesShapeThePart) {
  // Both the sine and the cosine of 45 degrees.
  const double s45 = std::sqrt(0.5);
  // For a bend, A lies straight below the arc's centre and B is reached by turning
  // counter-clockwise by "U". With r = 400 and U = 45, A is (0, -400), B stands at -45 degrees,
  // about (282.8, -282.8), and leaves along the tangent at 45 degrees. The second case passes no
  // "r" and expects a radius of 200; the third passes 250 and must follow it. With "E" = 350, B
  // moves sideways by 350 but still leaves along +X.
  const ShapeCase cases[] = {
      // A bend lies about the centre of its arc.
      {"VPH0000-0001", "#A/#B/#r/#U", "500/300/400/45", {0, -400}, {400 * s45, -400 * s45}, 45},
      {"VPS0000-0034", "#d/#U", "200/30", {0, -200}, {200 * 0.5, -200 * std::sqrt(0.75)}, 30},
      {"VPS0000-0034", "#d/#r/#U", "200/250/90", {0, -250}, {250, 0}, 90},
      {"VPH0000-0006", "#A/#B/#d", "500/300/160", {0, 0}, {300, 0}, 0},
      {"VPH0000-0012", "#A/#B/#E", "500/300/350", {0, 0}, {600, 350}, 0},
      {"VPH0000-0020", "#A/#B/#L", "500/300/320", {0, 0}, {320, 0}, 0},
  };
  auto db = Open("QOR_V.MDB");
  ASSERT_NE(db, nullptr);
  for (const ShapeCase& c : cases) {
    resbuf_16* data = nullptr;
    const Drawing d = ReadDrawing(Make(*db, c.id, c.names, c.values, &data), false);
    // Fatal, because the checks below index both connections.
    ASSERT_EQ(d.connections.size(), 2u) << c.id;
    EXPECT_NEAR(d.connections[0].a.x, c.a.x, 1e-6) << c.id;
    EXPECT_NEAR(d.connections[0].a.y, c.a.y, 1e-6) << c.id;
    EXPECT_NEAR(d.connections[1].a.x, c.b.x, 1e-6) << c.id;
    EXPECT_NEAR(d.connections[1].a.y, c.b.y, 1e-6) << c.id;
    // The direction is taken from the connection line itself, from its connection point to its
    // outer end.
    const Pt out{d.connections[1].b.x - d.connections[1].a.x, d.connections[1].b.y - d.connections[1].a.y};
    EXPECT_NEAR(std::atan2(out.y, out.x) * 180 / kPi, c.degrees, 1e-9) << c.id;
  }
}

// Every item the route places, of every sample catalogue: made with the part list's values, its connection lines
// stand in the parameter table's order where the catalogue's definition A has them (a bend's measured from the
// centre of its arc), and a bend's arcs span its angle "U".
TEST_F(WizardTest, EveryRouteFamilyOfTheSamplesMatchesItsCatalogue) {
  // The first six are the types that part_geometry.h gives a name.
  const std::vector<int> kRouteTypes = {387, 65923, 899, 8579, 16771, 33155, 1411, 3459, 5507, 132483, 263555,
                                        1073807489};
  // Counted so that the test can't pass by finding no items; the lower limits are checked after
  // the loops.
  int parts = 0;
  int bends = 0;
  for (const char* file : {"QOR_V.MDB", "QOR_T.MDB", "QOR_Z.MDB"}) {
    auto db = Open(file);
    ASSERT_NE(db, nullptr) << file;
    for (int found = db->MoveFirst(); found == kItemDbOk && db->IsEOF() == 0; found = db->MoveNext()) {
      int type = 0;
      db->GetType(&type);
      BSTR text = nullptr;
      db->GetItemId(&text);
      const std::string id = Take(text);
      db->GetPartList(&text);
      if (id.empty() || Take(text).empty() ||
          std::find(kRouteTypes.begin(), kRouteTypes.end(), type) == kRouteTypes.end()) {
        continue;
      }
      resbuf_16* entities = nullptr;
      resbuf_16* data = nullptr;
      // No names and values are passed, so the part is made from the part list alone.
      ASSERT_NE(getResbufEx_(db.get(), 0, &entities, &data, nullptr, 5, nullptr, nullptr, 0, nullptr, nullptr),
                nullptr)
          << id;
      ++parts;
      // Definition A is a resbuf chain inside a BSTR. ReadDrawing copies what it needs, so the
      // text is freed before the comparison.
      db->GetDefinitionA(&text);
      const Drawing catalogue = ReadDrawing(reinterpret_cast<const resbuf_16*>(text), true);
      SysFreeString(text);
      const Drawing made = ReadDrawing(entities, false);
      // Fatal, since the loop below uses one index for both lists.
      ASSERT_EQ(made.connections.size(), catalogue.connections.size()) << id;
      // The part's origin: a bend's is the centre of its arc, where the catalogue draws A at its own origin.
      Pt origin{0.0, 0.0};
      if (type == 899) {
        ASSERT_FALSE(catalogue.arcs.empty()) << id;
        // Subtracting the centre moves the catalogue's drawing into the part's coordinates. With
        // the centre at (0, 400), a connection A drawn at (0, 0) is expected at (0, -400).
        origin = catalogue.arcs[0].centre;
      }
      // The first line of "_PTS" is the number of connections and has to agree with the lines
      // drawn.
      const std::string pts = Value(DataTexts(data), "_PTS");
      EXPECT_EQ(pts.substr(0, pts.find('\n')), std::to_string(made.connections.size())) << id;
      for (std::size_t i = 0; i < made.connections.size(); ++i) {
        const Line& m = made.connections[i];
        const Line& c = catalogue.connections[i];
        EXPECT_NEAR(Distance(m.a, m.b), 50.0, 1e-9) << id;
        // The cross product of the two connection lines is zero when they are parallel. Dividing
        // by 2500, the product of two lengths of 50, brings it to the scale of a sine, so the
        // tolerance does not depend on the lines' length.
        const double turn = (m.b.x - m.a.x) * (c.b.y - c.a.y) - (m.b.y - m.a.y) * (c.b.x - c.a.x);
        EXPECT_NEAR(turn / 2500.0, 0.0, 1e-9) << id << " connection " << i << " leaves as in the catalogue";
        // For these three types only the count, length and direction of the connection lines are
        // compared, not their positions.
        if (type != 1411 && type != 3459 && type != 5507) {
          EXPECT_NEAR(Distance(m.a, {c.a.x - origin.x, c.a.y - origin.y}), 0.0, 1e-6) << id << " connection " << i;
        }
      }
      if (type == 899) {
        ++bends;
        // The angle "U", else (the sewer bends have none) the catalogue's own.
        const std::string u = Value(DataTexts(data), "U");
        ASSERT_FALSE(catalogue.arcs.empty()) << id;
        // "U" is in degrees and the arcs are in radians, so 45 becomes about 0.785.
        const double span = u != "(none)" ? std::atof(u.c_str()) * kPi / 180
                                          : catalogue.arcs[0].end - catalogue.arcs[0].start;
        ASSERT_FALSE(made.arcs.empty()) << id;
        // Each arc of the bend has to cover the full angle, whatever its radius.
        for (const Arc& arc : made.arcs) EXPECT_NEAR(arc.end - arc.start, span, 1e-9) << id;
      }
      // Comes after the last use of entities and data, which point into the chains freed here.
      // Without it the chains of all items would pile up until TearDown.
      free_();
    }
  }
  EXPECT_GT(parts, 30);
  EXPECT_GT(bends, 5);
}

TEST_F(WizardTest, WithoutACurrentItemNoPartIsMade) {
  // The outs start with a value that is not null, so the test sees that the wizard clears them
  // even when it fails at once.
  resbuf_16* entities = reinterpret_cast<resbuf_16*>(1);
  resbuf_16* data = reinterpret_cast<resbuf_16*>(1);
  EXPECT_EQ(getResbufEx_(nullptr, 0, &entities, &data, nullptr, 0, "#L", "1", 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(entities, nullptr);
  EXPECT_EQ(data, nullptr);
  auto db = Open("QOR_V.MDB");
  ASSERT_NE(db, nullptr);
  // Leaves the database open but without a current item, the other way in which the request can't
  // be read.
  db->GoToRecord(-1);
  EXPECT_EQ(getResbuf_(db.get(), 0, &entities, &data), 0);
}

TEST_F(WizardTest, ThePartDialogTakesTheEditedValuesAndTheMirrorBox) {
  resbuf_16* entities = nullptr;
  resbuf_16* data = nullptr;
  // Control 1002 holds the length here and 1200 is the mirror box, as the checks below bear out.
  // The new length must show both in the drawing, where B moves to x = 3000, and in the item data.
  ASSERT_EQ(DuctDialog("dialog PPDlg\nset 1002 3000\ncheck 1200\nclick IDOK\n", &entities, &data), 1);
  const Drawing d = ReadDrawing(entities, false);
  ASSERT_EQ(d.connections.size(), 2u);
  EXPECT_NEAR(d.connections[1].a.x, 3000.0, 1e-9);
  EXPECT_EQ(Value(DataTexts(data), "L"), "3000");
  EXPECT_EQ(getMirror_(), 1);
  setData_(0, 0, 0);
  EXPECT_EQ(getMirror_(), 1) << "the route resets the data after the dialog, then asks for the mirror box";
  // The -1 is passed as the pointer's own value and is not an address to read from.
  setMirror_(reinterpret_cast<const void*>(static_cast<std::intptr_t>(-1)));
  EXPECT_EQ(getMirror_(), 0);
}

// The flag is set beforehand and the script clears the box before it cancels. A dialog that wrote
// its box straight to the library's state would leave 0 here instead of 1.
TEST_F(WizardTest, ACancelledPartDialogMakesNothingAndKeepsTheMirrorState) {
  auto db = Open("QOR_V.MDB");
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->GoToItemById("VPH0000-0001"), kItemDbOk);
  // SetPPMirror reads 32 bits at the address it gets, so the variable has exactly that width.
  const std::int32_t on = 1;
  setMirror_(&on);
  setSlope_(2);
  qor::win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("dialog PPDlg\ncheck 1200 off\nclick IDCANCEL\n"));
  qor::win::UiDriver* previous = qor::win::SetUiDriver(&driver);
  resbuf_16* entities = nullptr;
  resbuf_16* data = nullptr;
  const int result = dialog_(nullptr, db.get(), 0, &entities, &data, nullptr, 5, 1000, 0, 0, 1, 0, 0, 0, 0);
  qor::win::SetUiDriver(previous);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(entities, nullptr);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(getMirror_(), 1);
  setMirror_(reinterpret_cast<const void*>(static_cast<std::intptr_t>(-1)));
  EXPECT_EQ(getMirror_(), 0) << "-1 resets the mirror";
  // Set again first, because otherwise the flag would be 0 already and the reset by null would
  // show nothing.
  setMirror_(&on);
  setMirror_(nullptr);
  EXPECT_EQ(getMirror_(), 0);
}

// One record of a last-used file: the header word (whole length, key length, data length), key and data.
std::string Record(const std::string& key, const std::string& data) {
  const std::uint32_t whole = static_cast<std::uint32_t>(4 + key.size() + data.size());
  const std::uint32_t header = whole | (static_cast<std::uint32_t>(key.size()) << 12) |
                               (static_cast<std::uint32_t>(data.size()) << 20);
  std::string bytes;
  // Written low byte first by shifting, so the file does not depend on the byte order of the
  // machine: the example becomes 16 C0 60 00.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((header >> (8 * i)) & 0xFF);
  return bytes + key + data;
}

// The part dialog under a host whose profile holds the last values of the straight duct VPH0000-0005.
class LastValuesTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    host_ = std::make_unique<qor::test::ScopedHostProfile>(folder_.path() + "/");
    // An output stream creates no folders, so "DAT" has to exist before WriteLastFile runs.
    std::filesystem::create_directory(folder_.path() + "/DAT");
  }
  void WriteLastFile(const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a dialog reads it.
    std::ofstream(folder_.path() + "/DAT/PP_LastV.dat", std::ios::binary) << bytes;
  }
  // The item data of the part the dialog makes for the duct when OK is clicked at once.
  std::vector<std::string> Dialog() {
    resbuf_16* entities = nullptr;
    resbuf_16* data = nullptr;
    // Nothing is edited, so the part shows the values the dialog opened with.
    EXPECT_EQ(DuctDialog("dialog PPDlg\nclick IDOK\n", &entities, &data), 1);
    return DataTexts(data);
  }

  // Declared before host_ and so destroyed after it: the folder outlives the profile that points
  // to it.
  qor::test::TempDir folder_;
  std::unique_ptr<qor::test::ScopedHostProfile> host_;
};

TEST_F(LastValuesTest, ThePartDialogOpensWithTheValuesStoredLastForTheItem) {
  // An empty file text means that no file is written. The key must match as a whole, so
  // "VPH0000-00050" does not serve for "VPH0000-0005". After a header that can't be right, reading
  // stops, and the good record behind it is not found either. The record cut short keeps 12 of its
  // 22 bytes, the header and 8 characters of the key, and counts as absent.
  const struct {
    const char* name;
    std::string file;
    const char* a;
    const char* l;
  } cases[] = {
      {"the item's record", Record("VPH0000-0001", "A|800|") + Record("VPH0000-0005", "A|630|L|3200.000000|zz|1|"),
       "630", "3200.000000"},
      {"the first record of the item counts", Record("VPH0000-0005", "A|630|") + Record("VPH0000-0005", "A|710|"),
       "630", "1000"},
      {"an empty value keeps the part's own", Record("VPH0000-0005", "A||L|3200.000000|"), "500", "3200.000000"},
      {"no file: the part list's values", "", "500", "1000"},
      {"another item's record only", Record("VPH0000-00050", "A|630|"), "500", "1000"},
      {"a damaged record before the item's", std::string("\xFF\xFF\xFF\xFF", 4) + Record("VPH0000-0005", "A|630|"),
       "500", "1000"},
      {"a record cut short", Record("VPH0000-0005", "A|630|").substr(0, 12), "500", "1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture and its folder last for all cases, so the file of the case before must go first;
    // removing a missing file is no error.
    std::filesystem::remove(folder_.path() + "/DAT/PP_LastV.dat");
    if (!c.file.empty()) WriteLastFile(c.file);
    const std::vector<std::string> data = Dialog();
    EXPECT_EQ(Value(data, "A"), c.a);
    EXPECT_EQ(Value(data, "L"), c.l);
    EXPECT_EQ(Value(data, "zz"), "(none)") << "a key the part lacks is passed over";
    // The texts were copied into data, so the chains can go after each case.
    free_();
  }
}

TEST_F(LastValuesTest, WithoutAHostTheDialogKeepsThePartListsValues) {
  WriteLastFile(Record("VPH0000-0005", "A|630|"));
  // Ends the host while the file stays in its folder, so the 500 shows that the file is not used
  // without a host.
  host_.reset();
  EXPECT_EQ(Value(Dialog(), "A"), "500");
}

}  // namespace
