#include "platform/preference_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include "files/save_file.h"

namespace {
QString tooLarge() {
  return QStringLiteral("larger than ") + QString::number(PreferenceFile::maximumSize) + QStringLiteral(" bytes");
}
}  // namespace

PreferenceFile::PreferenceFile(QString path) : m_path(std::move(path)) {}

PreferenceFile::Contents PreferenceFile::read() const {
  const QFileInfo info(m_path);
  if (!info.exists() && !info.isSymLink()) return {};
  if (!info.isFile()) return {{}, QStringLiteral("not a regular file")};
  if (info.size() > maximumSize) return {{}, tooLarge()};
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
  // The size is read again: the file may have grown since it was looked at.
  const QByteArray bytes = file.read(maximumSize + 1);
  if (bytes.size() > maximumSize) return {{}, tooLarge()};
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) return {{}, error.errorString()};
  if (!document.isObject()) return {{}, QStringLiteral("not a JSON object")};
  return {document.object(), {}};
}

QString PreferenceFile::write(const QJsonObject& entries) const {
  QDir().mkpath(QFileInfo(m_path).absolutePath());
  const QByteArray bytes = QJsonDocument(entries).toJson(QJsonDocument::Compact);
  QSaveFile file(m_path);
  if (file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
      save_file::writeAll(file, bytes) && save_file::commitFlushed(file))
    return {};
  const QString error = file.errorString();
  file.cancelWriting();
  return error.isEmpty() ? QStringLiteral("unknown error") : error;
}

std::optional<QString> PreferenceFile::setAside() const {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString target = m_path + QStringLiteral(".unreadable-") + stamp;
  for (int attempt = 2; QFileInfo::exists(target); ++attempt)
    target = m_path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(attempt);
  if (!QFile::rename(m_path, target)) return std::nullopt;
  return target;
}
