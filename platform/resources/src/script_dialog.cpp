/*
 * Parses a dialog statement from a token reader into a DialogTemplate. ParseDialog reads the
 * position and size, then the optional statements in any order, and passes each control before END
 * to ReadControl. That function handles CONTROL and ICON itself and looks the other keywords up in
 * a table of window classes and implied styles. All helpers consume tokens from the same reader,
 * so the order of their calls is the grammar, and a token that does not fit ends the parse with an
 * error.
 */
#include "script_dialog.h"

#include <string_view>

#include "resources/resource_id.h"
#include "script_names.h"
#include "resources/code_page.h"

namespace qor::res::script {
namespace {

// Button, static and other control bits the implied styles use.
constexpr std::uint32_t kSsLeft = 0x0, kSsCenter = 0x1, kSsRight = 0x2, kSsIcon = 0x3;
constexpr std::uint32_t kEsLeft = 0x0;
constexpr std::uint32_t kBsPushButton = 0x0, kBsDefPushButton = 0x1, kBsCheckBox = 0x2, kBsAutoCheckBox = 0x3,
                        kBsRadioButton = 0x4, kBs3State = 0x5, kBsAuto3State = 0x6, kBsGroupBox = 0x7,
                        kBsAutoRadioButton = 0x9, kBsPushBox = 0xA;
constexpr std::uint32_t kCbsSimple = 0x1;
constexpr std::uint32_t kLbsNotify = 0x1;
constexpr std::uint32_t kSbsHorz = 0x0;

// A control statement of the form  [text,] id, x, y, cx, cy [, style [, exstyle [, help id]]]  and the style it
// implies, as the resource compiler documents it; every control also gets WS_CHILD | WS_VISIBLE.
struct ControlStatement {
  const char* keyword;
  const char* className;
  std::uint32_t impliedStyle;
  // False for statements that go straight to the identifier, such as EDITTEXT.
  bool hasText;
};

constexpr ControlStatement kStatements[] = {
    {"LTEXT", "STATIC", kSsLeft | kWsGroup, true},
    {"RTEXT", "STATIC", kSsRight | kWsGroup, true},
    {"CTEXT", "STATIC", kSsCenter | kWsGroup, true},
    {"EDITTEXT", "EDIT", kEsLeft | kWsBorder | kWsTabStop, false},
    {"PUSHBUTTON", "BUTTON", kBsPushButton | kWsTabStop, true},
    {"DEFPUSHBUTTON", "BUTTON", kBsDefPushButton | kWsTabStop, true},
    {"PUSHBOX", "BUTTON", kBsPushBox | kWsTabStop, true},
    {"CHECKBOX", "BUTTON", kBsCheckBox | kWsTabStop, true},
    {"AUTOCHECKBOX", "BUTTON", kBsAutoCheckBox | kWsTabStop, true},
    {"STATE3", "BUTTON", kBs3State | kWsTabStop, true},
    {"AUTO3STATE", "BUTTON", kBsAuto3State | kWsTabStop, true},
    {"RADIOBUTTON", "BUTTON", kBsRadioButton | kWsTabStop, true},
    {"AUTORADIOBUTTON", "BUTTON", kBsAutoRadioButton | kWsTabStop, true},
    {"GROUPBOX", "BUTTON", kBsGroupBox, true},
    {"COMBOBOX", "COMBOBOX", kCbsSimple | kWsTabStop, false},
    {"LISTBOX", "LISTBOX", kLbsNotify | kWsBorder, false},
    {"SCROLLBAR", "SCROLLBAR", kSbsHorz, false},
};

// Combined with the implied style, so DEFPUSHBUTTON starts as 0x50000000 | 0x00010000 | 0x1 =
// 0x50010001.
constexpr std::uint32_t kControlBase = kWsChild | kWsVisible;

// The standard classes are kept upper-case however the script writes them.
std::string ClassName(std::string_view written) {
  static const char* const kStandard[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
  for (const char* s : kStandard) {
    if (qor::res::EqualNoCase(written, s)) return s;
  }
  // A class outside the list keeps the script's spelling.
  return std::string(written);
}

// A control's text that may also be a resource number or name: "text", a number (kept as "#12"), or an
// identifier nothing defines (a resource name).
std::string TextOrResource(ScriptReader& in) {
  if (in.AtString()) return in.String("for the control's text");
  const Token& t = in.Peek();
  // A built-in constant such as IDOK is left for Id16 and becomes a number; an unknown identifier
  // becomes an upper-cased name.
  if (t.kind == TokenKind::Identifier && !BuiltinConstant(t.text)) return ResourceId::Name(in.Next().text).Text();
  // The cast brings a negative identifier into 0..65535, so -1 would be written as "#65535".
  return "#" + std::to_string(static_cast<std::uint16_t>(in.Id16("of the control's image")));
}

void ReadRectangle(ScriptReader& in, DialogControl& c) {
  c.x = in.Int();
  in.ExpectComma("after the control's x");
  c.y = in.Int();
  in.ExpectComma("after the control's y");
  c.cx = in.Int();
  in.ExpectComma("after the control's width");
  c.cy = in.Int();
}

// [, style [, exstyle [, help id]]]
void ReadTail(ScriptReader& in, DialogControl& c, bool extended, bool styleRead) {
  // CONTROL passes styleRead as true because its style stands before the rectangle. Each further
  // part is reached only through its comma, so leaving one out ends the tail and keeps the values
  // set so far.
  if (!styleRead) {
    if (!in.AcceptPunct(",")) return;
    // The implied style goes in as the starting value, whereas the extended style starts from 0.
    c.style = in.Style(c.style);
  }
  if (!in.AcceptPunct(",")) return;
  c.exStyle = in.Style(0);
  // The value is read past and dropped. Without extended the comma stays unread, and the next
  // ReadControl rejects it as no keyword.
  if (extended && in.AcceptPunct(",")) in.Expression();  // the help identifier
}

// Reads one control in one of three layouts. CONTROL gives text, identifier, class and style
// before the rectangle, ICON may stop after y, and the table's statements share the remaining
// form. The keyword is kept as a copy so that the final error can still point at it.
DialogControl ReadControl(ScriptReader& in, bool extended) {
  DialogControl c;
  Token keyword = in.Next();
  if (keyword.kind != TokenKind::Identifier) {
    FailAt(keyword, "expected a control statement or END but found " + keyword.Describe());
  }
  if (keyword.IsWord("CONTROL")) {
    c.text = TextOrResource(in);
    in.ExpectComma("after the control's text");
    c.id = in.Id16("of the control");
    in.ExpectComma("after the control's identifier");
    const Token& cls = in.Peek();
    if (cls.kind == TokenKind::String) {
      c.className = ClassName(in.String("for the control's class"));
    } else if (cls.kind == TokenKind::Identifier) {
      Token t = in.Next();
      // Names such as WC_LISTVIEW stand for a class string and are tried first; another identifier
      // is taken as the class name itself.
      if (std::optional<std::string_view> named = BuiltinClassName(t.text)) {
        c.className = std::string(*named);
      } else {
        c.className = ClassName(t.text);
      }
    } else {
      in.Expected("the control's class");
    }
    in.ExpectComma("after the control's class");
    c.style = in.Style(kControlBase);
    in.ExpectComma("after the control's style");
    ReadRectangle(in, c);
    ReadTail(in, c, extended, true);
    return c;
  }
  if (keyword.IsWord("ICON")) {
    c.className = "STATIC";
    c.text = TextOrResource(in);
    in.ExpectComma("after the icon's name");
    c.id = in.Id16("of the control");
    in.ExpectComma("after the control's identifier");
    c.x = in.Int();
    in.ExpectComma("after the control's x");
    c.y = in.Int();
    c.style = kControlBase | kSsIcon;
    // An icon's size may be left out, but a comma after y makes both width and height necessary,
    // and a style can only follow them.
    if (in.AcceptPunct(",")) {
      c.cx = in.Int();
      in.ExpectComma("after the control's width");
      c.cy = in.Int();
      ReadTail(in, c, extended, false);
    }
    c.style |= kSsIcon;  // an icon control stays one whatever its style says
    return c;
  }
  for (const ControlStatement& s : kStatements) {
    if (!keyword.IsWord(s.keyword)) continue;
    c.className = s.className;
    c.style = kControlBase | s.impliedStyle;
    if (s.hasText) {
      // Only a string is taken here, unlike the text of CONTROL and ICON, which may also be a
      // number or a name.
      c.text = in.String("for the control's text");
      in.ExpectComma("after the control's text");
    }
    c.id = in.Id16("of the control");
    in.ExpectComma("after the control's identifier");
    ReadRectangle(in, c);
    ReadTail(in, c, extended, false);
    return c;
  }
  FailAt(keyword, "unknown control statement '" + keyword.text + "'");
}

}  // namespace

DialogTemplate ParseDialog(ScriptReader& in, bool extended) {
  DialogTemplate d;
  in.SkipMemoryOptions();
  d.x = in.Int();
  in.ExpectComma("after the dialog's x");
  d.y = in.Int();
  in.ExpectComma("after the dialog's y");
  d.cx = in.Int();
  in.ExpectComma("after the dialog's width");
  d.cy = in.Int();
  if (extended && in.AcceptPunct(",")) in.Expression();  // the help identifier

  bool styleGiven = false;
  bool captionGiven = false;
  bool fontGiven = false;
  // The style is gathered apart from d and settled after the loop, because CAPTION and FONT add
  // bits to it and may come before STYLE.
  std::uint32_t style = 0;
  for (;;) {
    if (in.AcceptWord("STYLE")) {
      style = in.Style(0);
      styleGiven = true;
    } else if (in.AcceptWord("EXSTYLE")) {
      d.exStyle = in.Style(0);
    } else if (in.AcceptWord("CAPTION")) {
      d.caption = in.String("for the dialog's caption");
      captionGiven = true;
    } else if (in.AcceptWord("FONT")) {
      d.fontPointSize = in.Int();
      in.ExpectComma("after the font's point size");
      d.fontFace = in.String("for the font's face name");
      // The count is tested before the comma is accepted, so a fourth comma is not consumed. The
      // values are read past and not stored.
      for (int extra = 0; extra < 3 && in.AcceptPunct(","); ++extra) in.Expression();  // weight, italic, charset
      fontGiven = true;
    } else if (in.AcceptWord("MENU")) {
      const Token& t = in.Peek();
      if (t.kind == TokenKind::String) {
        // The menu is kept in the text form of ResourceId, an upper-cased name or a number such as
        // "#12", which FromText can read back.
        d.menu = ResourceId::Name(in.String("for the menu's name")).Text();
      } else if (t.kind == TokenKind::Identifier && !BuiltinConstant(t.text)) {
        d.menu = ResourceId::Name(in.Next().text).Text();
      } else {
        d.menu = "#" + std::to_string(static_cast<std::uint16_t>(in.Id16("of the menu")));
      }
    } else if (in.AcceptWord("CLASS")) {
      d.windowClass = in.String("for the dialog's window class");
    } else if (in.AcceptWord("LANGUAGE")) {
      in.SkipLanguage();
    } else if (in.AcceptWord("CHARACTERISTICS") || in.AcceptWord("VERSION")) {
      in.Expression();
    } else {
      break;
    }
  }
  // A given STYLE replaces the default instead of adding to it. Without one the style is
  // 0x80880000; a caption makes it 0x80C80000, and a font as well makes it 0x80C80040.
  d.style = styleGiven ? style : (kWsPopup | kWsBorder | kWsSysMenu);
  if (captionGiven) d.style |= kWsCaption;
  if (fontGiven) d.style |= kDsSetFont;

  in.ExpectBegin("of the dialog's controls");
  while (!in.AcceptEnd()) {
    // Input that stops inside the list is reported as a missing END before ReadControl can take it
    // for a bad control.
    if (in.AtEnd()) in.Expected("END of the dialog's controls");
    d.controls.push_back(ReadControl(in, extended));
  }
  return d;
}

}  // namespace qor::res::script
