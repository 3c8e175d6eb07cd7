#pragma once

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>
#include <QUrl>

// Fetching a message's file onto this computer. The file is streamed to disk
// as it arrives, never held whole in memory, and written through a QSaveFile:
// a transfer or a write that breaks off leaves no file behind, only the one
// that was there before (if any).
namespace file_download {

struct Outcome {
  enum class Kind {
    Saved,    // the whole answer is in the file
    Refused,  // the service answered with another status than 200; nothing written
    Failed,   // no answer, a broken transfer, a stall or a failed write; nothing written
  };
  Kind kind = Kind::Failed;
  int status = 0;  // the answer's status, when one came
  QString error;   // why it failed
};

// A plain GET of `url` (no token, no headers of ours) whose 200 answer is
// written to `path`. With `quietLimit`, a transfer during which nothing moves
// for that long on the current Clock is given up.
QCoro::Task<Outcome> fetchToFile(QUrl url, QString path,
                                 std::optional<std::chrono::milliseconds> quietLimit = std::nullopt);

// The address a file is fetched from for sharing or forwarding: `address`
// with a plain "http" scheme turned into "https", the rest unchanged.
QUrl temporaryFetchAddress(const QString& address);

// Fetches `address` into a file called `fileName` (its last component only) in
// the private temporary folder of this process; the file's path, or nothing
// on any failure (logged as "Download error: " and the failure). The caller
// hands the path back to PrivateTempFolder::release() when done with it.
QCoro::Task<std::optional<QString>> downloadFileToTemp(QString address, QString fileName);

}  // namespace file_download
