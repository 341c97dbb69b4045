// The text form of UI scripts: parsing, errors naming their line, quoting, key names and control look-up.
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui_fixture.h"

namespace qor::test {
namespace {

// Checks the text form of UI scripts. win::ParseUiScript turns text into steps, each with a kind,
// arguments and a line number, or gives an error text with the line it belongs to; ToString goes
// the other way, and the parse tests send its output through the parser again. The control tests
// build small window trees and ask win::FindScriptControl for the window that a step's first
// argument would name. Step kinds are looked up while parsing, so a kind added with
// RegisterUiStepKind has to be there before the text is parsed.
TEST(UiScriptParse, StepsWithTheirArguments) {
  win::UiScript script = win::ParseUiScript(
      "# a comment\r\n"
      "\n"
      "DIALOG 101\r\n"
      "  set 1001 \"two words\"  \n"
      "type 1002 caption:\"A \\\"quoted\\\" text\"\n"
      "select 1003 #2\n"
      "click IDOK 5 6\n"
      "messagebox yes \"Delete?\"\n"
      "wait\n"
      "unregisteredkind C:\\DWG\\A.DXF\n");
  ASSERT_FALSE(script.ok());
  // Comment lines and empty lines count as well: nine lines pass, with either line ending, before
  // the tenth is refused.
  EXPECT_EQ(script.errorLine, 10);
  EXPECT_EQ(script.error, "unknown step unregisteredkind");

  win::RegisterUiStepKind("file", {1, 1, nullptr});
  script = win::ParseUiScript(
      "# a comment\r\nDIALOG 101\r\n  set 1001 \"two words\"  \ntype 1002 caption:\"A \\\"quoted\\\" text\"\n"
      "file \"C:\\Program Files\\A.DXF\"\n");
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(script.steps.size(), 4u);
  EXPECT_EQ(script.steps[0].kind, "dialog");
  EXPECT_EQ(script.steps[0].line, 2);
  EXPECT_EQ(script.steps[1].args, (std::vector<std::string>{"1001", "two words"}));
  // A quotation may begin in the middle of an argument: caption: and the quoted part join into
  // one, and \" inside the quotes stands for a plain quotation mark.
  EXPECT_EQ(script.steps[2].args[1], "caption:A \"quoted\" text");
  EXPECT_EQ(script.steps[3].args[0], "C:\\Program Files\\A.DXF");  // backslashes stay as written
}

TEST(UiScriptParse, ErrorsNameTheLine) {
  struct Row {
    const char* text;
    int line;
    const char* error;
  } rows[] = {
      {"set 1001\n", 1, "set takes 2 arguments"},
      {"dialog\n", 1, "dialog takes 1 arguments"},
      {"close now\n", 1, "close takes 0 arguments"},
      {"\n\nset 1 \"open\n", 3, "unterminated quotation"},
      {"key 1001 ENTR\n", 1, "unknown key ENTR"},
      {"key 1001 hyper+A\n", 1, "unknown key hyper+A"},
      {"wait soon\n", 1, "wait takes milliseconds"},
      {"click 1 5\n", 1, "a point needs x and y"},
      {"click 1 a b\n", 1, "x and y must be numbers"},
      {"check 1 maybe\n", 1, "check takes on, off or indeterminate"},
      {"messagebox PERHAPS\n", 1, "unknown button PERHAPS"},
      {"drag 1 0 0 x 0\n", 1, "drag takes x1 y1 x2 y2"},
      {"frobnicate\n", 1, "unknown step frobnicate"},
  };
  for (const Row& r : rows) {
    win::UiScript script = win::ParseUiScript(r.text);
    EXPECT_FALSE(script.ok()) << r.text;
    EXPECT_EQ(script.errorLine, r.line) << r.text;
    EXPECT_EQ(script.error, r.error) << r.text;
  }
}

TEST(UiScriptParse, StepsPrintAsTheyAreWrittenAndParseBack) {
  win::ScriptStep step{"set", {"1001", "a \"b\" c\\d", "", "x\x8A"}, 0};
  std::string line = step.ToString();
  // Quotes go round the argument with spaces and round the empty one, which would otherwise vanish
  // from the line. The backslash before d stays single, and the byte 0x8A passes through without
  // quotes.
  EXPECT_EQ(line, "set 1001 \"a \\\"b\\\" c\\d\" \"\" x\x8A");
  win::UiScript again = win::ParseUiScript("type 1 x\n" + line);  // set takes 2: the extra ones are refused
  EXPECT_FALSE(again.ok());
  win::ScriptStep two{"set", {"1001", "a \"b\" c\\d"}, 0};
  win::UiScript parsed = win::ParseUiScript(two.ToString());
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.steps[0].args, two.args);
}

TEST(UiScriptParse, ArgumentsEndingInABackslashPrintSoTheyParseBack) {
  // Written inside the quotes, the last backslash escaped the closing quotation mark and the line no longer read.
  const std::string kArgs[] = {"C:\\My Drawings\\", "a b\\\\", "\" \\", "tab\t\\", "q\\\"", "\\ x"};
  for (const std::string& arg : kArgs) {
    win::ScriptStep step{"set", {"1001", arg}, 0};
    win::UiScript parsed = win::ParseUiScript(step.ToString());
    ASSERT_TRUE(parsed.ok()) << step.ToString() << ": " << parsed.error;
    EXPECT_EQ(parsed.steps[0].args, step.args) << step.ToString();
  }
  // The closing quotation mark goes before the last backslash, which then follows outside the
  // quotes where it escapes nothing. The parser joins the two parts into one argument again.
  EXPECT_EQ((win::ScriptStep{"file", {"C:\\My Drawings\\"}, 0}.ToString()), "file \"C:\\My Drawings\"\\");
}

TEST(UiScriptParse, KeySpecs) {
  struct Row {
    const char* text;
    UINT vk;
    unsigned mods;
  } rows[] = {{"ENTER", VK_RETURN, 0},      {"esc", VK_ESCAPE, 0},        {"shift+TAB", VK_TAB, 1},
              {"Ctrl+Shift+a", 'A', 3},     {"alt+F4", VK_F4, 4},         {"F12", VK_F12, 0},
              {"7", '7', 0},                {"0x2E", VK_DELETE, 0},       {"ctrl+DEL", VK_DELETE, 2}};
  for (const Row& r : rows) {
    UINT vk = 0;
    // Starts at a value that no row expects, so a key without modifiers passes only if the parser
    // really writes 0.
    unsigned mods = 9;
    ASSERT_TRUE(win::ParseKeySpec(r.text, &vk, &mods)) << r.text;
    // Names and modifiers compare without case, and a number is taken as the key code itself: 0x2E
    // is VK_DELETE. Modifiers add up from shift 1, ctrl 2 and alt 4, so Ctrl+Shift gives 3.
    EXPECT_EQ(vk, r.vk) << r.text;
    EXPECT_EQ(mods, r.mods) << r.text;
  }
  UINT vk = 0;
  unsigned mods = 0;
  // F0 and F25 lie just outside the function keys F1 to F24, and 0x100 just above one byte; a plus
  // sign needs something on both sides.
  for (const char* bad : {"", "F0", "F25", "0x100", "ctrl+", "+A", "ENTERX"}) {
    EXPECT_FALSE(win::ParseKeySpec(bad, &vk, &mods)) << bad;
  }
}

using UiScriptControls = UiTest;

TEST_F(UiScriptControls, ControlsAreFoundByNumberNameFocusOrSelf) {
  HWND top = MakeTop();
  HWND panel = MakeChild(top, 50);
  HWND deep = MakeChild(panel, 1001);
  HWND ok = MakeChild(top, IDOK);
  std::string error;
  EXPECT_EQ(win::FindScriptControl(top, "1001", &error), deep);  // found below a child window too
  EXPECT_EQ(win::FindScriptControl(top, "IDOK", &error), ok);
  EXPECT_EQ(win::FindScriptControl(top, "ok", &error), ok);
  // 0x3E9 is 1001, so this must reach the same control as the decimal text above.
  EXPECT_EQ(win::FindScriptControl(top, "0x3E9", &error), deep);
  EXPECT_EQ(win::FindScriptControl(top, "self", &error), top);
  SetFocus(panel);
  EXPECT_EQ(win::FindScriptControl(top, "focus", &error), panel);
  EXPECT_EQ(win::FindScriptControl(top, "4242", &error), nullptr);
  EXPECT_EQ(error, "no control 4242");
  EXPECT_EQ(win::FindScriptControl(top, "button", &error), nullptr);
  // A word that names no control gets another message than a number no window has, so a misspelt
  // script can be told from a missing control.
  EXPECT_EQ(error, "not a control: button");
}

// Two pages of a tab control lie one over another, each with its own control 3001: a script finds the one shown,
// as a person does; with neither shown, the first.
TEST_F(UiScriptControls, OfControlsWithOneIdentifierTheOneShown) {
  HWND top = MakeTop();
  HWND first = MakeChild(top, 10);
  HWND second = MakeChild(top, 11);
  HWND onFirst = MakeChild(first, 3001);
  HWND onSecond = MakeChild(second, 3001);
  std::string error;
  EXPECT_EQ(win::FindScriptControl(top, "3001", &error), onFirst);
  // Hides the page and not the control: the control on it keeps its own WS_VISIBLE, so the look-up
  // has to take the parents into account.
  ShowWindow(first, SW_HIDE);
  EXPECT_EQ(win::FindScriptControl(top, "3001", &error), onSecond);
  ShowWindow(second, SW_HIDE);
  EXPECT_EQ(win::FindScriptControl(top, "3001", &error), onFirst);
}

// A path names the control inside another one, where the window has one of that number of its own as well (the
// evaluation dialog's save check box 14043 and the drawing-options page's column lines).
TEST_F(UiScriptControls, APathNamesTheControlInsideAnother) {
  HWND top = MakeTop();
  HWND page = MakeChild(top, 61);
  HWND onPage = MakeChild(page, 1002);
  HWND own = MakeChild(top, 1002);
  std::string error;
  // The page was created first, so a plain walk down the tree would meet its control 1002 before
  // this one; a direct child of the window wins all the same.
  EXPECT_EQ(win::FindScriptControl(top, "1002", &error), own);
  EXPECT_EQ(win::FindScriptControl(top, "61/1002", &error), onPage);
  EXPECT_EQ(win::FindScriptControl(top, "61/4242", &error), nullptr);
  EXPECT_EQ(error, "no control 4242");
  EXPECT_EQ(win::FindScriptControl(top, "62/1002", &error), nullptr);
  // The message names the part of the path that failed: here the outer 62, above the inner 4242,
  // since 61 was found.
  EXPECT_EQ(error, "no control 62");
}

TEST_F(UiScriptControls, ScriptFilesAreReadByWindowsStylePaths) {
  TempDir dir;
  dir.Write("Scripts/entry.ui", "dialog 2001\r\nset 1001 \"from a file\"\r\n");
  // The file was written as Scripts/entry.ui; the loader has to accept backslashes and another
  // letter case.
  win::UiScript script = win::LoadUiScript(dir.path() + "\\SCRIPTS\\Entry.UI");
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(script.steps.size(), 2u);
  EXPECT_EQ(script.steps[1].args[1], "from a file");
  win::UiScript missing = win::LoadUiScript(dir.path() + "\\nothing.ui");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace qor::test
