// The splash decision on a stack of its own: when it stays put, what it asks
// the system for, and what a failure during the decision leads to.
#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QLabel>

#include "api/token_manager.h"
#include "navigation/navigator.h"
#include "platform/permissions.h"
#include "splash/splash_screen.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

using namespace std::chrono_literals;
using platform::Permission;

namespace {

// Answers every request with a refusal, or fails it outright.
class RefusingPermissions : public platform::Permissions {
 public:
  explicit RefusingPermissions(bool fail) : m_fail(fail) {}
  QCoro::Task<platform::PermissionStatuses> request(QList<Permission> permissions) override {
    // The co_return below makes this a coroutine, so the exception is kept in the returned task
    // and reaches whoever awaits it, not the caller of request().
    if (m_fail) throw std::runtime_error("the permission service is gone");
    platform::PermissionStatuses statuses;
    for (Permission permission : permissions) statuses.insert(permission, platform::PermissionStatus::Denied);
    co_return statuses;
  }

 private:
  bool m_fail;
};

// Runs the splash screen on `stack`, apart from the `navigator` that ClientTest sets up, so the
// pages opened there do not show in routeNames(). The startup wait follows `clock`, which a test
// moves by hand.
class SplashDecision : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    for (const char* name : {"/home", "/login", "/privacy-policy"})
      stack.addRoute(QString::fromLatin1(name),
                     [name](const QVariantMap&) { return new QLabel(QString::fromLatin1(name)); });
    stack.resize(600, 800);
    // Drops what the setup logged, so a test can compare log.lines() with an exact list.
    log.clear();
  }
  void TearDown() override {
    // Waits on the manual clock that are due within a second end here, while the services and the
    // backend still stand.
    clock.advance(1s);
    ClientTest::TearDown();
  }

  // The stack as the root builds it at start, optionally with `top` above the splash screen.
  void openSplash(const QString& top = {}) {
    stack.push(new SplashScreen, QStringLiteral("/"));
    if (!top.isEmpty()) stack.pushNamed(top);
  }
  void passTheWait() {
    clock.advance(SplashScreen::startupDelay);
    QCoreApplication::processEvents();
  }

  ManualClock clock;
  LogCapture log;
  Navigator stack;
};

}  // namespace

TEST_F(SplashDecision, AsksForTheFivePermissionsOnceWithoutWaiting) {
  openSplash();
  ASSERT_EQ(fakes.permissions->requests.size(), 1);
  EXPECT_EQ(fakes.permissions->requests.first(),
            (QList<Permission>{Permission::Camera, Permission::Storage, Permission::Photos, Permission::Notification,
                               Permission::Location}));
  passTheWait();
  EXPECT_EQ(fakes.permissions->requests.size(), 1);
  // No session is stored, so the decision is /login, and it replaces the splash screen instead of
  // covering it.
  EXPECT_EQ(stack.routeNames(), QStringList{QStringLiteral("/login")});
}

TEST_F(SplashDecision, RefusedOrFailedPermissionsChangeNothing) {
  for (bool fail : {false, true}) {
    // This drops the fakes from SetUp too, so the pointers in `fakes` must not be used from here
    // on.
    ServiceRegistry::instance().clear();
    ServiceRegistry::instance().put<platform::Permissions>(std::make_unique<RefusingPermissions>(fail));
    signIn(fail ? QStringLiteral("9876500001") : QStringLiteral("9876500002"));
    // Takes away the /home that the first round ended on, so the /home expected below comes from
    // this round's decision.
    stack.replaceAll(QStringLiteral("/login"));
    openSplash();
    passTheWait();
    EXPECT_EQ(stack.routeNames(), QStringList{QStringLiteral("/home")}) << (fail ? "failed" : "refused");
  }
}

TEST_F(SplashDecision, ThePrivacyPageStaysOpenWithoutASession) {
  openSplash(QStringLiteral("/privacy-policy"));
  passTheWait();
  EXPECT_EQ(
      log.lines(),
      QStringList{QStringLiteral("🎯 SplashScreen: App is on public Privacy Policy route, bypassing login redirect")});
  EXPECT_EQ(stack.routeNames(), (QStringList{QStringLiteral("/"), QStringLiteral("/privacy-policy")}));
}

TEST_F(SplashDecision, NeverNavigatesToTheRouteAlreadyCurrent) {
  signIn();
  openSplash(QStringLiteral("/home"));
  passTheWait();
  EXPECT_EQ(log.lines().last(),
            QStringLiteral("🎯 SplashScreen: App is already at /home, skipping redundant navigation"));
  EXPECT_EQ(stack.routeNames(), (QStringList{QStringLiteral("/"), QStringLiteral("/home")}));

  // Second case: without a session the target is /login, which is already on top, with an older
  // /login below the splash screen.
  awaitTask(TokenManager::instance().clearSession());
  stack.replaceAll(QStringLiteral("/login"));
  QWidget* login = stack.topPage();
  stack.push(new SplashScreen, QStringLiteral("/"));
  stack.pushNamed(QStringLiteral("/login"));
  QWidget* secondLogin = stack.topPage();
  passTheWait();
  EXPECT_EQ(log.lines().last(), QStringLiteral("❌ Navigate LOGIN"));
  // Compares the pages themselves, since a /login built anew would show the same name in
  // routeNames().
  EXPECT_TRUE(stack.isShown(login));
  EXPECT_TRUE(stack.isShown(secondLogin));
}

TEST_F(SplashDecision, ASplashScreenGoneBeforeItsTimeDecidesNothing) {
  openSplash();
  stack.replaceAll(QStringLiteral("/privacy-policy"));
  // Cleared after the splash screen is taken away, so a line logged later would come from a wait
  // that outlived it.
  log.clear();
  passTheWait();
  EXPECT_TRUE(log.lines().isEmpty());
  EXPECT_EQ(stack.routeNames(), QStringList{QStringLiteral("/privacy-policy")});
}

TEST_F(SplashDecision, AFailureDuringTheDecisionLeadsToLogin) {
  Navigator failing;
  // The return type is spelled out because a lambda that only throws would be deduced as returning
  // void, which does not fit a page builder.
  failing.addRoute(QStringLiteral("/home"), [](const QVariantMap&) -> QWidget* {
    throw std::runtime_error("the chat list could not be built");
  });
  failing.addRoute(QStringLiteral("/login"), [](const QVariantMap&) { return new QLabel(QStringLiteral("/login")); });
  // A stored session makes /home the target, and so leads the decision into the builder that
  // throws.
  signIn();
  failing.push(new SplashScreen, QStringLiteral("/"));
  passTheWait();
  EXPECT_TRUE(log.containsInOrder({QStringLiteral("🎯 SplashScreen: Navigating to /home"),
                                   QStringLiteral("❌ Splash error: the chat list could not be built"),
                                   QStringLiteral("Stack trace: not available")}));
  EXPECT_EQ(failing.routeNames(), QStringList{QStringLiteral("/login")});
}
