/*
 * Asks Qt for the folders on each call and turns its empty path for an unknown Downloads folder
 * into nullopt.
 */
#include "platform/standard_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

QString SystemStandardFolders::temporaryFolder() const { return QDir::tempPath(); }

std::optional<QString> SystemStandardFolders::downloadsFolder() const {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

}  // namespace platform
