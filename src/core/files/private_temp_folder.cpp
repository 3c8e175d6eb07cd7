/*
 * Creates one owner-only folder on demand and hands out file paths in numbered subfolders of it.
 * pathFor() goes through path(), which makes the folder when m_folder is null; release() deletes
 * one subfolder and clear() deletes the whole tree.
 */
#include "files/private_temp_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/log.h"

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

}  // namespace

PrivateTempFolder& PrivateTempFolder::instance() {
  static PrivateTempFolder folder;
  return folder;
}

PrivateTempFolder::PrivateTempFolder() = default;

// Defined here because destroying the unique_ptr needs the complete QTemporaryDir, which the
// header only declares.
PrivateTempFolder::~PrivateTempFolder() = default;

std::optional<QString> PrivateTempFolder::path() {
  if (!m_folder) {
    auto folder = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("tavelo-XXXXXX")));
    // On failure m_folder stays null, so the next call tries again.
    if (!folder->isValid() || !QFile::setPermissions(folder->path(), kOwnerOnly)) {
      logLine(QStringLiteral("❌ Cannot make a private temporary folder: ") + folder->errorString());
      return std::nullopt;
    }
    m_folder = std::move(folder);
    // The folder goes when the application quits, before the rest of the
    // process ends; the destructor of the instance catches any other ending.
    static bool watchingQuit = false;
    QCoreApplication* application = QCoreApplication::instance();
    // The flag outlives clear(), so a folder made anew does not connect a second time.
    if (application && !watchingQuit) {
      watchingQuit = true;
      QObject::connect(application, &QCoreApplication::aboutToQuit, [] { PrivateTempFolder::instance().clear(); });
    }
  }
  return m_folder->path();
}

std::optional<QString> PrivateTempFolder::pathFor(const QString& name) {
  const std::optional<QString> root = path();
  if (!root) return std::nullopt;
  // The counter is not reset by clear(); names run 1, 2, 3 and so on.
  const QString folder = QDir(*root).filePath(QString::number(++m_next));
  if (!QDir().mkdir(folder) || !QFile::setPermissions(folder, kOwnerOnly)) return std::nullopt;
  return QDir(folder).filePath(name);
}

void PrivateTempFolder::release(const QString& filePath) {
  if (!m_folder) return;
  const QFileInfo file(filePath);
  // Only what lies in a folder of our own is ours to remove.
  if (QFileInfo(file.absolutePath()).absolutePath() != QFileInfo(m_folder->path()).absoluteFilePath()) return;
  QDir(file.absolutePath()).removeRecursively();
}

// Destroying the QTemporaryDir removes its contents too.
void PrivateTempFolder::clear() { m_folder.reset(); }
