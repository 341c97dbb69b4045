/*
 * Checks the radius text that BendRadius writes for rectangular and round sizes, with no settings
 * file, with a file that sets none of the ranges, and with the fixture file. Rectangular sizes
 * pick a fixed radius by range, while round ones are multiplied by a factor.
 */
#include <gtest/gtest.h>

#include <string>

#include "route/route_context.h"
#include "route/bend_radius.h"
#include "support/temp_dir.h"

namespace {

struct RadiusRow {
  std::string name;
  std::string size;
  std::string radius;  // "unchanged" when the size falls in no range
};

std::string RadiusOf(const RouteContext& context, bool rectangular, const std::string& size) {
  // BendRadius leaves the text alone when no range fits, so this word surviving is what shows a
  // gap.
  std::string radius = "unchanged";
  BendRadius(rectangular, size, context.SettingsPath, radius);
  return radius;
}

TEST(BendRadius, DefaultsWithoutASettingsFile) {
  const RouteContext context = RouteContext::ForEditor(1000, "");
  // Both ends of a range belong to it: 280 and 710 give 150.00. 279.9 is cut to 279 and so stays
  // below 280.
  const RadiusRow rows[] = {
      {"below RADIUS100", "250", "100.00"},  {"RADIUS150A itself", "280", "150.00"},
      {"RADIUS150B itself", "710", "150.00"}, {"between 710 and 800", "750", "unchanged"},
      {"RADIUS200A itself", "800", "200.00"}, {"RADIUS200B itself", "1150", "200.00"},
      {"between 1150 and 1250", "1200", "unchanged"}, {"RADIUS300 itself", "1250", "300.00"},
      {"far above", "4000", "300.00"},       {"a decimal size reads as an integer", "279.9", "100.00"},
      {"no number", "", "100.00"},
  };
  for (const RadiusRow& r : rows) EXPECT_EQ(RadiusOf(context, true, r.size), r.radius) << r.name;
  EXPECT_EQ(RadiusOf(context, false, "160"), "160.0") << "round: size x 1.0";
  EXPECT_EQ(RadiusOf(context, false, "212.5"), "212.5");
}

TEST(BendRadius, DefaultsWhenTheFileLacksTheSection) {
  qor::test::TempDir dir;
  // The ranges still come from the defaults: 750 lies in the gap between 710 and 800, and 1250
  // begins the last range.
  const std::string path = dir.Write("QOR.INI", "[ROUTEV]\r\nLAST_W=5\r\n");
  const RouteContext context = RouteContext::ForEditor(1000, path);
  EXPECT_EQ(RadiusOf(context, true, "750"), "unchanged");
  EXPECT_EQ(RadiusOf(context, true, "1250"), "300.00");
  EXPECT_EQ(RadiusOf(context, false, "160"), "160.0");
}

TEST(BendRadius, ReadsTheFixtureSettings) {
  // The path as the module builds it: the profile folder followed by "DAT\QOR.INI".
  const std::string path = qor::test::SourceDir() + "/route/model/tests/data/DAT\\QOR.INI";
  const RouteContext context = RouteContext::ForEditor(1000, path);
  // The rows for 299, 640, 650 and 1001 would come out differently with the defaults, so they show
  // that the file is really read.
  const RadiusRow rows[] = {
      {"below RADIUS100 300", "299", "100.00"},
      {"RADIUS150A 300", "300", "150.00"},
      {"RADIUS150B 600", "600", "150.00"},
      {"between 600 and 650", "640", "unchanged"},
      {"RADIUS200A 650.9 reads as 650", "650", "200.00"},
      {"RADIUS200B 1000", "1000", "200.00"},
      {"RADIUS300 1001", "1001", "300.00"},
  };
  for (const RadiusRow& r : rows) EXPECT_EQ(RadiusOf(context, true, r.size), r.radius) << r.name;
  EXPECT_EQ(RadiusOf(context, false, "160"), "240.0") << "round: 160 x ZLEVEL_RADIUS 1.5";
}

}  // namespace
