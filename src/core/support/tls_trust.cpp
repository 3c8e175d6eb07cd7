#include "support/tls_trust.h"

#include <QSslCertificate>
#include <QSslConfiguration>

#include "support/log.h"

bool installExtraTrustedCertificates() {
  const QString path = qEnvironmentVariable("TAVELO_EXTRA_CA_FILE");
  if (path.isEmpty()) return true;
  const QList<QSslCertificate> extra = QSslCertificate::fromPath(path, QSsl::Pem);
  if (extra.isEmpty()) {
    logLine(QStringLiteral("⚠️ No certificate could be read from ") + path);
    return false;
  }
  // Start from the system list: setting the CA list alone turns the system roots off.
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  QList<QSslCertificate> roots = QSslConfiguration::systemCaCertificates();
  roots.append(extra);
  configuration.setCaCertificates(roots);
  QSslConfiguration::setDefaultConfiguration(configuration);
  return true;
}
