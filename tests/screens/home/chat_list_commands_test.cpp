// The chat list's commands: the new chat by number, the account switch, the
// menu with its theme and font-size controls, logout and the exit question.
#include "home/chat_list_empty_state.h"
#include "home/chat_list_menu.h"
#include "home/home_question_dialog.h"
#include "home/new_chat_dialog.h"
#include "home/switch_account_dialog.h"
#include "home_fixture.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "navigation/navigator.h"
#include "support/whole_hint.h"
#include "widgets/eliding_label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidgetAction>

namespace {

using fake::Fault;

// Drives the chat list with taps, keys and pastes, then checks the dialogs it shows, the requests
// that reach the fake backend and the pages left on the navigator. Chats and saved accounts are
// seeded before open(), since the list and its switch button are built from what the backend holds
// by then. Request counts, load counts, the log and the opened addresses add up over a whole test,
// so tests take a baseline or clear them before the step they measure. Covering and uncovering the
// list's page can start a reload; table-driven tests mostly end that load with finishLoads before
// the next row.
class CommandsTest : public HomeTest {
 protected:
  // A saved account of the signed-in user with a login address of `loginUrl`.
  qint64 saveAccount(const QString& appName, const QString& nickname, const QString& loginUrl,
                     const QString& password = QStringLiteral("s3cret-pass")) {
    // The application goes in first because the saved account refers to it by the id the store
    // hands out.
    fake::Application application;
    application.name = appName;
    application.loginUrl = loginUrl;
    const qint64 appId = state().credentials.addApplication(application).id;
    fake::SavedAccount account;
    account.userId = userId;
    account.appId = appId;
    account.nickname = nickname;
    account.username = QStringLiteral("me@example.com");
    account.password = password;
    // This is the account's id, not the application's; it is the last part of the switch-account
    // request path that tests look for.
    return state().credentials.save(account).id;
  }

  NewChatDialog* openNewChat() {
    // Goes through the real button, so the list's page must be topmost. Callers check the result
    // for null before using it.
    tap(list()->newChatButton());
    return shownDialog<NewChatDialog>();
  }
  // Counts the lookups since the test began, across dialogs, so a test that opens several dialogs
  // must compare against an earlier count.
  int lookups() { return int(sentTo(QStringLiteral("/api/user/search-advanced")).size()); }
};

}  // namespace

// Follows one number from typing to conversation: the tenth digit starts the lookup by itself, its
// answer enables Start Chat, and that button replaces the dialog with the conversation page.
TEST_F(CommandsTest, ATenDigitNumberIsLookedUpAtOnceAndStartChatPushesTheConversation) {
  chatWith(QStringLiteral("Meera"), QStringLiteral("hey"), 4, QStringLiteral("9988776655"));
  open();
  NewChatDialog* dialog = openNewChat();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->startButton()->isEnabled());
  // Letters and signs are dropped, and an eleventh digit is not taken.
  QTest::keyClicks(dialog->numberField(), QStringLiteral("99a88-77"));
  // Of the eight characters typed, "a" and "-" are dropped, which leaves six digits, too few for a
  // lookup.
  EXPECT_EQ(dialog->numberField()->text(), QStringLiteral("998877"));
  EXPECT_EQ(lookups(), 0);
  // Six digits plus these five would make eleven, so the final 1 is refused and the field ends at
  // 9988776655.
  QTest::keyClicks(dialog->numberField(), QStringLiteral("66551"));
  EXPECT_EQ(dialog->numberField()->text(), QStringLiteral("9988776655"));
  // Checked with no waiting in between: the search is already running when the last key event
  // returns.
  EXPECT_TRUE(dialog->isSearching());
  ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching(); }));
  const auto requests = sentTo(QStringLiteral("/api/user/search-advanced"));
  // Exactly one request shows that the refused eleventh digit did not start a second lookup.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, QStringLiteral("query=9988776655&limit=1"));
  EXPECT_EQ(dialog->foundText(), QStringLiteral("User Found\nMeera Test"));
  EXPECT_TRUE(dialog->showsCheckMark());
  EXPECT_TRUE(dialog->startButton()->isEnabled());

  // One digit less: the user is gone; typed again, it is looked up again.
  QTest::keyClick(dialog->numberField(), Qt::Key_Backspace);
  // The found user belongs to the full number, so nine digits must take back both the button and
  // the text at once; otherwise a chat could start with a user the field no longer names.
  EXPECT_FALSE(dialog->startButton()->isEnabled());
  EXPECT_EQ(dialog->foundText(), QString());
  QTest::keyClicks(dialog->numberField(), QStringLiteral("5"));
  // Waits for the button as well as the end of the search, since a search can also end with nobody
  // found.
  ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching() && dialog->startButton()->isEnabled(); }));
  // The same ten digits are sent to the server a second time rather than answered from the first
  // result.
  EXPECT_EQ(lookups(), 2);

  tap(dialog->startButton());
  ASSERT_TRUE(waitUntil([this] { return FakeConversation::made().size() == 1; }));
  EXPECT_EQ(shownDialog<NewChatDialog>(), nullptr);
  const FakeConversation* opened = FakeConversation::made()[0];
  EXPECT_EQ(opened->chat.title, QStringLiteral("Meera Test"));
  EXPECT_EQ(opened->chat.chatType, QStringLiteral("USER"));
  // The conversation is new to this list entry, so the chat handed over carries no last message
  // even though the seeded chat has one.
  EXPECT_FALSE(opened->chat.lastMessage);
  EXPECT_EQ(navigator->topPage(), opened);
}

// Nine digits are the closest miss, reached three ways: typed plainly, typed among other
// characters, and left over after deleting one of ten. In each the dialog must look untouched,
// with no notice either.
TEST_F(CommandsTest, ANumberShortOfTenDigitsIsNotLookedUpAndStartChatStaysOff) {
  chatWith(QStringLiteral("Meera"), QStringLiteral("hey"), 4, QStringLiteral("9988776655"));
  open();
  const struct {
    const char* name;
    const char* typed;
    bool thenDeleteOne;  // after the full number's lookup has ended
    const char* kept;
  } cases[] = {
      {"one digit", "9", false, "9"},
      {"nine digits", "998877665", false, "998877665"},
      {"nine digits among letters and signs", "99-88 77a665", false, "998877665"},
      {"ten digits of a known number, one deleted", "9988776655", true, "998877665"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    NewChatDialog* dialog = openNewChat();
    ASSERT_NE(dialog, nullptr);
    // Lookups of earlier rows stay counted, so each row measures from here: the last row adds one
    // for its full number, the others add none.
    const int before = lookups();
    QTest::keyClicks(dialog->numberField(), QString::fromLatin1(row.typed));
    if (row.thenDeleteOne) {
      // The lookup must end before the digit is deleted, so that this row tests clearing a found
      // user and not dropping a late answer.
      ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching(); }));
      QTest::keyClick(dialog->numberField(), Qt::Key_Backspace);
    }
    EXPECT_EQ(dialog->numberField()->text(), QString::fromLatin1(row.kept));
    EXPECT_FALSE(dialog->isSearching());
    EXPECT_FALSE(dialog->startButton()->isEnabled());
    EXPECT_FALSE(dialog->showsCheckMark());
    EXPECT_EQ(dialog->foundText(), QString());
    EXPECT_EQ(dialog->noticeText(), QString());
    // Start Chat pressed anyway opens nothing.
    QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
    // Gives anything the click might have queued a chance to run, so that the checks for nothing
    // having happened mean something.
    QCoreApplication::processEvents();
    EXPECT_NE(shownDialog<NewChatDialog>(), nullptr);
    EXPECT_TRUE(FakeConversation::made().isEmpty());
    EXPECT_EQ(lookups(), before + (row.thenDeleteOne ? 1 : 0));
    tap(dialog->cancelButton());
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
    // Closing the dialog makes the list's page topmost again, which reloads it. The target is one
    // more than the loads counted so far, so the next row starts with that load behind it.
    finishLoads(int(loads->count()) + 1);
  }
}

// An empty result and a refused request read the same to the user, while an answer whose user id
// is a number instead of text gets the general error.
TEST_F(CommandsTest, AnUnknownNumberOrAFailedLookupShowsItsNoticeUntilTheNextEdit) {
  open();
  const struct {
    const char* name;
    std::optional<Fault> fault;
    const char* notice;
  } cases[] = {
      {"nobody", std::nullopt, "No user found with this number"},
      {"refused", Fault::answer(500, R"({"message":"down"})"), "No user found with this number"},
      {"user id of the wrong kind", Fault::answer(200, R"({"success":true,"data":[{"userId":5}]})"),
       "Something went wrong. Please try again."},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Faults are cleared first so that a row without one reaches the backend's normal answer,
    // where nobody has this number.
    backend().clearFaults();
    if (row.fault) backend().injectFault(QStringLiteral("/api/user/search-advanced"), *row.fault);
    NewChatDialog* dialog = openNewChat();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->numberField(), QStringLiteral("9000011111"));
    ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching(); }));
    EXPECT_EQ(dialog->noticeText(), row.notice);
    EXPECT_FALSE(dialog->startButton()->isEnabled());
    // Nine digits remain, and the notice, which spoke about the ten-digit number, goes with the
    // first edit.
    QTest::keyClick(dialog->numberField(), Qt::Key_Backspace);
    EXPECT_EQ(dialog->noticeText(), QString());
    tap(dialog->cancelButton());
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  }
  backend().clearFaults();
}

// Guards against a slow answer for the first number being shown for the second one. Both numbers
// belong to known users, so a mix-up would show as "First Test".
TEST_F(CommandsTest, AnAnswerForANumberNoLongerInTheFieldIsDroppedAndTheNewNumberLookedUp) {
  chatWith(QStringLiteral("First"), QStringLiteral("a"), 4, QStringLiteral("9111111111"));
  chatWith(QStringLiteral("Second"), QStringLiteral("b"), 5, QStringLiteral("9222222222"));
  open();
  NewChatDialog* dialog = openNewChat();
  // The delay keeps the first request unanswered while the field is changed below.
  backend().injectFault(QStringLiteral("/api/user/search-advanced"), Fault::delayed(300ms));
  QTest::keyClicks(dialog->numberField(), QStringLiteral("9111111111"));
  ASSERT_TRUE(dialog->isSearching());
  // Replaces the number in one step, so the field goes from ten digits to ten other digits with no
  // shorter number in between to cancel the search.
  dialog->numberField()->setText(QStringLiteral("9222222222"));
  EXPECT_TRUE(dialog->isSearching());
  // The count is part of the condition because the end of the first search alone must not satisfy
  // it: the second number needs a request of its own.
  ASSERT_TRUE(waitUntil([&] { return lookups() == 2 && !dialog->isSearching(); }));
  EXPECT_EQ(dialog->foundText(), QStringLiteral("User Found\nSecond Test"));
  tap(dialog->startButton());
  ASSERT_TRUE(waitUntil([this] { return FakeConversation::made().size() == 1; }));
  EXPECT_EQ(FakeConversation::made()[0]->chat.title, QStringLiteral("Second Test"));
}

TEST_F(CommandsTest, TheEmptyStateOffersANewChatOnlyOutsideTheTwoPaneLayout) {
  open();
  // No chat was seeded, which is what makes the empty state the list's body.
  ASSERT_EQ(list()->body(), list()->emptyState());
  EXPECT_EQ(list()->emptyState()->heading()->text(), QStringLiteral("No conversations yet"));
  EXPECT_TRUE(list()->emptyState()->startButton()->isVisible());
  tap(list()->emptyState()->startButton());
  EXPECT_NE(shownDialog<NewChatDialog>(), nullptr);
  navigator->pop();
  // At this width the layout shows two panes, and the empty state drops its button while the list
  // itself stays.
  navigator->resize(1000, 700);
  QCoreApplication::processEvents();
  EXPECT_FALSE(list()->emptyState()->startButton()->isVisible());
}

// Covers the whole switch: the tapped card's account id goes to the backend by POST, and the login
// address in the answer goes to the opener. The password travels in that address, so it must
// appear there and nowhere in the log.
TEST_F(CommandsTest, TheAccountSwitchListsTheSavedAccountsAndOpensTheChosenLoginAddress) {
  const qint64 mail =
      saveAccount(QStringLiteral("Mail"), QStringLiteral("work"), QStringLiteral("https://mail.example.com/login"));
  // An account without a nickname still gets its card; its text simply ends after the bar, as
  // "Files|".
  saveAccount(QStringLiteral("Files"), QString(), QStringLiteral("https://files.example.com/in"));
  open();
  // The button is not there as soon as the list opens, so each test of the switch waits for it
  // before tapping.
  ASSERT_TRUE(waitUntil([this] { return list()->switchAccountButton()->isVisible(); }));
  tap(list()->switchAccountButton());
  SwitchAccountDialog* dialog = shownDialog<SwitchAccountDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->cardTexts(), (QStringList{"Mail|work", "Files|"}));
  // Taken before the tap, because closing the dialog is what triggers the reload counted further
  // down.
  const int requests = chatRequests();
  tap(dialog->cards()[0]);
  // The dialog closes on the tap itself and does not wait for the backend's answer.
  EXPECT_EQ(shownDialog<SwitchAccountDialog>(), nullptr);
  ASSERT_TRUE(waitUntil([this] { return !fakes.urlOpener->opened.isEmpty(); }));
  const auto switches = sentTo(QStringLiteral("/api/account/switch-account/") + QString::number(mail));
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches[0].method, QStringLiteral("POST"));
  EXPECT_EQ(fakes.urlOpener->opened[0].host(), QStringLiteral("mail.example.com"));
  EXPECT_TRUE(fakes.urlOpener->opened[0].toString().contains(QStringLiteral("password=s3cret-pass")));
  // The chat list stays, and reloads as its page is topmost again.
  ASSERT_TRUE(waitUntil([&] { return chatRequests() == requests + 1; }));
  finishLoads(int(loads->count()) + 1);
  EXPECT_EQ(navigator->topPage(), layout.data());
  for (const QString& line : log.lines())
    EXPECT_FALSE(line.contains(QStringLiteral("s3cret-pass"))) << line.toStdString();
}

// Each row feeds a different answer to the same switch, and none may reach the opener. An address
// that is not a web address gives a notice, a refusal or a missing address ends silently, and an
// address of the wrong type is logged as a failure.
TEST_F(CommandsTest, AnAccountSwitchOpensOnlyAWebAddressAndNeverTellsItsPassword) {
  const qint64 id =
      saveAccount(QStringLiteral("Mail"), QStringLiteral("work"), QStringLiteral("https://mail.example.com"));
  open();
  ASSERT_TRUE(waitUntil([this] { return list()->switchAccountButton()->isVisible(); }));
  const struct {
    const char* name;
    QByteArray answer;
    bool notice;
    bool logged;
  } cases[] = {
      {"a local file", R"({"success":true,"data":{"fullLoginUrl":"file:///etc/passwd?password=s3cret-pass"}})", true,
       false},
      {"a custom scheme", R"({"success":true,"data":{"fullLoginUrl":"mailapp://login?password=s3cret-pass"}})", true,
       false},
      {"a relative path", R"({"success":true,"data":{"fullLoginUrl":"/login?password=s3cret-pass"}})", true, false},
      {"success false", R"({"success":false,"data":{"fullLoginUrl":"https://x.example.com/"}})", false, false},
      {"no address", R"({"success":true,"data":{}})", false, false},
      {"an address that is no text", R"({"success":true,"data":{"fullLoginUrl":42}})", false, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // A notice left from the previous row would otherwise be taken for this row's.
    SnackBarMessenger::install(list())->clear();
    // Clearing matters for the waits too: an old "Response Status" line would end the first wait
    // before this row's answer has arrived.
    log.clear();
    backend().injectFault(QStringLiteral("/api/account/switch-account/") + QString::number(id),
                          Fault::answer(200, row.answer));
    tap(list()->switchAccountButton());
    ASSERT_NE(shownDialog<SwitchAccountDialog>(), nullptr);
    tap(shownDialog<SwitchAccountDialog>()->cards()[0]);
    ASSERT_TRUE(waitUntil([this] { return log.anyContains(QStringLiteral("Response Status")); }));
    // Reads as "if a notice is expected, wait for it": a row that expects none passes at once, and
    // its absence is checked after the events have run. The next wait works the same way for the
    // log line.
    ASSERT_TRUE(waitUntil([&] { return !row.notice || !listNotice().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !row.logged || log.anyContains(QStringLiteral("Switch failed: ")); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fakes.urlOpener->opened.isEmpty());
    EXPECT_EQ(!listNotice().isEmpty(), row.notice);
    // Looks for a shorter piece than the whole password, so a notice that cuts the address off
    // partway is caught as well.
    EXPECT_FALSE(listNotice().contains(QStringLiteral("s3cret")));
    EXPECT_EQ(log.anyContains(QStringLiteral("Switch failed: ")), row.logged);
    for (const QString& line : log.lines())
      EXPECT_FALSE(line.contains(QStringLiteral("s3cret-pass"))) << line.toStdString();
    finishLoads(int(loads->count()) + 1);
  }
}

// The opener takes the login address, but nothing on this desktop can open it:
// the user is told, with no more of the address than its scheme and host.
TEST_F(CommandsTest, AnAccountSwitchWithNoBrowserToOpenItSaysSo) {
  saveAccount(QStringLiteral("Mail"), QStringLiteral("work"), QStringLiteral("https://mail.example.com/login"));
  // The fake still records the address it was given but reports that nothing could open it.
  fakes.urlOpener->finds = false;
  open();
  ASSERT_TRUE(waitUntil([this] { return list()->switchAccountButton()->isVisible(); }));
  tap(list()->switchAccountButton());
  ASSERT_NE(shownDialog<SwitchAccountDialog>(), nullptr);
  tap(shownDialog<SwitchAccountDialog>()->cards()[0]);
  ASSERT_TRUE(waitUntil([&] { return !listNotice().isEmpty(); }));
  EXPECT_EQ(fakes.urlOpener->opened.size(), 1);
  EXPECT_EQ(listNotice(), QStringLiteral("Could not launch URL: https://mail.example.com"));
  for (const QString& line : log.lines())
    EXPECT_FALSE(line.contains(QStringLiteral("s3cret-pass"))) << line.toStdString();
  finishLoads(int(loads->count()) + 1);
}

// The font controls keep the menu open so that they can be tapped repeatedly, while tapping the
// label resets the scale and closes it. The theme entry names the theme it leads to, so it changes
// once the switch is made.
TEST_F(CommandsTest, TheMenuListsItsEntriesAndItsThemeAndFontControlsActOnTheLook) {
  open();
  tap(list()->appBar()->menuButton());
  // The guarded pointer turns null if closing the menu deletes it, which the visibility check
  // after the reset allows for.
  QPointer<ChatListMenu> menu = list()->menu();
  ASSERT_NE(menu, nullptr);
  // Separators show as "-" and count as positions, so "New group" is at index 4; other tests rely
  // on that order.
  EXPECT_EQ(menu->entryTexts(), (QStringList{"Refresh", "Switch to Dark", "Font Size 100%", "-", "New group", "Profile",
                                             "Settings", "-", "Logout"}));
  tap(menu->plusButton());
  // The scale is a floating-point number, so the test waits for it to pass the middle between 1.0
  // and 1.1 and leaves the exact value to the label.
  ASSERT_TRUE(waitUntil([] { return ThemeManager::instance().fontScale() > 1.05; }));
  EXPECT_EQ(menu->fontScaleText()->text(), QStringLiteral("110%"));
  EXPECT_TRUE(menu->isVisible());
  // From 110% seven steps of ten reach 180%, so the last three of these ten taps must leave the
  // scale where it is.
  for (int step = 0; step < 10; ++step) tap(menu->plusButton());
  ASSERT_TRUE(waitUntil([&menu] { return menu->fontScaleText()->text() == QStringLiteral("180%"); }));
  EXPECT_FALSE(menu->plusButton()->isEnabled());
  EXPECT_TRUE(menu->minusButton()->isEnabled());
  // Closing the menu makes the list's page topmost again: a full load.
  const int requests = chatRequests();
  // The label doubles as the reset: one tap takes 180% back to exactly 1.0.
  tap(menu->fontSizeLabel());
  ASSERT_TRUE(waitUntil([] { return ThemeManager::instance().fontScale() == 1.0; }));
  EXPECT_FALSE(menu && menu->isVisible());
  ASSERT_TRUE(waitUntil([&] { return chatRequests() > requests; }));
  finishLoads(int(loads->count()) + 1);

  tap(list()->appBar()->menuButton());
  ASSERT_TRUE(waitUntil([this] { return list()->menu() != nullptr; }));
  list()->menu()->entry(QStringLiteral("Switch to Dark"))->trigger();
  ASSERT_TRUE(waitUntil([] { return ThemeManager::instance().isDark(); }));
  // The menu may or may not have closed by itself after the entry was triggered; either way the
  // next tap must open a new one, built with the new theme's text.
  if (list()->menu()) list()->menu()->close();
  tap(list()->appBar()->menuButton());
  ASSERT_TRUE(waitUntil([this] { return list()->menu() != nullptr; }));
  EXPECT_EQ(list()->menu()->entryTexts()[1], QStringLiteral("Switch to Light"));
  list()->menu()->entry(QStringLiteral("Settings"))->trigger();
  EXPECT_EQ(navigator->currentRouteName(), QStringLiteral("/setting"));
}

// The order matters as much as the result: the session must be gone by the time the login page
// appears, or that page could still find the old token.
TEST_F(CommandsTest, LogoutSendsTheDeviceRecordClearsTheSessionAndLandsOnLogin) {
  open({500, 900});
  tap(list()->appBar()->menuButton());
  ASSERT_NE(list()->menu(), nullptr);
  tap(list()->menu()->logoutButton());
  HomeQuestionDialog* question = shownDialog<HomeQuestionDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->title()->text(), QStringLiteral("Logout...?"));
  EXPECT_EQ(question->text()->text(), QStringLiteral("Are you sure you want to logout?"));
  // A third state is needed besides a token and no token: the marker tells "login never showed"
  // apart from "login showed and the token was gone", which is nullopt.
  std::optional<QString> tokenWhenLoginShowed = QStringLiteral("<unseen>");
  QObject::connect(navigator, &Navigator::stackChanged, navigator, [&] {
    // The marker also limits this to the first time login is on top, so later stack changes cannot
    // overwrite what was seen then.
    if (navigator->currentRouteName() == QStringLiteral("/login") && tokenWhenLoginShowed == QStringLiteral("<unseen>"))
      tokenWhenLoginShowed = store->getString(QStringLiteral("accessToken"));
  });
  tap(question->answerButton());
  // Compares the whole stack, not just its top, so no page of the old session is left underneath
  // to go back to.
  ASSERT_TRUE(waitUntil([this] { return navigator->routeNames() == QStringList{QStringLiteral("/login")}; }));
  EXPECT_EQ(tokenWhenLoginShowed, std::nullopt);
  // The device record is waited for by itself, because it may reach the backend after the login
  // page is already up.
  ASSERT_TRUE(waitUntil([this] { return !sentTo(QStringLiteral("/api/data/DeviceLoginLogout")).empty(); }));
  const fake::RecordedRequest record = sentTo(QStringLiteral("/api/data/DeviceLoginLogout"))[0];
  EXPECT_TRUE(record.query.contains(QStringLiteral("RequestType=2"))) << record.query.toStdString();
  // %7C is the percent-encoded form of the bar, and either spelling of the query is accepted.
  EXPECT_TRUE(record.query.contains(QStringLiteral("Unknown%7C%7C")) ||
              record.query.contains(QStringLiteral("Unknown||")))
      << record.query.toStdString();
  EXPECT_FALSE(store->containsKey(QStringLiteral("refreshToken")));
}

// Escape stands in for the back request. The question is asked each time: cancelling the first one
// does not let the second request through unasked.
TEST_F(CommandsTest, ABackRequestAsksBeforeLeavingAndCancelKeepsTheList) {
  open();
  QTest::keyClick(list(), Qt::Key_Escape);
  HomeQuestionDialog* question = shownDialog<HomeQuestionDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->title()->text(), QStringLiteral("Exit App...?"));
  EXPECT_EQ(question->text()->text(), QStringLiteral("Are you sure you want to exit the app?"));
  tap(question->cancelButton());
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  EXPECT_EQ(navigator->topPage(), layout.data());

  QTest::keyClick(list(), Qt::Key_Escape);
  ASSERT_NE(shownDialog<HomeQuestionDialog>(), nullptr);
  tap(shownDialog<HomeQuestionDialog>()->answerButton());
  // The guarded pointer to the list's page turns null when the page is destroyed, which is how
  // leaving shows here.
  ASSERT_TRUE(waitUntil([this] { return !layout; }));
}

// Two loads follow a created group: one because the page is topmost again, one of the group's own,
// delayed by half a second. The test holds the clock just short of the delay to tell them apart.
TEST_F(CommandsTest, ACreatedGroupGoesOnTopWithANoticeAndAFullLoadHalfASecondLater) {
  chatWith(QStringLiteral("Ann"), QStringLiteral("one"), 3);
  QPointer<QLabel> creation;
  // Stands in for the real creation page; the test needs only a page under this route that it can
  // pop with a result.
  navigator->addRoute(QStringLiteral("/create_group"), [&creation](const QVariantMap&) {
    creation = new QLabel(QStringLiteral("/create_group"));
    return creation.data();
  });
  open();
  tap(list()->appBar()->menuButton());
  QMenu* menu = list()->menu();
  // Index 4 is "New group", since the separator before it counts as an action. The click goes to
  // the middle of its row, as a user's would.
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[4]).center());
  ASSERT_TRUE(waitUntil([this] { return navigator->currentRouteName() == QStringLiteral("/create_group"); }));
  // Closing the menu may have started a load before the new page covered the list: it ends first.
  QTest::qWait(20);
  if (list()->isLoading()) finishLoads(int(loads->count()) + 1);
  // Both baselines are taken with no load running, so that exactly the two loads caused by the new
  // group are counted from here.
  const int requests = chatRequests();
  const int ended = int(loads->count());
  const chatModel group{
      .chatId = QStringLiteral("g9"), .title = QStringLiteral("Book club"), .chatType = QStringLiteral("GROUP")};
  // The popped page's result is how the group gets back to the list, which puts it on top before
  // any load has ended.
  navigator->pop(QVariant::fromValue(group));
  ASSERT_TRUE(waitUntil([this] { return titles().value(0) == QStringLiteral("Book club"); }));
  EXPECT_EQ(listNotice(), QStringLiteral("Book club added to your chats"));
  EXPECT_EQ(listNoticeShown()->duration, 2s);
  // The page topmost again loads at once, and the group's own full load follows half a second
  // later, not before.
  ASSERT_TRUE(waitUntil([&] { return chatRequests() >= requests + 1; }));
  // The clock is the fixture's and moves only when told to: 499 ms here and 1 ms below add up to
  // the full delay.
  clock.advance(499ms);
  // This wait is in real time, so that a request sent too early would have arrived before the
  // count is checked.
  QTest::qWait(100);
  EXPECT_EQ(chatRequests(), requests + 1);
  clock.advance(1ms);
  ASSERT_TRUE(waitUntil([&] { return chatRequests() >= requests + 2; }));
  EXPECT_EQ(chatRequests(), requests + 2);
  // One end for the load at once and one for the delayed load.
  finishLoads(ended + 2);
}

// Width 375 is the base at which a row's scale is 1.0, so there the scale equals the font scale.
// The width 600 itself already counts as wide.
TEST_F(CommandsTest, RowsKeepFixedSizesFrom600AndScaleWithTheWidthAndFontBelow) {
  open({375, 800});
  EXPECT_FALSE(list()->listView()->chatDelegate()->look().wide);
  EXPECT_DOUBLE_EQ(list()->listView()->chatDelegate()->look().scale, 1.0);
  awaitTask(ThemeManager::instance().setFontScale(1.5));
  // Setting the scale in the theme manager is followed here by applying it to the widgets, and the
  // rows' look is read after both.
  RootAppearance::instance().apply(false, 1.5);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(list()->listView()->chatDelegate()->look().scale, 1.5);
  navigator->resize(600, 800);
  QCoreApplication::processEvents();
  EXPECT_TRUE(list()->listView()->chatDelegate()->look().wide);
  clock.advance(1s);
  finishLoads(int(loads->count()) + 1);
}

// Pasted text is filtered like typed text, but before it is cut to ten digits, so brackets, spaces
// and the plus sign take no room from the digits.
TEST_F(CommandsTest, APastedFormattedNumberKeepsItsTenDigitsAndIsLookedUp) {
  chatWith(QStringLiteral("Meera"), QStringLiteral("hey"), 4, QStringLiteral("9876543226"));
  open();
  const struct {
    const char* pasted;
    const char* kept;
  } cases[] = {
      {"(987) 654-3226", "9876543226"},
      {"+91 98765 43226 11", "9198765432"},  // more than ten digits: the first ten
      {"987-654", "987654"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.pasted);
    NewChatDialog* dialog = openNewChat();
    ASSERT_NE(dialog, nullptr);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(row.pasted));
    dialog->numberField()->paste();
    EXPECT_EQ(dialog->numberField()->text(), QString::fromLatin1(row.kept));
    // The six-digit row starts no search, so this wait ends at once for it.
    ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching(); }));
    tap(dialog->cancelButton());
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
    finishLoads(int(loads->count()) + 1);
  }
  const auto requests = sentTo(QStringLiteral("/api/user/search-advanced"));
  // Three pastes but two lookups, because 987654 is too short.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].query, QStringLiteral("query=9876543226&limit=1"));

  // Into a full number nothing more goes, wherever the cursor stands.
  NewChatDialog* dialog = openNewChat();
  QTest::keyClicks(dialog->numberField(), QStringLiteral("9876543226"));
  ASSERT_TRUE(waitUntil([&] { return dialog->startButton()->isEnabled(); }));
  // A digit accepted here and cut at the end would turn 9876543226 into 9875654322, a different
  // number of the right length.
  dialog->numberField()->setCursorPosition(3);
  QTest::keyClicks(dialog->numberField(), QStringLiteral("5"));
  // The clipboard still holds the last row's "987-654", so this offers six more digits to a full
  // field.
  dialog->numberField()->paste();
  EXPECT_EQ(dialog->numberField()->text(), QStringLiteral("9876543226"));
  EXPECT_EQ(dialog->foundText(), QStringLiteral("User Found\nMeera Test"));
}

// The enabled colours are checked in the drawn button and not just in its state, under both
// themes.
TEST_F(CommandsTest, AFoundUserShowsAnEnabledStartChatAndAnIconOfTheThemesColour) {
  chatWith(QStringLiteral("Meera"), QStringLiteral("hey"), 4, QStringLiteral("9988776655"));
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    useTheme(dark);
    open({420, 800});
    NewChatDialog* dialog = openNewChat();
    ASSERT_NE(dialog, nullptr);
    EXPECT_LE(dialog->instructionLabel()->font().pixelSize(), dialog->titleLabel()->font().pixelSize());
    QTest::keyClicks(dialog->numberField(), QStringLiteral("9988776655"));
    ASSERT_TRUE(waitUntil([&] { return dialog->startButton()->isEnabled(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->foundIcon()->color(), dark ? QColor(Qt::black) : QColor(Qt::white));
    // The button shows its enabled look: the primary colour, not the disabled grey.
    const QImage button = dialog->startButton()->grab().toImage();
    // Samples near the left edge at half height, where the button shows its plain fill and not its
    // label.
    EXPECT_EQ(button.pixelColor(4, button.height() / 2), AppTheme::current().primary);
    tap(dialog->cancelButton());
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
    finishLoads(int(loads->count()) + 1);
    // Removes the list's page so that the next theme opens a fresh one.
    navigator->pop();
  }
}

// Measures the drawn menu, not its layout values: the entries' icons are painted by the menu and
// the control rows' by their own widgets, so pixels are what the two kinds have in common.
TEST_F(CommandsTest, TheMenusRowsStartTheirIconsAtOneEdgeAndDrawThemAtTheirSize) {
  for (const int width : {375, 1600}) {
    SCOPED_TRACE(width);
    open({width, 800});
    tap(list()->appBar()->menuButton());
    ChatListMenu* menu = list()->menu();
    ASSERT_NE(menu, nullptr);
    QCoreApplication::processEvents();
    const QImage picture = menu->grab().toImage();
    // Taken two pixels in from the right edge at half height, as a spot with no ink; any pixel of
    // another colour counts as ink below.
    const QColor background = picture.pixelColor(picture.width() - 2, picture.height() / 2);
    // Where ink begins in each row of entries, and how tall its first mark (the icon) is.
    QList<int> iconLefts;
    QList<int> iconHeights;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      const QRect row = menu->actionGeometry(action);
      int left = -1;
      // Scans column by column from the left, so the first hit is the leftmost ink of the row.
      // Rows taller than 44 pixels are searched in their upper 44 only.
      for (int x = 3; x < row.width() && left < 0; ++x)  // past the menu's border
        for (int y = row.top() + 2; y < row.top() + std::min(row.height(), 44) - 2 && left < 0; ++y)
          if (picture.pixelColor(x, y) != background) left = x;
      // Starts with top and bottom swapped, so the first ink pixel sets both. Ink from 10 to 28
      // then gives a height of 28 - 10 + 1 = 19.
      int top = row.bottom(), bottom = row.top();
      for (int x = left; x < left + 20; ++x)  // the icon, short of the text
        for (int y = row.top(); y < row.top() + std::min(row.height(), 44); ++y)
          if (picture.pixelColor(x, y) != background) top = std::min(top, y), bottom = std::max(bottom, y);
      iconLefts.append(left);
      // The menu draws the entries' icons itself; the control rows draw their own.
      if (!qobject_cast<QWidgetAction*>(action)) iconHeights.append(bottom - top + 1);
    }
    // Nine actions less two separators; a different number means the menu's entries have changed.
    ASSERT_EQ(iconLefts.size(), 7);
    for (int i = 0; i < iconLefts.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(iconLefts[i], iconLefts[0], 4);  // glyphs begin their ink a little apart
      EXPECT_GE(iconLefts[i], 12) << "not pressed against the edge";
    }
    // Glyphs differ in height; the tallest entry's shows the size they are drawn at (20 or 22, not the style's 16).
    EXPECT_GE(*std::max_element(iconHeights.cbegin(), iconHeights.cend()), 19);
    menu->close();
    finishLoads(int(loads->count()) + 1);
    navigator->pop();
  }
}

// "Settings" keeps its icon in step with its label: the icon grows with the
// window's width and the font scale, as every scaled icon does.
TEST_F(CommandsTest, TheAccountSwitchSettingsIconFollowsTheFontScale) {
  // One account is enough: it makes the switch button visible, and through it the dialog that
  // holds the Settings button.
  saveAccount(QStringLiteral("Mail"), QStringLiteral("work"), QStringLiteral("https://mail.example.com/login"));
  const struct {
    int width;
    double fontScale;
    // For example, 1280 pixels gives a width factor of 1.25, so at font scale 1.5 the edge comes
    // from 18 × 1.25 × 1.5 = 33.75.
    int edge;  // 18 × the width factor × the font scale, in whole pixels
  } cases[] = {{375, 1.0, 18},
               {375, 1.5, wholePixelSize(18 * 1.5)},
               {375, 1.8, wholePixelSize(18 * 1.8)},
               {1280, 1.0, wholePixelSize(18 * 1.25)},
               {1280, 1.5, wholePixelSize(18 * 1.25 * 1.5)},
               {1280, 1.8, wholePixelSize(18 * 1.25 * 1.8)}};
  for (const auto& row : cases) {
    SCOPED_TRACE(QStringLiteral("%1 x%2").arg(row.width).arg(row.fontScale).toStdString());
    // Applied before open(), so the page and its dialog are built at this scale.
    RootAppearance::instance().apply(false, row.fontScale);
    open({row.width, 800});
    ASSERT_TRUE(waitUntil([this] { return list()->switchAccountButton()->isVisible(); }));
    tap(list()->switchAccountButton());
    SwitchAccountDialog* dialog = shownDialog<SwitchAccountDialog>();
    ASSERT_NE(dialog, nullptr);
    QPushButton* settings = dialog->settingsButton();
    EXPECT_EQ(settings->iconSize(), QSize(row.edge, row.edge));
    // Lets the layout settle, since the button's height is compared with its hint next.
    QCoreApplication::processEvents();
    EXPECT_GE(settings->height(), settings->sizeHint().height()) << "the button holds its grown icon";
    tap(dialog->closeButton());
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
    finishLoads(int(loads->count()) + 1);
    navigator->pop();
  }
  // The appearance is a shared instance, so the scale of the last row would otherwise carry over
  // into later tests.
  RootAppearance::instance().apply(false, 1.0);
}

// Uses a name too long for its card, so that the first line has to be shortened with an ellipsis
// rather than wrap or push the nickname out.
TEST_F(CommandsTest, TheAccountSwitchCardsHoldTheirLogoAndBothLinesUncut) {
  const qint64 appId = [this] {
    fake::Application application;
    application.name = QStringLiteral("Mail with a name far too long to fit on one line of its card");
    application.loginUrl = QStringLiteral("https://mail.example.com/login");
    application.logo = QStringLiteral("/files/logos/mail.png");
    return state().credentials.addApplication(application).id;
  }();
  fake::SavedAccount account;
  account.userId = userId;
  account.appId = appId;
  account.nickname = QStringLiteral("work");
  account.username = QStringLiteral("me@example.com");
  account.password = QStringLiteral("pw");
  state().credentials.save(account);
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    useTheme(dark);
    open({420, 800});
    ASSERT_TRUE(waitUntil([this] { return list()->switchAccountButton()->isVisible(); }));
    tap(list()->switchAccountButton());
    SwitchAccountDialog* dialog = shownDialog<SwitchAccountDialog>();
    ASSERT_NE(dialog, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->title()->text(), QStringLiteral("Switch Account"));
    ASSERT_EQ(dialog->cards().size(), 1);
    QPushButton* card = dialog->cards()[0];
    auto* logo = card->findChild<QWidget*>(QStringLiteral("logoSquare"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(48, 48));
    // The casts give the logo and the two labels one common type, which the braced list needs.
    for (QWidget* part : {logo, static_cast<QWidget*>(card->findChild<ElidingLabel*>(QStringLiteral("appName"))),
                          static_cast<QWidget*>(card->findChild<ElidingLabel*>(QStringLiteral("nickname")))}) {
      SCOPED_TRACE(part->objectName().toStdString());
      // A part's geometry is relative to its parent, so this comparison is right as long as the
      // parts are direct children of the card.
      EXPECT_TRUE(card->rect().contains(part->geometry())) << "inside its card, not cut at the bottom";
      if (auto* line = qobject_cast<ElidingLabel*>(part)) {
        // A label can lie inside the card and still cut its letters, so its height is also held
        // against the height of its font.
        EXPECT_GE(line->height(), QFontMetrics(line->font()).height());
      }
    }
    // The label's text is the shortened one it shows; U+2026 is the ellipsis character.
    EXPECT_TRUE(card->findChild<ElidingLabel*>(QStringLiteral("appName"))->text().endsWith(QChar(0x2026)));
    tap(dialog->closeButton());
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
    finishLoads(int(loads->count()) + 1);
    navigator->pop();
  }
}

// A few accounts make the dialog as high as its cards; fourteen are more than a
// 720-pixel window holds, so the dialog stops short of the window's edges and
// its cards scroll inside it, each at its own full height.
TEST_F(CommandsTest, TheAccountSwitchIsAsHighAsItsCardsAndScrollsThemBeyondTheWindow) {
  const struct {
    int accounts;
    QSize window;
    bool scrolls;
  } cases[] = {{2, {420, 720}, false}, {14, {420, 720}, true}, {14, {1280, 720}, true}, {14, {1280, 1600}, false}};
  // Saved accounts stay in the backend between rows, so the rows must not go down in number: the
  // second adds twelve to the first two, and the last two add none.
  int saved = 0;
  for (const auto& row : cases) {
    // Packs the row into one number for the trace: 14 accounts at 1280 by 1600 read 1412801, while
    // a height of 720 ends in 0.
    SCOPED_TRACE(row.accounts * 100000 + row.window.width() * 10 + row.window.height() / 1000);
    for (; saved < row.accounts; ++saved)
      saveAccount(QStringLiteral("Application %1").arg(saved + 1), QStringLiteral("nickname %1").arg(saved + 1),
                  QStringLiteral("https://app%1.example.com/login").arg(saved + 1));
    open(row.window);
    ASSERT_TRUE(waitUntil([this] { return list()->switchAccountButton()->isVisible(); }));
    tap(list()->switchAccountButton());
    SwitchAccountDialog* dialog = shownDialog<SwitchAccountDialog>();
    ASSERT_NE(dialog, nullptr);
    // Pending layout requests are delivered first, because the heights checked below are not final
    // until they have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog->cards().size(), row.accounts);
    // The dialog lies inside the window, so its rectangle is mapped into the window's coordinates
    // before the two are compared.
    const QRect inWindow(dialog->mapTo(dialog->window(), QPoint(0, 0)), dialog->size());
    EXPECT_TRUE(dialog->window()->rect().contains(inWindow));
    QScrollArea* scroll = dialog->accountScroll();
    QScrollBar* bar = scroll->verticalScrollBar();
    // A scroll bar whose maximum is 0 has nowhere to go, which means the cards fit.
    EXPECT_EQ(bar->maximum() > 0, row.scrolls) << bar->maximum();
    if (row.scrolls) {
      // In a 720-pixel window this is 672.
      EXPECT_EQ(dialog->height(), row.window.height() - 48) << "up to the window, then no higher";
    } else {
      EXPECT_EQ(dialog->height(), dialog->sizeHint().height()) << "as high as its cards";
    }
    // No card is squeezed: each keeps the height it asks for, the last one too.
    for (QPushButton* card : dialog->cards()) EXPECT_GE(card->height(), card->sizeHint().height());
    QPushButton* last = dialog->cards().back();
    // Where nothing scrolls the maximum is 0 and this changes nothing, so the last card must
    // already be in full view.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QRect lastShown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(lastShown)) << "the last card can be scrolled to in full";
    // The list is 600 wide in the 1280-pixel windows and 420 - 80 = 340 in the narrow ones.
    EXPECT_EQ(dialog->accountList()->width(), row.window.width() > 600 ? 600 : row.window.width() - 80);
    tap(dialog->closeButton());
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
    finishLoads(int(loads->count()) + 1);
    navigator->pop();
  }
}

// The hint has to fit by itself as the font grows, because the dialog cannot widen with it: it
// stays within 375 - 32 = 343 pixels.
TEST_F(CommandsTest, TheNumberFieldShowsItsWholeHintInANarrowWindowAtALargeFontScale) {
  open({375, 812});
  for (const double scale : {1.0, 1.5, 1.8}) {
    SCOPED_TRACE(scale);
    // Applied before the dialog opens, so each dialog is built at its own scale while the list's
    // page stays the same.
    RootAppearance::instance().apply(false, scale);
    NewChatDialog* dialog = openNewChat();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(showsWholeHint(dialog->numberField()));
    EXPECT_LE(dialog->width(), 375 - 32);
    navigator->pop();
    QCoreApplication::processEvents();
  }
  // Puts the shared appearance back for the tests that follow.
  RootAppearance::instance().apply(false, 1.0);
}
