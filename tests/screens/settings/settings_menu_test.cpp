// The settings menu: its header from the own profile, its entries, and what
// a failed or broken load leaves.
#include <QAbstractButton>

#include "settings/icon_row.h"
#include "settings/profile_avatar.h"
#include "settings/settings_screen.h"
#include "settings_fixture.h"
#include "widgets/page_bar.h"
#include "widgets/snack_bar.h"
#include "widgets/wrapping_text.h"

namespace {

class SettingsMenuTest : public SettingsTest {
 protected:
  SettingsScreen* openMenu(QSize size = {420, 800}) {
    return open(new SettingsScreen, QStringLiteral("/setting"), size);
  }
  bool loaded(SettingsScreen* menu) {
    return waitUntil([&] { return !menu->isLoading(); });
  }
};

}  // namespace

TEST_F(SettingsMenuTest, TheHeaderShowsTheProfileAndEachEntryPushesItsRoute) {
  SettingsScreen* menu = openMenu();
  ASSERT_TRUE(loaded(menu));
  EXPECT_EQ(menu->nameLabel()->text(), "Asha Rao");
  EXPECT_EQ(menu->aboutLabel()->text(), "Reading in the sun");
  EXPECT_TRUE(menu->avatar()->showsPersonIcon());
  EXPECT_TRUE(log.anyContains(QStringLiteral("Raw profile response: ")));

  const QStringList titles = {"Account", "Manage Credentials", "Chats",        "Notifications",
                              "Device",  "Privacy Policy",     "Verification", "Delete Request"};
  const QStringList routes = {"/device_list", "/manage_credentials", "/theme_settings", "/notification",
                              "/deviceinfo",  "/privacy-policy",     "/verification",   "/delete_account"};
  ASSERT_EQ(menu->items().size(), titles.size());
  for (int index = 0; index < titles.size(); ++index) {
    EXPECT_EQ(menu->items().at(index)->titleLabel()->text(), titles.at(index));
    tap(menu->items().at(index));
    EXPECT_EQ(navigator->currentRouteName(), routes.at(index));
    navigator->pop();
  }
  tap(menu->header());
  EXPECT_EQ(navigator->currentRouteName(), "/profile");
  navigator->pop();
  // Coming back does not load the profile again.
  EXPECT_EQ(sentTo(QStringLiteral("/api/user/getprofile")).size(), 1u);
  tap(menu->appBar()->backButton());
  EXPECT_EQ(navigator->currentRouteName(), "/home");
}

TEST_F(SettingsMenuTest, AnswersThatAreNotAProfile) {
  const struct {
    const char* name;
    QByteArray body;
    bool loads;          // the spinner goes
    const char* notice;  // "" for none
  } rows[] = {
      {"refused without a message", R"({"success":false})", true, "Failed to load profile"},
      {"refused with a message", R"({"success":false,"message":"Profile locked"})", true, "Profile locked"},
      {"plain text", "Service busy", true, ""},
      {"success without data", R"({"success":true})", false, ""},
      {"success with data of wrong kinds", R"({"success":true,"data":{"firstName":5}})", false, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    backend().injectFault(QStringLiteral("/api/user/getprofile"), fake::Fault::answer(200, row.body));
    SettingsScreen* menu = openMenu();
    if (row.loads) {
      ASSERT_TRUE(loaded(menu));
      EXPECT_EQ(menu->nameLabel()->text(), "User");
      EXPECT_EQ(menu->aboutLabel()->text(), "What's happening?");
    } else {
      ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("fetchProfile")); }));
      EXPECT_TRUE(menu->isLoading());
    }
    EXPECT_EQ(notice(), QString::fromUtf8(row.notice));
    if (*row.notice) {
      EXPECT_EQ(shownNotice()->colour, QColor::fromRgba(0xFFE16B6B));
    }
    tap(menu->appBar()->backButton());
    EXPECT_EQ(navigator->currentRouteName(), "/home");
    SnackBarMessenger::of(navigator)->clear();
    log.clear();
  }
}

TEST_F(SettingsMenuTest, WithoutAConnectionTheSpinnerStaysAndBackStillWorks) {
  fakes.connectivity->report({platform::ConnectionKind::None});
  SettingsScreen* menu = openMenu();
  ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("No internet connection")); }));
  EXPECT_TRUE(menu->isLoading());
  EXPECT_EQ(notice(), "");
  tap(menu->appBar()->backButton());
  EXPECT_EQ(navigator->currentRouteName(), "/home");
  fakes.connectivity->report({platform::ConnectionKind::Wifi});
}

TEST_F(SettingsMenuTest, ThemeAndFontScaleRedrawTheMenu) {
  SettingsScreen* menu = openMenu({800, 800});
  ASSERT_TRUE(loaded(menu));
  EXPECT_DOUBLE_EQ(menu->avatar()->diameter(), 80.5);
  awaitTask(ThemeManager::instance().setFontScale(1.2));
  EXPECT_NEAR(menu->avatar()->diameter(), 96.6, 1e-9);
  useTheme(true);
  EXPECT_EQ(menu->appBar()->grab().toImage().pixelColor(2, 2), QColor::fromRgba(0xFF1F1F1F));
}
