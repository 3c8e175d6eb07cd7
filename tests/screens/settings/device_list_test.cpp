// The signed-in devices: the list, ending another device's session, this
// computer's, or all of them, and the answers that fail.
#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QListView>
#include <QStyleOptionViewItem>
#include <QTextLayout>

#include "lists/device_card_delegate.h"
#include "lists/device_list_rules.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "settings/device_list_screen.h"
#include "settings/icon_row.h"
#include "settings_fixture.h"
#include "support/clock.h"
#include "support/screenshot.h"
#include "support/tab_focus.h"

namespace {

// The tests use these paths both to plant a fault on a request and to look up whether that request
// was sent, so each must match the path the screen calls exactly.
const QString kLogoutPath = QStringLiteral("/api/device/logout");
const QString kLogoutAllPath = QStringLiteral("/api/device/logout-all");
const QString kListPath = QStringLiteral("/api/device/list");

// Prepares one user with four sessions on three devices: this computer, a browser, and a phone
// that signed in twice. The tests compare what the screen shows with the fake service's own
// session records, so a notice that claims success is not enough to pass.
class DeviceListTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // Both phone sessions carry the device id "pixel-8", which is what lets the list fold them
    // into one card. A different id on either would make four cards.
    phone = otherSession({QStringLiteral("pixel-8"), QStringLiteral("Pixel 8"), QStringLiteral("Mobile"),
                          QStringLiteral("Pixel"), QStringLiteral("10.0.0.2"), QString()});
    phoneAgain = otherSession({QStringLiteral("pixel-8"), QStringLiteral("Pixel 8"), QStringLiteral("Mobile"),
                               QStringLiteral("Pixel"), QStringLiteral("10.0.0.2"), QString()});
    browser = otherSession({QStringLiteral("web-1"), QStringLiteral("Chrome on Windows"), QStringLiteral("Web"),
                            QStringLiteral("Chrome"), QStringLiteral("10.0.0.3"), QString()});
    // One minute of extra activity makes this the later phone session. The first test expects the
    // phone's card to carry this session's id and not the other one's.
    state().sessions.find(phoneAgain)->lastActivityMs += 60'000;
    // The value is dereferenced unchecked, so the base SetUp has to run first and leave a session
    // id in the store.
    ownSession = *store->getString(QStringLiteral("sessionId"));
    fake::Session* own = state().sessions.find(ownSession);
    // The own session gets the same device id, "this-pc", that is put in the store below. The two
    // have to agree for the list to know this computer.
    own->device = {QStringLiteral("this-pc"), QStringLiteral("Office desk"), QStringLiteral("Desktop"),
                   QStringLiteral("Linux"),   QStringLiteral("10.0.0.9"),    QString()};
    store->setString(QStringLiteral("deviceId"), QStringLiteral("this-pc"));
    store->setString(QStringLiteral("deviceType"), QStringLiteral("Desktop"));
  }

  // Signs the same user in from another device and hands back only the session id, the key by
  // which the fake's records are found again.
  QString otherSession(const fake::DeviceInfo& device) { return state().signIn(userId, device).sessionId; }
  // Asks the fake's record and not the screen. The id must be one the fake knows, because the
  // found session is used without a null check.
  bool live(const QString& sessionId) { return state().sessions.find(sessionId)->active; }

  // Returns once the load is over, whether it succeeded or failed. The wait is an EXPECT because
  // an ASSERT cannot stand in a function that returns a value, so after a timeout the screen is
  // still handed back.
  DeviceListScreen* openList() {
    auto* screen = open(new DeviceListScreen, QStringLiteral("/device_list"));
    EXPECT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    return screen;
  }
  // Looks a card up by its exact name, so that tests do not depend on the order of the cards. It
  // gives -1 when there is none, which also serves to show that a card has gone.
  int rowOf(DeviceListScreen* screen, const QString& name) {
    for (int row = 0; row < screen->devices().size(); ++row)
      if (screen->devices().at(row).deviceName == name) return row;
    return -1;
  }
  // Both conditions must hold at the same moment: the login page alone, with the session still
  // stored, would not count as signed out.
  bool landedOnLogin() {
    return waitUntil([this] { return navigator->currentRouteName() == QLatin1String("/login") && signedOut(); });
  }

  // Session ids as the fake service issued them, filled anew by SetUp for every test.
  QString phone, phoneAgain, browser, ownSession;
};

}  // namespace

TEST_F(DeviceListTest, OneCardPerDeviceAndEndingAnotherDevicesSessionRemovesItsCard) {
  DeviceListScreen* screen = openList();
  // Four sessions give three cards, since the two of "pixel-8" share one.
  ASSERT_EQ(screen->devices().size(), 3);  // this computer, the phone once, the browser
  EXPECT_EQ(screen->badge()->text(), "3");
  EXPECT_TRUE(screen->devices().front().isCurrentDevice);
  EXPECT_EQ(screen->devices().at(rowOf(screen, "Pixel 8")).sessionId, phoneAgain);
  // openList() waits for the list alone, so the user's name gets a wait of its own. The number is
  // read only after the name has arrived.
  ASSERT_TRUE(waitUntil([screen] { return screen->userName() == QLatin1String("Asha Rao"); }));
  EXPECT_EQ(screen->mobileNumber(), "9876543210");

  screen->clickCardLogout(rowOf(screen, "Chrome on Windows"));
  ASSERT_TRUE(waitUntil([this] { return question() != nullptr; }));
  EXPECT_EQ(question()->title()->text(), "Logout from Chrome on Windows");
  EXPECT_EQ(question()->text()->text(), "Are you sure you want to logout from Chrome on Windows?");
  answer(true);
  // Two notices follow each other here: the general one comes first, and the one naming the device
  // is read after the first has been dismissed.
  ASSERT_TRUE(waitUntil([&] { return notice() == QLatin1String("Logged out successfully"); }));
  EXPECT_EQ(shownNotice()->colour, QColor::fromRgba(0xFF2196F3));
  dismissNotice();
  EXPECT_EQ(notice(), "Chrome on Windows has been logged out successfully");
  EXPECT_EQ(screen->devices().size(), 2);
  EXPECT_EQ(rowOf(screen, "Chrome on Windows"), -1);
  // The session must have ended in the service too, while this computer's own session and sign-in
  // stay as they were.
  EXPECT_FALSE(live(browser));
  EXPECT_TRUE(live(ownSession));
  EXPECT_FALSE(signedOut());
}

TEST_F(DeviceListTest, TheKeyboardsCurrentCardIsMarkedAndItsKeysPressItsLogout) {
  DeviceListScreen* screen = openList();
  QListView* view = screen->listView();
  ASSERT_TRUE(tabTo(screen, view));
  const int chrome = rowOf(screen, "Chrome on Windows");
  // Four steps are more than three cards need. The bound turns a selection that does not move into
  // a failed check below instead of an endless loop.
  for (int step = 0; step < 4 && view->currentIndex().row() != chrome; ++step) QTest::keyClick(view, Qt::Key_Down);
  ASSERT_EQ(view->currentIndex().row(), chrome);
  const QRect card = view->visualRect(view->currentIndex());
  const QImage marked = view->viewport()->grab(card).toImage();
  // Delete comes last because it is the only key whose question is answered with yes. Return and
  // Space are answered with no, which keeps the card there for the next round.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Delete}) {
    SCOPED_TRACE(key);
    // The question may have taken the focus, so each round tabs back to the list and checks that
    // the current card is still the same one.
    ASSERT_TRUE(tabTo(screen, view));
    ASSERT_EQ(view->currentIndex().row(), chrome);
    QTest::keyClick(view, key);
    ASSERT_TRUE(waitUntil([this] { return question() != nullptr; }));
    EXPECT_EQ(question()->title()->text(), "Logout from Chrome on Windows");
    answer(key == Qt::Key_Delete);
    // The old question has to be gone before the next key, or the next round would find it and
    // take it for its own.
    ASSERT_TRUE(waitUntil([this] { return question() == nullptr; }));
  }
  ASSERT_TRUE(waitUntil([&] { return notice() == QLatin1String("Logged out successfully"); }));
  EXPECT_FALSE(live(browser));
  EXPECT_TRUE(live(ownSession));
  // Other keys press nothing.
  ASSERT_TRUE(tabTo(screen, view));
  QTest::keyClick(view, Qt::Key_A);
  // Return alone opens the question, but with Ctrl held it must not.
  QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(question(), nullptr);
  view->clearFocus();
  EXPECT_NE(view->viewport()->grab(card).toImage(), marked) << "the mark goes with the focus";
}

// The question opens on its answer, so Enter where the focus is answers it
// with the logout rather than with the refusal.
TEST_F(DeviceListTest, EnterAnswersTheLogoutQuestionWithItsAction) {
  DeviceListScreen* screen = openList();
  QListView* view = screen->listView();
  ASSERT_TRUE(tabTo(screen, view));
  const int chrome = rowOf(screen, "Chrome on Windows");
  for (int step = 0; step < 4 && view->currentIndex().row() != chrome; ++step) QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([this] { return question() != nullptr; }));
  // The key goes to whatever widget has the focus, not straight to the button. That way the test
  // shows where a user's Enter would really land.
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused, question()->answerButton());
  QTest::keyClick(focused, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return notice() == QLatin1String("Logged out successfully"); }));
  EXPECT_EQ(question(), nullptr);
  EXPECT_FALSE(live(browser));
  EXPECT_TRUE(live(ownSession));
}

TEST_F(DeviceListTest, EndingThisComputersSessionSignsOutAndLeadsToLogin) {
  DeviceListScreen* screen = openList();
  tap(screen->currentDeviceRow());
  answer(true);
  ASSERT_TRUE(landedOnLogin());
  EXPECT_FALSE(live(ownSession));
  // Only the session of this computer ends; another device of the same user stays signed in.
  EXPECT_TRUE(live(phoneAgain));
  // Started, not awaited: it arrives on its own.
  ASSERT_TRUE(waitUntil([this] { return state().deviceRecords.size() == 1u; }));
  EXPECT_EQ(state().deviceRecords.front().requestType, 2);
}

// Without an entry of this computer, the first listed session is not ended in its place.
TEST_F(DeviceListTest, WithNoEntryOfThisComputerNothingRemoteIsEndedAndThisComputerSignsOut) {
  // Takes away both ids by which this computer could be found in the list. The loop below then
  // makes sure that no entry is marked as current before anything is tapped.
  store->remove(QStringLiteral("sessionId"));
  store->remove(QStringLiteral("deviceId"));
  DeviceListScreen* screen = openList();
  ASSERT_FALSE(screen->devices().isEmpty());
  for (const DeviceModel& device : screen->devices()) ASSERT_FALSE(device.isCurrentDevice);
  tap(screen->currentDeviceRow());
  answer(true);
  ASSERT_TRUE(waitUntil([this] { return shownNotice().has_value(); }));
  // The sign-out here is local only, so the notice is a warning that says so and not the message
  // of a successful logout.
  EXPECT_EQ(shownNotice()->colour, noticeColour(NoticeKind::Warning));
  EXPECT_TRUE(notice().contains(QStringLiteral("no other device was logged out")));
  ASSERT_TRUE(landedOnLogin());
  // No logout request may go out at all, since any session it named would be another device's. No
  // device record is written either.
  EXPECT_TRUE(sentTo(kLogoutPath).empty());
  for (const QString& session : {phone, phoneAgain, browser}) EXPECT_TRUE(live(session));
  EXPECT_TRUE(state().deviceRecords.empty());
}

// The service has ended this computer's session: closing the screen meanwhile must not keep a half session here.
TEST_F(DeviceListTest, ThisComputersSignOutCompletesWhenTheScreenClosedMeanwhile) {
  DeviceListScreen* screen = openList();
  // The delay opens a gap between the request and its answer, and the screen is closed inside that
  // gap.
  backend().injectFault(kLogoutPath, fake::Fault::delayed(300ms));
  tap(screen->currentDeviceRow());
  answer(true);
  // Waiting for the request first matters: removing the screen earlier would test a logout that
  // was never sent.
  ASSERT_TRUE(waitUntil([this] { return !sentTo(kLogoutPath).empty(); }));
  // From here on the screen must not be used. What is left of the sign-out has to finish without
  // it.
  navigator->remove(screen);
  ASSERT_TRUE(landedOnLogin());
  EXPECT_FALSE(live(ownSession));
}

TEST_F(DeviceListTest, LogoutAllEndsEverySessionOrStaysWhenRefused) {
  DeviceListScreen* screen = openList();
  // Only the first request gets this refusal. The second tap further down reaches the fake's
  // normal handling, which does end the sessions.
  answerOnce(kLogoutAllPath, {{"success", false}, {"message", "Not allowed now"}});
  tap(screen->allDevicesRow());
  ASSERT_TRUE(waitUntil([this] { return question() != nullptr; }));
  EXPECT_EQ(question()->answerButton()->text(), "Logout All");
  answer(true);
  ASSERT_TRUE(waitUntil([&] { return notice() == QLatin1String("Not allowed now"); }));
  EXPECT_EQ(shownNotice()->colour, QColor::fromRgba(0xFFE16B6B));
  EXPECT_FALSE(screen->isLoading());
  // After a refusal the user must still be signed in and able to try again, which the second half
  // of the test then does.
  EXPECT_FALSE(signedOut());
  EXPECT_TRUE(live(ownSession));
  dismissNotice();

  tap(screen->allDevicesRow());
  answer(true);
  ASSERT_TRUE(landedOnLogin());
  // The own session is in this list too, unlike after the logout of a single other device.
  for (const QString& session : {ownSession, phone, phoneAgain, browser}) EXPECT_FALSE(live(session));
  // One record is awaited although four sessions ended.
  ASSERT_TRUE(waitUntil([this] { return state().deviceRecords.size() == 1u; }));
}

TEST_F(DeviceListTest, ARefusedOrFailedLogoutKeepsTheList) {
  DeviceListScreen* screen = openList();
  // Each row is a fault and the notice it should lead to. The service's words appear as they are
  // for a refusal, and after "Error: " when the request itself fails.
  const struct {
    const char* name;
    fake::Fault fault;
    const char* notice;
  } rows[] = {
      {"refused", fake::Fault::answer(200, R"({"success":false,"message":"Session busy"})"), "Session busy"},
      {"failed", fake::Fault::answer(500, "Server down"), "Error: Server down"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The "failed" row breaks the list request, not the logout. The browser's session must stay
    // live even so, which means a list that cannot be read after the click keeps the logout from
    // happening.
    const QString path = std::string_view(row.name) == "failed" ? kListPath : kLogoutPath;
    backend().injectFault(path, row.fault);
    screen->clickCardLogout(rowOf(screen, "Chrome on Windows"));
    answer(true);
    ASSERT_TRUE(waitUntil([&] { return notice() == QLatin1String(row.notice); }));
    EXPECT_EQ(shownNotice()->colour, QColor::fromRgba(0xFFE16B6B));
    EXPECT_FALSE(screen->isLoading());
    // The row still has to be there for the next round, which looks it up by name again.
    EXPECT_EQ(screen->devices().size(), 3);
    EXPECT_TRUE(live(browser));
    dismissNotice();
  }
}

// A refusal is never worded as done, and a raw answer never reaches the
// user: the service's own words, or the refusal's.
TEST_F(DeviceListTest, ARefusedLogoutSaysSoInTheServicesWordsOrItsOwn) {
  DeviceListScreen* screen = openList();
  // The rows fix which words win. A readable message is shown even with status 503, and an entry
  // in "errors" goes before "message", so "Service busy" beats "Try later". Without usable words,
  // as with "{}" or an HTML page, the text names the action that did not happen.
  const struct {
    const char* name;
    bool all;  // the logout of all devices, else of another device
    fake::Fault fault;
    const char* notice;
  } rows[] = {
      {"all refused without words", true, fake::Fault::answer(200, R"({"success":false})"),
       "Could not log out from all devices"},
      {"all answered nothing of success", true, fake::Fault::answer(200, "{}"), "Could not log out from all devices"},
      {"all while the service is busy", true,
       fake::Fault::answer(503, R"({"success":false,"message":"Service busy","data":null})"), "Service busy"},
      {"all with an error page", true, fake::Fault::answer(502, "<!DOCTYPE html><html>Bad gateway</html>"),
       "Could not log out from all devices"},
      {"one refused without words", false, fake::Fault::answer(200, R"({"success":false})"),
       "Could not log out this device"},
      {"one while the service is busy", false,
       fake::Fault::answer(503, R"({"success":false,"errors":["Service busy"],"message":"Try later"})"),
       "Service busy"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    backend().injectFault(row.all ? kLogoutAllPath : kLogoutPath, row.fault);
    if (row.all)
      tap(screen->allDevicesRow());
    else
      screen->clickCardLogout(rowOf(screen, "Chrome on Windows"));
    answer(true);
    // Both conditions are awaited because the checks below read the screen's state as well as the
    // notice, and the two need not settle together.
    ASSERT_TRUE(waitUntil([&] { return shownNotice().has_value() && !screen->isLoading(); }));
    EXPECT_EQ(notice(), QString::fromUtf8(row.notice));
    EXPECT_EQ(shownNotice()->colour, QColor::fromRgba(0xFFE16B6B));
    EXPECT_FALSE(signedOut());
    EXPECT_EQ(navigator->currentRouteName(), "/device_list");
    EXPECT_EQ(screen->devices().size(), 3);
    // Neither the session the user meant to end nor the own one may be touched by a refused
    // logout, whichever of the two logouts was asked for.
    for (const QString& session : {ownSession, browser}) EXPECT_TRUE(live(session));
    dismissNotice();
  }
}

TEST_F(DeviceListTest, AFailedLoadShowsTheErrorAndRetryLoadsAgain) {
  // Short plain text from the service is shown after "Error: ", as with "Server down" and "Try
  // later". Markup in either letter case, a message of 300,000 characters, and answers without a
  // list all fall back to "Failed to load devices".
  const struct {
    const char* what;
    fake::Fault fault;
    const char* shown;
  } cases[] = {
      {"a server error", fake::Fault::answer(500, "Server down"), "Error: Server down"},
      {"an error page", fake::Fault::answer(502, "<!DOCTYPE html><html>Bad gateway</html>"),
       "Error: Failed to load devices"},
      {"a bare error page", fake::Fault::answer(500, "<html><body><h1>500 Internal Server Error</h1></body></html>"),
       "Error: Failed to load devices"},
      {"an error page as the message",
       fake::Fault::answer(200, R"({"success":false,"message":"<HTML><BODY>Gateway Timeout</BODY></HTML>"})"),
       "Error: Failed to load devices"},
      // An answer that names no list is no empty list.
      {"an empty body", fake::Fault::answer(200, ""), "Error: Failed to load devices"},
      {"not JSON", fake::Fault::malformedJson(), "Error: Failed to load devices"},
      {"refused", fake::Fault::answer(200, R"({"success":false,"message":"Try later"})"), "Error: Try later"},
      {"no list", fake::Fault::answer(200, R"({"success":true,"data":null})"), "Error: Failed to load devices"},
      {"oversized", fake::Fault::answer(200, R"({"success":false,"message":")" + QByteArray(300'000, 'x') + R"("})"),
       "Error: Failed to load devices"},
      {"a dropped connection", fake::Fault::dropConnection().always(),
       "Error: The connection to the server was lost. Please try again."},
  };
  for (const auto& c : cases) {
    backend().clearFaults();
    backend().injectFault(kListPath, c.fault);
    // The page is opened directly and not through openList(), because the thing to wait for here
    // is the error and not just the end of loading.
    auto* screen = open(new DeviceListScreen, QStringLiteral("/device_list"));
    ASSERT_TRUE(waitUntil([screen] { return screen->errorMessage().has_value(); })) << c.what;
    EXPECT_EQ(screen->errorLabel()->text(), QString::fromUtf8(c.shown)) << c.what;
    EXPECT_TRUE(screen->devices().isEmpty()) << c.what;
    // The retry must meet a working service. The dropped connection is set to repeat, so without
    // this the second load would fail as well.
    backend().clearFaults();
    tap(screen->retryButton());
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading() && !screen->errorMessage(); })) << c.what;
    EXPECT_EQ(screen->devices().size(), 3) << c.what;
    // Takes the page away so that the next case starts with a fresh screen and its first load.
    navigator->remove(screen);
  }
}

TEST_F(DeviceListTest, WithNoSessionListedLogoutFromCurrentDeviceDoesNothing) {
  // An empty array is a valid answer with no devices, so the badge shows "0". Null data, in
  // contrast, counts as a failed load.
  answerOnce(kListPath, {{"success", true}, {"data", QJsonArray()}});
  DeviceListScreen* screen = openList();
  ASSERT_TRUE(screen->devices().isEmpty());
  EXPECT_EQ(screen->badge()->text(), "0");
  tap(screen->currentDeviceRow());
  // There is nothing to wait for when nothing should happen. Ten rounds of the event loop give a
  // question that opens by mistake the chance to appear before the checks.
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(navigator->topPage(), screen);
  EXPECT_FALSE(signedOut());
  EXPECT_TRUE(sentTo(kLogoutPath).empty());
}

TEST_F(DeviceListTest, TheSignOutDoesNotWaitForTheDeviceRecord) {
  const QString recordPath = QStringLiteral("/api/data/DeviceLoginLogout");
  // Every record request is held for four seconds, so a sign-out that waited for its answer could
  // not meet the 1500 ms limit below.
  backend().injectFault(recordPath, fake::Fault::delayed(4s).always());
  DeviceListScreen* screen = openList();
  tap(screen->currentDeviceRow());
  answer(true);
  // "/login" with the session cleared while the record is still unanswered:
  // well within the four seconds the fake holds its answer back.
  ASSERT_TRUE(
      waitUntil([this] { return navigator->currentRouteName() == QLatin1String("/login") && signedOut(); }, 1500ms));
  // The record still goes out and is kept once the fake answers it.
  ASSERT_TRUE(waitUntil([this] { return state().deviceRecords.size() == 1u; }));
  EXPECT_EQ(state().deviceRecords.front().requestType, 2);
}

TEST_F(DeviceListTest, AThousandSessionsWithLongNamesAndBrokenAnswers) {
  // Each entry has a device id of its own, so none are folded together and 1000 entries make 1000
  // cards. Every second one is inactive and still counts. The names hold 300 letters without a
  // space, which leaves no word boundary to break them at.
  QJsonArray many;
  for (int index = 0; index < 1000; ++index)
    many.append(QJsonObject{{"sessionID", QString::number(index)},
                            {"deviceId", QStringLiteral("device-%1").arg(index)},
                            {"deviceName", QString(300, QLatin1Char('W')) + QString::number(index)},
                            {"isActive", index % 2 == 0}});
  answerOnce(kListPath, {{"success", true}, {"data", many}});
  DeviceListScreen* screen = openList();
  EXPECT_EQ(screen->devices().size(), 1000);
  EXPECT_EQ(screen->badge()->text(), "1000");
  // Going to the end and grabbing the screen makes the last cards be laid out and painted, not
  // just counted.
  screen->listView()->scrollToBottom();
  QCoreApplication::processEvents();
  EXPECT_FALSE(screen->grab().isNull());

  // A refresh that fails keeps the list shown and says why.
  const QByteArray broken[] = {R"({"success":false})", R"({"success":true,"data":null})", R"({"success":true})",
                               R"({"success":true,"data":"text"})",
                               R"({"success":false,"message":"<html><body><h1>500</h1></body></html>"})"};
  for (const QByteArray& body : broken) {
    backend().injectFault(kListPath, fake::Fault::answer(200, body));
    tap(screen->refreshButton());
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); })) << body.constData();
    // On a first load the error is shown on the page itself. Here a list is already on show, so
    // the page's error stays empty and the reason comes as a notice.
    EXPECT_FALSE(screen->errorMessage().has_value()) << body.constData();
    EXPECT_EQ(screen->devices().size(), 1000) << body.constData();
    EXPECT_EQ(screen->badge()->text(), "1000");
    EXPECT_EQ(notice(), QStringLiteral("Error: Failed to load devices")) << body.constData();
    EXPECT_EQ(shownNotice()->colour, QColor::fromRgba(0xFFE16B6B));
    dismissNotice();
  }
  // A device name of the wrong kind fails the refresh as a whole, so the 1000 cards stay. Only the
  // start of the notice is checked, not its exact wording.
  backend().injectFault(kListPath, fake::Fault::wrongKinds({QStringLiteral("deviceName")}));
  tap(screen->refreshButton());
  ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
  EXPECT_TRUE(notice().startsWith(QStringLiteral("Error: ")));
  EXPECT_EQ(screen->devices().size(), 1000);
}

TEST_F(DeviceListTest, ACardsTextsWrapWholeInANarrowWindowAtALargeFontScale) {
  // An id this long, with few places to break, is the text most likely to be cut in a narrow card.
  const QString longId = QStringLiteral("web-chrome-windows-0123456789abcdef-fedcba9876543210");
  otherSession({longId, QStringLiteral("Chrome on Windows 11 Pro"), QStringLiteral("Web"), QStringLiteral("Chrome"),
                QStringLiteral("10.0.0.4"), QString()});
  RootAppearance::instance().apply(false, 1.5);
  DeviceListScreen* screen = openList();
  navigator->resize(375, 812);
  // Resizing only queues the new layout. Delivering the queued requests now makes sure that the
  // rectangles measured below belong to the new width.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  const int row = rowOf(screen, QStringLiteral("Chrome on Windows 11 Pro"));
  ASSERT_GE(row, 0);
  QListView* list = screen->listView();
  const QRect card = list->visualRect(list->model()->index(row, 0));
  const QRect column = DeviceCardDelegate::textColumn(card, false);
  // The card is as high as its four texts take wrapped in its text column, the id on lines of its own.
  const auto wrappedHeight = [&](const QString& text, const TextStyle& style) {
    QTextLayout layout(text, style.font);
    QTextOption option;
    // Breaks between words where possible and inside a word where it does not fit, as the long id
    // needs.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    // The width has to be set before the next line is created, since it decides how much text this
    // line takes. createLine() gives an invalid line once the text is used up, which ends the
    // loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(column.width());
      height += line.height();
    }
    layout.endLayout();
    return height;
  };
  const QColor grey = AppTheme::getTextColor(false);
  // These texts, sizes and weights repeat by hand what the card draws. A change to the card's
  // wording or fonts has to be made here too, or the comparison measures something else.
  const qreal texts =
      wrappedHeight(QStringLiteral("Chrome on Windows 11 Pro"), AppTextStyles::text(15, QFont::Medium)) +
      wrappedHeight(QStringLiteral("Type : Web"), AppTextStyles::text(12, QFont::Normal, grey)) +
      wrappedHeight(QStringLiteral("DeviceId : ") + longId, AppTextStyles::text(12, QFont::Normal, grey)) +
      wrappedHeight(
          QStringLiteral("Last active : ") +
              device_list_rules::formatDateTime(screen->devices().at(row).lastActivityTime, Clock::current().now()),
          AppTextStyles::text(12, QFont::Normal, grey));
  // The cast drops the fraction, so texts of 99.6 need a column of 99 and whole pixel heights do
  // not fail over a rounding.
  EXPECT_GE(column.height(), int(texts)) << "the card cuts its texts";
  // Shows that the case is a real one: the wrapped card must be higher than the usual one.
  EXPECT_GT(card.height(), DeviceCardDelegate::kCardHeight);
  // A wide window at the usual scale keeps the usual card.
  RootAppearance::instance().apply(false, 1.0);
  navigator->resize(1600, 900);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  EXPECT_EQ(list->visualRect(list->model()->index(row, 0)).height(), DeviceCardDelegate::kCardHeight);
  // The same open list now goes from wide to narrow in each theme, so heights kept from the wide
  // layout would show up as too small.
  for (const bool dark : {false, true}) {
    RootAppearance::instance().apply(dark, 1.5);
    navigator->resize(375, 812);
    // The list lays its cards out again a moment after its width changed.
    EXPECT_TRUE(waitUntil([&] {
      QStyleOptionViewItem option;
      option.widget = list;
      for (int each = 0; each < list->model()->rowCount(); ++each) {
        const QModelIndex index = list->model()->index(each, 0);
        // One card whose height differs from what the delegate asks for makes the wait try again,
        // so it ends only when all rows agree.
        if (list->visualRect(index).height() != list->itemDelegate()->sizeHint(option, index).height()) return false;
      }
      return true;
    }));
    (void)saveScreenshot(screen, QStringLiteral("device_list_375_scale15_%1").arg(dark ? "dark" : "light"));
  }
  // The appearance is a single shared instance, so the scale is put back for the tests that run
  // afterwards.
  RootAppearance::instance().apply(false, 1.0);
}
