// Table templates that cannot be used, through cadhost: a template file that is another table's, of a newer
// version, cut short or no template at all, chosen in the table definition (14072 of dialog 14003, "Browse..."),
// named as the table's template for the next evaluation ("templateInital.ini") or left as its last template
// ("TemplateLast.ttab"). Each is told in a warning box naming the file; the table keeps its setup, so the bill is
// the one made without the file, and the file is not taken as the table's template for the next evaluation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cadhost_bill.h"

namespace {

using namespace qor::evaluate::ui::test;

// A template that cannot be used, made from a good one.
struct UnusableKind {
  const char* name;
  std::string (*make)(const std::string& good);
};

// The good template's lines: the header, the version (12), the table's name, then the columns.
std::string WithSecondLine(const std::string& good, const std::string& line) {
  const std::size_t second = good.find("\r\n") + 2;
  return good.substr(0, second) + line + good.substr(good.find("\r\n", second));
}
std::string WithThirdLine(const std::string& good, const std::string& line) {
  const std::size_t third = good.find("\r\n", good.find("\r\n") + 2) + 2;
  return good.substr(0, third) + line + good.substr(good.find("\r\n", third));
}

const UnusableKind kKinds[] = {
    {"another table's", [](const std::string& good) { return WithThirdLine(good, "Other"); }},
    {"of a newer version", [](const std::string& good) { return WithSecondLine(good, "13"); }},
    {"cut short", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"no template", [](const std::string&) { return std::string("just some text\r\n"); }},
};

constexpr const char* kTold = "The template cannot be used";

class CadHostUnusableTemplates : public CadHostBill {
 protected:
  std::string Drawing() const {
    return Dxf().Line(0, 0, 1000, 0, ItemData("F-1", "duct")).Line(0, 0, 0, 500, ItemData("F-2", "pipe")).Text();
  }
  // The bill of an evaluation in the profile as it is, with the steps before the evaluation dialog opens and those
  // in it before its OK.
  std::string BillAgain(const std::string& steps, const std::string& before = "") {
    EXPECT_EQ(Run("TABS_QOR_V", Drawing(),
                  kPickAll + before + "dialog 14000\n" + steps + "click IDOK\nmessagebox OK \"written to\"\n", true),
              0)
        << out_;
    return Exported();
  }
  // A fresh profile with a good template "good.ttab" saved from the table definition, which closes with OK (and
  // so writes "templateInital.ini"); its bytes.
  std::string SaveGoodTemplate() {
    std::filesystem::remove_all(temp_ / "profile");
    std::filesystem::create_directories(temp_ / "profile");
    BillAgain("click 14008\ndialog 14003\nclick 14017\nfile " + temp_ / "good.ttab" + "\nclick IDOK\n");
    return temp_.Read(temp_ / "good.ttab");
  }
  std::size_t ToldCount() const {
    std::size_t count = 0;
    for (std::size_t at = out_.find(kTold); at != std::string::npos; at = out_.find(kTold, at + 1)) ++count;
    return count;
  }
};

TEST_F(CadHostUnusableTemplates, ChosenInTheTableDefinitionIsToldAndNotTaken) {
  const std::string good = SaveGoodTemplate();
  ASSERT_NE(good, "") << out_;
  std::filesystem::remove_all(temp_ / "profile");
  const std::string plain = BillAgain("");
  ASSERT_NE(plain, "") << out_;
  for (const UnusableKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    std::filesystem::remove_all(temp_ / "profile");
    temp_.Write("bad.ttab", kind.make(good));
    const std::string bill = BillAgain("click 14008\ndialog 14003\nselect 14072 \"Browse...\"\nfile " +
                                       temp_ / "bad.ttab" + "\nmessagebox OK \"" + kTold + "\"\nclick IDOK\n");
    EXPECT_EQ(bill, plain) << out_;
    EXPECT_NE(out_.find(temp_ / "bad.ttab"), std::string::npos) << "the box names the file\n" << out_;
    EXPECT_EQ(out_.find("answered by default"), std::string::npos) << out_;
    const std::string next = temp_.Read(temp_ / "profile/Template/templateInital.ini");
    EXPECT_EQ(next.find("bad.ttab"), std::string::npos) << "not taken as the table's template\n" << next;
  }
}

TEST_F(CadHostUnusableTemplates, NamedForTheNextEvaluationOrLeftAsTheLastIsToldAtTheStart) {
  const std::string good = SaveGoodTemplate();
  ASSERT_NE(good, "") << out_;
  // Where the evaluation keeps its templates: the table's section of "templateInital.ini" and its folder.
  const std::string ini = temp_.Read(temp_ / "profile/Template/templateInital.ini");
  const std::size_t open = ini.find('['), close = ini.find(']');
  ASSERT_NE(close, std::string::npos) << ini;
  const std::string table = ini.substr(open + 1, close - open - 1);
  std::filesystem::remove_all(temp_ / "profile");
  const std::string plain = BillAgain("");
  ASSERT_NE(plain, "") << out_;
  for (const UnusableKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // The initial template: the evaluation starts with the table's own setup; the file keeps the name, to be told
    // again until the table definition chooses another.
    temp_.Write("bad.ttab", kind.make(good));
    temp_.Write("profile/Template/templateInital.ini",
                "[" + table + "]\r\ntemplate=" + temp_ / "bad.ttab" + "\r\ntemplateLast_Count=0\r\n");
    EXPECT_EQ(BillAgain("", "messagebox OK \"" + std::string(kTold) + "\"\n"), plain) << out_;
    EXPECT_EQ(ToldCount(), 1U) << out_;
    EXPECT_NE(out_.find(temp_ / "bad.ttab"), std::string::npos) << out_;

    // The last template: the table is not taken as modified by it.
    const std::string last = "profile/Template/" + table + "/TemplateLast.ttab";
    std::filesystem::remove(temp_ / "profile/Template/templateInital.ini");
    temp_.Write(last, kind.make(good));
    EXPECT_EQ(BillAgain("", "messagebox OK \"" + std::string(kTold) + "\"\n"), plain) << out_;
    EXPECT_EQ(ToldCount(), 1U) << out_;
    EXPECT_NE(out_.find("TemplateLast.ttab"), std::string::npos) << out_;
    std::filesystem::remove(temp_ / last);
  }
}

}  // namespace
