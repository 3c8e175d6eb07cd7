#include "support/client_test.h"

#include <QLabel>

#include "api/token_manager.h"
#include "constant/preferences.h"
#include "network/network_service.h"
#include "platform/preference_store.h"
#include "support/await.h"
#include "support/clock.h"

void ClientTest::SetUp() {
  FakeBackendTest::SetUp();
  fakes = registerFakeFacilities();
  PreferenceStore::useFileForTesting(m_folder.filePath(QStringLiteral("shared_preferences.json")));
  store = awaitTask(PreferenceStore::reopenForTesting());
  preferences = store;
  awaitTask(TokenManager::instance().initialize());
  NetworkService::registerService(std::make_unique<NetworkService>(fakes.connectivity));
  ASSERT_TRUE(waitUntil([this] { return fakes.connectivity->checks > 0; }));

  m_navigator = std::make_unique<Navigator>();
  navigator = m_navigator.get();
  navigator->resize(800, 600);
  for (const char* name : {"/splash", "/login", "/home", "/otp", "/signup"})
    navigator->addRoute(QString::fromLatin1(name),
                        [name](const QVariantMap&) { return new QLabel(QString::fromLatin1(name)); });
  navigator->pushNamed(QStringLiteral("/home"));
}

void ClientTest::TearDown() {
  m_navigator.reset();
  ServiceRegistry::instance().clear();
  preferences = nullptr;
  FakeBackendTest::TearDown();
}

QString ClientTest::storeSession(const QString& mobileNo, std::optional<QDateTime> accessExpiry) {
  fake::User user;
  user.firstName = QStringLiteral("Asha");
  user.lastName = QStringLiteral("Rao");
  user.mobileNo = mobileNo;
  user.countryCode = QStringLiteral("+91");
  const QString userId = state().users.add(user).id;
  const fake::IssuedTokens tokens = state().signIn(userId, {}, accessExpiry);
  store->setString(QStringLiteral("accessToken"), tokens.accessToken);
  store->setString(QStringLiteral("refreshToken"), tokens.refreshToken);
  store->setString(QStringLiteral("userId"), userId);
  store->setString(QStringLiteral("sessionId"), tokens.sessionId);
  return userId;
}

QString ClientTest::signIn(const QString& mobileNo) { return storeSession(mobileNo, std::nullopt); }

QString ClientTest::signInExpired(const QString& mobileNo) {
  return storeSession(mobileNo, Clock::current().now().addSecs(-60));
}
