#pragma once

#include <QSslConfiguration>
#include <QString>

namespace fake {

// The files of the local test authority and of the server certificate for
// 127.0.0.1 and localhost.
struct CertificateFiles {
  QString caFile;
  QString certificateFile;
  QString keyFile;

  static CertificateFiles in(const QString& dir);
};

// Makes the files in `dir` with make_certs.sh, or reuses those already there.
// Throws std::runtime_error when the script fails.
CertificateFiles ensureCertificates(const QString& dir);

// Where the test programs of this build keep their certificates.
QString testCertificateDir();

// The server side of TLS with that certificate and key; throws
// std::runtime_error when they cannot be read.
QSslConfiguration serverTlsConfiguration(const CertificateFiles& files);

}  // namespace fake
