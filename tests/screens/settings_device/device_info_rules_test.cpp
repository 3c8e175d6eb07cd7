// The device facts' formatters, categories and report.
#include <gtest/gtest.h>

#include "settings/device/device_info_rules.h"

using namespace device_info_rules;

namespace {

// Checks the pure text rules behind the device facts, with no screen or platform fakes: formatting
// numbers, choosing a connection's name, splitting a version, and turning a flat map of rows into
// categories and then into the report. The two helpers build a map from literals in the order
// given and reduce categories to their titles. Order matters throughout, since both the map and
// the categories are compared by position.
InfoMap mapOf(std::initializer_list<std::pair<const char*, const char*>> rows) {
  InfoMap map;
  for (const auto& [label, value] : rows) map.put(QString::fromUtf8(label), QString::fromUtf8(value));
  return map;
}

QStringList titlesOf(const Categories& categories) {
  QStringList titles;
  for (const auto& category : categories) titles.append(category.first);
  return titles;
}

}  // namespace

TEST(DeviceInfoRules, ByteCountsCarryTwoDecimalsAndAUnitUpToExabytes) {
  // The unit changes at powers of 1024, so 1023 still shows as bytes. 1152 is exactly 1.125 KB, a
  // true tie, and shows that halves round up. The largest value is one byte short of 8 EB and
  // rounds to it.
  const struct {
    qint64 bytes;
    const char* shown;
  } cases[] = {
      {0, "0 B"},
      {-5, "0 B"},
      {1, "1.00 B"},
      {512, "512.00 B"},
      {1023, "1023.00 B"},
      {1024, "1.00 KB"},
      {1152, "1.13 KB"},
      {1048576, "1.00 MB"},
      {16384LL * 1048576, "16.00 GB"},
      {1LL << 40, "1.00 TB"},
      {1LL << 50, "1.00 PB"},
      {3LL << 50, "3.00 PB"},
      {1LL << 60, "1.00 EB"},
      {std::numeric_limits<qint64>::max(), "8.00 EB"},
  };
  for (const auto& row : cases) EXPECT_EQ(formatBytes(row.bytes), QString::fromUtf8(row.shown)) << row.bytes;
}

TEST(DeviceInfoRules, TheScreenDiagonalIsInInchesWithOneDecimal) {
  EXPECT_EQ(getScreenSizeInches(1920, 1080, 144), QStringLiteral("15.3 in"));
  // A size of zero is a valid length, but a density of zero or below cannot be divided by and
  // gives "Unknown".
  EXPECT_EQ(getScreenSizeInches(0, 0, 96), QStringLiteral("0.0 in"));
  EXPECT_EQ(getScreenSizeInches(1920, 1080, 0), QStringLiteral("Unknown"));
  EXPECT_EQ(getScreenSizeInches(1920, 1080, -1), QStringLiteral("Unknown"));
  // 1.125 has an exact binary form, so this is a real tie and not a rounding accident.
  EXPECT_EQ(fixedDecimals(1.125, 2), QStringLiteral("1.13"));
  EXPECT_EQ(fixedDecimals(1.5, 2), QStringLiteral("1.50"));
}

TEST(DeviceInfoRules, ConnectionKindsNameTheFirstThatHolds) {
  using platform::ConnectionKind;
  // The order of the list does not decide: Mobile stands first, yet WiFi is named. The ranking is
  // WiFi, then mobile data, then Ethernet.
  EXPECT_EQ(connectionType({ConnectionKind::Mobile, ConnectionKind::Wifi}), QStringLiteral("WiFi"));
  EXPECT_EQ(connectionType({ConnectionKind::Mobile}), QStringLiteral("Mobile Data"));
  EXPECT_EQ(connectionType({ConnectionKind::Ethernet}), QStringLiteral("Ethernet"));
  EXPECT_EQ(connectionType({ConnectionKind::Ethernet, ConnectionKind::Mobile}), QStringLiteral("Mobile Data"));
  // A VPN alone names no carrier, so it counts the same as an empty list.
  EXPECT_EQ(connectionType({ConnectionKind::Vpn}), QStringLiteral("No Internet"));
  EXPECT_EQ(connectionType({ConnectionKind::None}), QStringLiteral("No Internet"));
  EXPECT_EQ(connectionType({}), QStringLiteral("No Internet"));
}

TEST(DeviceInfoRules, TheVersionSplitsAtItsFirstPlus) {
  EXPECT_EQ(versionOf(QStringLiteral("1.0.0+1")), QStringLiteral("1.0.0"));
  EXPECT_EQ(buildNumberOf(QStringLiteral("1.0.0+1")), QStringLiteral("1"));
  EXPECT_EQ(versionOf(QStringLiteral("1.0.0")), QStringLiteral("1.0.0"));
  // Without a plus the whole text is the version and the build number is empty.
  EXPECT_EQ(buildNumberOf(QStringLiteral("1.0.0")), QString());
  // The build number ends at the second plus, so "beta" is not part of it.
  EXPECT_EQ(buildNumberOf(QStringLiteral("2.1+7+beta")), QStringLiteral("7"));
}

TEST(DeviceInfoRules, AMapKeepsTheFirstPlaceOfALabel) {
  InfoMap map = mapOf({{"A", "1"}, {"B", "2"}});
  // Putting a known label again replaces its value where it stands: A becomes 3 and stays ahead of
  // B, with no third row.
  map.put(QStringLiteral("A"), QStringLiteral("3"));
  ASSERT_EQ(map.rows().size(), 2);
  EXPECT_EQ(map.rows().front(), (InfoMap::Row{QStringLiteral("A"), QStringLiteral("3")}));
}

TEST(DeviceInfoRules, CategoriesStandInTheirOrderAndEmptyOnesAreLeftOut) {
  // The rows are deliberately not grouped: "User Name" comes fifth here but ends up in "Other",
  // the last category.
  const InfoMap full = mapOf({{"Universal Device ID", "id"},
                              {"App Name", "Tavelo"},
                              {"Resolution (px)", "1 × 1"},
                              {"Computer Name", "pc"},
                              {"User Name", "me"},
                              {"System Memory (MB)", "8"},
                              {"Language", "en"},
                              {"OS Build Number", "6.1"},
                              {"Connection Type", "WiFi"}});
  const Categories categories = categorizeInfo(full);
  EXPECT_EQ(titlesOf(categories), (QStringList{"Device Identity", "System & OS", "Display", "Memory & Storage",
                                               "Network", "App Info", "Other"}));
  // Inside a category the rows keep the map's order, whichever list they came from.
  const InfoMap& system = categories.at(1).second;
  EXPECT_EQ(system.rows().at(0).first, QStringLiteral("Language"));
  EXPECT_EQ(system.rows().at(1).first, QStringLiteral("OS Build Number"));
  EXPECT_EQ(categories.last().second.rows().front().first, QStringLiteral("User Name"));
  // A single row gives a single category, so the other six titles are left out.
  EXPECT_EQ(titlesOf(categorizeInfo(mapOf({{"Connection Type", "WiFi"}}))), QStringList{"Network"});
}

TEST(DeviceInfoRules, TheReportHasAHeaderARuleAndOneBlockPerCategory) {
  // The rule is 30 line characters. A blank line follows it, then the title in brackets and one
  // "label: value" line, which ends in a newline too.
  EXPECT_EQ(reportText(categorizeInfo(mapOf({{"Connection Type", "WiFi"}}))),
            QStringLiteral("\U0001F4F1 Device Information\n") + QString(30, QChar(0x2500)) +
                QStringLiteral("\n\n[Network]\nConnection Type: WiFi\n"));
}
