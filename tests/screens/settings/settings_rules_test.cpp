// The pure rules of the settings screens: sizes by width, the header's texts,
// the device list's duplicates, times and icons.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "config/app_config.h"
#include "lists/device_list_rules.h"
#include "records/profile_model.h"
#include "settings/delete_account_rules.h"
#include "settings/privacy_policy_rules.h"
#include "settings/settings_rules.h"
#include "support/failure.h"
#include "support/zone_guard.h"

namespace {

// Times count back from a fixed noon, so a larger minutesAgo is an older session: 60 gives 11:00
// and 900 gives 21:00 the day before. The session id doubles as the device name.
DeviceModel session(const char* sessionId, const char* deviceId, qint64 minutesAgo, bool current = false) {
  DeviceModel device;
  device.sessionId = QString::fromLatin1(sessionId);
  device.deviceId = QString::fromLatin1(deviceId);
  device.deviceName = QString::fromLatin1(sessionId);
  device.lastActivityTime = QDateTime(QDate(2026, 12, 16), QTime(12, 0)).addSecs(-60 * minutesAgo);
  device.isCurrentDevice = current;
  return device;
}

// Keeps the order of the list, so a comparison checks both which sessions remain and where they
// stand.
QStringList sessionIds(const QList<DeviceModel>& devices) {
  QStringList ids;
  for (const DeviceModel& device : devices) ids.append(device.sessionId);
  return ids;
}

}  // namespace

// The rows sit on both sides of the limits at 360, 600 and 1024. The radius grows once, at 600,
// from 35 to 35 * 1.15 = 40.25; at 1024 only the factor changes.
TEST(SettingsRules, TheMenuFactorAndAvatarFollowTheWidth) {
  const struct {
    int width;
    double factor;
    double radius;
  } rows[] = {{359, 0.9, 35},     {360, 1.0, 35},      {599, 1.0, 35},
              {600, 1.05, 40.25}, {1023, 1.05, 40.25}, {1024, 1.1, 40.25}};
  for (const auto& row : rows) {
    EXPECT_DOUBLE_EQ(settings_rules::widthFactor(row.width), row.factor) << row.width;
    EXPECT_DOUBLE_EQ(settings_rules::avatarDiameter(row.width, 1.0), 2 * row.radius) << row.width;
  }
  EXPECT_NEAR(settings_rules::avatarDiameter(800, 1.2), 96.6, 1e-9);
}

TEST(SettingsRules, TheHeaderTextsHaveTheirFallbacks) {
  profileModel profile;
  EXPECT_EQ(settings_rules::headerName(profile), "User");
  EXPECT_EQ(settings_rules::headerAbout(profile), "What's happening?");
  EXPECT_EQ(settings_rules::headerPicture(profile), std::nullopt);
  // A last name alone stands without a leading space.
  profile.lastName = QStringLiteral("Rao");
  EXPECT_EQ(settings_rules::headerName(profile), "Rao");
  profile.firstName = QStringLiteral("Asha");
  EXPECT_EQ(settings_rules::headerName(profile), "Asha Rao");
  // A text that is set but empty is shown as it is; the fallback is only for one that was never
  // set.
  profile.about = QString();
  EXPECT_EQ(settings_rules::headerAbout(profile), "");
  // The word "null" sent as text counts as no picture, just like an empty address.
  for (const char* none : {"", "null"}) {
    profile.profileImage = QString::fromLatin1(none);
    EXPECT_EQ(settings_rules::headerPicture(profile), std::nullopt) << none;
  }
  profile.profileImage = QStringLiteral("https://elsewhere.example/p.png");
  // An absolute address is prefixed all the same.
  EXPECT_EQ(settings_rules::headerPicture(profile), config::backendBaseUrl() + "https://elsewhere.example/p.png");
}

TEST(SettingsRules, ThePercentageIsTruncated) {
  EXPECT_EQ(settings_rules::fontPercent(1.0), 100);
  EXPECT_EQ(settings_rules::fontPercent(0.8), 80);
  EXPECT_EQ(settings_rules::fontPercent(1.8), 180);
  // 1.15 has no exact double, and 1.15 * 100 comes out just under 115, so cutting off the fraction
  // gives 114.
  EXPECT_EQ(settings_rules::fontPercent(1.15), 114);
  double scale = 1.0;
  for (int step = 1; step <= 8; ++step) {
    // Each step works in whole tenths, for instance (1.0 * 10 + 1) / 10 = 1.1. Adding 0.1 again
    // and again would collect rounding errors, and a value slightly under a tenth loses a whole
    // percent when truncated.
    scale = (scale * 10 + 1) / 10;
    // The eighth step should land on 1.8; this ends the loop if rounding takes it past that.
    if (scale > 1.8) break;
    EXPECT_EQ(settings_rules::fontPercent(scale), 100 + 10 * step) << scale;
  }
  scale = 1.0;
  for (int step = 1; step <= 2; ++step) {
    scale = (scale * 10 - 1) / 10;
    EXPECT_EQ(settings_rules::fontPercent(scale), 100 - 10 * step) << scale;
  }
}

TEST(DeviceListRules, OneCardPerDeviceIdInTheFirstPlace) {
  // a1 and a2 share a device: the later one wins in a1's place; c1 and c2 tie: the earlier stays.
  const QList<DeviceModel> input = {session("a1", "A", 60), session("b1", "B", 5), session("a2", "A", 10),
                                    session("c1", "C", 30), session("c2", "C", 30)};
  // The device id decides which sessions belong together. a2, active 10 minutes ago, beats a1 at
  // 60 and moves into first place, ahead of b1.
  EXPECT_EQ(sessionIds(device_list_rules::deduplicateDevicesByIp(input)), QStringList({"a2", "b1", "c1"}));
  // A current session always wins, and a non-current one never replaces it.
  const QList<DeviceModel> current = {session("a1", "A", 600, true), session("a2", "A", 1),
                                      session("a3", "A", 900, true)};
  // a2 is the most recent but not current, so it can't replace a1. a3 is current too and replaces
  // a1 although its activity is older.
  EXPECT_EQ(sessionIds(device_list_rules::deduplicateDevicesByIp(current)), QStringList({"a3"}));
  // Sessions without a device id collapse into one card.
  const QList<DeviceModel> unnamed = {session("x", "", 5), session("y", "", 1)};
  EXPECT_EQ(sessionIds(device_list_rules::deduplicateDevicesByIp(unnamed)), QStringList({"y"}));
}

namespace {

// Adds nothing to its base; it gives the zone tests a suite name of their own.
class DeviceActivity : public InEachZone {};

}  // namespace

TEST_P(DeviceActivity, TheLastActivityReadsInWords) {
  const QDateTime now(QDate(2025, 3, 6), QTime(12, 0));
  // Units are cut down, not rounded: 23 hours 59 minutes reads "23 hours ago". From 24 hours on
  // the date is shown, day first and without leading zeros. A negative value lies after now, as
  // with a clock that runs ahead, and reads "Just now".
  const struct {
    qint64 secondsAgo;
    const char* text;
  } rows[] = {{59, "Just now"},         {60, "1 min ago"},       {12 * 60, "12 mins ago"},
              {59 * 60, "59 mins ago"}, {60 * 60, "1 hour ago"}, {(23 * 60 + 59) * 60, "23 hours ago"},
              {24 * 3600, "5/3/2025"},  {-3600, "Just now"}};
  for (const auto& row : rows)
    EXPECT_EQ(device_list_rules::formatDateTime(now.addSecs(-row.secondsAgo), now), QString::fromLatin1(row.text))
        << row.secondsAgo;
}

// The service's times at 12:00 UTC on 7 March 2025, read as the device list
// reads them: a time without zone is UTC, its day the local one.
TEST_P(DeviceActivity, AServiceTimeShowsOnTheLocalClock) {
  const QDateTime now = QDateTime::fromString(QStringLiteral("2025-03-07T12:00:00Z"), Qt::ISODate);
  // The last two rows are 40 and 33 hours old, so they show a date, and the date depends on the
  // zone. 20:00 UTC on the 5th is already the 6th in the third zone, and 03:00 UTC on the 6th is
  // still the 5th in the second.
  const struct {
    const char* time;
    PerZone text;
  } rows[] = {{"2025-03-07T11:00:00", PerZone::everywhere("1 hour ago")},
              {"2025-03-07T11:00:00Z", PerZone::everywhere("1 hour ago")},
              {"2025-03-07T11:59:30.500", PerZone::everywhere("Just now")},
              {"2025-03-05T20:00:00", {"5/3/2025", "5/3/2025", "6/3/2025"}},
              {"2025-03-06T03:00:00", {"6/3/2025", "5/3/2025", "6/3/2025"}}};
  for (const auto& row : rows) {
    // The time goes through fromJson so that the reading of a time without zone is tested along
    // with the wording.
    const DeviceModel device = DeviceModel::fromJson(QJsonObject{{"lastActivityTime", QString::fromLatin1(row.time)}});
    EXPECT_EQ(device_list_rules::formatDateTime(device.lastActivityTime, now), row.text.in(GetParam())) << row.time;
  }
}

// Runs both DeviceActivity tests once for each zone; without it they have no parameter to run
// with.
INSTANTIATE_TEST_SUITE_P(Zones, DeviceActivity, everyTableZone(), zoneParamName);

TEST(DeviceListRules, TheIconFollowsTheFirstWordFound) {
  // The order of the words matters: "Windows Phone" of type Android shows android, not
  // desktop_windows. A word also counts inside a longer one: "Studios-PC" holds "ios" and gets the
  // iPhone icon. Where no word is found, as for "Office PC", the icon is devices.
  const struct {
    const char* type;
    const char* name;
    const char* icon;
  } rows[] = {{"Desktop", "Office PC", "devices"},
              {"Desktop", "MacBook", "laptop_mac"},
              {"Desktop", "Studios-PC", "phone_iphone"},
              {"Android", "Windows Phone", "android"},
              {"Web", "Chrome on Windows", "desktop_windows"},
              {"Mobile", "iPhone 15", "phone_iphone"}};
  for (const auto& row : rows)
    EXPECT_EQ(device_list_rules::getDeviceIcon(QString::fromLatin1(row.type), QString::fromLatin1(row.name)),
              QString::fromLatin1(row.icon))
        << row.name;
}

TEST(DeviceListRules, TheHeaderStripReadsTheProfileAnswer) {
  const auto read = [](const char* json) {
    return device_list_rules::headerProfileOf(QJsonDocument::fromJson(json).object());
  };
  // A refused answer gives no profile at all, even when it carries data. A successful one without
  // data still gives a profile, with the fallback name.
  EXPECT_EQ(read(R"({"success":false,"data":{"firstName":"A"}})"), std::nullopt);
  EXPECT_EQ(read(R"({"success":true,"data":null})")->userName, "User");
  EXPECT_EQ(read(R"({"success":true,"data":{"firstName":"","lastName":"","name":null}})")->userName, "User");
  EXPECT_EQ(read(R"({"success":true,"data":{"firstName":"","lastName":"Rao"}})")->userName, "Rao");
  EXPECT_EQ(read(R"({"success":true,"data":{"firstName":"Asha","lastName":"Rao"}})")->userName, "Asha Rao");
  // When both numbers are present, mobile goes before phone.
  EXPECT_EQ(read(R"({"success":true,"data":{"mobile":"123","phone":"456"}})")->mobileNumber, "123");
  // A value of the wrong kind throws instead of falling back, so callers must be ready for a
  // Failure.
  EXPECT_THROW(read(R"({"success":true,"data":{"firstName":7}})"), Failure);
}

TEST(WidthClasses, ThePrivacyPageAndTheDeletionRequestChangeAtTheirBreakpoints) {
  using privacy_policy_rules::WidthClass;
  // Each pair of rows stands on the two sides of a limit: 600, 900 and 1600. The title size does
  // not simply grow with the width; it goes 18, 20, 18, 28. No limit means the content may take
  // the full width.
  const struct {
    int width;
    WidthClass widthClass;
    double title;
    std::optional<int> limit;
  } rows[] = {{599, WidthClass::mobile, 18, std::nullopt}, {600, WidthClass::tablet, 20, std::nullopt},
              {899, WidthClass::tablet, 20, std::nullopt}, {900, WidthClass::desktop, 18, 800},
              {1599, WidthClass::desktop, 18, 800},        {1600, WidthClass::large, 28, 1100}};
  for (const auto& row : rows) {
    const WidthClass found = privacy_policy_rules::widthClassOf(row.width);
    EXPECT_EQ(found, row.widthClass) << row.width;
    EXPECT_EQ(privacy_policy_rules::sizesFor(found).barTitle, row.title) << row.width;
    EXPECT_EQ(privacy_policy_rules::sizesFor(found).maximumWidth, row.limit) << row.width;
  }
  EXPECT_EQ(delete_account_rules::sizesFor(1600).cardMaximumWidth, 800);
  EXPECT_EQ(delete_account_rules::sizesFor(1599).cardMaximumWidth, 600);
  EXPECT_EQ(delete_account_rules::sizesFor(899).cardMaximumWidth, std::nullopt);
  EXPECT_EQ(delete_account_rules::sizesFor(600).barTitle, 20);
  EXPECT_EQ(delete_account_rules::sizesFor(599).sideMargin, 16);
}

TEST(DeleteAccountRules, TheCodeLoginAnswerIsReadForTheCheckOnly) {
  const auto json = [](const char* text) { return QJsonValue(QJsonDocument::fromJson(text).object()); };
  // A token is enough even when success is false, and success is enough without a token. A null
  // token counts as none.
  EXPECT_TRUE(delete_account_rules::acceptsCode(json(R"({"success":false,"accessToken":"t"})")));
  EXPECT_TRUE(delete_account_rules::acceptsCode(json(R"({"success":true})")));
  EXPECT_FALSE(delete_account_rules::acceptsCode(json(R"({"success":false,"accessToken":null})")));
  // Built directly, because the json helper turns anything that isn't an object into an empty
  // object.
  EXPECT_FALSE(delete_account_rules::acceptsCode(QJsonValue(QStringLiteral("OK"))));
  // Both spellings of the key are read, and a number is turned into text.
  EXPECT_EQ(delete_account_rules::openedSession(json(R"({"sessionID":42})")), QStringLiteral("42"));
  EXPECT_EQ(delete_account_rules::openedSession(json(R"({"sessionId":"s-1"})")), QStringLiteral("s-1"));
  EXPECT_EQ(delete_account_rules::openedSession(json(R"({"accessToken":"t"})")), std::nullopt);
  // The number is too large for 32 bits, and all ten digits must come through, with no exponent. A
  // null becomes an empty text.
  EXPECT_EQ(delete_account_rules::mobileNumberOf(json(R"({"mobileNo":9876543210})")), "9876543210");
  EXPECT_EQ(delete_account_rules::mobileNumberOf(json(R"({"mobileNo":null})")), "");
}
