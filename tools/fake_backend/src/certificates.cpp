/*
 * Prepares the server's TLS identity: a bash script is run on a folder, and the certificate and
 * key found there are loaded into a Qt configuration. The files must exist before
 * serverTlsConfiguration() is called. Failures are thrown as std::runtime_error, which the caller
 * has to catch.
 */
#include "certificates.h"

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>

namespace fake {
namespace {
constexpr int kScriptTimeLimitMs = 60 * 1000;

QByteArray contentsOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return file.readAll();
}
}  // namespace

CertificateFiles CertificateFiles::in(const QString& dir) {
  const QDir folder(dir);
  return {folder.filePath(QStringLiteral("ca.pem")), folder.filePath(QStringLiteral("server.pem")),
          folder.filePath(QStringLiteral("server.key"))};
}

CertificateFiles ensureCertificates(const QString& dir) {
  QProcess script;
  // Puts the script's error output into what readAll() returns, so the exception below can show
  // it.
  script.setProcessChannelMode(QProcess::MergedChannels);
  script.start(QStringLiteral("bash"), {QStringLiteral(FAKE_BACKEND_MAKE_CERTS), dir});
  // waitForFinished() also returns false when bash cannot be started or the time limit passes.
  if (!script.waitForFinished(kScriptTimeLimitMs) || script.exitStatus() != QProcess::NormalExit ||
      script.exitCode() != 0) {
    throw std::runtime_error("make_certs.sh failed: " + script.readAll().toStdString());
  }
  return CertificateFiles::in(dir);
}

QString testCertificateDir() { return QStringLiteral(FAKE_BACKEND_TEST_CERT_DIR); }

QSslConfiguration serverTlsConfiguration(const CertificateFiles& files) {
  const QSslCertificate certificate(contentsOf(files.certificateFile), QSsl::Pem);
  // The key has to be RSA in PEM form; another kind gives a null key.
  const QSslKey key(contentsOf(files.keyFile), QSsl::Rsa, QSsl::Pem);
  // Qt's constructors report bad data only through null objects, hence the explicit check.
  if (certificate.isNull() || key.isNull()) throw std::runtime_error("unreadable server certificate or key");
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificate(certificate);
  configuration.setPrivateKey(key);
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server asks clients for no certificate
  return configuration;
}

}  // namespace fake
