// The item information: reading the picked item, the follow-up codes of both hosts, the show command's database
// part and the information dialog's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "fake_host.h"
#include "info/info_module_app.h"
#include "info/item_info.h"
#include "info/item_info_dialogs.h"
#include "info/module_context.h"
#include "itemdb/database_file.h"
#include "mfc/module_state.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "win/message_box.h"
#include "win/ui_script.h"

namespace {

using info_test::FakeHost;
using info_test::MakeChain;

// The data names an item of type 387 without a "_DIM" pair. Each code-1000 string after the ID is
// half of a pair, so "_TYPE" and "387" must stay together and in this order.
ResbufChain Insert(const char* id) {
  return MakeChain({{0, "INSERT"}, {8, "VZT"}, {1001, "QOR_DATA"}, {1000, id}, {1000, "_TYPE"}, {1000, "387"}});
}

// Null arguments strip the line step by step. Without an ID it has no "QOR_DATA" at all, whatever
// the dimension says; with an ID but no dimension it is labelled but lacks "_DIM". The rake test
// depends on the difference between these two.
ResbufChain RouteLine(const char* id, const char* dimension) {
  if (id == nullptr) return MakeChain({{0, "LWPOLYLINE"}, {8, "VZT"}, {90, 2}});
  if (dimension == nullptr) return MakeChain({{0, "LWPOLYLINE"}, {1001, "QOR_DATA"}, {1000, id}});
  return MakeChain({{0, "LWPOLYLINE"}, {1001, "QOR_DATA"}, {1000, id}, {1000, "_DIM"}, {1000, dimension}});
}

// The module's context bound to a fake host whose profile holds the settings the commands read, the module's
// resources, an application object and a scripted user.
class ItemInfoTest : public ::testing::Test {
 protected:
  // The settings files are written before the host functions are bound, so nothing the module
  // reads can come before them. In "xTVZ" the x stands for no discipline, which makes T the first
  // installed one; with "x" alone InstalledDiscipline() gives -1.
  ItemInfoTest() {
    FakeHost::profile = profile_.path() + "/";
    profile_.folder().Write("DAT/QOR_SET.DAT", "[INFO]\n_DIM=_DIM\n_X=.\n_TYPE=Type\n");
    profile_.folder().Write("DAT/QOR.INI", "[PROPS]\nSHOW_ALL=1\n");
    host_.folder().Write("config.ini", "[SETTINGS]\nInstall=xTVZ\n");
    theModuleContext.BindHostFunctions();
    resources_ = LoadLibraryA((qor::test::BinDir() + "/QOR_INFO.vmr").c_str());
    previous_ = AfxGetResourceHandle();
    // MFC looks up dialog templates and strings through this process-wide handle, so the module's
    // resources have to be set before a test opens a dialog. The former handle is kept for the
    // destructor.
    AfxSetResourceHandle(resources_);
  }
  // The application object keeps the information dialog between runs, and as a member it would
  // outlive this body. The dialog is therefore destroyed first, while its resource library is
  // still loaded and the context still bound. Only then is the old handle put back and the library
  // freed.
  ~ItemInfoTest() override {
    app_.m_infoDialog.reset();
    AfxSetResourceHandle(previous_);
    FreeLibrary(resources_);
    theModuleContext.Release();
    // The item information is a global, so an edit ID, a missing-dimension flag or the quiet
    // switch left by one test would otherwise reach the next.
    theItemInfo = {};
  }
  // For picks put together at run time, as the table of refused selections needs. The chains are
  // moved into the fake host in their order, and the previous pick is dropped.
  void Pick(std::vector<ResbufChain> chains) {
    FakeHost::pick.clear();
    for (ResbufChain& chain : chains) FakeHost::pick.push_back(std::move(chain));
  }
  // For picks written out in the call. The fold over the comma operator runs from left to right,
  // so the arguments' order is the pick order, and a call without arguments leaves an empty pick.
  template <class... Chains>
  void PickOf(Chains&&... chains) {
    FakeHost::pick.clear();
    (FakeHost::pick.push_back(std::forward<Chains>(chains)), ...);
  }
  // A failed ASSERT returns from this helper only: the test is marked as failed but runs on
  // without the steps.
  void Script(const char* text) { ASSERT_TRUE(driver_.AppendScript(text)); }
  // The texts of the message boxes shown so far.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : driver_.MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // Flattened to "key=value" in list order, so one comparison covers order, repeated keys and
  // empty values: three closing marks come out as "*=", "*=", "*=".
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const KeyValue& pair : app_.m_keyValues.pairs()) keys.push_back(pair.key + "=" + pair.value);
    return keys;
  }

  // The order of these members matters. They are built before the constructor's body uses them,
  // and scoped_ holds a reference to driver_, so it must be declared after it and is destroyed
  // before it.
  qor::test::ScopedProfileFolder profile_;
  FakeHost host_{"VELMORLT.EXE"};
  CInfoModuleApp app_;
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scoped_{driver_};

 private:
  HMODULE resources_ = nullptr;
  HINSTANCE previous_ = nullptr;
};

constexpr char kNoCommand[] = "There is no command for this item.";

// The same letter and mode lead to different commands in the two hosts: V in mode 0 sends "IDCMD
// 2149" to LT and "VMCommand 4003" to the full host. A pair without a code returns -1, sends
// nothing and shows one box.
TEST_F(ItemInfoTest, FollowUpCodesOfBothHosts) {
  struct Row {
    unsigned mode;
    const char* id;
    bool lt;
    int result;
    std::vector<std::string> sent;
    const char* message;  // null: none
  } rows[] = {
      {0, "V010000-0001", true, 0, {"IDCMD 2149"}, nullptr},
      {0, "Z010000-0001", true, 0, {"IDCMD 2146"}, nullptr},
      {1, "E010000-0001", true, 0, {"IDCMD 2155"}, nullptr},
      {2, "T010000-0001", true, 0, {"IDCMD 2160"}, nullptr},
      {3, "V010000-0001", true, 0, {"IDCMD 2165"}, nullptr},
      {4, "Z010000i0001", true, 0, {"IDCMD 2139"}, nullptr},
      {0, "V010000-0001", false, 0, {"VMCommand 4003"}, nullptr},
      {3, "E010000-0001", false, 0, {"VMCommand 2005"}, nullptr},
      {4, "T010000i0001", false, 0, {"VMCommand 3001"}, nullptr},
      {1, "V010000-0001", false, -1, {}, kNoCommand},
      {2, "Z010000-0001", false, -1, {}, kNoCommand},
      {6, "V010000-0001", true, -1, {}, kNoCommand},
      // An ID too short to carry the separator gives no edit-item ID: the hand-over is refused.
      {4, "V01", true, -1, {}, kNoCommand},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.mode) + " " + row.id + (row.lt ? " LT" : " full"));
    FakeHost::isLT = row.lt ? 1 : 0;
    FakeHost::sent.clear();
    // The driver keeps the boxes of all rows, so each row compares against the count taken just
    // before its read.
    const std::size_t shown = driver_.MessageBoxes().size();
    PickOf(Insert(row.id));
    EXPECT_EQ(ReadItemInfo(app_, nullptr, row.mode), row.result);
    EXPECT_EQ(FakeHost::sent, row.sent);
    if (row.message != nullptr) {
      // Fatal on purpose: back() on an empty list would be undefined behaviour.
      ASSERT_EQ(driver_.MessageBoxes().size(), shown + 1);
      EXPECT_EQ(driver_.MessageBoxes().back().text, row.message);
    } else {
      EXPECT_EQ(driver_.MessageBoxes().size(), shown);
    }
  }
  // This looks at the state left by the table's last row, so the row with "V01" has to stay last.
  EXPECT_EQ(theItemInfo.editItemId, "") << "the short ID of the last mode 4 read gave none";
}

TEST_F(ItemInfoTest, LettersOutsideTheTable) {
  // An item of the read whose ID starts with another letter: a route line of another system, picked beside one
  // without item data (which makes the pick go on).
  ResbufChain other = RouteLine("X010000-0001", "100");
  struct Row {
    const char* what;
    unsigned mode;
    bool lt;
    int result;
    std::vector<std::string> sent;
    const char* message;
  } rows[] = {
      {"mode 3, LT: erased, nothing else", 3, true, 0, {"erase"}, nullptr},
      {"mode 3, full host: erased and refused", 3, false, -1, {"erase"}, kNoCommand},
      {"mode 1, LT: an empty batch, then refused", 1, true, -1, {"batch", "batch end 0"}, kNoCommand},
  };
  // The first ID read decides, not the item counted. A V item alone in mode 3 on LT sends "IDCMD
  // 2165", but behind the X line the same item leaves only the erase. The sent list also records
  // erasing and batch marks, in the order they happen.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeHost::isLT = row.lt ? 1 : 0;
    FakeHost::sent.clear();
    const std::size_t shown = driver_.MessageBoxes().size();
    // The X line counts as no item; the INSERT after it is the one item, read after the X line's ID.
    PickOf(RouteLine("X010000-0001", "100"), Insert("V010000-0001"));
    EXPECT_EQ(ReadItemInfo(app_, nullptr, row.mode), row.result);
    EXPECT_EQ(FakeHost::sent, row.sent);
    EXPECT_EQ(driver_.MessageBoxes().size(), shown + (row.message != nullptr ? 1 : 0));
  }
}

// Each refusal returns -1 and shows exactly one box. The mode 0 rows leave the drawing alone,
// while the mode 3 rows erase as well.
TEST_F(ItemInfoTest, SelectionsThatAreRefused) {
  struct Row {
    const char* what;
    unsigned mode;
    // The block references are put into the pick before the route lines. Each route line gets the
    // dimension "100", so a missing dimension cannot be the reason for the refusal.
    std::vector<const char*> inserts;
    std::vector<const char*> lines;
    // Null leaves the text uncompared; the caption and the icon are still checked.
    const char* message;
    UINT icon;
    bool erased;
  } rows[] = {
      {"two items", 0, {"V010000-0001", "V010000-0002"}, {}, "Select one item only.", MB_ICONEXCLAMATION, false},
      {"an item and a route line", 0, {"V010000-0001"}, {"V010000-0003"}, "Select one item only.",
       MB_ICONEXCLAMATION, false},
      {"no item", 0, {}, {}, "No item is selected.", MB_ICONEXCLAMATION, false},
      {"a cable table", 0, {}, {"E@3x10"}, nullptr, MB_ICONINFORMATION, false},
      {"a description without an item", 3, {}, {}, "The command is finished.", MB_ICONEXCLAMATION, true},
      {"a description of two items", 3, {"V010000-0001", "T010000-0001"}, {}, kNoCommand, MB_ICONEXCLAMATION,
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeHost::sent.clear();
    std::vector<ResbufChain> picked;
    for (const char* id : row.inserts) picked.push_back(Insert(id));
    for (const char* id : row.lines) picked.push_back(RouteLine(id, "100"));
    Pick(std::move(picked));
    const std::size_t shown = driver_.MessageBoxes().size();
    EXPECT_EQ(ReadItemInfo(app_, nullptr, row.mode), -1);
    ASSERT_EQ(driver_.MessageBoxes().size(), shown + 1);
    const auto& box = driver_.MessageBoxes().back();
    if (row.message != nullptr) {
      EXPECT_EQ(box.text, row.message);
    }
    EXPECT_EQ(box.caption, "VELMOR/QOR 2D");
    // The mask separates the icon from the button bits held in the same value.
    EXPECT_EQ(box.type & MB_ICONMASK, row.icon);
    EXPECT_EQ(FakeHost::sent, row.erased ? std::vector<std::string>{"erase"} : std::vector<std::string>{});
  }
}

// A LINE that carries item data is no item (items are block references and polylines): the read names it by its
// kind and handle as not taken before it says that no item is selected.
TEST_F(ItemInfoTest, ALineWithItemDataIsNamedAsNotTaken) {
  std::vector<ResbufChain> picked;
  // The ID and "_DIM" are well formed, so only the entity's kind can keep it from being taken.
  // Code 5 supplies the handle "3F" that the message names.
  picked.push_back(MakeChain({{0, "LINE"}, {5, "3F"}, {8, "VZT"}, {10, InfoPoint{0, 0, 0}},
                              {11, InfoPoint{1000, 0, 0}}, {1001, "QOR_DATA"}, {1000, "VPH0000-0005"}, {1000, "_DIM"},
                              {1000, "400x250"}}));
  Pick(std::move(picked));
  const std::size_t shown = driver_.MessageBoxes().size();
  EXPECT_EQ(ReadItemInfo(app_, nullptr, 0), -1);
  ASSERT_EQ(driver_.MessageBoxes().size(), shown + 2);
  EXPECT_EQ(driver_.MessageBoxes()[shown].text, "Not taken by the command and left as they are: LINE 3F.");
  EXPECT_EQ(driver_.MessageBoxes()[shown + 1].text, "No item is selected.");
}

TEST_F(ItemInfoTest, RouteLinesOfARake) {
  // Three lines without item data: the text list is asked once and its text serves them all.
  Script("dialog 1033\nselect 1022 \"Exhaust air\"\nclick IDOK\n");
  PickOf(RouteLine(nullptr, nullptr), RouteLine(nullptr, nullptr), RouteLine(nullptr, nullptr));
  EXPECT_EQ(ReadItemInfo(app_, nullptr, 5), 0);
  EXPECT_EQ(app_.m_itemText, "Exhaust air");
  // Counting the dialog's opening in the transcript shows that the list was asked once for three
  // lines; the text alone would be the same if it had been asked three times.
  EXPECT_EQ(std::count(driver_.Transcript().begin(), driver_.Transcript().end(),
                       std::string("dialog 1033 \"Line text\"")),
            1)
      << driver_.TranscriptText();
  // Lines without item data add no pairs of their own, only one closing mark each.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"*=", "*=", "*="}));
  EXPECT_STREQ(app_.m_itemId, "XXX0000-0000");
  EXPECT_EQ(FakeHost::sent, std::vector<std::string>{"IDCMD 2164"}) << "the first installed discipline, T";
  EXPECT_FALSE(theItemInfo.missingDimension);

  // A labelled line without its dimension, another system's line and an unlabelled one: the list is cancelled.
  FakeHost::sent.clear();
  // The first line has an ID but no "_DIM", which sets the missing-dimension flag; the unlabelled
  // lines above left it false. No script step answers the text list this time, so the read ends as
  // cancelled and erases.
  PickOf(RouteLine("V010000-0001", nullptr), RouteLine(nullptr, nullptr));
  EXPECT_EQ(ReadItemInfo(app_, nullptr, 5), -1) << "the text list cancelled";
  EXPECT_TRUE(theItemInfo.missingDimension);
  EXPECT_EQ(FakeHost::sent, std::vector<std::string>{"erase"});

  // Quiet: the codes are worked out, nothing is sent or erased.
  theItemInfo.quiet = true;
  FakeHost::sent.clear();
  Script("dialog 1033\nselect 1022 #0\nclick IDOK\n");
  PickOf(RouteLine("X010000-0001", "100"), RouteLine(nullptr, nullptr));
  EXPECT_EQ(ReadItemInfo(app_, nullptr, 5), 0);
  EXPECT_STREQ(app_.m_itemId, "XXX0000-0000");
  EXPECT_EQ(app_.m_itemText, "Supply air duct");
  PickOf();
  // An empty pick in mode 3 otherwise erases, as the refused selections show. The sent list was
  // last cleared before the quiet mode 5 read, so the check that follows covers both quiet reads.
  EXPECT_EQ(ReadItemInfo(app_, nullptr, 3), -1);
  EXPECT_TRUE(FakeHost::sent.empty());
  theItemInfo.quiet = false;
}

TEST_F(ItemInfoTest, NoInstalledDisciplineEndsTheRakeSilently) {
  // This replaces the fixture's file after the host functions were bound, so the expectation holds
  // only if the setting is read when it is needed.
  host_.folder().Write("config.ini", "[SETTINGS]\nInstall=x\n");
  EXPECT_EQ(InstalledDiscipline(), -1);
  // The text list is answered here, so the -1 comes from the missing discipline and not from a
  // cancelled dialog.
  Script("dialog 1033\nselect 1022 #0\nclick IDOK\n");
  PickOf(RouteLine(nullptr, nullptr));
  const std::size_t shown = driver_.MessageBoxes().size();
  EXPECT_EQ(ReadItemInfo(app_, nullptr, 5), -1);
  EXPECT_EQ(driver_.MessageBoxes().size(), shown);
  EXPECT_EQ(FakeHost::sent, std::vector<std::string>{"erase"});
}

TEST_F(ItemInfoTest, ConnectionsCatalogueAndForeignData) {
  // Four applications' data hang on one entity. The "VM_KEY" strings must not reach the list. The
  // "_PLUVEK" data gives 2 and then three strings, of which the first two become manufacturer and
  // product and "beyond" is dropped.
  ResbufChain item = MakeChain({{0, "INSERT"},           {1001, "QOR_INSPT"}, {1070, 1},
                                {1001, "VM_KEY"},        {1000, "_SECRET"},   {1000, "1"},
                                {1001, "QOR_DATA"},      {1000, "V010000-0001"}, {1000, "_TYPE"},
                                {1000, "387"},           {1001, "_PLUVEK"},   {1070, 2},
                                {1000, "Norvel"},        {1000, "D1"},        {1000, "beyond"}});
  PickOf(std::move(item));
  EXPECT_EQ(ReadItemInfo(app_, nullptr, 0), 0);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Connection= B", "ID=V010000-0001", "_TYPE=387",
                                              "Manufacturer=Norvel", "Product=D1", "*="}));
  EXPECT_EQ(app_.m_discipline, 'V');
}

// Lines and names are matched by position. "a\r\n\r\nc" with the single name N1 gives N1=a, then
// "?" for the empty second line and for c. A line break at the end starts no further line, and an
// empty text yields no pair even though a name is waiting.
TEST(ItemInfoPropertiesTest, PropertyLinesUnderTheCodeListsNames) {
  struct Row {
    const char* text;
    std::vector<std::string> names;
    std::vector<std::string> pairs;
  } rows[] = {
      {"a\r\nb", {"N1", "N2"}, {"N1=a", "N2=b"}},
      {"a\r\nb\r\n", {"N1", "N2"}, {"N1=a", "N2=b"}},
      {"a\r\n\r\nc", {"N1"}, {"N1=a", "?=", "?=c"}},
      {"", {"N1"}, {}},
  };
  for (const Row& row : rows) {
    KeyValueList list;
    AppendPropertyLines(list, row.names, row.text);
    std::vector<std::string> pairs;
    for (const KeyValue& pair : list.pairs()) pairs.push_back(pair.key + "=" + pair.value);
    EXPECT_EQ(pairs, row.pairs) << row.text;
  }
}

// The rows the information dialog shows, taken by the script step "info-rows".
std::vector<std::string> shownRows;

// Reads the information dialog's edit button and rows into shownRows.
bool TakeRows(const qor::win::ScriptStep&, HWND target, std::string* error) {
  // FromHandlePermanent finds only windows that already have a C++ object and makes no temporary
  // wrapper, so the cast gives either the real dialog or null.
  auto* dialog = dynamic_cast<ItemInfoDialog*>(CWnd::FromHandlePermanent(target));
  if (dialog == nullptr) {
    *error = "not the information dialog";
    return false;
  }
  CWnd* edit = dialog->GetDlgItem(1003);
  // The button's state goes in first, so the list rows start at index 1. A missing button counts
  // as off. The vector is only appended to, which is why the tests clear it before each run.
  shownRows.push_back(edit != nullptr && edit->IsWindowEnabled() ? "edit on" : "edit off");
  for (int i = 0; i < dialog->m_list.GetItemCount(); ++i) {
    shownRows.push_back(std::string(dialog->m_list.GetItemText(i, 0)) + "|" +
                        std::string(dialog->m_list.GetItemText(i, 1)));
  }
  return true;
}

// The tests using this step register it before they append a script that names it.
void RegisterRowsStep() { qor::win::RegisterUiStepKind("info-rows", qor::win::UiStepKind{0, 0, TakeRows}); }

// The sample database's duct, shown in both views of the information dialog.
class ShowItemInfoTest : public ItemInfoTest {
 protected:
  // Each call opens a new recordset and gives up ownership, leaving database_ empty, so the
  // fixture does not release it a second time. A pointer from here serves one ShowItemInfo call
  // only.
  ItemRecordset* SampleDatabase() {
    database_ = qor::itemdb::OpenDatabaseFile(qor::test::BinDir() + "/QOR_V.MDB", qor::itemdb::OpenMode::ReadOnly);
    return database_.release();  // the command releases it
  }
  qor::itemdb::RecordsetPtr database_;
};

TEST_F(ShowItemInfoTest, WithoutADatabaseAnErrorBox) {
  EXPECT_EQ(ShowItemInfo(app_, nullptr, nullptr), -1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "VELMOR/QOR 2D");
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "No item database is open for this item.");
  EXPECT_EQ(driver_.MessageBoxes()[0].type & MB_ICONMASK, MB_ICONHAND);
}

TEST_F(ShowItemInfoTest, DrawingAndDatabaseViews) {
  PickOf(MakeChain({{0, "INSERT"}, {1001, "QOR_DATA"}, {1000, "VPH0000i0005"}, {1000, "_TYPE"}, {1000, "387"},
                   {1000, "_X"}, {1000, "hidden"}, {1000, "DN"}, {1000, "400"}, {1000, "Length"},
                   {1000, "1500"}, {1000, "_EMPTY"}, {1000, ""}}));
  ASSERT_EQ(ReadItemInfo(app_, nullptr, 0), 0);
  // A second driver with its own script takes over from the fixture's until the end of the test,
  // so the boxes and steps of the two stay apart.
  qor::win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("dialog 1000\nclick 1001\nclick 1002\nclick 3013\n"));
  qor::win::ScopedUiDriver scoped(driver);
  // The list's rows after each click, read by the dialog's own list.
  EXPECT_EQ(ShowItemInfo(app_, nullptr, SampleDatabase()), 11);
  EXPECT_EQ(theItemInfo.editItemId, "VPH0000-0005");
  ASSERT_NE(app_.m_infoDialog, nullptr);
  EXPECT_EQ(app_.m_infoDialog->m_databaseView, 0) << "the view chosen stays for the next run";
  // The read puts six pairs at 0 to 5 (ID, _TYPE, _X, DN, Length, _EMPTY) and the closing mark at
  // 6. ShowItemInfo appends the database properties behind it, so Name is at 7 and Material at 8.
  const std::vector<std::string> keys = Keys();
  ASSERT_GE(keys.size(), 9u);
  EXPECT_EQ(keys[6], "*=");
  EXPECT_EQ(keys[7], "Name=Straight duct, rectangular");
  EXPECT_EQ(keys[8], "Material=Galvanised steel") << "the properties under the code list's names";
}

TEST_F(ShowItemInfoTest, EditingTheItemHandsItToTheMacroEditor) {
  RegisterRowsStep();
  struct Row {
    const char* id;
    bool lt;
    int result;
    std::vector<std::string> sent;
    const char* shown;
  } rows[] = {
      {"VPH0000-0005", true, 1400, {"IDCMD 2142"}, "edit on"},
      {"VPH0000i0005", false, 1400, {"VMCommand 4001"}, "edit on"},
      {"VPH9999-9999", true, 2, {}, "edit off"},  // missing from the database: the button is off, Escape ends
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    FakeHost::isLT = row.lt ? 1 : 0;
    // The application object is shared by the rows and showing an item appends database properties
    // to this list, so it is built anew each time. The "*" closes the drawing part, as a read
    // would leave it.
    app_.m_keyValues.Clear();
    app_.m_keyValues.Append("ID", row.id);
    app_.m_keyValues.Append("*", "");
    FakeHost::sent.clear();
    shownRows.clear();
    qor::win::ScriptedDriver driver;
    // The rows are taken while the dialog is still open, before the step that ends it. The edit
    // button ends it with 1400; for the unknown item that button is off, so Escape ends it with 2,
    // the value of IDCANCEL.
    ASSERT_TRUE(driver.AppendScript(row.result == 1400 ? "dialog 1000\ninfo-rows\nclick 1003\n"
                                                       : "dialog 1000\ninfo-rows\nkey focus ESC\n"));
    qor::win::ScopedUiDriver scoped(driver);
    EXPECT_EQ(ShowItemInfo(app_, nullptr, SampleDatabase()), row.result) << driver.TranscriptText();
    EXPECT_EQ(FakeHost::sent, row.sent);
    // This also catches a step that never ran, before the first element is used.
    ASSERT_FALSE(shownRows.empty());
    EXPECT_EQ(shownRows[0], row.shown);
  }
}

TEST_F(ShowItemInfoTest, FillRules) {
  RegisterRowsStep();
  // The pairs before "*" belong to the drawing, those after it to the database. "_X" is hidden by
  // its "." entry, "_TYPE" appears as Type, and DN and Length appear under their own names without
  // an entry. The empty "_EMPTY" drops out when SHOW_ALL is 0.
  app_.m_keyValues.Append("ID", "VPH0000-0005");
  app_.m_keyValues.Append("_TYPE", "387");
  app_.m_keyValues.Append("_X", "hidden");
  app_.m_keyValues.Append("DN", "400");
  app_.m_keyValues.Append("Length", "1500");
  app_.m_keyValues.Append("_EMPTY", "");
  app_.m_keyValues.Append("*", "");
  app_.m_keyValues.Append("Name", "Duct");
  app_.m_keyValues.Append("Material", "");
  struct Row {
    const char* what;
    int showAll;
    bool database;
    std::vector<std::string> rows;
  } rows[] = {
      {"drawing, every value", 1, false,
       {"edit on", "ID|VPH0000-0005", "Type|387", "DN|400", "Length|1500", "_EMPTY|"}},
      {"drawing, values only", 0, false, {"edit on", "ID|VPH0000-0005", "Type|387", "DN|400", "Length|1500"}},
      {"database under the first two drawing rows", 1, true,
       {"edit on", "ID|VPH0000-0005", "Type|387", "Name|Duct", "Material|"}},
  };
  // Unlike the fixture's file, this one maps "_EMPTY" to itself, so SHOW_ALL alone decides whether
  // its empty value is listed.
  profile_.folder().Write("DAT/QOR_SET.DAT", "[INFO]\n_X=.\n_TYPE=Type\n_EMPTY=_EMPTY\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    profile_.folder().Write("DAT/QOR.INI", "[PROPS]\nSHOW_ALL=" + std::to_string(row.showAll) + "\n");
    ItemInfoDialog dialog(app_.m_keyValues, nullptr);
    // The view set to 0 is the one shown, and the other gets -1. Both are set before DoModal so
    // that the dialog opens in that view.
    dialog.m_drawingView = row.database ? -1 : 0;
    dialog.m_databaseView = row.database ? 0 : -1;
    qor::win::ScriptedDriver driver;
    ASSERT_TRUE(driver.AppendScript("dialog 1000\ninfo-rows\n"));
    qor::win::ScopedUiDriver scoped(driver);
    shownRows.clear();
    // The return value is not needed: the script's step has already copied the rows while the
    // dialog was open.
    dialog.DoModal();
    const std::vector<std::string> shown = shownRows;
    EXPECT_EQ(shown, row.rows);
  }
}

}  // namespace
