// The home screen's commands as the demo user meets them: the account switch
// (the login address goes to the browser, its password into no log line), the
// theme and font size from the menu, the exit question, and the logout.
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

#include "home/chat_list_app_bar.h"
#include "home/chat_list_menu.h"
#include "home/home_question_dialog.h"
#include "home/switch_account_dialog.h"
#include "home_journey_fixture.h"
#include "look/root_appearance.h"

namespace {

// Works the signed-in home screen through clicks and key presses and checks each outcome from
// several sides: the widgets, the stored values, the routes and the requests the fake backend
// recorded. Each test signs in first, then reaches the menu or a dialog from the chat list and
// waits for it, because the effects arrive while events are processed. A menu pointer serves for
// one opening: once an entry has closed the menu, a test waits until the chat list has none before
// it opens the next.
class MenuJourney : public HomeJourney {
 protected:
  // Opens the menu from the app bar.
  ChatListMenu* openMenu() {
    tap(chatList()->appBar()->menuButton());
    ChatListMenu* menu = nullptr;
    // The predicate fetches the menu anew on every poll. After a timeout the last value read is
    // returned, null if no menu appeared, so the callers assert on it.
    waitUntil([&] { return (menu = chatList()->menu()) != nullptr && menu->isVisible(); });
    return menu;
  }
  // Returns void because ASSERT_NE needs it. A missing entry ends this helper only, and the caller
  // runs on to its own checks.
  static void choose(QMenu* menu, const QString& entry) {
    QAction* action = nullptr;
    for (QAction* each : menu->actions())
      if (each->text() == entry) action = each;
    ASSERT_NE(action, nullptr) << entry.toStdString();
    // Clicks the middle of the entry's rectangle, in the menu's own coordinates, so the choice
    // passes through the menu's mouse handling instead of triggering the action directly.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  }
  // The device records sent with `requestType`.
  std::vector<fake::RecordedRequest> deviceRecords(int requestType) {
    // Each call filters the requests recorded so far into a new vector, which lets a wait poll it.
    std::vector<fake::RecordedRequest> records;
    for (const fake::RecordedRequest& request : sentTo(QStringLiteral("/api/data/DeviceLoginLogout")))
      if (request.queryValue(QStringLiteral("RequestType")) == QString::number(requestType)) records.push_back(request);
    return records;
  }
};

}  // namespace

TEST_F(MenuJourney, TheAccountSwitchOpensTheLoginAddressInTheBrowserAndLogsNoPassword) {
  signInToTheDemo({420, 860});
  ASSERT_TRUE(waitUntil([this] { return chatList()->switchAccountButton()->isVisible(); }));
  // Drops what the sign-in logged, so the check at the end covers the switch alone.
  log.clear();
  tap(chatList()->switchAccountButton());
  auto* dialog = awaitDialog<SwitchAccountDialog>(appNavigator());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->cardTexts(), (QStringList{"Tavelo HR Portal|Work HR", "Tavelo Mail|Office mail"}));
  tap(dialog->cards()[1]);
  ASSERT_TRUE(waitUntil([this] { return !fakes.urlOpener->opened.isEmpty(); }));
  EXPECT_EQ(shownDialog<SwitchAccountDialog>(appNavigator()), nullptr);

  const QUrl opened = fakes.urlOpener->opened.front();
  EXPECT_EQ(opened.scheme(), QStringLiteral("https"));
  EXPECT_EQ(opened.host(), QStringLiteral("mail.tavelo.example"));
  EXPECT_EQ(opened.path(), QStringLiteral("/signin"));
  const QUrlQuery query(opened);
  EXPECT_EQ(query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded),
            QStringLiteral("aarav@tavelo.example"));
  // The password holds a plus and a space. QUrlQuery does not read "+" as a space, so a space
  // written that way would come back as "Mail+Pass+2" and fail here.
  EXPECT_EQ(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral("Mail+Pass 2"));
  std::vector<fake::RecordedRequest> switches;
  for (const fake::RecordedRequest& request : backend().requests())
    if (request.path.startsWith(QStringLiteral("/api/account/switch-account/"))) switches.push_back(request);
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches[0].method, QStringLiteral("POST"));
  // The client stays signed in as it was, on its chat list.
  EXPECT_EQ(appRoutes(), QStringList{QStringLiteral("/home")});
  EXPECT_TRUE(stored("accessToken").has_value());
  ASSERT_TRUE(listUntil([this] { return titles().size() > 20; }));
  // Looks for the password plain, with its plus percent-encoded, and by its parameter name. The
  // first two stop before the space, so it does not matter how that was encoded.
  for (const QString& line : log.lines()) {
    EXPECT_FALSE(line.contains(QStringLiteral("Mail+Pass"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("Mail%2BPass"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("password="))) << line.toStdString();
  }
}

TEST_F(MenuJourney, TheThemeAndFontSizeChosenInTheMenuAreStoredAndAppliedToTheRoot) {
  signInToTheDemo({420, 860});
  // The test needs a light start: the entry names the theme it switches to, so in the dark theme
  // there would be no "Switch to Dark" to choose.
  ASSERT_FALSE(ThemeManager::instance().isDark());

  ChatListMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  choose(menu, QStringLiteral("Switch to Dark"));
  ASSERT_TRUE(waitUntil([] { return RootAppearance::instance().isDark(); }));
  EXPECT_TRUE(ThemeManager::instance().isDark());
  EXPECT_EQ(stored("app_theme"), QStringLiteral("dark"));
  // The old menu must be gone first, or openMenu() could return it while it is closing.
  ASSERT_TRUE(listUntil([this] { return !chatList()->menu(); }));

  // The font size: two steps up, three down, each stored and applied while the menu stays open.
  menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->entryTexts().value(1), QStringLiteral("Switch to Light"));
  // The steps build on each other from 100%: 1.0, 1.1, 1.2, 1.1, 1.0, 0.9. Reordering them breaks
  // the expected values.
  const struct {
    bool up;
    double scale;
    const char* shown;
  } steps[] = {
      {true, 1.1, "110%"}, {true, 1.2, "120%"}, {false, 1.1, "110%"}, {false, 1.0, "100%"}, {false, 0.9, "90%"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.shown);
    tap(step.up ? menu->plusButton() : menu->minusButton());
    // The comparison is exact, so the scale has to be the double nearest to the literal. Adding
    // 0.1 twice to 1.0 gives 1.2000000000000002, which would never equal 1.2 and would let the
    // wait run out.
    ASSERT_TRUE(waitUntil([&] { return RootAppearance::instance().textScale() == step.scale; }));
    EXPECT_DOUBLE_EQ(ThemeManager::instance().fontScale(), step.scale);
    EXPECT_EQ(store->getDouble(QStringLiteral("font_scale")), step.scale);
    EXPECT_EQ(menu->fontScaleText()->text(), QString::fromLatin1(step.shown));
    EXPECT_TRUE(menu->isVisible());
  }
  // "Font Size" itself goes back to 100% and closes the menu.
  tap(menu->fontSizeLabel());
  ASSERT_TRUE(waitUntil([] { return RootAppearance::instance().textScale() == 1.0; }));
  EXPECT_EQ(store->getDouble(QStringLiteral("font_scale")), 1.0);
  ASSERT_TRUE(listUntil([this] { return !chatList()->menu(); }));

  menu = openMenu();
  ASSERT_NE(menu, nullptr);
  choose(menu, QStringLiteral("Switch to Light"));
  ASSERT_TRUE(waitUntil([] { return !RootAppearance::instance().isDark(); }));
  EXPECT_EQ(stored("app_theme"), QStringLiteral("light"));
  EXPECT_TRUE(listUntil([this] { return !chatList()->menu(); }));
}

TEST_F(MenuJourney, ABackRequestAsksWhetherToExitAndCancelKeepsTheApp) {
  signInToTheDemo({420, 860});
  // The second key starts from what the first Cancel left, so the question must also be able to
  // come up again.
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
    SCOPED_TRACE(key);
    chatList()->listView()->setFocus();
    QTest::keyClick(chatList()->listView(), key);
    auto* question = awaitDialog<HomeQuestionDialog>(appNavigator());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->title()->text(), QStringLiteral("Exit App...?"));
    EXPECT_EQ(question->text()->text(), QStringLiteral("Are you sure you want to exit the app?"));
    EXPECT_EQ(question->answerButton()->text(), QStringLiteral("Exit"));
    tap(question->cancelButton());
    ASSERT_TRUE(waitUntil([this] { return !appNavigator()->isDialogOnTop(); }));
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(appRoutes(), QStringList{QStringLiteral("/home")});
    EXPECT_TRUE(listUntil([this] { return titles().size() > 20; }));
  }
}

TEST_F(MenuJourney, LogoutSendsTheLogoutRecordLandsOnLoginAndLeavesNoSessionForTheNextStart) {
  signInToTheDemo({420, 860});
  // With no logout record beforehand, the single one found later must come from this logout.
  ASSERT_EQ(deviceRecords(2).size(), 0u);
  ChatListMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  tap(menu->logoutButton());
  auto* question = awaitDialog<HomeQuestionDialog>(appNavigator());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->title()->text(), QStringLiteral("Logout...?"));
  // The session is gone by the time "/login" shows: a process ended then
  // leaves no tokens for the next start.
  QStringList keptWhenLoginShowed = {QStringLiteral("<unseen>")};
  // Connected before the answer is tapped, so the change to "/login" cannot be missed. Only the
  // first arrival counts, since the marker is gone afterwards, and tokens cleared later would
  // still be reported.
  QObject::connect(appNavigator(), &Navigator::stackChanged, appNavigator(), [&] {
    if (appRoutes() != QStringList{QStringLiteral("/login")} || keptWhenLoginShowed != QStringList{"<unseen>"}) return;
    keptWhenLoginShowed.clear();
    for (const char* key : {"accessToken", "refreshToken", "userId"})
      if (stored(key)) keptWhenLoginShowed.append(QString::fromLatin1(key));
  });
  tap(question->answerButton());
  ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/login")}; }));
  EXPECT_TRUE(keptWhenLoginShowed.isEmpty()) << keptWhenLoginShowed.join(QStringLiteral(", ")).toStdString();
  ASSERT_TRUE(waitUntil([this] { return deviceRecords(2).size() == 1; }));
  // A copy, because deviceRecords() returns a temporary vector and a reference to its front would
  // dangle.
  const fake::RecordedRequest record = deviceRecords(2).front();
  // The same device as the sign-in's record, the window's size.
  ASSERT_EQ(deviceRecords(0).size(), 1u);
  EXPECT_EQ(record.queryValue(QStringLiteral("DeviceClientID")),
            deviceRecords(0).front().queryValue(QStringLiteral("DeviceClientID")));
  EXPECT_EQ(record.queryValue(QStringLiteral("DeviceType")),
            deviceRecords(0).front().queryValue(QStringLiteral("DeviceType")));
  EXPECT_EQ(record.queryValue(QStringLiteral("DeviceWidth")), QStringLiteral("420"));
  EXPECT_EQ(record.queryValue(QStringLiteral("DeviceHeight")), QStringLiteral("860"));
  // A recorded request shows only that it was sent. This waits until the backend's own state holds
  // the record too.
  ASSERT_TRUE(
      waitUntil([this] { return !state().deviceRecords.empty() && state().deviceRecords.back().requestType == 2; }));
  for (const char* key : {"accessToken", "refreshToken", "userId"}) EXPECT_EQ(stored(key), std::nullopt) << key;

  // The next start finds no session and asks for a sign-in.
  endTheProcess();
  // Checked again after the shutdown, which must not write the session back.
  for (const char* key : {"accessToken", "refreshToken", "userId"}) EXPECT_EQ(stored(key), std::nullopt) << key;
  EXPECT_TRUE(startOn(QStringLiteral("/login")));
}
