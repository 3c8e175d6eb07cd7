// The settings through the real start-up and route table: the menu and each of
// its screens, the devices with their logouts, verification with the codes
// the service sent, the deletion request, and the privacy page before and
// after sign-in.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QToolButton>

#include "home/chat_list_app_bar.h"
#include "home/chat_list_menu.h"
#include "home/chat_list_screen.h"
#include "home/responsive_chat_layout.h"
#include "journey_fixture.h"
#include "look/theme_manager.h"
#include "settings/code_entry_field.h"
#include "settings/delete_account_screen.h"
#include "settings/device_list_screen.h"
#include "settings/icon_row.h"
#include "settings/privacy_policy_screen.h"
#include "settings/settings_question_dialog.h"
#include "settings/settings_screen.h"
#include "settings/theme_settings_screen.h"
#include "settings/verification_channel_card.h"
#include "settings/verification_screen.h"
#include "widgets/busy_button.h"
#include "widgets/page_bar.h"
#include "widgets/wrapping_text.h"

using namespace std::chrono_literals;

namespace {

// Walks the settings screens of the running app and compares what the screen shows with what
// `store` holds and with the sessions the service still counts as active. openSettings() registers
// a user, signs in by code and opens the menu, and openEntry() then taps a row and returns the
// screen it pushed. userId is filled by openSettings(), so liveSessions() and the code lookups
// have a user to ask about only after it. Steps that raise a question follow the tap with
// answer(), and every full logout is confirmed by onLoginSignedOut().
class SettingsJourney : public SignInJourney {
 protected:
  // ThemeManager is one instance for the whole process, so a dark theme or a larger font left by a
  // test that stopped halfway would leak into the next. Both changes are awaited before the base
  // fixture is taken down.
  void TearDown() override {
    // toggleTheme() flips whatever is set, so without the isDark() guard a light theme would be
    // turned dark here.
    if (ThemeManager::instance().isDark()) awaitTask(ThemeManager::instance().toggleTheme());
    if (ThemeManager::instance().fontScale() != 1.0) awaitTask(ThemeManager::instance().setFontScale(1.0));
    SignInJourney::TearDown();
  }

  // Signed in, the settings menu opened from the chat list's menu.
  SettingsScreen* openSettings() {
    // The user and the email are put on the service's own records before the app starts, so
    // everything the app loads after sign-in already has them.
    userId = registerUser(kNumber);
    fake::User* user = state().users.find(userId);
    user->email = QStringLiteral("asha@example.com");
    // gtest's ASSERT macros need a void function, and this one returns a pointer. The EXPECTs
    // record a failure and go on, and the tests check the returned menu against nullptr.
    EXPECT_TRUE(startOn(QStringLiteral("/login")));
    askForACode(kNumber, QStringLiteral("🇮🇳 India"));
    EXPECT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/otp")}; }));
    enterTheSentCode(userId);
    return openSettingsFromHome();
  }
  SettingsScreen* openSettingsFromHome() {
    // Returns nullptr when home or its popup menu does not appear, so a caller has to check the
    // result before it uses the screen.
    auto* home = shown<ResponsiveChatLayout>();
    if (!home) return nullptr;
    sign_in_steps::tap(home->chatList()->appBar()->menuButton());
    if (!waitUntil([home] { return home->chatList()->menu() != nullptr; })) return nullptr;
    ChatListMenu* chatMenu = home->chatList()->menu();
    // The action is found by its visible text. If that text changes, nothing is triggered and no
    // settings page is pushed.
    for (QAction* action : chatMenu->actions())
      if (action->text() == QLatin1String("Settings")) action->trigger();
    // QAction::trigger() does not dismiss the popup as a click on the item would, so the menu is
    // closed by hand before the new page is used.
    chatMenu->close();
    auto* menu = shown<SettingsScreen>();
    // Waits for the load to end, so that a test may read the name label straight away.
    if (menu) waitUntil([menu] { return !menu->isLoading(); });
    return menu;
  }
  // Opens the menu entry titled `title`; returns the screen it pushed.
  template <typename Screen>
  Screen* openEntry(SettingsScreen* menu, const QString& title) {
    // Rows are matched by their exact title, so an unknown title taps nothing. The Screen type is
    // the caller's claim about what opens; with QWidget the caller checks the route name instead.
    for (IconRow* item : menu->items())
      if (item->titleLabel()->text() == title) sign_in_steps::tap(item);
    return shown<Screen>();
  }
  void answer(bool yes) {
    // The dialog comes up some time after the tap that asks for it, so it is waited for and looked
    // up afresh. A failed ASSERT here leaves only answer(), and the test itself runs on to its
    // next check.
    ASSERT_TRUE(waitUntil([this] { return question() != nullptr; }));
    sign_in_steps::tap(yes ? question()->answerButton() : question()->refusalButton());
  }
  SettingsQuestionDialog* question() { return sign_in_steps::shownDialog<SettingsQuestionDialog>(appNavigator()); }
  bool onLoginSignedOut() {
    // Both halves have to hold at the same moment: /login is the only route, so no signed-in page
    // is left beneath it, and the access token is gone from the store. Waiting for them together
    // assumes no order between the two.
    return waitUntil([this] {
      return appRoutes() == QStringList{QStringLiteral("/login")} && !store->getString(QStringLiteral("accessToken"));
    });
  }
  // Counted on the service and not in the app, which tells a real logout from one where the app
  // merely forgot its token.
  size_t liveSessions() { return state().sessions.activeSessionsOf(userId).size(); }

  QString userId;
};

}  // namespace

TEST_F(SettingsJourney, TheMenuOpensEachScreenAndTheAppearanceIsStored) {
  SettingsScreen* menu = openSettings();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->nameLabel()->text(), "Asha Rao");
  EXPECT_EQ(appRoutes(), (QStringList{QStringLiteral("/home"), QStringLiteral("/setting")}));
  // Titles and routes do not follow from each other: "Account", for one, opens /device_list. The
  // table pins each pair.
  const struct {
    const char* title;
    const char* route;
  } entries[] = {{"Account", "/device_list"},
                 {"Privacy Policy", "/privacy-policy"},
                 {"Verification", "/verification"},
                 {"Delete Request", "/delete_account"}};
  for (const auto& entry : entries) {
    openEntry<QWidget>(menu, QString::fromLatin1(entry.title));
    EXPECT_EQ(appNavigator()->currentRouteName(), QLatin1String(entry.route));
    // The bar is looked up by type under the top page, so one loop serves four different screens.
    auto* bar = appNavigator()->topPage()->findChild<PageBar*>();
    ASSERT_NE(bar, nullptr) << entry.route;
    sign_in_steps::tap(bar->backButton());
    // The same `menu` pointer is used on the next pass, so the settings page has to be on top
    // again before another row is tapped.
    ASSERT_TRUE(waitUntil([this] { return appNavigator()->currentRouteName() == QLatin1String("/setting"); }));
  }

  auto* appearance = openEntry<ThemeSettingsScreen>(menu, QStringLiteral("Chats"));
  ASSERT_NE(appearance, nullptr);
  sign_in_steps::tap(appearance->themeRow());
  ASSERT_TRUE(waitUntil([] { return ThemeManager::instance().isDark(); }));
  // Two steps up and one down from 1.0 leave one step, 1.1, so both buttons have to work for the
  // wait below to end. The comparison is exact, so a scale carrying a rounding remainder would not
  // match.
  sign_in_steps::tap(appearance->increaseButton());
  sign_in_steps::tap(appearance->increaseButton());
  sign_in_steps::tap(appearance->decreaseButton());
  ASSERT_TRUE(waitUntil([] { return ThemeManager::instance().fontScale() == 1.1; }));
  EXPECT_EQ(store->getString(QStringLiteral("app_theme")), "dark");
  EXPECT_EQ(store->getDouble(QStringLiteral("font_scale")), 1.1);
  sign_in_steps::tap(appearance->resetRow());
  answer(true);
  ASSERT_TRUE(waitUntil([this] { return sign_in_steps::notice(appNavigator()) == "Settings reset to defaults"; }));
  EXPECT_FALSE(ThemeManager::instance().isDark());
  // Reset removes the two keys and does not write the default values into them, so an absent value
  // is what counts as default in the store.
  EXPECT_FALSE(store->getString(QStringLiteral("app_theme")).has_value());
  EXPECT_FALSE(store->getDouble(QStringLiteral("font_scale")).has_value());
}

TEST_F(SettingsJourney, DevicesAreListedAndLoggedOutOneAndAll) {
  SettingsScreen* menu = openSettings();
  ASSERT_NE(menu, nullptr);
  // The other devices sign in on the service directly and before the list is opened, so its load
  // finds them. The phone's session id is kept to pick out its card later.
  const QString phone =
      state()
          .signIn(userId, {QStringLiteral("pixel-8"), QStringLiteral("Pixel 8"), QStringLiteral("Mobile"),
                           QStringLiteral("Pixel"), QStringLiteral("10.0.0.2"), QString()})
          .sessionId;
  state().signIn(userId, {QStringLiteral("web-1"), QStringLiteral("Chrome on Windows"), QStringLiteral("Web"),
                          QStringLiteral("Chrome"), QStringLiteral("10.0.0.3"), QString()});
  auto* devices = openEntry<DeviceListScreen>(menu, QStringLiteral("Account"));
  ASSERT_NE(devices, nullptr);
  ASSERT_TRUE(waitUntil([devices] { return !devices->isLoading(); }));
  // Three entries: this computer from openSettings(), the phone and the browser. This computer has
  // to come first.
  ASSERT_EQ(devices->devices().size(), 3);
  EXPECT_TRUE(devices->devices().front().isCurrentDevice);
  // The phone's row is searched by session id, so the test does not depend on how the other
  // devices are ordered.
  int row = 0;
  while (devices->devices().at(row).sessionId != phone) ++row;
  devices->clickCardLogout(row);
  answer(true);
  ASSERT_TRUE(waitUntil([devices] { return devices->devices().size() == 2; }));
  // The logged-out session stays on the service's record and is marked inactive, so it can still
  // be found by its id.
  EXPECT_FALSE(state().sessions.find(phone)->active);

  sign_in_steps::tap(devices->allDevicesRow());
  answer(true);
  ASSERT_TRUE(onLoginSignedOut());
  // Logging out all devices ends this computer's session along with the browser's, hence zero and
  // not one.
  EXPECT_EQ(liveSessions(), 0u);
}

TEST_F(SettingsJourney, LoggingThisComputerOutLandsOnLogin) {
  SettingsScreen* menu = openSettings();
  ASSERT_NE(menu, nullptr);
  state().signIn(userId, {QStringLiteral("pixel-8"), QStringLiteral("Pixel 8"), QStringLiteral("Mobile"),
                          QStringLiteral("Pixel"), QStringLiteral("10.0.0.2"), QString()});
  auto* devices = openEntry<DeviceListScreen>(menu, QStringLiteral("Account"));
  ASSERT_TRUE(waitUntil([devices] { return !devices->isLoading(); }));
  sign_in_steps::tap(devices->currentDeviceRow());
  answer(true);
  ASSERT_TRUE(onLoginSignedOut());
  // Two sessions were live, and this row ends only the computer's own, so one is left. The "all
  // devices" row in the test above leaves none.
  EXPECT_EQ(liveSessions(), 1u);  // the phone's stays
  EXPECT_FALSE(store->getString(QStringLiteral("userId")).has_value());
}

TEST_F(SettingsJourney, PhoneAndEmailAreVerifiedWithThePrintedCodes) {
  SettingsScreen* menu = openSettings();
  ASSERT_NE(menu, nullptr);
  auto* screen = openEntry<VerificationScreen>(menu, QStringLiteral("Verification"));
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
  // Both channels go through the same screen and the same code field one after the other, so each
  // pass has to leave the screen ready for the next card.
  for (VerificationChannelCard* card : {screen->mobileCard(), screen->emailCard()}) {
    SCOPED_TRACE(card->channel().toStdString());
    sign_in_steps::tap(card);
    sign_in_steps::tap(screen->sendButton());
    ASSERT_TRUE(waitUntil([screen] { return screen->otpSent(); }));
    // A wrong code comes first. It has to give an error and still leave the request open, since
    // the right code is entered afterwards without a second send.
    screen->codeField()->setText(QStringLiteral("000000"));
    sign_in_steps::tap(screen->verifyButton());
    ASSERT_TRUE(waitUntil([screen] { return screen->errorMessage().has_value(); }));
    // Read inside the loop, because each tap on the send button has the service issue a code for
    // that pass.
    screen->codeField()->setText(state().codes.lastIssued(userId));
    sign_in_steps::tap(screen->verifyButton());
    // otpSent() has to fall back to false as well. If it stayed true, the next pass would take its
    // own send for done before it happened.
    ASSERT_TRUE(waitUntil([screen] { return screen->successMessage().has_value() && !screen->otpSent(); }));
  }
  EXPECT_TRUE(screen->isPhoneVerified());
  EXPECT_TRUE(screen->isEmailVerified());
  EXPECT_EQ(screen->statusTitle()->text(), "Account Status: Active & Secured");
  // The result is kept in the store too. A missing key compares unequal to true, so this also
  // fails when nothing was written.
  EXPECT_EQ(store->getBool(QStringLiteral("isPhoneVerified")), true);
  EXPECT_EQ(store->getBool(QStringLiteral("isEmailVerified")), true);
}

TEST_F(SettingsJourney, TheDeletionRequestGoesThroughItsThreeSteps) {
  SettingsScreen* menu = openSettings();
  ASSERT_NE(menu, nullptr);
  auto* screen = openEntry<DeleteAccountScreen>(menu, QStringLiteral("Delete Request"));
  ASSERT_NE(screen, nullptr);
  const size_t before = liveSessions();
  sign_in_steps::tap(screen->sendButton());
  // The step and the end of loading are awaited together, so the next tap does not land while the
  // request is still running.
  ASSERT_TRUE(waitUntil([screen] { return screen->currentStep() == 1 && !screen->isLoading(); }));
  screen->codeField()->setText(state().codes.lastIssued(userId));
  sign_in_steps::tap(screen->verifyButton());
  ASSERT_TRUE(waitUntil([screen] { return screen->currentStep() == 2 && !screen->isLoading(); }));
  // Proving the code ends no session. Only the confirmed tap on the delete button does, which is
  // why the count is taken before and compared here.
  EXPECT_EQ(liveSessions(), before);
  sign_in_steps::tap(screen->deleteButton());
  answer(true);
  ASSERT_TRUE(onLoginSignedOut());
  EXPECT_EQ(liveSessions(), 0u);
  // The notice is read after the move to /login, so it has to outlive the page that raised it.
  EXPECT_TRUE(sign_in_steps::notice(appNavigator()).startsWith("Your account deletion request has been submitted."));
}

TEST_F(SettingsJourney, ThePrivacyPageOpensBeforeAndAfterSignIn) {
  start();
  // The privacy page is pushed while start-up is still under way. The splash delay then runs out,
  // and the navigation that follows must not replace or cover the page.
  appNavigator()->pushNamed(QStringLiteral("/privacy-policy"));
  clock.advance(SplashScreen::startupDelay);
  // The expected result is that nothing changes, so there is no condition to wait for; the event
  // loop gets a fixed 50 ms to show an unwanted navigation.
  QTest::qWait(50);
  EXPECT_EQ(appNavigator()->currentRouteName(), "/privacy-policy");
  auto* page = shown<PrivacyPolicyScreen>();
  ASSERT_NE(page, nullptr);
  sign_in_steps::tap(page->appBar()->backButton());
  ASSERT_TRUE(waitUntil([this] { return appNavigator()->currentRouteName() != QLatin1String("/privacy-policy"); }));
  // openSettings() starts the app itself, so the first run is ended before it is called.
  endTheProcess();

  SettingsScreen* menu = openSettings();
  ASSERT_NE(menu, nullptr);
  auto* signedIn = openEntry<PrivacyPolicyScreen>(menu, QStringLiteral("Privacy Policy"));
  ASSERT_NE(signedIn, nullptr);
  sign_in_steps::tap(signedIn->appBar()->backButton());
  EXPECT_EQ(appNavigator()->currentRouteName(), "/setting");
}
