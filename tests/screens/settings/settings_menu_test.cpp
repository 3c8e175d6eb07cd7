// The settings menu: its header from the own profile, its entries, and what
// a failed or broken load leaves.
#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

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
  // Returns as soon as the page is pushed, when the profile may still be loading. Wait with
  // loaded() before checking the header.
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

  // Titles and routes are paired by position, so a new entry needs a line in both lists at the
  // same index. The first pair is "Account" with "/device_list".
  const QStringList titles = {"Account", "Manage Credentials", "Chats",        "Notifications",
                              "Device",  "Privacy Policy",     "Verification", "Delete Request"};
  const QStringList routes = {"/device_list", "/manage_credentials", "/theme_settings", "/notification",
                              "/deviceinfo",  "/privacy-policy",     "/verification",   "/delete_account"};
  // Stops the test on a different count, since at(index) below needs an item for every title.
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

// No answer leaves the menu waiting: its entries show with the header's
// fallbacks, a notice tells why in the service's own words, and the bar's
// reload button loads the header again.
TEST_F(SettingsMenuTest, AnswersThatAreNotAProfileShowTheEntriesAndAWayToLoadAgain) {
  // The notice takes the first of the errors, then the message, then the general text: "Token
  // revoked" wins over "No". A 500 answer with a message is treated the same way, while bodies
  // that aren't JSON or hold wrong kinds get the general text.
  const struct {
    const char* name;
    int status;
    QByteArray body;
    const char* notice;
  } rows[] = {
      {"refused without a message", 200, R"({"success":false})", "Failed to load profile"},
      {"refused with a message", 200, R"({"success":false,"message":"Profile locked"})", "Profile locked"},
      {"refused with errors", 200, R"({"success":false,"errors":["Token revoked"],"message":"No"})", "Token revoked"},
      {"plain text", 200, "Service busy", "Failed to load profile"},
      {"success without data", 200, R"({"success":true})", "Failed to load profile"},
      {"success with data of wrong kinds", 200, R"({"success":true,"data":{"firstName":5}})", "Failed to load profile"},
      {"a server error", 500, R"({"success":false,"message":"Service busy","data":null})", "Service busy"},
      {"a server error page", 500, "<!DOCTYPE html><html><body>Internal error</body></html>", "Failed to load profile"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The fault covers the next answer only, so the first load fails and the reload further down
    // gets the real profile.
    backend().injectFault(QStringLiteral("/api/user/getprofile"), fake::Fault::answer(row.status, row.body));
    SettingsScreen* menu = openMenu();
    ASSERT_TRUE(loaded(menu));
    EXPECT_EQ(menu->nameLabel()->text(), "User");
    EXPECT_EQ(menu->aboutLabel()->text(), "What's happening?");
    EXPECT_TRUE(menu->avatar()->showsPersonIcon());
    EXPECT_TRUE(menu->items().first()->isVisible());
    EXPECT_EQ(notice(), QString::fromUtf8(row.notice));
    EXPECT_EQ(shownNotice()->colour, QColor::fromRgba(0xFFE16B6B));
    EXPECT_FALSE(log.anyContains(QStringLiteral("Unhandled failure")));
    ASSERT_TRUE(menu->reloadButton()->isVisible());
    // Removes the failure notice, so that the later check for an empty notice would catch one
    // raised by the reload.
    SnackBarMessenger::of(navigator)->clear();

    tap(menu->reloadButton());
    ASSERT_TRUE(loaded(menu));
    EXPECT_EQ(menu->nameLabel()->text(), "Asha Rao");
    EXPECT_FALSE(menu->reloadButton()->isVisible());
    EXPECT_EQ(notice(), "");
    tap(menu->items().first());
    EXPECT_EQ(navigator->currentRouteName(), "/device_list");
    navigator->pop();
    // Leaves only the first page, from which the next row opens a fresh menu.
    tap(menu->appBar()->backButton());
    EXPECT_EQ(navigator->currentRouteName(), "/home");
    // Without this, an "Unhandled failure" from one row would also fail the rows after it.
    log.clear();
  }
}

TEST_F(SettingsMenuTest, WithoutAConnectionTheEntriesShowAndBackStillWorks) {
  // The connection must be gone before the menu opens, because opening it starts the load.
  fakes.connectivity->report({platform::ConnectionKind::None});
  SettingsScreen* menu = openMenu();
  ASSERT_TRUE(loaded(menu));
  EXPECT_EQ(notice(), "No internet connection");
  EXPECT_EQ(menu->nameLabel()->text(), "User");
  EXPECT_TRUE(menu->reloadButton()->isVisible());
  EXPECT_FALSE(log.anyContains(QStringLiteral("Unhandled failure")));
  // The connection is back before the tap, so the reload can reach the backend.
  fakes.connectivity->report({platform::ConnectionKind::Wifi});
  tap(menu->reloadButton());
  ASSERT_TRUE(waitUntil([&] { return menu->nameLabel()->text() == QLatin1String("Asha Rao"); }));
  tap(menu->appBar()->backButton());
  EXPECT_EQ(navigator->currentRouteName(), "/home");
}

TEST_F(SettingsMenuTest, ThemeAndFontScaleRedrawTheMenu) {
  SettingsScreen* menu = openMenu({800, 800});
  ASSERT_TRUE(loaded(menu));
  // At a width of 800 the radius is 35 * 1.15 = 40.25, which makes a diameter of 80.5. The font
  // scale multiplies it: 80.5 * 1.2 = 96.6. The fixture's TearDown sets the scale back to 1.0 for
  // the tests that follow.
  EXPECT_DOUBLE_EQ(menu->avatar()->diameter(), 80.5);
  awaitTask(ThemeManager::instance().setFontScale(1.2));
  EXPECT_NEAR(menu->avatar()->diameter(), 96.6, 1e-9);
  useTheme(true);
  // grab() paints the bar, so this checks the colour really drawn, at a point near the corner.
  EXPECT_EQ(menu->appBar()->grab().toImage().pixelColor(2, 2), QColor::fromRgba(0xFF1F1F1F));
}

TEST_F(SettingsMenuTest, AMenuThatFitsItsWindowShowsNoScrollBar) {
  SettingsScreen* menu = openMenu({1280, 720});
  ASSERT_TRUE(loaded(menu));
  // Delivers the layout requests still waiting in the queue, so the rows have their final places
  // before they are measured.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  auto* area = menu->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  QWidget* content = area->widget();
  // Everything fits: the entries end above the bottom of the view.
  const QList<IconRow*> rows = content->findChildren<IconRow*>();
  // With no rows, bottom would stay 0 and the check that everything fits would pass without
  // testing anything.
  ASSERT_FALSE(rows.isEmpty());
  int bottom = 0;
  for (const IconRow* row : rows) bottom = std::max(bottom, row->geometry().bottom());
  // An ASSERT because the scroll bar checks only mean something when the rows do fit the view.
  ASSERT_LT(bottom, area->viewport()->height());
  EXPECT_FALSE(area->verticalScrollBar()->isVisible());
  // A maximum of 0 means there is no distance to scroll, which a hidden bar alone would not prove.
  EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
}
