// One port for HTTPS and plain HTTP, the trust in the test authority, the
// request log, routing of unknown paths and the file hosting.
#include <QSslConfiguration>

#include "wire_test.h"

namespace {
using Transport = WireTest;

// No client is signed in here, so 401 is the expected answer on both schemes and shows that each
// request got as far as the token check. The log keeps the order of arrival, so entry 0 is the
// HTTPS request.
TEST_F(Transport, OnePortAnswersHttpsAndPlainHttp) {
  EXPECT_EQ(https().get(QStringLiteral("/api/home/chats")).status, 401);
  EXPECT_EQ(http().get(QStringLiteral("/api/home/chats")).status, 401);
  ASSERT_EQ(backend().requests().size(), 2u);
  EXPECT_EQ(backend().requests()[0].scheme, QStringLiteral("https"));
  EXPECT_EQ(backend().requests()[1].scheme, QStringLiteral("http"));
  EXPECT_EQ(backend().httpsBaseUrl(), QStringLiteral("https://127.0.0.1:%1").arg(backend().port()));
  EXPECT_EQ(backend().httpBaseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(backend().port()));
}

TEST_F(Transport, CertificateIsTrustedOnlyThroughTheTestAuthority) {
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(backend().httpsBaseUrl() + QStringLiteral("/files/none")));
  QSslConfiguration systemOnly = QSslConfiguration::defaultConfiguration();
  // This replaces the whole list of authorities for one request. With the system's own authorities
  // alone, the handshake fails before any HTTP answer.
  systemOnly.setCaCertificates(QSslConfiguration::systemCaCertificates());
  request.setSslConfiguration(systemOnly);
  const WireReply refused = WireClient::finish(manager.get(request));
  EXPECT_EQ(refused.error, QNetworkReply::SslHandshakeFailedError);

  WireClient byName(QStringLiteral("https://localhost:%1").arg(backend().port()));
  // The certificate must hold for the name localhost as well as for 127.0.0.1. A 404 is enough
  // proof, since it can only come after a completed handshake.
  EXPECT_EQ(byName.get(QStringLiteral("/files/none")).status, 404);
}

TEST_F(Transport, RequestLogKeepsExactlyWhatWasSent) {
  https().setToken(QStringLiteral("not-a-token"));
  // The query mixes percent codes with a plus to tell the raw text from the decoded values.
  // `query` keeps "%7C%7C" and "a+b" as sent, while queryValue() gives "||" and "a b".
  https().post(QStringLiteral("/api/data/DeviceLoginLogout?DeviceType=Desktop%7C%7Cid&x=a+b"),
               QByteArrayLiteral("{\"a\":1}"), "application/json");
  ASSERT_EQ(backend().requests().size(), 1u);
  const fake::RecordedRequest& sent = backend().requests().front();
  EXPECT_EQ(sent.method, QStringLiteral("POST"));
  EXPECT_EQ(sent.path, QStringLiteral("/api/data/DeviceLoginLogout"));
  EXPECT_EQ(sent.query, QStringLiteral("DeviceType=Desktop%7C%7Cid&x=a+b"));
  EXPECT_EQ(sent.queryValue(QStringLiteral("DeviceType")), QStringLiteral("Desktop||id"));
  EXPECT_EQ(sent.queryValue(QStringLiteral("x")), QStringLiteral("a b"));
  EXPECT_EQ(sent.body, QByteArrayLiteral("{\"a\":1}"));
  EXPECT_EQ(sent.header("authorization"), QByteArrayLiteral("Bearer not-a-token"));
  EXPECT_EQ(sent.jsonBody().value("a").toInt(), 1);
  EXPECT_EQ(backend().requestsTo(QStringLiteral("/api/data/DeviceLoginLogout")).size(), 1u);

  backend().clearRequests();
  EXPECT_TRUE(backend().requests().empty());
}

TEST_F(Transport, UnknownPathsAndMethodsAreRefusedWithJson) {
  const WireReply unknown = https().get(QStringLiteral("/api/nothing/here"));
  EXPECT_EQ(unknown.status, 404);
  // The default of true makes a reply without a "success" member fail the check, as one that says
  // true would.
  EXPECT_FALSE(unknown.json().value("success").toBool(true));
  // A known path asked with the wrong method gets 405, unlike the unknown path above with its 404.
  EXPECT_EQ(https().get(QStringLiteral("/api/auth/signup")).status, 405);
  EXPECT_EQ(https().post(QStringLiteral("/api/home/chats")).status, 405);
}

TEST_F(Transport, FilesAreServedOverBothSchemesWithoutToken) {
  // The file is put straight into the backend's state. Its name is made fit for a URL: the space
  // and both brackets of "My notes (1).txt" each become an underscore, giving "My_notes__1_.txt".
  const QString path = state().files.add(QStringLiteral("chat"), QStringLiteral("My notes (1).txt"),
                                         QStringLiteral("text/plain"), QByteArrayLiteral("hello"));
  EXPECT_TRUE(path.startsWith(QStringLiteral("/files/chat/")));
  EXPECT_TRUE(path.endsWith(QStringLiteral("My_notes__1_.txt")));
  // Nobody has signed in during this test, so neither client sends an Authorization header.
  for (WireClient* client : {&http(), &https()}) {
    const WireReply file = client->get(path);
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, QByteArrayLiteral("hello"));
    EXPECT_EQ(file.contentType, QByteArrayLiteral("text/plain"));
  }
  EXPECT_EQ(http().get(QStringLiteral("/files/chat/404-missing.txt")).status, 404);
}
}  // namespace
