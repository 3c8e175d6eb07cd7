// Pictures of the settings screens at the widths where their looks change,
// light and dark, for a person to look at. A picture generator
// (scripts/screenshots.sh), not part of the suite.
#include <QJsonArray>
#include <QListView>

#include "settings/delete_account_screen.h"
#include "settings/device_list_screen.h"
#include "settings/icon_row.h"
#include "settings/privacy_policy_screen.h"
#include "settings/settings_screen.h"
#include "settings/theme_settings_screen.h"
#include "settings/toggle_switch.h"
#include "settings/verification_channel_card.h"
#include "settings/verification_screen.h"
#include "settings_fixture.h"
#include "support/screen_looks.h"
#include "support/tab_focus.h"
#include "widgets/busy_button.h"
#include "widgets/snack_bar.h"

namespace {

// Drives the settings screens through their states and takes a picture at each stop, once per
// look: a window width with the light or the dark theme. A test sets the theme, opens a screen at
// the look's size, waits until it has loaded, shoots, and closes it before opening the next. The
// screens share one navigator and one theme manager, so whatever a step changes there must be put
// back before later pictures. The assertions mostly guard that a state was reached before it is
// pictured.
class SettingsGallery : public SettingsTest, public ::testing::WithParamInterface<ScreenLook> {
 protected:
  // The name is built from `what` and the look alone, so `what` must differ between all pictures
  // of one look, across the tests too.
  void shoot(const char* what) { shootScreenLook(navigator, screenLookShotName("settings", what, GetParam())); }
  QSize size() const { return {GetParam().width, 800}; }
  // Clearing the messenger as well keeps a notice raised by this screen out of the next screen's
  // pictures.
  void close(QWidget* screen) {
    navigator->remove(screen);
    SnackBarMessenger::of(navigator)->clear();
  }
};

}  // namespace

TEST_P(SettingsGallery, EverySettingsScreen) {
  useTheme(GetParam().dark);
  state().signIn(userId, {QStringLiteral("pixel-8"), QStringLiteral("Pixel 8"), QStringLiteral("Android"),
                          QStringLiteral("Pixel"), QStringLiteral("10.0.0.2"), QString()});
  // The long name shows how a device card copes with text wider than its row.
  state().signIn(userId, {QStringLiteral("mac-1"), QStringLiteral("MacBook Air of a rather long name indeed"),
                          QStringLiteral("Desktop"), QStringLiteral("Mac"), QStringLiteral("10.0.0.3"), QString()});

  auto* menu = open(new SettingsScreen, QStringLiteral("/setting"), size());
  ASSERT_TRUE(waitUntil([menu] { return !menu->isLoading(); }));
  shoot("menu");
  close(menu);

  auto* appearance = open(new ThemeSettingsScreen, QStringLiteral("/theme_settings"), size());
  shoot("appearance");
  // Opens the question directly, without the tap on the reset row that the theme tests use.
  appearance->showResetConfirmationDialog();
  ASSERT_TRUE(waitUntil([this] { return question() != nullptr; }));
  shoot("appearance_reset");
  answer(true);
  ASSERT_TRUE(waitUntil([this] { return notice() == "Settings reset to defaults"; }));
  shoot("appearance_reset_notice");
  close(appearance);
  // The reset returned to the light theme.
  useTheme(GetParam().dark);

  auto* privacy = open(new PrivacyPolicyScreen, QStringLiteral("/privacy-policy"), size());
  shoot("privacy");
  close(privacy);

  auto* devices = open(new DeviceListScreen, QStringLiteral("/device_list"), size());
  ASSERT_TRUE(waitUntil([devices] { return !devices->isLoading(); }));
  shoot("devices");
  close(devices);

  auto* verification = open(new VerificationScreen, QStringLiteral("/verification"), size());
  ASSERT_TRUE(waitUntil([verification] { return !verification->isLoading(); }));
  // The card has to be open before the send button is of use: the tap selects the channel the code
  // goes to.
  tap(verification->mobileCard());
  tap(verification->sendButton());
  ASSERT_TRUE(waitUntil([verification] { return verification->otpSent(); }));
  shoot("verification");
  close(verification);

  auto* deletion = open(new DeleteAccountScreen, QStringLiteral("/delete_account"), size());
  // There is no condition to wait for here, so the first step gets a fixed 30 ms to settle.
  QTest::qWait(30);
  shoot("delete_identity");
  tap(deletion->sendButton());
  // Step 1 is the code entry. Waiting for the end of loading too keeps a busy state out of the
  // picture.
  ASSERT_TRUE(waitUntil([deletion] { return deletion->currentStep() == 1 && !deletion->isLoading(); }));
  shoot("delete_code");
  close(deletion);
}

// The menu whose profile did not load, at the usual font scale and at 1.5,
// and a refused logout of all devices.
TEST_P(SettingsGallery, FailedProfileAndRefusedLogout) {
  useTheme(GetParam().dark);
  for (const double scale : {1.0, 1.5}) {
    awaitTask(ThemeManager::instance().setFontScale(scale));
    // Queued before the screen opens, since opening it starts the profile request. It serves one
    // answer, so each pass of the loop queues its own.
    answerOnce(QStringLiteral("/api/user/getprofile"), {{"success", false}, {"message", "Service busy"}}, 500);
    auto* menu = open(new SettingsScreen, QStringLiteral("/setting"), size());
    ASSERT_TRUE(waitUntil([menu] { return !menu->isLoading(); }));
    // A name for each scale, or the second pass would reuse the first one's.
    shoot(scale == 1.0 ? "menu_failed" : "menu_failed_scaled");
    close(menu);
  }
  // The scale belongs to the shared manager; without this the device pictures below would be taken
  // at 1.5.
  awaitTask(ThemeManager::instance().setFontScale(1.0));

  auto* devices = open(new DeviceListScreen, QStringLiteral("/device_list"), size());
  ASSERT_TRUE(waitUntil([devices] { return !devices->isLoading(); }));
  answerOnce(QStringLiteral("/api/device/logout-all"), {{"success", false}});
  tap(devices->allDevicesRow());
  answer(true);
  ASSERT_TRUE(waitUntil([this] { return notice() == "Could not log out from all devices"; }));
  shoot("devices_logout_refused");
  close(devices);
}

// The keyboard's focus marks: an appearance row, the Dark Mode switch, a
// verification card (open and not) and a device card.
TEST_P(SettingsGallery, FocusMarks) {
  useTheme(GetParam().dark);
  state().signIn(userId, {QStringLiteral("pixel-8"), QStringLiteral("Pixel 8"), QStringLiteral("Android"),
                          QStringLiteral("Pixel"), QStringLiteral("10.0.0.2"), QString()});
  auto* appearance = open(new ThemeSettingsScreen, QStringLiteral("/theme_settings"), size());
  ASSERT_TRUE(tabTo(appearance, appearance->fontRow()));
  shoot("focus_appearance_row");
  ASSERT_TRUE(tabTo(appearance, appearance->themeSwitch()));
  shoot("focus_dark_mode_switch");
  close(appearance);

  auto* verification = open(new VerificationScreen, QStringLiteral("/verification"), size());
  ASSERT_TRUE(waitUntil([verification] { return !verification->isLoading(); }));
  ASSERT_TRUE(tabTo(verification, verification->mobileCard()));
  // Space opens the card. Tabbing to it again makes sure the open card holds the focus when it is
  // pictured.
  QTest::keyClick(verification->mobileCard(), Qt::Key_Space);
  ASSERT_TRUE(tabTo(verification, verification->mobileCard()));
  shoot("focus_verification_card_open");
  ASSERT_TRUE(tabTo(verification, verification->emailCard()));
  shoot("focus_verification_card");
  close(verification);

  auto* devices = open(new DeviceListScreen, QStringLiteral("/device_list"), size());
  ASSERT_TRUE(waitUntil([devices] { return !devices->isLoading(); }));
  ASSERT_TRUE(tabTo(devices, devices->listView()));
  // Tab stops at the list as a whole; the arrow key then moves to a card inside it, which wears
  // the mark.
  QTest::keyClick(devices->listView(), Qt::Key_Down);
  shoot("focus_device_card");
  close(devices);
}

// Runs each test above once for every look in the list, with the look's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Widths, SettingsGallery, everyScreenLook(), screenLookName);
