/*
 * Gives each test a running fake backend with a certificate the client accepts, and can withdraw
 * that acceptance for a while. The certificates are prepared once and shared, while the backend is
 * new for each test.
 */
#include "support/fake_backend_fixture.h"

#include <QNetworkAccessManager>

#include "config/app_config.h"
#include "support/clock.h"
#include "support/http.h"
#include "support/tls_trust.h"

const fake::CertificateFiles& trustedTestCertificates() {
  static const fake::CertificateFiles files = [] {
    fake::CertificateFiles made = fake::ensureCertificates(fake::testCertificateDir());
    qputenv("TAVELO_EXTRA_CA_FILE", made.caFile.toUtf8());
    // A throw here leaves the static uninitialised, so the next call tries again.
    if (!installExtraTrustedCertificates()) throw std::runtime_error("the test authority cannot be trusted");
    return made;
  }();
  return files;
}

// Keeps the configuration in force at this moment, which the destructor puts back over any change
// made meanwhile.
DistrustedTestAuthority::DistrustedTestAuthority() : m_trusting(QSslConfiguration::defaultConfiguration()) {
  QSslConfiguration systemOnly = m_trusting;
  systemOnly.setCaCertificates(QSslConfiguration::systemCaCertificates());
  QSslConfiguration::setDefaultConfiguration(systemOnly);
  httpClient().clearConnectionCache();
}

DistrustedTestAuthority::~DistrustedTestAuthority() {
  QSslConfiguration::setDefaultConfiguration(m_trusting);
  httpClient().clearConnectionCache();
}

void FakeBackendTest::SetUp() {
  m_backend = std::make_unique<fake::FakeBackend>();
  m_backend->setTimeSource([] { return Clock::current().now().toUTC(); });
  ASSERT_TRUE(m_backend->start(trustedTestCertificates())) << "the fake backend cannot listen";
  config::overrideBackendBaseUrl(m_backend->httpsBaseUrl());
}

void FakeBackendTest::TearDown() {
  config::overrideBackendBaseUrl(QString());
  m_backend.reset();
}
