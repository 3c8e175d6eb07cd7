// The pure rules of the profile pages.
#include <gtest/gtest.h>

#include "config/app_config.h"
#include "profile/other_user_rules.h"
#include "profile/profile_rules.h"
#include "profile/update_profile_rules.h"
#include "support/failure.h"
#include "support/qt_printers.h"

namespace {

// One row of the size table: a width and a font scale go in, and `factor` is the result expected
// for the pair.
struct FactorCase {
  int width;
  double fontScale;
  double factor;
};

// Turning a picture path into an address needs a known backend host, so this fixture overrides the
// base URL that the whole process shares. TearDown replaces the override, so the test host does
// not carry over to tests that run later.
class ProfileRulesHost : public ::testing::Test {
 protected:
  void SetUp() override { config::overrideBackendBaseUrl(QStringLiteral("https://backend.test")); }
  void TearDown() override { config::overrideBackendBaseUrl(QString()); }
};

}  // namespace

// The factor does not simply grow with the width: it falls back to 1.0 where a new width class
// begins. At font scale 1.0 a width of 450 gives 1.2 but 600 gives 1.0, and 1199 gives 1.2 but
// 1200 gives 1.0.
TEST(OtherUserRules, TheSizeFactorFollowsTheWidthClassAndTheFontScale) {
  const FactorCase cases[] = {
      {375, 1.0, 1.0}, {300, 1.0, 1.0},  {450, 1.0, 1.2},  {599, 1.5, 1.4},  {600, 1.0, 1.0},
      {768, 1.2, 1.2}, {1199, 1.0, 1.2}, {1200, 1.0, 1.0}, {1600, 1.0, 1.2}, {1600, 0.8, 1.0},
  };
  // The factors are computed doubles, hence the tolerance. The streamed width and scale tell which
  // row failed, since the rows share one line.
  for (const FactorCase& c : cases)
    EXPECT_NEAR(other_user_rules::sizeFactor(c.width, c.fontScale), c.factor, 1e-9) << c.width << " " << c.fontScale;
  EXPECT_DOUBLE_EQ(other_user_rules::groupAvatarDiameter(375, 1.0), 45);
  EXPECT_DOUBLE_EQ(other_user_rules::groupAvatarDiameter(600, 1.0), 56);
  EXPECT_DOUBLE_EQ(other_user_rules::groupAvatarDiameter(1200, 2.0), 2 * 56 * 1.15);
}

TEST_F(ProfileRulesHost, TheOtherUsersTextsAndPicture) {
  EXPECT_EQ(other_user_rules::displayName(std::nullopt), "");
  // Without a profile the country prefix still stands, with its trailing space.
  EXPECT_EQ(other_user_rules::subtitle(std::nullopt), "+91 ");
  EXPECT_EQ(other_user_rules::copiedText(std::nullopt), "Name: \nPhone: ");
  GetUserProfile profile;
  profile.firstName = QStringLiteral(" Ravi ");
  EXPECT_EQ(other_user_rules::displayName(profile), "Ravi");
  // A null string counts as a present value and stays blank; only an absent optional becomes
  // "N/A".
  EXPECT_EQ(other_user_rules::fieldValue(QString()), "");
  EXPECT_EQ(other_user_rules::fieldValue(std::nullopt), "N/A");
  // A full address is used as it is; "null" names no picture; a path stays on the backend's host.
  for (const auto& [image, address] :
       {std::pair{"https://cdn.example/r.png", "https://cdn.example/r.png"}, std::pair{"null", ""}, std::pair{"", ""},
        std::pair{"files/r.png", "https://backend.test/files/r.png"}}) {
    profile.profileImage = QString::fromUtf8(image);
    EXPECT_EQ(other_user_rules::pictureAddress(profile), QString::fromUtf8(address)) << image;
  }
}

TEST(OtherUserRules, ASharedGroupBecomesAGroupChatRecord) {
  CommonGroups group;
  group.groupID = QStringLiteral("g1");
  group.groupName = QStringLiteral("Trek");
  group.lastMessage = QStringLiteral("see you");
  group.groupImage = QStringLiteral("/files/g.png");
  const chatModel chat = other_user_rules::groupChat(group);
  EXPECT_EQ(chat.chatId, "g1");
  EXPECT_EQ(chat.title, "Trek");
  EXPECT_EQ(chat.lastMessage, "see you");
  // A shared group has no time or unread count to pass on, so these stay absent instead of turning
  // into an empty text or a zero.
  EXPECT_EQ(chat.lastMessageTime, std::nullopt);
  EXPECT_EQ(chat.chatType, "GROUP");
  EXPECT_EQ(chat.image, "/files/g.png");
  EXPECT_EQ(chat.unreadCount, std::nullopt);
  EXPECT_EQ(chat.mainImage, std::nullopt);
  EXPECT_TRUE(other_user_rules::canOpen(group));
  // The id alone decides here: the title and the picture are still set, yet the group can no
  // longer be opened.
  group.groupID = QString();
  EXPECT_FALSE(other_user_rules::canOpen(group));
}

TEST(ProfileRules, FactorsAndThePictureSizesByWidth) {
  EXPECT_DOUBLE_EQ(profile_rules::widthFactor(300), 0.85);
  EXPECT_DOUBLE_EQ(profile_rules::widthFactor(1600), 1.3);
  EXPECT_DOUBLE_EQ(profile_rules::heightFactor(600), 0.85);
  EXPECT_DOUBLE_EQ(profile_rules::heightFactor(2000), 1.25);
  // The limit of 600 is inclusive, and the picture shrinks just past it: the radius is 78 at 600
  // and 65 at 601.
  EXPECT_DOUBLE_EQ(profile_rules::pictureRadius(600), 60 * 1.3);
  EXPECT_DOUBLE_EQ(profile_rules::pictureRadius(601), 50 * 1.3);
  EXPECT_DOUBLE_EQ(profile_rules::badgeRadius(375), 13);
  EXPECT_DOUBLE_EQ(profile_rules::badgeRadius(1024), 11 * 1.3);
}

// A set flag is not enough. Placeholder texts count as no value, so a flag left from an earlier
// address cannot mark an empty row as verified.
TEST(ProfileRules, TheMarksNeedTheFlagAndAValueThatSaysSomething) {
  using profile_rules::Mark;
  EXPECT_EQ(profile_rules::markFor(true, QStringLiteral("9876543210")), Mark::Verified);
  EXPECT_EQ(profile_rules::markFor(false, QStringLiteral("9876543210")), Mark::Warning);
  for (const char* value : {"", "Set About", "Not Configured"})
    EXPECT_EQ(profile_rules::markFor(true, QString::fromUtf8(value)), Mark::Warning) << value;
}

// The order of the rows is part of the rule, and the index checks below rely on it: 3 is User ID,
// 4 is About and 5 is Company Name.
TEST(ProfileRules, RowsOfAnEmptyProfileAndTheCopiedLines) {
  const QList<profile_rules::Row> empty = profile_rules::rows(std::nullopt);
  QStringList labels, values;
  for (const profile_rules::Row& row : empty) {
    labels.append(row.label);
    values.append(row.value);
  }
  EXPECT_EQ(labels, QStringList({"Name", "Phone", "Email", "User ID", "About", "Company Name", "Designation"}));
  EXPECT_EQ(values, QStringList({"", "", "Set About", "", "Set About", "Set About", "Set About"}));
  EXPECT_TRUE(empty.at(5).dividerBefore);
  EXPECT_FALSE(empty.at(4).copyable);
  EXPECT_TRUE(empty.at(3).copyable);
  EXPECT_FALSE(profile_rules::closingDivider(std::nullopt));
  // The copied text leaves missing values blank where the rows show "Set About", and it has no
  // lines for User ID and About.
  EXPECT_EQ(profile_rules::copiedText(std::nullopt), "Name: \nPhone: \nEmail: \nCompany Name: \nDesignation: ");
}

// Showing is lenient and sending is strict. "14/02/1990" is shown unchanged because it cannot be
// read as an ISO date, but sending it throws a Failure, so no unreadable date reaches the backend.
// A null text is sent as no date.
TEST(UpdateProfileRules, BirthDatesAreShownAsDayMonthYearAndSentAsIsoDates) {
  EXPECT_EQ(update_profile_rules::shownBirthDate(std::nullopt), "");
  EXPECT_EQ(update_profile_rules::shownBirthDate(QString()), "");
  EXPECT_EQ(update_profile_rules::shownBirthDate(QStringLiteral("1990-02-14T00:00:00")), "14-Feb-1990");
  EXPECT_EQ(update_profile_rules::shownBirthDate(QStringLiteral("1990-02-14")), "14-Feb-1990");
  EXPECT_EQ(update_profile_rules::shownBirthDate(QStringLiteral("14/02/1990")), "14/02/1990");
  EXPECT_EQ(update_profile_rules::sentBirthDate(QStringLiteral("14-Feb-1990")), "1990-02-14");
  EXPECT_EQ(update_profile_rules::sentBirthDate(QString()), std::nullopt);
  EXPECT_THROW(update_profile_rules::sentBirthDate(QStringLiteral("14/02/1990")), Failure);
  EXPECT_EQ(update_profile_rules::readShown(QStringLiteral("01-Jan-1900")), QDate(1900, 1, 1));
}
