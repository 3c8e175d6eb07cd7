// The start-up sequence end to end: its steps and log lines, the splash
// decision between "/home" and "/login", and the failure screen's "Retry".
#include <gtest/gtest.h>

#include <csignal>

#include "support/qt_printers.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "network/network_service.h"
#include "platform/platform_exception.h"
#include "platform/preference_store.h"
#include "services/firebase_messaging_handler.h"
#include "services/notification_manager.h"
#include "shell/no_connection_dialog.h"
#include "shell/no_connection_presenter.h"
#include "shell/startup_failure_screen.h"
#include "splash/splash_screen.h"
#include "startup_fixture.h"
#include "widgets/snack_bar.h"

using namespace std::chrono_literals;

namespace {

// The lines of the sequence itself, up to the root (the local-notification
// line appears only the first time in a process).
QStringList sequenceLines(bool notificationsWereInitialized) {
  // The strings must match the log exactly, leading and double spaces included; the two
  // TokenManager lines are separate entries. The list has ten lines, or eleven with the
  // local-notification line.
  QStringList lines{QStringLiteral("🚀 Starting Tavelo app initialization..."),
                    QStringLiteral("✅ PreferenceStore initialized"), QStringLiteral(" TokenManager initialized"),
                    QStringLiteral("✅ TokenManager initialized")};
  if (!notificationsWereInitialized)
    lines.append(QStringLiteral("ℹ️ Local notifications initialization bypassed on Windows"));
  lines << QStringLiteral("✅ NotificationManager initialized")
        << QStringLiteral("ℹ️ Firebase messaging handler initialization bypassed on Windows")
        << QStringLiteral("✅ FirebaseMessagingHandler initialized") << QStringLiteral("📡 Network Status:  ONLINE")
        << QStringLiteral("✅ NetworkService initialized")
        << QStringLiteral("🎉 App initialization complete! Starting app...");
  return lines;
}

const QStringList kSessionCheckStart{QStringLiteral("\n ============ APP STARTUP CHECK ============"),
                                     QStringLiteral(" Checking session...")};

// Lines whose ends vary with the clock are compared by their beginning.
QStringList withTimesCut(QStringList lines) {
  // The list is taken by value, so the caller's lines stay whole. A line such as " Token VALID
  // for: 59 min" is cut to " Token VALID for: ", while lines with other beginnings pass unchanged.
  for (QString& line : lines)
    for (const QString& prefix : {QStringLiteral(" Token VALID for: "), QStringLiteral(" Token EXPIRED at: "),
                                  QStringLiteral("   Current time: ")})
      if (line.startsWith(prefix)) line = prefix;
  return lines;
}

// The home page's own lines: it is built and loads its chats and saved
// accounts once the decision has led there; the decision is told without them.
QStringList withoutHomePage(const QStringList& lines) {
  QStringList kept;
  // True only while looking at the line directly after a home page call, so that the "   Method:
  // GET" belonging to that call can be told from the one of another request.
  bool afterHomeCall = false;
  for (const QString& line : lines) {
    // Matched by both beginning and end, since the address in between depends on the backend.
    const bool homeCall = line.startsWith(QStringLiteral(" API Call: ")) &&
                          (line.endsWith(QStringLiteral("/api/home/chats")) ||
                           line.endsWith(QStringLiteral("/api/account/getsavedaccounts")));
    // Empty lines are dropped wherever they stand, so an expected list given to this comparison
    // must not contain any.
    const bool homeLine = homeCall || line == QStringLiteral("Initializing ChatListScreen...") || line.isEmpty() ||
                          line == QStringLiteral("🔍 ===== LOADING CHATS =====") ||
                          (afterHomeCall && line == QStringLiteral("   Method: GET"));
    // Updated for kept and dropped lines alike, and after homeLine has used the old value. With
    // "…/api/home/chats", "   Method: GET", "   Method: GET" the first two are dropped and the
    // third is kept.
    afterHomeCall = homeCall;
    if (!homeLine) kept.append(line);
  }
  return kept;
}

// The requests of the start itself, the home page's loads aside.
std::vector<fake::RecordedRequest> startRequests(const std::vector<fake::RecordedRequest>& all) {
  // Requests keep their order. Paths are compared whole here, unlike the log lines, which are
  // matched by their ends.
  std::vector<fake::RecordedRequest> kept;
  for (const fake::RecordedRequest& request : all)
    if (request.path != QStringLiteral("/api/home/chats") &&
        request.path != QStringLiteral("/api/account/getsavedaccounts"))
      kept.push_back(request);
  return kept;
}

class StartupDecision : public StartupTest {
 protected:
  // Starts, passes the splash wait and waits for the decision to land on `route`.
  void startAndDecide(const QString& route) {
    // The ASSERTs in this helper return from the helper alone; after a failure the test body still
    // runs on. Two pages stand at this point, "/" and "/splash".
    start();
    ASSERT_EQ(appRoutes(), (QStringList{QStringLiteral("/"), QStringLiteral("/splash")}));
    // The manual clock moves only when told to, so the limit is tested exactly: at 799 ms both
    // routes must still stand, and one more millisecond releases the decision.
    clock.advance(SplashScreen::startupDelay - 1ms);
    ASSERT_EQ(appRoutes(), (QStringList{QStringLiteral("/"), QStringLiteral("/splash")})) << "not before 800 ms";
    clock.advance(1ms);
    // The decision finishes through the event loop, so it has to be waited for. The comparison is
    // with the whole list: the new route must have replaced both first pages, not been pushed on
    // top of them.
    ASSERT_TRUE(waitUntil([&] { return appRoutes() == QStringList{route}; })) << appRoutes().join(u' ').toStdString();
    QCoreApplication::processEvents();  // nothing more follows
  }
  // Skips the start-up sequence by its number of lines, so the log must be cleared right before
  // the start; an extra earlier line would shift the cut. Home page lines are removed next, then
  // the varying times.
  QStringList decisionLines() const { return withTimesCut(withoutHomePage(log.lines().mid(sequence.size()))); }

  // Read while the fixture is constructed, before start-up initializes the manager and makes the
  // answer true. It must stay declared above `sequence`, because members are initialized in order
  // of declaration.
  const bool notificationsWereInitialized = NotificationManager::instance().isInitialized();
  const QStringList sequence = sequenceLines(notificationsWereInitialized);
};

}  // namespace

TEST_F(StartupDecision, NoStoredSessionLeadsToLoginAlone) {
  // SetUp may already have logged something; clearing puts the first sequence line at index 0,
  // where both comparisons below expect it.
  log.clear();
  startAndDecide(QStringLiteral("/login"));
  EXPECT_EQ(log.lines().mid(0, sequence.size()), sequence);
  const QStringList decision =
      kSessionCheckStart + QStringList{QStringLiteral("   Access Token exists: false"),
                                       QStringLiteral("   Refresh Token exists: false"),
                                       QStringLiteral("   User ID: null"),
                                       QStringLiteral(" No valid session found"),
                                       QStringLiteral("   → No session stored, user must login"),
                                       QStringLiteral("❌ Navigate LOGIN")};
  EXPECT_EQ(decisionLines(), decision);
  EXPECT_TRUE(backend().requests().empty());
  // Two requests, one for each of the pages "/" and "/splash".
  EXPECT_EQ(fakes.permissions->requests.size(), 2) << "each splash screen asks once";
}

// A file-size limit would otherwise end the process at the first write past
// it (a large download) instead of failing that write.
TEST_F(StartupDecision, StartUpIgnoresTheFileSizeSignalBeforeItWritesAnything) {
  // An earlier test in the same process may have run start-up already. Putting the default action
  // back first means that only this start can account for the SIG_IGN found below.
  std::signal(SIGXFSZ, SIG_DFL);
  startAndDecide(QStringLiteral("/login"));
  struct sigaction disposition {};
  // With a null new action, sigaction only reports the current one and changes nothing.
  ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &disposition), 0);
  EXPECT_EQ(disposition.sa_handler, SIG_IGN);
}

TEST_F(StartupDecision, AValidSessionReachesHomeWithoutAnyRequest) {
  const QString userId = signIn();
  // Whatever signing in sent is forgotten, so the later check sees only the requests of the start.
  backend().clearRequests();
  log.clear();
  startAndDecide(QStringLiteral("/home"));
  const QStringList decision =
      kSessionCheckStart + QStringList{QStringLiteral("   Access Token exists: true"),
                                       QStringLiteral("   Refresh Token exists: true"),
                                       QStringLiteral("   User ID: ") + userId,
                                       QStringLiteral(" Valid session found for user: ") + userId,
                                       QStringLiteral("   → Session found in storage"),
                                       QStringLiteral(" Token VALID for: "),
                                       QStringLiteral("   → Access token still valid, skip refresh"),
                                       QStringLiteral("   → RESULT: Go to HOME screen "),
                                       QStringLiteral("🎯 SplashScreen: Navigating to /home")};
  EXPECT_EQ(decisionLines(), decision);
  // The home page loads its own data once it is reached, so those requests are filtered out before
  // the list is expected to be empty.
  EXPECT_TRUE(startRequests(backend().requests()).empty());
}

TEST_F(StartupDecision, AnExpiredSessionIsRenewedWithOnePostThenHome) {
  const QString userId = signInExpired();
  backend().clearRequests();
  log.clear();
  startAndDecide(QStringLiteral("/home"));
  EXPECT_EQ(sentTo(QStringLiteral("/api/auth/refresh-token")).size(), 1u);
  // Together with the line above, this shows that the renewal was the only request of the start,
  // not merely the only one to that path.
  EXPECT_EQ(startRequests(backend().requests()).size(), 1u);
  // Both splash screens check; the second joins the first one's renewal and,
  // resumed first, navigates; the first then finds itself gone.
  const QStringList expiredCheck =
      kSessionCheckStart + QStringList{QStringLiteral("   Access Token exists: true"),
                                       QStringLiteral("   Refresh Token exists: true"),
                                       QStringLiteral("   User ID: ") + userId,
                                       QStringLiteral(" Valid session found for user: ") + userId,
                                       QStringLiteral("   → Session found in storage"),
                                       QStringLiteral(" Token EXPIRED at: "),
                                       QStringLiteral("   Current time: "),
                                       QStringLiteral("   → Access token expired, trying refresh...")};
  const QStringList renewed{QStringLiteral("   → Token refreshed successfully"),
                            QStringLiteral("   → RESULT: Go to HOME screen ")};
  const QStringList attempt{QStringLiteral(" ========== TOKEN REFRESH ATTEMPT =========="),
                            QStringLiteral("   User ID: ") + userId};
  const QStringList answer{QStringLiteral(" Status Code: 200"), QStringLiteral(" Access Token Refreshed"),
                           QStringLiteral(" Refresh Token Updated")};
  const QStringList navigation{QStringLiteral("🎯 SplashScreen: Navigating to /home")};
  // In order: the first screen checks and sends the renewal, the second checks and joins it, the
  // one answer arrives, the second reports and navigates, and the first reports without
  // navigating. `attempt` and `answer` stand once because there is one request for two checks.
  EXPECT_EQ(decisionLines(), expiredCheck + attempt + expiredCheck + answer + renewed + navigation + renewed);
}

TEST_F(StartupDecision, ARefusedRenewalClearsTheSessionAndLeadsToLogin) {
  signInExpired();
  // These keys are filled by hand so that their absence later proves a removal. "deviceType" and
  // "app_theme" are filled in the same way but must survive.
  for (const char* key :
       {"phoneNumber", "userFullName", "deviceId", "lastLogin", "fcm_token", "deviceType", "app_theme"})
    store->setString(QString::fromLatin1(key), QStringLiteral("kept until sign-out"));
  // The backend answers the renewal with 403, a refusal rather than a lost connection.
  backend().injectFault(QStringLiteral("/api/auth/refresh-token"), fake::Fault::answer(403));
  backend().clearRequests();
  startAndDecide(QStringLiteral("/login"));
  // Both splash screens find the token expired, yet one request is sent, and the refusal is not
  // followed by a second try.
  EXPECT_EQ(sentTo(QStringLiteral("/api/auth/refresh-token")).size(), 1u);
  // The first three keys are not filled above; they belong to the signed-in session itself.
  for (const char* key :
       {"accessToken", "refreshToken", "userId", "phoneNumber", "userFullName", "deviceId", "lastLogin", "fcm_token"})
    EXPECT_FALSE(store->containsKey(QString::fromLatin1(key))) << key;
  for (const char* key : {"deviceType", "sessionId", "app_theme"})
    EXPECT_TRUE(store->containsKey(QString::fromLatin1(key))) << key << ": keys outside the session stay";
  EXPECT_EQ(log.lines().filter(QStringLiteral("❌ Navigate LOGIN")).size(), 1) << "one decision navigates";
}

TEST_F(StartupDecision, TheWindowStaysHiddenUntilTheRootStands) {
  QSignalSpy ready(&view, &AppView::firstFrameReady);
  QList<int> heldDuringSteps;
  // The fault hook serves as a probe here: it never throws, but notes each step up to 10 at which
  // the first frame is held and not yet announced. It refers to locals of this test; TearDown
  // replaces it with an empty one.
  app::setStartupFaultForTesting([&](int step) {
    if (step <= 10 && view.isFirstFrameHeld() && ready.isEmpty()) heldDuringSteps.append(step);
  });
  start();
  // The exact list shows that no step from 2 to 10 was left out, repeated or run with the window
  // already released.
  EXPECT_EQ(heldDuringSteps, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(ready.count(), 1);
  EXPECT_NE(appNavigator(), nullptr);
}

TEST_F(StartupDecision, StartingOfflineCoversTheFirstScreenUntilALinkIsBackWhateverTheSplashDecides) {
  // Set before the start, so that the first connectivity check of the new watcher already finds no
  // link.
  fakes.connectivity->kinds = {platform::ConnectionKind::None};
  startAndDecide(QStringLiteral("/login"));
  ASSERT_NE(NetworkService::to(), nullptr);
  EXPECT_FALSE(NetworkService::to()->isConnected());
  // A QPointer turns null when its object is destroyed, so the check below would notice if
  // replacing the pages had deleted the dialog.
  QPointer<NoConnectionDialog> dialog = NoConnectionPresenter::instance()->dialog();
  ASSERT_FALSE(dialog.isNull()) << "the splash decision's replacement of every page left it";
  EXPECT_EQ(appNavigator(), Navigator::instance());
  EXPECT_TRUE(appNavigator()->isShown(dialog));
  // childAt gives the topmost child at that point. The dialog's parent is its barrier, so a click
  // in the corner would not reach the page.
  EXPECT_EQ(appNavigator()->childAt(QPoint(2, 2)), dialog->parentWidget()) << "its barrier covers the login page";

  // The report takes effect during this call: the checks that follow run without waiting for
  // events.
  fakes.connectivity->report({platform::ConnectionKind::Wifi});
  EXPECT_TRUE(NetworkService::to()->isConnected());
  EXPECT_FALSE(appNavigator()->isShown(dialog));
  // Only the dialog went; the page the splash decision chose is still the single route.
  EXPECT_EQ(appRoutes(), QStringList{QStringLiteral("/login")});
  QWidget* notice = SnackBarMessenger::of(appNavigator())->current();
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(notice->findChild<QWidget*>(QStringLiteral("connectionRestored")), nullptr);
  clock.advance(3s);
}

TEST_F(StartupDecision, TheRootsPagesMoveButItsFirstOnesStandAtOnce) {
  start();
  EXPECT_EQ(appNavigator()->transitionDuration(), MyApp::kTransitionDuration);
  EXPECT_EQ(MyApp::kTransitionDuration, 300ms);
  // The first pages are in place without a transition; only the later change to "/login" gets one.
  EXPECT_EQ(appNavigator()->transition(), nullptr) << "nothing moves before the window is first shown";
  clock.advance(SplashScreen::startupDelay);
  ASSERT_TRUE(waitUntil([&] { return appRoutes() == QStringList{QStringLiteral("/login")}; }));
  ASSERT_NE(appNavigator()->transition(), nullptr);
  EXPECT_EQ(appNavigator()->transition()->kind(), Transition::SlideFromRight);
  // The transition moves the arriving page, which is already on top of the stack while it slides
  // in.
  EXPECT_EQ(appNavigator()->transition()->page(), appNavigator()->topPage());
}

namespace {

// The parameter is the number of the step that fails. StartupTest is a plain fixture, so the
// parameter comes in through WithParamInterface.
class StartupFailure : public StartupTest, public ::testing::WithParamInterface<int> {
 protected:
  StartupFailureScreen* failureScreen() const {
    // Null before the view has a root and also when the root holds no failure screen, so it tells
    // a failed start from a recovered one.
    return view.root() ? view.root()->findChild<StartupFailureScreen*>() : nullptr;
  }
};

}  // namespace

TEST_P(StartupFailure, ShowsTheFailureScreenAndRetryRecoversWithoutDuplicates) {
  const int failingStep = GetParam();
  // Throws at the chosen step alone. The number is captured by value, so the hook does not depend
  // on the test body's locals.
  app::setStartupFaultForTesting([failingStep](int step) {
    if (step == failingStep) throw platform::PlatformException(QStringLiteral("test"), QStringLiteral("step failed"));
  });
  QSignalSpy ready(&view, &AppView::firstFrameReady);
  log.clear();
  start();

  const QString error = QStringLiteral("PlatformException(test, step failed)");
  EXPECT_EQ(log.lines().last(), QStringLiteral("❌ Critical error in main(): ") + error);
  // The completion line is logged between steps 9 and 10: a failure at step 9 comes before it, one
  // at step 10 or 11 after it.
  EXPECT_EQ(log.contains(QStringLiteral("🎉 App initialization complete! Starting app...")), failingStep > 9);
  ASSERT_NE(failureScreen(), nullptr);
  EXPECT_EQ(failureScreen()->detail()->text(), QStringLiteral("Error: ") + error);
  // While the failure screen stands, the messaging handler's key points at the view's root; it is
  // expected to be null again once the retry has succeeded.
  EXPECT_EQ(FirebaseMessagingHandler::navigatorKey, view.root());
  EXPECT_EQ(ready.count(), 1) << "the failure screen is the first frame";
  EXPECT_FALSE(view.isFirstFrameHeld());

  // Both values are taken before the retry. The watcher is null when the failing step came before
  // its registration, and that decides which expectation applies below.
  const NetworkService* watcherBefore = NetworkService::to();
  const int checksBefore = fakes.connectivity->checks;
  // The fault must be gone before the click, or the second run would stop at the same step.
  app::setStartupFaultForTesting({});
  failureScreen()->retryButton()->click();
  // The click only sets the new run going; the application root appears later, through the event
  // loop.
  ASSERT_TRUE(waitUntil([&] { return appNavigator() != nullptr; }));
  EXPECT_EQ(appRoutes(), (QStringList{QStringLiteral("/"), QStringLiteral("/splash")}));
  // Still one: the window is already on screen, so replacing the failure screen announces no
  // further first frame.
  EXPECT_EQ(ready.count(), 1);
  ASSERT_TRUE(fakes.pushMessaging->defaultAppOptions().has_value());
  // A watcher left by the failed run is kept and makes no new check. Without one, the retry
  // creates it, which costs exactly one check.
  if (watcherBefore) {
    EXPECT_EQ(NetworkService::to(), watcherBefore) << "the first watcher stays";
    EXPECT_EQ(fakes.connectivity->checks, checksBefore) << "no second watcher started";
  } else {
    EXPECT_EQ(fakes.connectivity->checks, checksBefore + 1);
  }
  // The old root may outlast the switch by some turns of the event loop, so both conditions are
  // waited for.
  EXPECT_TRUE(waitUntil([&] { return failureScreen() == nullptr && !FirebaseMessagingHandler::navigatorKey; }));
}

// The end of Range is exclusive: steps 2 to 11, ten runs named "Step2" to "Step11".
INSTANTIATE_TEST_SUITE_P(EachStep, StartupFailure, ::testing::Range(2, 12),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

TEST_F(StartupTest, WithoutAPushCoreEveryRunFails) {
  // Takes away the facilities SetUp registered. Unlike an injected fault this lasts, so the retry
  // meets the same lack as the first run.
  ServiceRegistry::instance().clear();
  log.clear();
  start();
  auto* screen = view.root()->findChild<StartupFailureScreen*>();
  ASSERT_NE(screen, nullptr);
  screen->retryButton()->click();
  // Reads the log anew at each call, so it can be polled.
  const auto failures = [&] { return log.lines().filter(QStringLiteral("❌ Critical error in main(): ")).size(); };
  // The first run has left one such line already; the second proves that the retry ran and failed
  // too.
  ASSERT_TRUE(waitUntil([&] { return failures() == 2; }));
  // Looked up again from the current root, since `screen` belongs to the first failure and may be
  // gone.
  EXPECT_NE(view.root()->findChild<StartupFailureScreen*>(), nullptr) << "a new failure screen with the new error";
}
