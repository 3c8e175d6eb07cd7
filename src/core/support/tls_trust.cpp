#include "support/tls_trust.h"

#include <atomic>
#include <mutex>

#include <QSet>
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
    // Each root once: the system's folder lists most of them twice (its bundle and a file
    // each), and the copies would stay in memory for the whole run.
    QList<QSslCertificate> roots;
    QSet<QSslCertificate> seen;
    for (const QList<QSslCertificate>& part : {QSslConfiguration::systemCaCertificates(), extra})
      for (const QSslCertificate& root : part)
        if (!seen.contains(root)) {
          seen.insert(root);
          roots.append(root);
        }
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
