// The entries of message maps (the map's shape is in mfc/cmd_target.h). Each macro is one entry, written between
// BEGIN_MESSAGE_MAP and END_MESSAGE_MAP without a comma after it.
//
// Window messages: ON_WM_XXX() calls the member OnXxx of the class, with the framework's parameters (see the
// handlers of CWnd in mfc/wnd.h for each signature); a class that does not declare the member gets CWnd's, which
// does the default processing. ON_MESSAGE(message, &C::fn) calls LRESULT fn(WPARAM, LPARAM);
// ON_REGISTERED_MESSAGE(variable, &C::fn) does the same for the number a registered message was given (the
// variable is read when a message arrives).
//
// Commands and control notifications (WM_COMMAND), by control identifier:
//   ON_COMMAND(id, &C::fn)                        void fn()            menu commands, accelerators, BN_CLICKED
//   ON_COMMAND_EX(id, &C::fn)                     BOOL fn(UINT id)     FALSE: not handled, routing goes on
//   ON_COMMAND_RANGE(first, last, &C::fn)         void fn(UINT id)
//   ON_COMMAND_EX_RANGE(first, last, &C::fn)      BOOL fn(UINT id)
//   ON_UPDATE_COMMAND_UI(id, &C::fn)              void fn(CCmdUI*)
//   ON_UPDATE_COMMAND_UI_RANGE(first, last, &C::fn)
//   ON_CONTROL(code, id, &C::fn)                  void fn()
//   ON_CONTROL_RANGE(code, first, last, &C::fn)   void fn(UINT id)
//   ON_BN_*, ON_EN_*, ON_STN_*, ON_CBN_*, ON_LBN_*  (id, &C::fn)  ON_CONTROL with the control's code
// Notifications (WM_NOTIFY):
//   ON_NOTIFY(code, id, &C::fn)                   void fn(NMHDR*, LRESULT*)
//   ON_NOTIFY_RANGE(code, first, last, &C::fn)    void fn(UINT id, NMHDR*, LRESULT*)
//   ON_NOTIFY_EX(code, id, &C::fn)                BOOL fn(UINT id, NMHDR*, LRESULT*)
//   ON_NOTIFY_EX_RANGE(code, first, last, &C::fn)
// Reflected to the control that sent them (the parent does not see them; with _EX, only when fn answers FALSE):
//   ON_CONTROL_REFLECT(code, &C::fn)              void fn()
//   ON_CONTROL_REFLECT_EX(code, &C::fn)           BOOL fn()
//   ON_NOTIFY_REFLECT(code, &C::fn)               void fn(NMHDR*, LRESULT*)
//   ON_NOTIFY_REFLECT_EX(code, &C::fn)            BOOL fn(NMHDR*, LRESULT*)
//   ON_WM_CTLCOLOR_REFLECT()                      HBRUSH CtlColor(CDC*, UINT nCtlColor)  null: not handled
//   ON_WM_DRAWITEM_REFLECT()                      void DrawItem(LPDRAWITEMSTRUCT)
//   ON_WM_MEASUREITEM_REFLECT()                   void MeasureItem(LPMEASUREITEMSTRUCT)
//   ON_WM_COMPAREITEM_REFLECT()                   int CompareItem(LPCOMPAREITEMSTRUCT)
//   ON_WM_DELETEITEM_REFLECT()                    void DeleteItem(LPDELETEITEMSTRUCT)
//   ON_WM_HSCROLL_REFLECT() / ON_WM_VSCROLL_REFLECT()   void HScroll(UINT nSBCode, UINT nPos) / VScroll
//   ON_WM_PARENTNOTIFY_REFLECT()                  void ParentNotify(UINT message, LPARAM lParam)
// Members are written as &Class::Member. The list and combo box codes are the platform's numbers, so these
// entries need no control header.
#pragma once

#include "mfc/cmd_target.h"
#include "mfc/cmd_ui.h"
#include "mfc/dc.h"
#include "mfc/geometry.h"
#include "mfc/menu.h"
#include "mfc/scroll_bar.h"
#include "mfc/wnd.h"
#include "win/messages.h"

// One entry: its function runs the body with `self` (the object as the map's class) and `qorCall`.
#define QOR_MAP_ENTRY(message, code, id, lastId, registered, ...)                                         \
  {static_cast<UINT>(message), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId), \
   registered,                                                                                            \
   [](CCmdTarget* qorTarget, AFX_MSGCALL& qorCall) -> BOOL {                                              \
     [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(qorTarget);                               \
     static_cast<void>(qorCall);                                                                          \
     __VA_ARGS__                                                                                          \
   }},

// Fills code, identifiers and the registered pointer with zeros and null, so such an entry is told
// apart by its message number alone. The body is variadic, so a comma outside parentheses does not
// split it. It becomes the whole lambda body and has to return on each path: TRUE for handled,
// FALSE for not.
#define QOR_ON_WM(message, ...) QOR_MAP_ENTRY(message, 0, 0, 0, nullptr, __VA_ARGS__)
// Expects a raw WPARAM or LPARAM that carries a window handle. The lookup happens when the message
// is dispatched, not when the map is built.
#define QOR_WND_OF(value) CWnd::FromHandle(reinterpret_cast<HWND>(value))
// Unpacks coordinates packed in one LPARAM: x in the low word, y in the high word. The cast drops
// the upper half of a 64-bit LPARAM and selects CPoint's DWORD constructor. For example 0x00140064
// gives x = 100 and y = 20.
#define QOR_POINT_OF(value) CPoint(static_cast<DWORD>(value))

// ---- generic window messages ----
#define ON_MESSAGE(message, memberFxn) \
  QOR_ON_WM(message, qorCall.result = (self->*(memberFxn))(qorCall.wParam, qorCall.lParam); return TRUE;)
// The message field stays 0 because the number is unknown while the map is being built; the entry
// stores the variable's address instead. The argument must therefore be an lvalue that lives as
// long as the map, not a call or a temporary.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                          \
  QOR_MAP_ENTRY(0, 0, 0, 0, &(nMessageVariable),                                                    \
                qorCall.result = (self->*(memberFxn))(qorCall.wParam, qorCall.lParam); return TRUE;)

// ---- commands ----
#define ON_COMMAND(id, memberFxn) \
  QOR_MAP_ENTRY(WM_COMMAND, static_cast<WORD>(CN_COMMAND), id, id, nullptr, (self->*(memberFxn))(); return TRUE;)
// The handler's answer becomes the entry's own return value, with each non-zero value turned into
// TRUE. ON_COMMAND differs in that it reports the command as handled whatever its handler did.
#define ON_COMMAND_EX(id, memberFxn)                                     \
  QOR_MAP_ENTRY(WM_COMMAND, static_cast<WORD>(CN_COMMAND), id, id, nullptr, \
                return (self->*(memberFxn))(qorCall.nID) ? TRUE : FALSE;)
// One handler serves a run of identifiers, and qorCall.nID tells it which one arrived. With the
// range 100 to 102, command 101 calls fn(101). The identifiers need consecutive values, since the
// entry keeps only the two ends.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                              \
  QOR_MAP_ENTRY(WM_COMMAND, static_cast<WORD>(CN_COMMAND), id, idLast, nullptr, \
                (self->*(memberFxn))(qorCall.nID); return TRUE;)
// Combines the range with a handler that may decline: returning FALSE for one identifier leaves
// that command unhandled here, while the others in the range can still be taken.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                           \
  QOR_MAP_ENTRY(WM_COMMAND, static_cast<WORD>(CN_COMMAND), id, idLast, nullptr, \
                return (self->*(memberFxn))(qorCall.nID) ? TRUE : FALSE;)
// Shares WM_COMMAND with the command entries and is told apart by its code. That code is passed
// without the cast to WORD used by its neighbours, so a value wider than 16 bits keeps its upper
// bits. For these calls pExtra must point to a CCmdUI, because the cast from the untyped pointer
// is unchecked.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                             \
  QOR_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, nullptr,      \
                (self->*(memberFxn))(static_cast<CCmdUI*>(qorCall.pExtra)); return TRUE;)
// The handler is not given the identifier as a separate argument, unlike in ON_COMMAND_RANGE, so a
// handler for several items has to take it from the CCmdUI object.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)               \
  QOR_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, nullptr,  \
                (self->*(memberFxn))(static_cast<CCmdUI*>(qorCall.pExtra)); return TRUE;)
// A control's code travels in the high word of wParam, so it is cut to 16 bits here to compare
// equal. A code written as -1 becomes 0xFFFF, and -2 becomes 0xFFFE.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  QOR_MAP_ENTRY(WM_COMMAND, static_cast<WORD>(wNotifyCode), id, id, nullptr, (self->*(memberFxn))(); return TRUE;)
// The code is the same for the whole range; only the identifier varies, and it is passed on so
// that the handler can tell which control sent the notification.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                 \
  QOR_MAP_ENTRY(WM_COMMAND, static_cast<WORD>(wNotifyCode), id, idLast, nullptr, \
                (self->*(memberFxn))(qorCall.nID); return TRUE;)

// Buttons (win/control_button.h), edits (win/control_edit.h), statics (win/control_static.h).
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(0, id, memberFxn)
// These small codes are unique only within one kind of control: 1 is also a static's double click
// and the selection change of a combo box or list box. An entry holds just the code and the
// identifier, so a macro for the wrong kind of control compiles and can still fire.
#define ON_BN_PAINT(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_BN_HILITE(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_BN_UNHILITE(id, memberFxn) ON_CONTROL(3, id, memberFxn)
#define ON_BN_DISABLE(id, memberFxn) ON_CONTROL(4, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(5, id, memberFxn)
// A Windows button sends its focus notifications only when it has the BS_NOTIFY style; without it
// this entry and ON_BN_KILLFOCUS stay silent.
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(6, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(7, id, memberFxn)
// Edit codes start at 0x0100, so they do not overlap the small codes of buttons, statics, combo
// boxes and list boxes.
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(0x0100, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(0x0200, id, memberFxn)
// Sent after the edit has redrawn the changed text. A handler that sets the text of the same edit
// can trigger the notification again, so it needs a guard against recursion.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(0x0300, id, memberFxn)
// Sent before the altered text is drawn, so it comes ahead of EN_CHANGE for the same edit. It
// suits work that must precede the redraw, such as resizing the control.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(0x0400, id, memberFxn)
#define ON_EN_ERRSPACE(id, memberFxn) ON_CONTROL(0x0500, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(0x0501, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(0x0601, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(0x0602, id, memberFxn)
// Has the same number as BN_CLICKED, so only the identifier separates the two. A Windows static
// sends its notifications only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_STN_ENABLE(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_STN_DISABLE(id, memberFxn) ON_CONTROL(3, id, memberFxn)
// Combo boxes: CBN_ERRSPACE (-1), SELCHANGE 1, DBLCLK 2, SETFOCUS 3, KILLFOCUS 4, EDITCHANGE 5, EDITUPDATE 6,
// DROPDOWN 7, CLOSEUP 8, SELENDOK 9, SELENDCANCEL 10.
#define ON_CBN_ERRSPACE(id, memberFxn) ON_CONTROL(0xFFFF, id, memberFxn)
// In a combo box the edit part does not yet show the new selection when this arrives, so a handler
// should read the selected list item rather than the window text.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(3, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(4, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(5, id, memberFxn)
// Comes before the edit part shows the altered text, while CBN_EDITCHANGE follows it. The numbers
// 5 and 6 therefore run opposite to the order of arrival.
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(6, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(7, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(8, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(9, id, memberFxn)
// Reports that a selection was abandoned, the counterpart of CBN_SELENDOK. Code that commits a
// choice only when the user settles on it needs this pair rather than CBN_SELCHANGE, which also
// arrives while moving through the list.
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(10, id, memberFxn)
// List boxes: LBN_ERRSPACE (-2), SELCHANGE 1, DBLCLK 2, SELCANCEL 3, SETFOCUS 4, KILLFOCUS 5.
#define ON_LBN_ERRSPACE(id, memberFxn) ON_CONTROL(0xFFFE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(3, id, memberFxn)
// Focus codes differ between the list kinds: 4 means focus gained for a list box but focus lost
// for a combo box. Using the macro of the other kind would run the handler at the opposite moment.
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(4, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(5, id, memberFxn)

// ---- notifications ----
#define QOR_NOTIFY_ARGS                                            \
  AFX_NOTIFY* qorNotify = static_cast<AFX_NOTIFY*>(qorCall.pExtra); \
  static_cast<void>(qorNotify);
// Notification codes keep all 32 bits here, since the common controls use negative numbers: -101
// is stored as 0xFFFFFF9B, and a cast to WORD would lose the upper half. QOR_NOTIFY_ARGS expands
// to complete statements, which is why no comma or semicolon follows it. The handler sets the
// message's answer through pResult, while the entry itself returns TRUE.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                 \
  QOR_MAP_ENTRY(WM_NOTIFY, static_cast<UINT>(wNotifyCode), id, id, nullptr,  \
                QOR_NOTIFY_ARGS (self->*(memberFxn))(qorNotify->pNMHDR, qorNotify->pResult); return TRUE;)
// Puts the sender's identifier before the two notification arguments, so a handler written for
// ON_NOTIFY does not fit this signature.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                           \
  QOR_MAP_ENTRY(WM_NOTIFY, static_cast<UINT>(wNotifyCode), id, idLast, nullptr,                      \
                QOR_NOTIFY_ARGS (self->*(memberFxn))(qorCall.nID, qorNotify->pNMHDR, qorNotify->pResult); \
                return TRUE;)
// Two answers are in play: the BOOL returned decides whether the notification counts as handled,
// and the value written through pResult is the answer for the sender. A handler that returns TRUE
// should also set the latter. The identifier is passed even though the entry names just one.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                              \
  QOR_MAP_ENTRY(WM_NOTIFY, static_cast<UINT>(wNotifyCode), id, id, nullptr,                                  \
                QOR_NOTIFY_ARGS return (self->*(memberFxn))(qorCall.nID, qorNotify->pNMHDR, qorNotify->pResult) \
                    ? TRUE : FALSE;)
// Same contract as ON_NOTIFY_EX, with the identifier showing which control in the range is meant,
// so a handler can take some of them and decline the rest.
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                                \
  QOR_MAP_ENTRY(WM_NOTIFY, static_cast<UINT>(wNotifyCode), id, idLast, nullptr,                              \
                QOR_NOTIFY_ARGS return (self->*(memberFxn))(qorCall.nID, qorNotify->pNMHDR, qorNotify->pResult) \
                    ? TRUE : FALSE;)

// ---- reflected notifications ----
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                     \
  QOR_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(wNotifyCode), 0, 0, nullptr,           \
                (self->*(memberFxn))(); return TRUE;)
// Adding WM_REFLECT_BASE keeps reflected messages apart from the WM_COMMAND entries in the same
// map. Both identifiers are 0 because the receiver is the control itself, so there is no sender to
// select.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                                  \
  QOR_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(wNotifyCode), 0, 0, nullptr,           \
                return (self->*(memberFxn))() ? TRUE : FALSE;)
// Keeps the 32-bit code, as ON_NOTIFY does, and returns TRUE, so the parent gets no turn. A
// control class whose users also expect the notification in the parent needs the _EX form.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                      \
  QOR_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0, nullptr,            \
                QOR_NOTIFY_ARGS (self->*(memberFxn))(qorNotify->pNMHDR, qorNotify->pResult); return TRUE;)
// Answering FALSE here lets the parent handle the same notification, so the control can update
// itself first and still leave its owner informed.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                   \
  QOR_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(wNotifyCode), 0, 0, nullptr,            \
                QOR_NOTIFY_ARGS return (self->*(memberFxn))(qorNotify->pNMHDR, qorNotify->pResult)     \
                    ? TRUE : FALSE;)
// The entry stands for the whole family of colour messages; AfxCtlColorType works out the kind of
// control from the message number, because the parameters do not carry it. The brush is stored as
// the result before the test, and a null brush makes the entry return FALSE. The class must
// declare CtlColor and keep the brush alive after the call, since only its handle is returned.
#define ON_WM_CTLCOLOR_REFLECT()                                                                  \
  QOR_ON_WM(WM_REFLECT_BASE + WM_CTLCOLOR,                                                        \
            HBRUSH qorBrush = self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(qorCall.wParam)), \
                                             AfxCtlColorType(qorCall.message));                   \
            qorCall.result = reinterpret_cast<LRESULT>(qorBrush); return qorBrush ? TRUE : FALSE;)
// The item's description is reached through lParam and is valid only during the call. The control
// identifier in wParam is not passed on, as the control is handling its own message.
#define ON_WM_DRAWITEM_REFLECT()                                                                  \
  QOR_ON_WM(WM_REFLECT_BASE + WM_DRAWITEM,                                                        \
            self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(qorCall.lParam)); qorCall.result = TRUE; return TRUE;)
// The handler answers by writing the item's size into the structure behind lParam; the TRUE result
// only says that the message was processed.
#define ON_WM_MEASUREITEM_REFLECT()                                                           \
  QOR_ON_WM(WM_REFLECT_BASE + WM_MEASUREITEM,                                                 \
            self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(qorCall.lParam));         \
            qorCall.result = TRUE; return TRUE;)
// The result is the comparison itself: negative, zero or positive for the order of the two items.
// It must not be replaced by TRUE as in the neighbouring entries, because 1 would mean that the
// first item sorts after the second.
#define ON_WM_COMPAREITEM_REFLECT()                                                                           \
  QOR_ON_WM(WM_REFLECT_BASE + WM_COMPAREITEM,                                                                 \
            qorCall.result = self->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(qorCall.lParam)); return TRUE;)
// This is the moment to free what belongs to the item, such as memory reached through its item
// data.
#define ON_WM_DELETEITEM_REFLECT()                                                                \
  QOR_ON_WM(WM_REFLECT_BASE + WM_DELETEITEM,                                                      \
            self->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(qorCall.lParam)); qorCall.result = TRUE; \
            return TRUE;)
// The handler receives no scroll bar pointer, because the object it runs on is the scroll bar. The
// result is left as it was.
#define ON_WM_HSCROLL_REFLECT()                                                                     \
  QOR_ON_WM(WM_REFLECT_BASE + WM_HSCROLL,                                                           \
            self->HScroll(LOWORD(qorCall.wParam), HIWORD(qorCall.wParam)); return TRUE;)
#define ON_WM_VSCROLL_REFLECT()                                                                     \
  QOR_ON_WM(WM_REFLECT_BASE + WM_VSCROLL,                                                           \
            self->VScroll(LOWORD(qorCall.wParam), HIWORD(qorCall.wParam)); return TRUE;)
// Passes on only the event from the low word of wParam. The high word, which holds the child's
// identifier for create and destroy events, is dropped.
#define ON_WM_PARENTNOTIFY_REFLECT()                                                                \
  QOR_ON_WM(WM_REFLECT_BASE + WM_PARENTNOTIFY,                                                      \
            self->ParentNotify(LOWORD(qorCall.wParam), qorCall.lParam); return TRUE;)

// ---- window messages with the framework's handlers ----
#define ON_WM_CREATE() \
  QOR_ON_WM(WM_CREATE, qorCall.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(qorCall.lParam)); return TRUE;)
// OnNcCreate answers a BOOL, and a result of 0 makes Windows abandon the creation. OnCreate uses
// another convention, where 0 means continue and -1 means failure, so the two return values must
// not be mixed up.
#define ON_WM_NCCREATE()                                                                                     \
  QOR_ON_WM(WM_NCCREATE, qorCall.result = self->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(qorCall.lParam)); \
            return TRUE;)
// Arrives while the child windows still exist, so this is the place to read from or detach them.
#define ON_WM_DESTROY() QOR_ON_WM(WM_DESTROY, self->OnDestroy(); return TRUE;)
// The last message a window receives. Since the entry returns TRUE in any case, an override that
// leaves out the base class's OnNcDestroy also leaves out the default processing.
#define ON_WM_NCDESTROY() QOR_ON_WM(WM_NCDESTROY, self->OnNcDestroy(); return TRUE;)
// Both sizes are unsigned words, so no sign cast is needed: lParam 0x02580320 gives cx = 800 and
// cy = 600. The message can arrive during creation, before child windows exist, so a handler that
// lays them out must check for them.
#define ON_WM_SIZE()                                                                                         \
  QOR_ON_WM(WM_SIZE, self->OnSize(static_cast<UINT>(qorCall.wParam), LOWORD(qorCall.lParam), HIWORD(qorCall.lParam)); \
            return TRUE;)
// lParam points to the drag rectangle in screen coordinates, and the handler may change it in
// place to limit the size. The TRUE result tells Windows that the message was processed.
#define ON_WM_SIZING()                                                                                 \
  QOR_ON_WM(WM_SIZING, self->OnSizing(static_cast<UINT>(qorCall.wParam), reinterpret_cast<LPRECT>(qorCall.lParam)); \
            qorCall.result = TRUE; return TRUE;)
// Positions can be negative, for instance on a monitor to the left of the primary one, so each
// word is sign-extended. The word 0xFFF6 becomes -10; without the cast to SHORT it would be 65526.
#define ON_WM_MOVE()                                                                                      \
  QOR_ON_WM(WM_MOVE, self->OnMove(static_cast<SHORT>(LOWORD(qorCall.lParam)), static_cast<SHORT>(HIWORD(qorCall.lParam))); \
            return TRUE;)
// As with WM_SIZING, the rectangle behind lParam can be edited in place, here to restrict where
// the window may be dragged.
#define ON_WM_MOVING()                                                                                 \
  QOR_ON_WM(WM_MOVING, self->OnMoving(static_cast<UINT>(qorCall.wParam), reinterpret_cast<LPRECT>(qorCall.lParam)); \
            qorCall.result = TRUE; return TRUE;)
// The handler has to validate the update region, normally by constructing a CPaintDC or by calling
// the base class. Otherwise Windows keeps sending WM_PAINT.
#define ON_WM_PAINT() QOR_ON_WM(WM_PAINT, self->OnPaint(); return TRUE;)
// The handler's answer is the message result: non-zero says the background is erased, while 0
// leaves it marked as still to be erased when painting begins.
#define ON_WM_ERASEBKGND()                                                                                   \
  QOR_ON_WM(WM_ERASEBKGND, qorCall.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(qorCall.wParam))); \
            return TRUE;)
#define ON_WM_TIMER() QOR_ON_WM(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(qorCall.wParam)); return TRUE;)
// The member argument is a bare name pasted after self->, so the handler is looked up in the map's
// own class. The low word of lParam is the repeat count and the high word the key flags, which
// shifts the bits: the previous key state, bit 30 of lParam, is 0x4000 in the handler's flags.
#define QOR_ON_KEY(message, member)                                                                   \
  QOR_ON_WM(message, self->member(static_cast<UINT>(qorCall.wParam), LOWORD(qorCall.lParam), HIWORD(qorCall.lParam)); \
            return TRUE;)
#define ON_WM_KEYDOWN() QOR_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() QOR_ON_KEY(WM_KEYUP, OnKeyUp)
// Here wParam is a character code, not a virtual key as in the key-down and key-up entries, so the
// two must not be compared with the same constants.
#define ON_WM_CHAR() QOR_ON_KEY(WM_CHAR, OnChar)
// Keys pressed with Alt arrive here. A handler that does not pass the ones it does not use to the
// base class blocks system shortcuts such as Alt+F4.
#define ON_WM_SYSKEYDOWN() QOR_ON_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() QOR_ON_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() QOR_ON_KEY(WM_SYSCHAR, OnSysChar)
// wParam holds the MK_ flags for buttons and modifier keys. The point is relative to the client
// area and can be negative while the mouse is captured.
#define QOR_ON_MOUSE(message, member) \
  QOR_ON_WM(message, self->member(static_cast<UINT>(qorCall.wParam), QOR_POINT_OF(qorCall.lParam)); return TRUE;)
#define ON_WM_LBUTTONDOWN() QOR_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() QOR_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
// The second press of a double click arrives as this message in place of a second WM_LBUTTONDOWN,
// and only for window classes with CS_DBLCLKS. A control that must react to each press needs both
// entries.
#define ON_WM_LBUTTONDBLCLK() QOR_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() QOR_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() QOR_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() QOR_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() QOR_ON_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() QOR_ON_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() QOR_ON_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEMOVE() QOR_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
// Sent only after a request with TrackMouseEvent, and the request ends once it has been answered.
// The handler must ask again to get another one; the same holds for WM_MOUSELEAVE.
#define ON_WM_MOUSEHOVER() QOR_ON_MOUSE(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() QOR_ON_WM(WM_MOUSELEAVE, self->OnMouseLeave(); return TRUE;)
// The rotation is signed and is therefore cast to short: 0xFF88 means -120, one notch towards the
// user. Unlike in the button messages, the point is in screen coordinates, so compare it with
// client positions only after conversion.
#define ON_WM_MOUSEWHEEL()                                                                         \
  QOR_ON_WM(WM_MOUSEWHEEL,                                                                         \
            qorCall.result = self->OnMouseWheel(LOWORD(qorCall.wParam), static_cast<short>(HIWORD(qorCall.wParam)), \
                                                QOR_POINT_OF(qorCall.lParam));                     \
            return TRUE;)
// The result is an MA_ code that decides whether the click activates the window and whether the
// click itself is then discarded. The low word of lParam is the hit-test code and the high word
// the mouse message.
#define ON_WM_MOUSEACTIVATE()                                                                         \
  QOR_ON_WM(WM_MOUSEACTIVATE,                                                                         \
            qorCall.result = self->OnMouseActivate(QOR_WND_OF(qorCall.wParam), LOWORD(qorCall.lParam),  \
                                                   HIWORD(qorCall.lParam));                           \
            return TRUE;)
// The window passed is the one losing the focus; for ON_WM_KILLFOCUS it is the one receiving it.
#define ON_WM_SETFOCUS() QOR_ON_WM(WM_SETFOCUS, self->OnSetFocus(QOR_WND_OF(qorCall.wParam)); return TRUE;)
#define ON_WM_KILLFOCUS() QOR_ON_WM(WM_KILLFOCUS, self->OnKillFocus(QOR_WND_OF(qorCall.wParam)); return TRUE;)
// The scroll bar as CScrollBar::FromHandle answers it (mfc/scroll_bar.h).
#define QOR_SCROLLBAR_OF(value) CScrollBar::FromHandle(reinterpret_cast<HWND>(value))
// The position has only 16 bits in this message: 70000 would arrive as 4464. Handlers for longer
// ranges must ask the scroll bar for its position. lParam is the handle of a scroll bar control,
// or 0 when the window's own bar was used.
#define ON_WM_HSCROLL()                                                                                     \
  QOR_ON_WM(WM_HSCROLL, self->OnHScroll(LOWORD(qorCall.wParam), HIWORD(qorCall.wParam), QOR_SCROLLBAR_OF(qorCall.lParam)); \
            return TRUE;)
#define ON_WM_VSCROLL()                                                                                     \
  QOR_ON_WM(WM_VSCROLL, self->OnVScroll(LOWORD(qorCall.wParam), HIWORD(qorCall.wParam), QOR_SCROLLBAR_OF(qorCall.lParam)); \
            return TRUE;)
// wParam is the identifier of the control, or 0 when the item belongs to a menu, so a handler
// serving both should look at the structure's type first.
#define ON_WM_DRAWITEM()                                                                              \
  QOR_ON_WM(WM_DRAWITEM,                                                                              \
            self->OnDrawItem(static_cast<int>(qorCall.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(qorCall.lParam)); \
            qorCall.result = TRUE; return TRUE;)
#define ON_WM_MEASUREITEM()                                                                                   \
  QOR_ON_WM(WM_MEASUREITEM,                                                                                   \
            self->OnMeasureItem(static_cast<int>(qorCall.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(qorCall.lParam)); \
            qorCall.result = TRUE; return TRUE;)
// Passes the handler's ordering back unchanged, for the same reason as the reflected entry; a TRUE
// result would itself be an order.
#define ON_WM_COMPAREITEM()                                                                        \
  QOR_ON_WM(WM_COMPAREITEM,                                                                        \
            qorCall.result = self->OnCompareItem(static_cast<int>(qorCall.wParam),                 \
                                                 reinterpret_cast<LPCOMPAREITEMSTRUCT>(qorCall.lParam)); \
            return TRUE;)
#define ON_WM_DELETEITEM()                                                                                    \
  QOR_ON_WM(WM_DELETEITEM,                                                                                    \
            self->OnDeleteItem(static_cast<int>(qorCall.wParam), reinterpret_cast<LPDELETEITEMSTRUCT>(qorCall.lParam)); \
            qorCall.result = TRUE; return TRUE;)
// Unlike the reflected form, this returns TRUE even for a null brush, so nothing falls through to
// the default. A handler that changes only the colours should call the base class first and return
// the brush it gets. lParam is the control being coloured, and the kind again comes from the
// message number.
#define ON_WM_CTLCOLOR()                                                                             \
  QOR_ON_WM(WM_CTLCOLOR,                                                                             \
            qorCall.result = reinterpret_cast<LRESULT>(                                              \
                self->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(qorCall.wParam)),             \
                                 QOR_WND_OF(qorCall.lParam), AfxCtlColorType(qorCall.message)));     \
            return TRUE;)
// The meaning of lParam depends on the event: the child's handle for create and destroy, the
// cursor position for button presses.
#define ON_WM_PARENTNOTIFY() \
  QOR_ON_WM(WM_PARENTNOTIFY, self->OnParentNotify(LOWORD(qorCall.wParam), qorCall.lParam); return TRUE;)
// A TRUE result stops further processing, so the cursor just set stays. Returning TRUE without
// setting one leaves the previous shape in place.
#define ON_WM_SETCURSOR()                                                                             \
  QOR_ON_WM(WM_SETCURSOR,                                                                             \
            qorCall.result = self->OnSetCursor(QOR_WND_OF(qorCall.wParam), LOWORD(qorCall.lParam),     \
                                               HIWORD(qorCall.lParam));                               \
            return TRUE;)
// The handler edits the limits in place. For a top-level window this can arrive before
// WM_NCCREATE, so it must not rely on members set up in OnCreate.
#define ON_WM_GETMINMAXINFO() \
  QOR_ON_WM(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(qorCall.lParam)); return TRUE;)
// Closing happens only if the handler calls the base class or destroys the window itself;
// returning without either keeps the window open, which is how a close is refused.
#define ON_WM_CLOSE() QOR_ON_WM(WM_CLOSE, self->OnClose(); return TRUE;)
#define ON_WM_SHOWWINDOW()                                                                                   \
  QOR_ON_WM(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(qorCall.wParam), static_cast<UINT>(qorCall.lParam)); \
            return TRUE;)
// The point is in screen coordinates. When the menu is requested from the keyboard lParam is -1,
// which gives the point (-1, -1), and the handler has to choose a place itself.
#define ON_WM_CONTEXTMENU() \
  QOR_ON_WM(WM_CONTEXTMENU, self->OnContextMenu(QOR_WND_OF(qorCall.wParam), QOR_POINT_OF(qorCall.lParam)); return TRUE;)
// The drop handle owns memory that stays allocated until DragFinish is called on it.
#define ON_WM_DROPFILES() \
  QOR_ON_WM(WM_DROPFILES, self->OnDropFiles(reinterpret_cast<HDROP>(qorCall.wParam)); return TRUE;)
// The data behind lParam belongs to the sender and is valid only during the call, so a handler
// that needs it later must copy it.
#define ON_WM_COPYDATA()                                                                                   \
  QOR_ON_WM(WM_COPYDATA,                                                                                   \
            qorCall.result = self->OnCopyData(QOR_WND_OF(qorCall.wParam),                                  \
                                              reinterpret_cast<COPYDATASTRUCT*>(qorCall.lParam));          \
            return TRUE;)
// wParam is passed unmasked, and Windows uses its low four bits internally. Compare nID & 0xFFF0
// with the SC_ constants. Commands not handled must go to the base class, or moving, sizing and
// closing stop working.
#define ON_WM_SYSCOMMAND() \
  QOR_ON_WM(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(qorCall.wParam), qorCall.lParam); return TRUE;)
// The low word of wParam is the activation state, and any non-zero high word means minimised, so
// it is reduced to a BOOL.
#define ON_WM_ACTIVATE()                                                                                \
  QOR_ON_WM(WM_ACTIVATE,                                                                                \
            self->OnActivate(LOWORD(qorCall.wParam), QOR_WND_OF(qorCall.lParam), HIWORD(qorCall.wParam) != 0); \
            return TRUE;)
#define ON_WM_ACTIVATEAPP()                                                                                   \
  QOR_ON_WM(WM_ACTIVATEAPP, self->OnActivateApp(static_cast<BOOL>(qorCall.wParam), static_cast<DWORD>(qorCall.lParam)); \
            return TRUE;)
// When the window is about to become inactive, a FALSE result refuses the change, so a handler
// normally returns TRUE or the base class's answer.
#define ON_WM_NCACTIVATE() \
  QOR_ON_WM(WM_NCACTIVATE, qorCall.result = self->OnNcActivate(static_cast<BOOL>(qorCall.wParam)); return TRUE;)
#define ON_WM_GETDLGCODE() QOR_ON_WM(WM_GETDLGCODE, qorCall.result = self->OnGetDlgCode(); return TRUE;)
// The point is in screen coordinates and the result is an HT code. Answering HTCAPTION for client
// points, for example, lets the user drag the window by them.
#define ON_WM_NCHITTEST() \
  QOR_ON_WM(WM_NCHITTEST, qorCall.result = self->OnNcHitTest(QOR_POINT_OF(qorCall.lParam)); return TRUE;)
// The proposed position can still be altered here through the structure, before it takes effect;
// in ON_WM_WINDOWPOSCHANGED it is already final.
#define ON_WM_WINDOWPOSCHANGING()                                                                        \
  QOR_ON_WM(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(qorCall.lParam)); \
            return TRUE;)
// WM_SIZE and WM_MOVE are produced by the default processing of this message. If
// OnWindowPosChanged does not call the base class, OnSize and OnMove are not reached.
#define ON_WM_WINDOWPOSCHANGED()                                                                       \
  QOR_ON_WM(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(qorCall.lParam)); \
            return TRUE;)
#define ON_WM_ENABLE() QOR_ON_WM(WM_ENABLE, self->OnEnable(static_cast<BOOL>(qorCall.wParam)); return TRUE;)
// The window gaining the capture is in lParam, not in wParam as for the focus messages. Drag state
// should be dropped here, as the capture can be lost without a button release.
#define ON_WM_CAPTURECHANGED() \
  QOR_ON_WM(WM_CAPTURECHANGED, self->OnCaptureChanged(QOR_WND_OF(qorCall.lParam)); return TRUE;)
#define ON_WM_HELPINFO() \
  QOR_ON_WM(WM_HELP, qorCall.result = self->OnHelpInfo(reinterpret_cast<HELPINFO*>(qorCall.lParam)); return TRUE;)
// The low word is a command identifier, or an index when the item opens a submenu; the flags tell
// which. When the menu closes, the flags are 0xFFFF and the menu handle is null.
#define ON_WM_MENUSELECT()                                                                       \
  QOR_ON_WM(WM_MENUSELECT,                                                                       \
            self->OnMenuSelect(LOWORD(qorCall.wParam), HIWORD(qorCall.wParam), reinterpret_cast<HMENU>(qorCall.lParam)); \
            return TRUE;)
// Arrives before the popup is shown, which is the time to enable or check its items. The CMenu is
// a temporary object and must not be kept after the handler returns. The high word of lParam is
// non-zero for the window menu.
#define ON_WM_INITMENUPOPUP()                                                                                  \
  QOR_ON_WM(WM_INITMENUPOPUP,                                                                                  \
            self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(qorCall.wParam)), LOWORD(qorCall.lParam), \
                                  static_cast<BOOL>(HIWORD(qorCall.lParam)));                                      \
            return TRUE;)
#define ON_WM_CANCELMODE() QOR_ON_WM(WM_CANCELMODE, self->OnCancelMode(); return TRUE;)
// lParam may be null, or may name the section that changed, so check the string before comparing
// it.
#define ON_WM_SETTINGCHANGE()                                                                                 \
  QOR_ON_WM(WM_SETTINGCHANGE, self->OnSettingChange(static_cast<UINT>(qorCall.wParam), reinterpret_cast<LPCTSTR>(qorCall.lParam)); \
            return TRUE;)
#define ON_WM_SYSCOLORCHANGE() QOR_ON_WM(WM_SYSCOLORCHANGE, self->OnSysColorChange(); return TRUE;)
#define ON_WM_ENTERIDLE() \
  QOR_ON_WM(WM_ENTERIDLE, self->OnEnterIdle(static_cast<UINT>(qorCall.wParam), QOR_WND_OF(qorCall.lParam)); return TRUE;)
// The cast to int restores the sign of the index: GWL_STYLE is -16 and GWL_EXSTYLE is -20, while
// WPARAM is unsigned.
#define ON_WM_STYLECHANGED()                                                                          \
  QOR_ON_WM(WM_STYLECHANGED,                                                                          \
            self->OnStyleChanged(static_cast<int>(qorCall.wParam), reinterpret_cast<LPSTYLESTRUCT>(qorCall.lParam)); \
            return TRUE;)
// Sent before the change takes effect, so the handler can adjust the new style in the structure;
// ON_WM_STYLECHANGED only reports the outcome.
#define ON_WM_STYLECHANGING()                                                                          \
  QOR_ON_WM(WM_STYLECHANGING,                                                                          \
            self->OnStyleChanging(static_cast<int>(qorCall.wParam), reinterpret_cast<LPSTYLESTRUCT>(qorCall.lParam)); \
            return TRUE;)
#define ON_WM_QUERYDRAGICON() \
  QOR_ON_WM(WM_QUERYDRAGICON, qorCall.result = reinterpret_cast<LRESULT>(self->OnQueryDragIcon()); return TRUE;)
#define ON_WM_CHILDACTIVATE() QOR_ON_WM(WM_CHILDACTIVATE, self->OnChildActivate(); return TRUE;)
// The update region in wParam is not passed to the handler. If the handler does not call the base
// class, the standard frame and caption are not drawn for this message.
#define ON_WM_NCPAINT() QOR_ON_WM(WM_NCPAINT, self->OnNcPaint(); return TRUE;)
