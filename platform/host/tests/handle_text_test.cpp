// Handles as group 5 writes them: upper-case hexadecimal, read in either case, up to 16 digits.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/chain.h"

namespace qor::host {
namespace {

TEST(HandleText, ReadAndWrittenAsHexadecimal) {
  struct Case {
    const char* text;
    std::optional<Handle> handle;
  };
  // An empty optional marks text that ParseHandle must refuse whole. A sign, a 0x prefix, a blank
  // or a carriage return is not skipped, and in "1G" the good first digit does not yield a partial
  // number.
  const Case cases[] = {
      {"0", 0u},
      {"1F", 0x1Fu},
      {"1f", 0x1Fu},
      {"aBcDeF", 0xABCDEFu},
      {"0009", 9u},
      {"FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFFu},
      {"0000000000000001", 1u},
      {"", std::nullopt},
      {"10000000000000000", std::nullopt},  // 17 digits
      {"G", std::nullopt},
      {"1G", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"0x1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1\r", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHandle(c.text), c.handle) << '"' << c.text << '"';
  // The round trip only shows that FormatHandle and ParseHandle agree with each other; the literal
  // comparison after the loop pins the upper-case spelling.
  for (Handle handle : {Handle{1}, Handle{0x1F}, Handle{0xABCDEF}, Handle{0xFFFFFFFFFFFFFFFF}}) {
    EXPECT_EQ(ParseHandle(FormatHandle(handle)), handle);
  }
  EXPECT_EQ(FormatHandle(0xABCDEF), "ABCDEF");
}

}  // namespace
}  // namespace qor::host
