#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

// The files fetched for forwarding. They live in a folder of this process
// that only its owner may enter (made on first use, removed with everything
// in it when the process ends), never at a name others could guess in the
// shared temporary folder. Each fetch gets a subfolder of its own, so two
// forwards of files with the same name never meet.
class ForwardTempFiles {
 public:
  ForwardTempFiles() = delete;

  // The process's folder; "" when it cannot be made.
  static QString folder();

  // Fetches `url` (a plain HTTP address is raised to HTTPS) with a plain GET,
  // without token or headers, and streams its body into a file named
  // `fileName` (its last component only). The file's path, or none when the
  // answer is not 200 or anything fails (logged "Download error: ").
  static QCoro::Task<std::optional<QString>> downloadFileToTemp(QString url, QString fileName);

  // Deletes a file that downloadFileToTemp gave, with its subfolder.
  static void remove(const QString& path);
};
