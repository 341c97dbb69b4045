// Stored values longer than the 1024 and 512 bytes the evaluation once read them into, through cadhost: the
// table's template for the next evaluation and its recent templates ("templateInital.ini") at a path of more than
// 1100 characters, and a filter of the bubble table ("TabsBubble.ini") of 600. Each is read whole: the template is
// applied without a word, the table definition keeps the whole path as it closes with OK, and the filter history
// written back holds the whole filter. Cut, the path would name another file and the filter be another filter.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

class CadHostLongValues : public CadHostBill {
 protected:
  // Folders below `root` making a path of more than 1100 characters (each name 200 letters: the file system
  // allows 255).
  static std::string LongFolders() {
    std::string folders;
    for (char letter : std::string("abcdef")) folders += std::string(200, letter) + "/";
    return folders;
  }
  // The command on the profile as it is: in its dialog the table definition (on the first page) opened and closed
  // with OK (after `inDefinition`), then the dialog's OK and the export's notice.
  void Evaluate(const char* command, const std::string& drawing, const std::string& dialog,
                const std::string& inDefinition = "") {
    const std::string steps = "dialog " + dialog + "\nselect 14005 #0\nclick 14008\ndialog 14003\n" + inDefinition +
                              "click IDOK\ndialog " + dialog + "\nclick IDOK\nmessagebox OK \"written to\"\n";
    ASSERT_EQ(Run(command, drawing, kPickAll + steps, true), 0) << out_;
  }
  static std::string Backslashed(std::string path) {
    for (char& ch : path) {
      if (ch == '/') ch = '\\';
    }
    return path;
  }
};

TEST_F(CadHostLongValues, TemplatePathsLongerThanABufferAreReadWhole) {
  const std::string drawing = Dxf().Line(0, 0, 1000, 0, ItemData("F-1", "duct")).Text();
  // A good template of the table, saved in the table definition; the table's section of "templateInital.ini".
  std::filesystem::remove_all(temp_ / "profile");
  Evaluate("TABS_QOR_V", drawing, "14000", "click 14017\nfile " + temp_ / "good.ttab" + "\n");
  const std::string ini = temp_.Read(temp_ / "profile/Template/templateInital.ini");
  const std::size_t open = ini.find('['), close = ini.find(']');
  ASSERT_NE(close, std::string::npos) << ini;
  const std::string table = ini.substr(open + 1, close - open - 1);

  // The template moved below the long folders, named masked ("?" and the path below the template folder).
  const std::string stored = "long/" + LongFolders() + "good.ttab";
  ASSERT_GT(stored.size(), 1100U);
  std::filesystem::create_directories(temp_ / ("profile/Template/long/" + LongFolders()));
  std::filesystem::copy_file(temp_ / "good.ttab", temp_ / ("profile/Template/" + stored));
  const std::string masked = "?" + Backslashed(stored);
  temp_.Write("profile/Template/templateInital.ini", "[" + table + "]\r\ntemplate=" + masked +
                                                        "\r\ntemplateLast_Count=1\r\ntemplateLast_1=" + masked +
                                                        "\r\n");
  Evaluate("TABS_QOR_V", drawing, "14000");
  EXPECT_EQ(out_.find("cannot be used"), std::string::npos) << out_;
  const std::string next = temp_.Read(temp_ / "profile/Template/templateInital.ini");
  EXPECT_NE(next.find("template=" + masked + "\r\n"), std::string::npos) << "the whole path kept\n" << next;
  EXPECT_NE(next.find("templateLast_1=" + masked + "\r\n"), std::string::npos) << "the whole path kept\n" << next;
}

TEST_F(CadHostLongValues, AFilterLongerThanABufferIsReadWhole) {
  const std::string drawing = Dxf().Insert(0, 0, ItemData("B-1", "x")).Text();
  std::string filter;
  for (int i = 0; filter.size() < 600; ++i) filter += "B-" + std::to_string(i) + ";";
  std::filesystem::remove_all(temp_ / "profile");
  std::filesystem::create_directories(temp_ / "profile");
  temp_.Write("profile/TabsBubble.ini", "[Filter]\r\nnr=1\r\n0=" + filter + "\r\n");
  Evaluate("TABS_BUBBLE_EX", drawing, "14007", "");
  const std::string next = temp_.Read(temp_ / "profile/TabsBubble.ini");
  EXPECT_NE(next.find("=" + filter + "\r\n"), std::string::npos) << "the whole filter kept\n" << next;
}

}  // namespace
