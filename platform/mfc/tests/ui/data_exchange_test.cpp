// Dialog data exchange: numbers read and written in the C locale, each refused text with its message, the checks,
// check boxes and radio groups, combo boxes (through a fake that answers the CB_ messages), and bound controls.
#include <cmath>
#include <string>
#include <vector>

#include "mfc_ui_fixture.h"

namespace qor::test {
namespace {

// A dialog whose exchange a test chooses.
class CExchangeDialog : public CDialog {
 public:
  using Exchange = std::function<void(CDataExchange*)>;
  explicit CExchangeDialog(UINT templateId) : CDialog(templateId) {}
  Exchange exchange;

 protected:
  // The test for an empty function is needed: creating the dialog runs an exchange before Open has
  // stored one, and calling an empty std::function throws.
  void DoDataExchange(CDataExchange* pDX) override {
    if (exchange) exchange(pDX);
  }
};

class DataExchangeTest : public MfcUiTest {
 protected:
  void SetUp() override {
    MfcUiTest::SetUp();
    driver_ = std::make_unique<win::ScriptedDriver>();
    scoped_ = std::make_unique<win::ScopedUiDriver>(*driver_);
  }
  void TearDown() override {
    // The scoped object refers to the driver, so it goes first; the driver itself lives on until
    // the fixture is destroyed.
    scoped_.reset();
    MfcUiTest::TearDown();
  }

  // A modeless dialog of the template, with the exchange given (which does not run while the dialog starts).
  CExchangeDialog& Open(UINT templateId, CExchangeDialog::Exchange exchange) {
    // A second call would destroy the earlier dialog, so the reference returned is good until the
    // next Open or the end of the fixture. Creation is checked with EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    dialog_ = std::make_unique<CExchangeDialog>(templateId);
    EXPECT_TRUE(dialog_->Create(templateId));
    dialog_->ShowWindow(SW_SHOW);
    dialog_->exchange = std::move(exchange);
    return *dialog_;
  }
  // Holds the texts of the boxes recorded since SetUp, oldest first; comparing the whole list also
  // proves that no other box appeared.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const win::MessageBoxRecord& box : driver_->MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  std::unique_ptr<win::ScriptedDriver> driver_;
  std::unique_ptr<win::ScopedUiDriver> scoped_;
  std::unique_ptr<CExchangeDialog> dialog_;
};

template <typename T>
struct ReadCase {
  const char* text;
  bool ok;
  // Compared only when ok is true; in a refused case it is a filler.
  T value;
};

// Reads each text into a member of type T and checks the answer, the value and the message.
template <typename T>
void CheckReads(DataExchangeTest* test, CExchangeDialog& dialog, win::ScriptedDriver& driver,
                std::initializer_list<ReadCase<T>> cases, const char* refusal) {
  for (const ReadCase<T>& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    T value{};
    // The exchange refers to this pass's local value and outlives it in the dialog. It is replaced
    // on each pass, and a caller must set a new one before calling UpdateData after this function
    // returns.
    dialog.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_COUNT, value); };
    dialog.SetDlgItemText(IDC_COUNT, c.text);
    // The driver's record grows across cases, so the count before the read is kept: an accepted
    // text must add no box and a refused one exactly one.
    size_t boxes = driver.MessageBoxes().size();
    EXPECT_EQ(dialog.UpdateData(TRUE), c.ok ? TRUE : FALSE);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(driver.MessageBoxes().size(), boxes);
    } else {
      // Must stop here on failure, since back() on an empty record is undefined. The stop leaves
      // this function, not the calling test.
      ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
      EXPECT_EQ(driver.MessageBoxes().back().text, refusal);
    }
  }
  // The parameter has no other use; the cast keeps compilers from warning about it.
  static_cast<void>(test);
}

TEST_F(DataExchangeTest, WholeNumbersAreReadWhollyAndWithinTheirType) {
  CExchangeDialog& dialog = Open(IDD_PIPE, nullptr);
  // The type is named because it cannot be deduced from nested braces. Spaces around a number are
  // accepted, inside it they are not. The lowest int is written as -2147483647 - 1 because
  // 2147483648 does not fit an int, and as a text that same number is refused for being one past
  // the maximum.
  CheckReads<int>(this, dialog, *driver_,
                  {
                      {"42", true, 42},
                      {"  -7 ", true, -7},
                      {"+5", true, 5},
                      {"-2147483648", true, -2147483647 - 1},
                      {"2147483648", false, 0},
                      {"", false, 0},
                      {"4 2", false, 0},
                      {"1e3", false, 0},
                      {"12abc", false, 0},
                      {"+-1", false, 0},
                      {"0x10", false, 0},
                  },
                  "Enter a whole number.");
  // "-1" must be refused rather than wrapped round to 4294967295, which is itself the largest
  // value accepted; 4294967296 is one past it.
  CheckReads<UINT>(this, dialog, *driver_,
                   {
                       {"4294967295", true, 4294967295u},
                       {"0", true, 0u},
                       {"-1", false, 0u},
                       {"4294967296", false, 0u},
                   },
                   "Enter a whole number of zero or more.");
  CheckReads<long>(this, dialog, *driver_, {{"-123456", true, -123456L}, {"1.5", false, 0L}}, "Enter a whole number.");
}

TEST_F(DataExchangeTest, NumbersAreReadInTheCLocale) {
  CExchangeDialog& dialog = Open(IDD_PIPE, nullptr);
  // The decimal sign is the point whatever the user's settings, so "1,5" is refused whole and not
  // read as 1. "inf" and "nan" are refused although strtod would take them, and 1e400 lies beyond
  // a double's range of about 1.8e308.
  CheckReads<double>(this, dialog, *driver_,
                     {
                         {"2.5", true, 2.5},
                         {" -0.125 ", true, -0.125},
                         {"1e3", true, 1000.0},
                         {".5", true, 0.5},
                         {"1,5", false, 0},
                         {"abc", false, 0},
                         {"inf", false, 0},
                         {"nan", false, 0},
                         {"1e400", false, 0},
                         {"", false, 0},
                     },
                     "Enter a number.");
  // 1e39 would fit a double but exceeds a float's maximum of about 3.4e38, so the range must be
  // checked for the member's own type.
  CheckReads<float>(this, dialog, *driver_, {{"0.25", true, 0.25f}, {"1e39", false, 0.0f}}, "Enter a number.");
}

TEST_F(DataExchangeTest, NumbersAreShownWithTheirTypesDigits) {
  CExchangeDialog& dialog = Open(IDD_PIPE, nullptr);
  // A double is shown with up to 15 significant digits and a float with up to 6. The float nearest
  // 0.1, shown with 15 digits, would read 0.100000001490116; with 6 it reads 0.1.
  struct Case {
    double value;
    bool asFloat;
    const char* shown;
  } cases[] = {
      {0.1, false, "0.1"},          {1.0 / 3.0, false, "0.333333333333333"}, {1e20, false, "1e+20"},
      {-2.5, false, "-2.5"},        {0.1, true, "0.1"},                      {1.0 / 3.0, true, "0.333333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    double d = c.value;
    float f = static_cast<float>(c.value);
    dialog.exchange = [&](CDataExchange* pDX) {
      // The overload is chosen by the variable's type at compile time, so each type needs its own
      // call.
      if (c.asFloat) {
        DDX_Text(pDX, IDC_DIAMETER, f);
      } else {
        DDX_Text(pDX, IDC_DIAMETER, d);
      }
    };
    EXPECT_TRUE(dialog.UpdateData(FALSE));
    CString text;
    dialog.GetDlgItemText(IDC_DIAMETER, text);
    EXPECT_EQ(text, c.shown);
  }
  int count = -17;
  // Above the largest int, 2147483647, so it proves the unsigned path: formatted as signed it
  // would show -294967296.
  UINT size = 4000000000u;
  dialog.exchange = [&](CDataExchange* pDX) {
    DDX_Text(pDX, IDC_COUNT, count);
    DDX_Text(pDX, IDC_NAME, size);
  };
  EXPECT_TRUE(dialog.UpdateData(FALSE));
  CString text;
  dialog.GetDlgItemText(IDC_COUNT, text);
  EXPECT_EQ(text, "-17");
  dialog.GetDlgItemText(IDC_NAME, text);
  EXPECT_EQ(text, "4000000000");
}

TEST_F(DataExchangeTest, ChecksRefuseValuesOnReadingOnly) {
  CExchangeDialog& dialog = Open(IDD_PIPE, nullptr);
  // The three start values each break their check: the name has 25 characters against 10, 500 is
  // outside 1..99 and 0.05 is below 0.1. Showing them succeeds only because the checks refuse
  // nothing in that direction.
  int count = 500;
  double diameter = 0.05;
  CString name = "A much too long pipe name";
  dialog.exchange = [&](CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NAME, name);
    // Each check comes straight after the exchange of its own control. It is given no control id,
    // so a refusal puts the focus on the control exchanged last; moved elsewhere, it would send
    // the user to the wrong field.
    DDV_MaxChars(pDX, name, 10);
    DDX_Text(pDX, IDC_COUNT, count);
    DDV_MinMaxInt(pDX, count, 1, 99);
    DDX_Text(pDX, IDC_DIAMETER, diameter);
    DDV_MinMaxDouble(pDX, diameter, 0.1, 2.5);
  };
  EXPECT_TRUE(dialog.UpdateData(FALSE)) << "showing checks nothing";
  // On showing, the length check passes its limit on to the edit.
  EXPECT_EQ(dialog.GetDlgItem(IDC_NAME)->SendMessage(EM_GETLIMITTEXT), 10);
  EXPECT_TRUE(BoxTexts().empty());

  // The values sit at the edges: 0 and 100 are just outside 1..99, while 1, 99 and 0.1 are
  // accepted, so the limits themselves are allowed. The single new box per refused row also shows
  // that the first refusal ends the exchange.
  struct Case {
    const char* name;
    const char* count;
    const char* diameter;
    const char* refusal;  // null: accepted
    int focus;
  } cases[] = {
      {"Far too long name", "5", "1", "Enter no more than 10 characters.", IDC_NAME},
      {"Short", "100", "1", "Enter a whole number from 1 to 99.", IDC_COUNT},
      {"Short", "0", "1", "Enter a whole number from 1 to 99.", IDC_COUNT},
      {"Short", "99", "2.6", "Enter a number from 0.1 to 2.5.", IDC_DIAMETER},
      {"Short", "1", "0.1", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal ? c.refusal : "accepted");
    // WM_SETTEXT is not cut by the edit's limit, so a long name can be put in.
    dialog.SetDlgItemText(IDC_NAME, c.name);
    dialog.SetDlgItemText(IDC_COUNT, c.count);
    dialog.SetDlgItemText(IDC_DIAMETER, c.diameter);
    size_t boxes = driver_->MessageBoxes().size();
    EXPECT_EQ(dialog.UpdateData(TRUE), c.refusal ? FALSE : TRUE);
    if (c.refusal) {
      ASSERT_EQ(driver_->MessageBoxes().size(), boxes + 1);
      EXPECT_EQ(driver_->MessageBoxes().back().text, c.refusal);
      EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), c.focus);
    } else {
      EXPECT_EQ(driver_->MessageBoxes().size(), boxes);
    }
  }
}

TEST_F(DataExchangeTest, CheckBoxesAndRadioGroupsExchangeTheirState) {
  CExchangeDialog& dialog = Open(IDD_PIPE, nullptr);
  int remember = 1;
  // A radio group is exchanged as the zero-based place of the checked button, counted from the
  // group's first one, whose id is passed: 0 steel, 1 copper, 2 PVC.
  int kind = 1;
  dialog.exchange = [&](CDataExchange* pDX) {
    DDX_Check(pDX, IDC_REMEMBER, remember);
    DDX_Radio(pDX, IDC_KIND_STEEL, kind);
  };
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_REMEMBER), BST_CHECKED);
  EXPECT_EQ(dialog.GetCheckedRadioButton(IDC_KIND_STEEL, IDC_KIND_PVC), IDC_KIND_COPPER);

  win::input::Click(dialog.GetDlgItem(IDC_KIND_PVC)->m_hWnd, {2, 2});
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(kind, 2);

  kind = -1;  // no button of the group
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(dialog.GetCheckedRadioButton(IDC_KIND_STEEL, IDC_KIND_PVC), 0);
  // Neither a valid place nor the expected answer, so the -1 below must come from the read and not
  // be left over from the line that showed it.
  kind = 5;
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(kind, -1) << "none checked reads as -1";

  // The box is still checked from the first showing, so one click clears it.
  win::input::Click(dialog.GetDlgItem(IDC_REMEMBER)->m_hWnd, {2, 2});
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(remember, 0);
}

TEST_F(DataExchangeTest, ComboBoxTextsAreShownByPrefixOrExactlyAndReadByTheirKind) {
  CExchangeDialog& dialog = Open(IDD_LISTS, nullptr);
  HWND editable = dialog.GetDlgItem(IDC_LAYER)->m_hWnd;   // CBS_DROPDOWN: PIPES, PIPES-2
  HWND dropList = dialog.GetDlgItem(IDC_MATERIALS)->m_hWnd;  // CBS_DROPDOWNLIST: Steel
  // The entries added go to the end: Ducts becomes entry 2 of the editable combo and Copper entry
  // 1 of the drop-down list.
  SendMessageA(editable, 0x0143 /* CB_ADDSTRING */, 0, reinterpret_cast<LPARAM>("Ducts"));
  SendMessageA(dropList, 0x0143, 0, reinterpret_cast<LPARAM>("Copper"));

  struct Case {
    const char* name;
    bool exact;
    bool onDropList;
    const char* value;
    int selection;       // expected afterwards
    const char* shown;   // the editable combo's text afterwards (null: not checked)
  } cases[] = {
      {"a prefix selects the first entry beginning with it", false, false, "pipes-", 1, "PIPES-2"},
      {"the first of several", false, false, "pip", 0, "PIPES"},
      {"no entry begins with it: the text itself", false, false, "Gutters", 0, "Gutters"},
      {"exact only", true, false, "pipes", 0, "PIPES"},
      {"exact refuses a prefix", true, false, "PIPES-", 0, "PIPES-"},
      {"a drop-down list keeps its selection", false, true, "Brass", -1, nullptr},
      {"a drop-down list selects by prefix", false, true, "cop", 1, nullptr},
  };
  // The rows run on the same two combos without a reset, so their order matters. "Gutters" and the
  // exact "PIPES-" match no entry and leave the selection at 0 from the row before, changing just
  // the text. "Brass" expects -1 because nothing has been selected in the drop-down list yet.
  // Reordering or inserting rows can change these expectations.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND combo = c.onDropList ? dropList : editable;
    CString value = c.value;
    int id = c.onDropList ? IDC_MATERIALS : IDC_LAYER;
    dialog.exchange = [&](CDataExchange* pDX) {
      if (c.exact) {
        DDX_CBStringExact(pDX, id, value);
      } else {
        DDX_CBString(pDX, id, value);
      }
    };
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(SendMessageA(combo, 0x0147 /* CB_GETCURSEL */, 0, 0), c.selection);
    if (c.shown != nullptr) {
      CString text;
      CWnd::FromHandle(combo)->GetWindowText(text);
      EXPECT_EQ(text, c.shown);
    }
  }

  // Reading: the editable combo's text; the drop-down list's selected entry, or nothing.
  CString layer;
  // The start values here and in layerIndex differ from every result expected below, so a member
  // left unread is noticed.
  CString material = "unchanged";
  int layerIndex = 7;
  dialog.exchange = [&](CDataExchange* pDX) {
    DDX_CBString(pDX, IDC_LAYER, layer);
    DDX_CBIndex(pDX, IDC_LAYER, layerIndex);
    DDX_CBString(pDX, IDC_MATERIALS, material);
  };
  // Setting the text does not move the selection, so the index still reads 0 from the last
  // editable row while the text reads "Typed in".
  dialog.SetDlgItemText(IDC_LAYER, "Typed in");
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(layer, "Typed in");
  EXPECT_EQ(layerIndex, 0);
  EXPECT_EQ(material, "Copper");
  // Selects nothing, so the next read must empty the member rather than leave "Copper" in it.
  SendMessageA(dropList, 0x014E /* CB_SETCURSEL */, static_cast<WPARAM>(-1), 0);
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(material, "");

  // The text is exchanged before the index here as well. "Typed in" matches no entry, and the
  // index then selects entry 2.
  layerIndex = 2;
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(SendMessageA(editable, 0x0147, 0, 0), 2);
}

TEST_F(DataExchangeTest, ListBoxSelectionsAreExchangedByIndexAndText) {
  CExchangeDialog& dialog = Open(IDD_LISTS, nullptr);
  constexpr int IDC_LIST = 1052;
  // The list is added to the running dialog. The exchange finds it by id among the dialog's
  // children, so the dialog must be its parent; for a child window the menu argument carries that
  // id.
  HWND list = CreateWindowExA(0, "QorFakeList", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 60, dialog.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_LIST)), nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  for (const char* entry : {"Supply", "Supply air", "Return"})
    SendMessageA(list, 0x0180 /* LB_ADDSTRING */, 0, reinterpret_cast<LPARAM>(entry));

  struct Case {
    const char* name;
    bool exact;
    const char* value;
    int selection;
  } cases[] = {
      {"a prefix selects the first entry beginning with it", false, "supply a", 1},
      {"the first of several", false, "Sup", 0},
      {"no entry: no selection", false, "Exhaust", -1},
      {"exact", true, "RETURN", 2},
      {"exact refuses a prefix", true, "Ret", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting each row from entry 0 means that an expected -1 can only come from the exchange
    // clearing the selection when no entry matches.
    SendMessageA(list, 0x0186 /* LB_SETCURSEL */, 0, 0);
    CString value = c.value;
    dialog.exchange = [&](CDataExchange* pDX) {
      if (c.exact) {
        DDX_LBStringExact(pDX, IDC_LIST, value);
      } else {
        DDX_LBString(pDX, IDC_LIST, value);
      }
    };
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(SendMessageA(list, 0x0188 /* LB_GETCURSEL */, 0, 0), c.selection);
  }

  CString text = "stale";
  int index = 9;
  dialog.exchange = [&](CDataExchange* pDX) {
    DDX_LBString(pDX, IDC_LIST, text);
    DDX_LBIndex(pDX, IDC_LIST, index);
  };
  // Selects "Supply air"; one read must give both its text and its index. With the selection
  // removed below, the same read gives an empty text and -1.
  SendMessageA(list, 0x0186, 1, 0);
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(text, "Supply air");
  EXPECT_EQ(index, 1);
  SendMessageA(list, 0x0186, static_cast<WPARAM>(-1), 0);
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(text, "");
  EXPECT_EQ(index, -1);
}

TEST_F(DataExchangeTest, DdvMaxCharsLimitsAComboBoxToo) {
  CExchangeDialog& dialog = Open(IDD_LISTS, nullptr);
  CString layer = "PIPES";
  // A combo box takes its text limit through a message of its own, not the edit's, so the check
  // must tell the two kinds apart. "PIPES" is well within 31 characters, which leaves the limit as
  // the one thing tested.
  dialog.exchange = [&](CDataExchange* pDX) {
    DDX_CBString(pDX, IDC_LAYER, layer);
    DDV_MaxChars(pDX, layer, 31);
  };
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(FakeComboLimit(dialog.GetDlgItem(IDC_LAYER)->m_hWnd), 31u);
}

class CCountingEdit : public CEdit {
 public:
  int subclassed = 0;

 protected:
  // Called when the object is bound to an existing window, so the counter gives the number of
  // bindings.
  void PreSubclassWindow() override { ++subclassed; }
};

TEST_F(DataExchangeTest, AControlObjectIsBoundOnceAndAMissingControlFailsTheExchange) {
  // A local, while the dialog belongs to the fixture and outlives it. That is why the test
  // destroys the dialog's window at its end: this unbinds the edit while the object still exists.
  CCountingEdit edit;
  CExchangeDialog& dialog = Open(IDD_PIPE, nullptr);
  // The first exchange binds the object, in whichever direction it runs; later ones find it bound
  // and leave it. Binding again would raise the counter to 2.
  dialog.exchange = [&](CDataExchange* pDX) { DDX_Control(pDX, IDC_NAME, edit); };
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(edit.subclassed, 1);
  EXPECT_EQ(edit.m_hWnd, dialog.GetDlgItem(IDC_NAME)->m_hWnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(edit.m_hWnd), &edit);

  CString missing;
  // The dialog has no control 4321. The failure comes out of UpdateData as FALSE and one message
  // box, not as an exception the caller has to catch.
  dialog.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 4321, missing); };
  EXPECT_FALSE(dialog.UpdateData(FALSE));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"An unsupported operation was attempted."}));
  dialog_->DestroyWindow();  // before the bound edit goes
}

}  // namespace
}  // namespace qor::test
