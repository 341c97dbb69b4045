// The words of the database library's result codes: every code the library answers has a phrase of its own in the
// resource library, a phrase to follow a message's colon (lower case first, a period last) that reads as a sentence
// of its own where it follows a fixed text; a code the manager does not know is told with its number.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "manager_fixture.h"
#include "refusal_words.h"

namespace qor::test {
namespace {

class RefusalWordsTest : public ManagerTest {
 protected:
  RefusalWordsTest() { LoadResources(); }
};

TEST_F(RefusalWordsTest, EveryCodeOfTheLibraryHasAPhraseOfItsOwn) {
  std::set<std::string> phrases;
  for (int code = kItemDbFailed; code <= kItemDbOtherReadBusy; ++code) {
    SCOPED_TRACE(code);
    const std::string phrase = manager::RefusalReason(code).GetString();
    ASSERT_FALSE(phrase.empty());
    EXPECT_EQ(phrase.find("a code the manager does not know"), std::string::npos) << phrase;
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(phrase.front()))) << phrase;
    EXPECT_EQ(phrase.back(), '.') << phrase;
    EXPECT_TRUE(phrases.insert(phrase).second) << "the phrase of another code: " << phrase;
  }
  EXPECT_NE(std::string(manager::RefusalReason(kItemDbOtherReadBusy + 1).GetString()).find("(26)"), std::string::npos);
  EXPECT_EQ(std::string(manager::WithReason("Can`t store data", kItemDbDiskFull).GetString()),
            "Can`t store data\nThe disk that holds the file is full: nothing of the change was stored.");
}

}  // namespace
}  // namespace qor::test
