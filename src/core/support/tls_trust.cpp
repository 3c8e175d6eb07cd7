#include "support/tls_trust.h"

#include <atomic>
#include <mutex>

#include <QSslCertificate>
#include <QSslConfiguration>

#include "support/log.h"

namespace {

std::atomic<bool> installPending{false};

}  // namespace

bool installExtraTrustedCertificates() {
  // Once per process: a second pass would read the roots again, and would undo
  // a default configuration swapped in meanwhile.
  static std::once_flag done;
  static bool installed = true;
  std::call_once(done, [] {
    const QString path = qEnvironmentVariable("TAVELO_EXTRA_CA_FILE");
    if (path.isEmpty()) return;
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(path, QSsl::Pem);
    if (extra.isEmpty()) {
      logLine(QStringLiteral("⚠️ No certificate could be read from ") + path);
      installed = false;
      return;
    }
    // Start from the system list: setting the CA list alone turns the system roots off.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> roots = QSslConfiguration::systemCaCertificates();
    roots.append(extra);
    configuration.setCaCertificates(roots);
    QSslConfiguration::setDefaultConfiguration(configuration);
  });
  installPending = false;
  return installed;
}

void installExtraTrustedCertificatesBeforeFirstConnection() {
  if (!qEnvironmentVariableIsEmpty("TAVELO_EXTRA_CA_FILE")) installPending = true;
}

void prepareTrustForConnection() {
  if (installPending.exchange(false)) installExtraTrustedCertificates();
}
