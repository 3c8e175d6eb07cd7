/*
 * The extra authority is installed for later reading, then a plain and an encrypted request are
 * sent to a local backend, with Qt's default TLS configuration examined in between. That
 * configuration belongs to the whole process, so the test needs a process in which no earlier
 * request has loaded the authority. The order of the requests matters for the same reason.
 */
#include <gtest/gtest.h>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTest>

#include "fake_backend.h"
#include "support/http.h"
#include "support/tls_trust.h"

namespace {

bool defaultTrusts(const QSslCertificate& authority) {
  return QSslConfiguration::defaultConfiguration().caCertificates().contains(authority);
}

// A reply unfinished after 30 seconds is reported as a timeout, so a hang can be told from a
// refused handshake.
QNetworkReply::NetworkError fetched(const QString& url) {
  std::unique_ptr<QNetworkReply> reply(httpClient().get(QNetworkRequest(QUrl(url))));
  if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 30'000)) return QNetworkReply::TimeoutError;
  return reply->error();
}

}  // namespace

// Start-up leaves the authorities unread; the first encrypted request reads
// them, with the system's roots, and is verified against both.
TEST(TlsTrust, TheExtraAuthorityIsReadAtTheFirstEncryptedRequest) {
  const fake::CertificateFiles files = fake::ensureCertificates(fake::testCertificateDir());
  const QList<QSslCertificate> authority = QSslCertificate::fromPath(files.caFile, QSsl::Pem);
  ASSERT_FALSE(authority.isEmpty());
  fake::FakeBackend backend;
  ASSERT_TRUE(backend.start(files));
  // The variable names the authority's file and has to be set before the first encrypted request
  // reads it.
  qputenv("TAVELO_EXTRA_CA_FILE", files.caFile.toUtf8());

  installExtraTrustedCertificatesBeforeFirstConnection();
  EXPECT_FALSE(defaultTrusts(authority.first())) << "nothing is read before a connection needs it";
  fetched(backend.httpBaseUrl() + QStringLiteral("/api/none"));
  EXPECT_FALSE(defaultTrusts(authority.first())) << "a plain request needs no authority";

  const QNetworkReply::NetworkError error = fetched(backend.httpsBaseUrl() + QStringLiteral("/api/none"));
  // Only a failed handshake and a timeout are ruled out; another error, such as one for the path
  // asked for, does not matter here.
  EXPECT_NE(error, QNetworkReply::SslHandshakeFailedError);
  EXPECT_NE(error, QNetworkReply::TimeoutError);
  EXPECT_TRUE(defaultTrusts(authority.first()));
  EXPECT_GT(QSslConfiguration::defaultConfiguration().caCertificates().size(), 1) << "the system's roots stay trusted";
  const QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
  EXPECT_EQ(QSet<QSslCertificate>(trusted.begin(), trusted.end()).size(), trusted.size()) << "each root is held once";
  EXPECT_TRUE(installExtraTrustedCertificates()) << "a later call repeats the answer";
}
