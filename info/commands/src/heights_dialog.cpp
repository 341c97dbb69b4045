/*
 * Lets the user change the stored height of a picked item through three linked edits for top,
 * bottom and axis. Only the axis level is kept, in m_level; the other two follow from it and the
 * fixed m_size. Typing runs through Changed to Couple, leaving an edit runs through Done, and OnOK
 * turns the level into m_levelText. EditItemHeights fills the dialog from the item's _ZLEVEL and,
 * after OK, writes the picked entities back with the item replaced by a changed copy.
 */
#include "info/heights_dialog.h"

#include <optional>
#include <string>

#include "controls/edit_list_messages.h"
#include "host_api/host_interface.h"
#include "host_api/number_text.h"
#include "host_api/resbuf_chain.h"
#include "info/height_marks.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/item_info_dialogs.h"
#include "info/item_number.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/pick_items.h"
#include "info/typed_number.h"
#include "mfc/data_exchange.h"
#include "mfc/message_map.h"
#include "win/messages.h"

namespace {

constexpr int kTopEdit = 2005;
constexpr int kBottomEdit = 2006;
constexpr int kAxisEdit = 2007;
constexpr int kRemoveButton = 3013;
constexpr int kHelpButton = 1003;
constexpr UINT kOneItemOnly = 48;
constexpr UINT kNoItem = 105;
constexpr UINT kRouteLinePicked = 134;
constexpr char kHelpTopic[] = "::/zdroje\\vzt-vysky-definice.htm";

// Two decimals are for display; the level to be stored gets four in OnOK.
CString Format2(double value) { return qor::FormatFixed(value, 2).c_str(); }

std::string TextOf(const CInPlaceEdit& edit) {
  CString text;
  edit.GetWindowText(text);
  return static_cast<const char*>(text);
}

}  // namespace

// A change of text couples the edits while the user types; a loss of focus tidies up the text and
// couples once more.
BEGIN_MESSAGE_MAP(HeightsDialog, CDialog)
  ON_EN_CHANGE(kTopEdit, &HeightsDialog::OnTopChanged)
  ON_EN_CHANGE(kBottomEdit, &HeightsDialog::OnBottomChanged)
  ON_EN_CHANGE(kAxisEdit, &HeightsDialog::OnAxisChanged)
  ON_BN_CLICKED(kRemoveButton, &HeightsDialog::OnRemove)
  ON_WM_HELPINFO()
  ON_BN_CLICKED(kHelpButton, &HeightsDialog::OnHelpTopic)
  ON_EN_KILLFOCUS(kTopEdit, &HeightsDialog::OnTopDone)
  ON_EN_KILLFOCUS(kBottomEdit, &HeightsDialog::OnBottomDone)
  ON_EN_KILLFOCUS(kAxisEdit, &HeightsDialog::OnAxisDone)
  ON_MESSAGE(WM_HOST_KEEPFOCUS, &HeightsDialog::OnKeepFocus)
END_MESSAGE_MAP()

void HeightsDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kRemoveButton, m_remove);
  DDX_Control(pDX, kBottomEdit, m_bottom);
  DDX_Control(pDX, kTopEdit, m_top);
  DDX_Control(pDX, kAxisEdit, m_axis);
}

BOOL HeightsDialog::PreTranslateMessage(MSG* msg) {
  // Enter in one of the edits selects its text; the dialog stays open.
  if (msg->message == kInPlaceEnter) {
    for (CInPlaceEdit* edit : {&m_top, &m_bottom, &m_axis}) {
      if (edit->m_hWnd == nullptr || msg->hwnd != edit->m_hWnd) continue;
      edit->SetSel(0, -1);
      edit->SendMessage(EM_SCROLLCARET, 0, 0);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL HeightsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (const CInfoModuleApp* app = CInfoModuleApp::Current(); app != nullptr && app->m_moduleIcon != nullptr) {
    SetIcon(app->m_moduleIcon, TRUE);
    SetIcon(app->m_moduleIcon, FALSE);
  }
  // SetWindowText sends EN_CHANGE; the flag keeps this filling from counting as typing, which
  // would set typed_.
  coupling_ = true;
  m_top.SetWindowText(Format2(m_level + m_size / 2));
  m_bottom.SetWindowText(Format2(m_level - m_size / 2));
  m_axis.SetWindowText(Format2(m_level));
  coupling_ = false;
  // Without a stored level there is nothing to remove.
  m_remove.EnableWindow(m_state == kHasLevel);
  return TRUE;
}

// Works out the level and the other two texts from one edit. With m_size 0.4 a top of 3 gives the
// level 2.8 and a bottom of 2.60; the edit itself is left as typed.
void HeightsDialog::Couple(Edited edited, CInPlaceEdit& edit) {
  // Noted before the text is read, so that OnOK can point to this edit even when it holds no
  // number.
  typed_ = &edit;
  const std::optional<double> typed = ReadTypedNumber(TextOf(edit));
  if (!typed) return;  // OK refuses it
  coupling_ = true;
  const double d = m_size;
  const double x = *typed;
  switch (edited) {
    case Edited::kTop: {
      m_level = x - d / 2;
      m_bottom.SetWindowText(Format2(x - d));
      m_axis.SetWindowText(Format2(m_level));
      break;
    }
    case Edited::kBottom: {
      m_level = x + d / 2;
      m_top.SetWindowText(Format2(x + d));
      m_axis.SetWindowText(Format2(m_level));
      break;
    }
    case Edited::kAxis: {
      m_level = x;
      m_top.SetWindowText(Format2(x + d / 2));
      m_bottom.SetWindowText(Format2(x - d / 2));
      break;
    }
  }
  coupling_ = false;
}

void HeightsDialog::Changed(Edited edited, CInPlaceEdit& edit) {
  // Only the user's typing couples: the edits' own updates come while another control has the focus.
  if (!coupling_ && ::GetFocus() == edit.m_hWnd) Couple(edited, edit);
}

void HeightsDialog::Done(Edited edited, CInPlaceEdit& edit) {
  // Typing sets the modify flag and the end of Done clears it, so merely passing through an edit
  // changes nothing.
  if (coupling_ || !edit.GetModify()) return;
  // A text that is no number, or a number too large to be written, stays as typed, for OK to refuse.
  const std::optional<double> typed = ReadTypedNumber(TextOf(edit));
  if (typed && ItemDataNumber(*typed, 4)) {
    coupling_ = true;
    // Couple reads this shortened text again, so 3.456 typed as the axis gives the level 3.46.
    edit.SetWindowText(Format2(*typed));
    coupling_ = false;
  }
  Couple(edited, edit);
  edit.SetModify(FALSE);
}

void HeightsDialog::OnOK() {
  // Going through m_level and its four decimals could change the digits of a level nobody edited.
  if (typed_ == nullptr && m_state == kHasLevel) {
    m_levelText = m_levelAsRead;  // untouched: written back as it was read
    CDialog::OnOK();
    return;
  }
  if (typed_ != nullptr) {
    const std::string text = TextOf(*typed_);
    bool tooLarge = false;
    if (!ReadTypedNumber(text, &tooLarge)) {
      // Returning without CDialog::OnOK keeps the dialog open.
      RefuseTypedNumber(m_hWnd, typed_->m_hWnd, text, tooLarge);
      return;
    }
    const std::optional<std::string> level = ItemDataNumber(m_level, 4);
    // The typed number may fit while the axis level, half a size away from it, does not.
    if (!level) {
      RefuseTypedNumber(m_hWnd, typed_->m_hWnd, text, true);
      return;
    }
    m_levelText = *level;
  } else {
    // Reached when the item had no usable level and nothing was typed: OK stores m_level all the
    // same.
    m_levelText = ItemDataNumber(m_level, 4).value_or("0.0000");
  }
  CDialog::OnOK();
}

void HeightsDialog::OnTopChanged() { Changed(Edited::kTop, m_top); }
void HeightsDialog::OnBottomChanged() { Changed(Edited::kBottom, m_bottom); }
void HeightsDialog::OnAxisChanged() { Changed(Edited::kAxis, m_axis); }
void HeightsDialog::OnTopDone() { Done(Edited::kTop, m_top); }
void HeightsDialog::OnBottomDone() { Done(Edited::kBottom, m_bottom); }
void HeightsDialog::OnAxisDone() { Done(Edited::kAxis, m_axis); }

void HeightsDialog::OnRemove() {
  m_state = kRemove;
  // Ends with IDOK past OnOK, so the texts in the edits are not checked; EditItemHeights sees
  // kRemove and passes a null value.
  EndDialog(IDOK);
}

BOOL HeightsDialog::OnHelpInfo(HELPINFO* info) {
  if (theModuleContext.helpPath.empty() || info == nullptr) return CDialog::OnHelpInfo(info);
  switch (info->iCtrlId) {
    case 1008:
    case kTopEdit:
      return ShowHelpPopup(m_hWnd, 120, info->MousePos);
    case kBottomEdit:
    case 3004:
      return ShowHelpPopup(m_hWnd, 121, info->MousePos);
    case kRemoveButton:
      return ShowHelpPopup(m_hWnd, 122, info->MousePos);
    default:
      return ShowHelpFile(m_hWnd, 123);
  }
}

void HeightsDialog::OnHelpTopic() { ShowHelpTopic(m_hWnd, kHelpTopic); }

LRESULT HeightsDialog::OnKeepFocus(WPARAM, LPARAM) { return 1; }

int EditItemHeights(HWND owner) {
  ModuleContext& host = theModuleContext;
  host.ownerWindow = owner;
  const resbuf_16* item = nullptr;
  const int picked = PickItems(&item, nullptr, false);
  if (picked != 1 || item == nullptr || host.alt_entnext == nullptr) {
    CString text;
    // A route line among the picks is told as one: the picks may hold the item beside it.
    text.LoadString(picked > 1 ? kOneItemOnly : picked == -2 ? kRouteLinePicked : kNoItem);
    ShowMessage(owner, text, nullptr, 1);
    // DXF_EOF_BIN gets 0 on the ways out without a change and 1 after writing.
    if (host.DXF_EOF_BIN != nullptr) host.DXF_EOF_BIN(0);
    return 0;
  }
  HeightsDialog dialog(CWnd::FromHandle(owner));
  dialog.m_item = item;
  // A stored level that is no number is read as missing, and told; a number is written back as read while the user
  // leaves it.
  const ItemNumber level = ItemDataReal(item, "_ZLEVEL");
  if (level.usable()) {
    dialog.m_level = level.value;
    dialog.m_levelAsRead = level.text;
    dialog.m_state = HeightsDialog::kHasLevel;
  } else if (level.state == ItemNumber::kUnusable) {
    TellUnusableValues(owner, UnusableItemValue(item, "_ZLEVEL", level.text));
  }
  // An unusable size counts as 0 here without a message, and the three heights then coincide.
  dialog.m_size = ItemVerticalSize(item, nullptr);
  if (dialog.DoModal() != IDOK) {
    if (host.DXF_EOF_BIN != nullptr) host.DXF_EOF_BIN(0);
    return 0;
  }
  if (host.DXF_HEADER_BIN != nullptr) host.DXF_HEADER_BIN();
  // The picked item is const and is compared by pointer below, so the new level goes into a copy,
  // which ResbufChain releases.
  const ResbufChain changed(CopyResbufs(item));
  ItemDataSetValue(changed.get(), "_ZLEVEL",
                   dialog.m_state == HeightsDialog::kRemove ? nullptr : dialog.m_levelText.c_str());
  const std::string handle = [&] {
    const resbuf_16* node = ResbufFindCode(item, 5);
    return node != nullptr && node->value.text != nullptr ? std::string(node->value.text) : std::string();
  }();
  // Goes through all the picks, as those beside the item are written back too, with their values
  // unchanged.
  for (const resbuf_16* entity = host.alt_entnext(1); entity != nullptr; entity = host.alt_entnext(0)) {
    const resbuf_16* handleNode = ResbufFindCode(entity, 5);
    // Either the same pointer or the same handle marks the item; an empty handle identifies
    // nothing.
    const bool isItem = entity == item || (!handle.empty() && handleNode != nullptr &&
                                           handleNode->value.text != nullptr && handle == handleNode->value.text);
    const resbuf_16* write = isItem ? changed.get() : entity;
    // A leading group -1 node, the entity's name in the running drawing, is left out of what is
    // written.
    if (write != nullptr && write->code == -1) write = write->next;
    if (host.alt_entmake_bin != nullptr) host.alt_entmake_bin(write, 0);
  }
  if (host.DXF_EOF_BIN != nullptr) host.DXF_EOF_BIN(1);
  return 0;
}
