#include "platform/preference_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include "files/save_file.h"

namespace {
QString tooLarge() {
  return QStringLiteral("larger than ") + QString::number(PreferenceFile::maximumSize) + QStringLiteral(" bytes");
}

// Contents of a file that is no JSON object, for `problem`.
PreferenceFile::Contents unreadable(const QString& problem) { return {{}, problem, {}}; }

// The keys of `entries` whose key or value holds U+FFFD, the mark of bytes
// that were no UTF-8.
QStringList keysHoldingReplacements(const QJsonObject& entries) {
  const QChar replacement(QChar::ReplacementCharacter);
  QStringList keys;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    // Any value, a list included, in its JSON text.
    const QByteArray value = QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact);
    if (it.key().contains(replacement) || QString::fromUtf8(value).contains(replacement)) keys.append(it.key());
  }
  return keys;
}
}  // namespace

PreferenceFile::PreferenceFile(QString path) : m_path(std::move(path)) {}

PreferenceFile::Contents PreferenceFile::read() const {
  const QFileInfo info(m_path);
  if (!info.exists() && !info.isSymLink()) return {};
  if (!info.isFile()) return unreadable(QStringLiteral("not a regular file"));
  if (info.size() > maximumSize) return unreadable(tooLarge());
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly)) return unreadable(file.errorString());
  // The size is read again: the file may have grown since it was looked at.
  const QByteArray bytes = file.read(maximumSize + 1);
  if (bytes.size() > maximumSize) return unreadable(tooLarge());
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  bool repaired = false;
  if (error.error == QJsonParseError::IllegalUTF8String) {
    // A stray byte (a name pasted from elsewhere, a disk fault) costs only
    // the characters it spoils: each invalid sequence reads as U+FFFD.
    document = QJsonDocument::fromJson(QString::fromUtf8(bytes).toUtf8(), &error);
    repaired = true;
  }
  if (error.error != QJsonParseError::NoError) return unreadable(error.errorString());
  if (!document.isObject()) return unreadable(QStringLiteral("not a JSON object"));
  Contents contents{document.object(), {}, {}};
  if (repaired) contents.repairedKeys = keysHoldingReplacements(contents.entries);
  return contents;
}

QString PreferenceFile::write(const QJsonObject& entries) const {
  QDir().mkpath(QFileInfo(m_path).absolutePath());
  const QByteArray bytes = QJsonDocument(entries).toJson(QJsonDocument::Compact);
  QSaveFile file(m_path);
  QString error;
  if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    error = file.errorString();
  else if (!save_file::writeAll(file, bytes) || !save_file::commitFlushed(file))
    error = save_file::failureReason(file);
  else
    return {};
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
