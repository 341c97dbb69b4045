// The lines the writer gives each group, against the plain form they had before the writer wrote them in place:
// the code right-aligned in three places as "%3d" writes it, reals as the shortest std::to_chars text with ".0"
// added when it has no point or exponent, integers as std::to_string, handles in upper-case hexadecimal, a text's
// line breaks as the escapes the reader turns back. Generated entities cover every kind of value the writer
// formats, with line breaks at every place of a text (the writer looks for them eight bytes at a time).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host/dxf.h"

namespace qor::host {
namespace {

const std::int32_t kListMode = 0;

struct WrittenGroup {
  std::string code, value;
};

// The plain forms.
std::string PlainCode(int code) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", code);
  return text;
}

std::string PlainReal(double value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  std::string out(text, result.ptr);
  if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
  return out;
}

std::string PlainText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\U+000A";
    else if (c == '\r')
      out += "\\U+000D";
    else
      out += c;
  }
  return out;
}

// The groups of the ENTITIES section as written: code line and value line each, without their CR LF.
std::vector<WrittenGroup> EntitySection(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::vector<WrittenGroup> groups;
  bool inside = false;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (lines[i] == "  2" && lines[i + 1] == "ENTITIES") {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (lines[i] == "  0" && lines[i + 1] == "ENDSEC") break;
    groups.push_back({lines[i], lines[i + 1]});
  }
  return groups;
}

TEST(DxfWriteLines, GeneratedEntitiesAreWrittenAsThePlainFormWritesThem) {
  std::mt19937 random(89);
  auto real = [&random]() {
    static const double kSpecial[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1e20, -1e-300, 1e15, 1e16, 123456789.0, 0.1, 1e5,
                                      -1e5, 1e4, 1200000.0, 12000000.0, 999999999999999.0, 100000000000000.0,
                                      std::numeric_limits<double>::min(), std::numeric_limits<double>::max()};
    switch (random() % 5) {
      case 0:
        return kSpecial[random() % std::size(kSpecial)];
      case 1:
        return static_cast<double>(static_cast<int>(random() % 200001) - 100000);
      case 4: {
        // A whole number of 1 to 17 digits, with up to 16 trailing zeros, of either sign.
        double whole = static_cast<double>(random() % 1000);
        for (unsigned zeros = random() % 17; zeros > 0; --zeros) whole *= 10;
        return random() % 2 == 0 ? whole : -whole;
      }
      case 2:
        return std::ldexp(static_cast<double>(random()), static_cast<int>(random() % 200) - 100);
      default:
        return (static_cast<double>(random()) - 2147483648.0) / 1000.0;
    }
  };
  auto text = [&random](bool breaks) {
    std::string out(random() % 40, ' ');
    for (char& c : out) c = static_cast<char>(' ' + random() % 95);
    if (breaks && !out.empty()) out[random() % out.size()] = random() % 2 == 0 ? '\n' : '\r';
    return out;
  };

  Drawing drawing;
  struct Expected {
    Handle handle;
    std::vector<WrittenGroup> groups;  // after the owner
  };
  std::vector<Expected> expected;
  for (int i = 0; i < 2000; ++i) {
    const double a[3] = {real(), real(), real()}, b[3] = {real(), real(), real()};
    const double thickness = real(), data = real();
    const int colour = static_cast<int>(random() % 257);
    const int small = static_cast<int>(random() % 65536) - 32768;
    const int large = static_cast<int>(random());
    const std::string note = text(i % 2 == 1), layer = "L" + std::to_string(i % 7);
    const Handle handle = drawing.NewHandle();
    const std::string handleText = FormatHandle(handle);
    Chain line(BuildResbufs(&kListMode, 0, "LINE", 5, handleText.c_str(), 8, layer.c_str(), 62, colour, 39,
                            thickness, 10, a, 11, b, 1001, "QOR_DATA", 1000, note.c_str(), 1040, data, 1070, small,
                            1071, large, -9));
    ASSERT_TRUE(line);
    ASSERT_TRUE(drawing.AddEntity(Entity(std::move(line))));
    Expected entity{handle, {}};
    auto group = [&entity](int code, std::string value) { entity.groups.push_back({PlainCode(code), value}); };
    group(8, layer);
    group(62, std::to_string(colour));
    group(39, PlainReal(thickness));
    for (int k = 0; k < 3; ++k) group(10 + 10 * k, PlainReal(a[k]));
    for (int k = 0; k < 3; ++k) group(11 + 10 * k, PlainReal(b[k]));
    group(1001, "QOR_DATA");
    group(1000, PlainText(note));
    group(1040, PlainReal(data));
    group(1070, std::to_string(static_cast<std::int16_t>(small)));
    group(1071, std::to_string(large));
    expected.push_back(entity);
  }

  std::string written;
  ASSERT_FALSE(FormatDxf(drawing, written).has_value());
  const std::vector<WrittenGroup> groups = EntitySection(written);
  std::size_t at = 0;
  for (const Expected& entity : expected) {
    ASSERT_LT(at + 3, groups.size());
    EXPECT_EQ(groups[at].code, "  0");
    EXPECT_EQ(groups[at].value, "LINE");
    EXPECT_EQ(groups[at + 1].code, "  5");
    EXPECT_EQ(groups[at + 1].value, FormatHandle(entity.handle));
    // The owner: the model space's record, its handle as the plain form writes it.
    EXPECT_EQ(groups[at + 2].code, "330");
    EXPECT_EQ(groups[at + 2].value, FormatHandle(ParseHandle(groups[at + 2].value).value_or(0)));
    at += 3;
    for (const WrittenGroup& group : entity.groups) {
      ASSERT_LT(at, groups.size());
      EXPECT_EQ(groups[at].code, group.code) << "entity " << FormatHandle(entity.handle);
      EXPECT_EQ(groups[at].value, group.value) << "entity " << FormatHandle(entity.handle) << " group " << group.code;
      ++at;
    }
  }
  EXPECT_EQ(at, groups.size());
}

}  // namespace
}  // namespace qor::host
