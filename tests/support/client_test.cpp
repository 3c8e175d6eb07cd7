/*
 * Sets up and takes down the client around a fake backend for each test, and stores sessions
 * without going through login. Setup builds in order: fakes, preferences, token manager, network
 * service, navigator. Teardown first lets requests finish, then drops the navigator, the services
 * and last the backend. A session is made in the backend and its tokens are then written to the
 * client's store, so both sides know it.
 */
#include "support/client_test.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "api/token_manager.h"
#include "network/network_service.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "shell/no_connection_presenter.h"
#include "shell/session_end_route.h"
#include "support/async.h"
#include "support/await.h"
#include "support/clock.h"
#include "support/conversation_setup.h"
#include "support/http.h"
#include "support/test_preferences.h"

namespace {

// The pause of the session's clearing in every client test: one turn of the
// event loop, as a store writing in the background would take. A sign-out
// that shows "/login" without waiting for the clearing is then seen with the
// session still stored.
QCoro::Task<> oneEventLoopTurn() {
  QTimer turn;
  turn.setSingleShot(true);
  turn.start(0);
  // The timer cannot fire before this listens, because no events run between start() and the
  // co_await.
  NextEmission wait{&turn, &QTimer::timeout};
  co_await wait;
}

}  // namespace

void ClientTest::SetUp() {
  FakeBackendTest::SetUp();
  TokenManager::pauseClearingForTesting(oneEventLoopTurn);
  fakes = registerFakeFacilities();
  store = openTestPreferences(m_folder);
  awaitTask(TokenManager::instance().initialize());
  NetworkService::registerService(std::make_unique<NetworkService>(fakes.connectivity));
  NoConnectionPresenter::attach();
  // A failure here leaves SetUp with `navigator` still null; GoogleTest then skips the test body
  // but still runs TearDown.
  ASSERT_TRUE(waitUntil([this] { return fakes.connectivity->checks > 0; }));

  m_navigator = std::make_unique<Navigator>();
  navigator = m_navigator.get();
  navigator->resize(800, 600);
  for (const char* name : {"/splash", "/login", "/home", "/otp", "/signup"})
    navigator->addRoute(QString::fromLatin1(name),
                        [name](const QVariantMap&) { return new QLabel(QString::fromLatin1(name)); });
  navigator->pushNamed(QStringLiteral("/home"));
  returnToLoginOnSessionEnd(*navigator);
}

void ClientTest::TearDown() {
  finishRequestsUnderWay();
  m_navigator.reset();
  ServiceRegistry::instance().clear();
  preferences = nullptr;
  // The hook is set on the class and outlives the test, so it is taken out here lest the next test
  // inherit it.
  TokenManager::pauseClearingForTesting({});
  FakeBackendTest::TearDown();
}

void ClientTest::finishRequestsUnderWay() {
  const bool finished = waitUntil([] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With no replies left all_of is true, so an idle client ends the wait at once.
    const QList<QNetworkReply*> replies = httpClient().findChildren<QNetworkReply*>();
    return std::all_of(replies.begin(), replies.end(), [](const QNetworkReply* reply) { return reply->isFinished(); });
  });
  EXPECT_TRUE(finished) << "a request the test started was still under way at its end";
  // The steps awaiting the last answers resume through queued calls.
  QCoreApplication::processEvents();
}

QString ClientTest::storeSession(const QString& mobileNo, std::optional<QDateTime> accessExpiry) {
  fake::User user;
  user.firstName = QStringLiteral("Asha");
  user.lastName = QStringLiteral("Rao");
  user.mobileNo = mobileNo;
  user.countryCode = QStringLiteral("+91");
  const QString userId = state().users.add(user).id;
  conversation_setup::storeSession(*store, userId, state().signIn(userId, {}, accessExpiry));
  return userId;
}

QString ClientTest::signIn(const QString& mobileNo) { return storeSession(mobileNo, std::nullopt); }

QString ClientTest::signInExpired(const QString& mobileNo) {
  // Taken from the current Clock, which the backend also follows, so the token is a minute past
  // its end even under a ManualClock.
  return storeSession(mobileNo, Clock::current().now().addSecs(-60));
}
