#include "platform/preference_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include "support/log.h"

PreferenceFile::PreferenceFile(QString path) : m_path(std::move(path)) {}

PreferenceFile::Contents PreferenceFile::read() const {
  QFile file(m_path);
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError) return {{}, error.errorString()};
  if (!document.isObject()) return {{}, QStringLiteral("not a JSON object")};
  return {document.object(), {}};
}

bool PreferenceFile::write(const QJsonObject& entries) const {
  QDir().mkpath(QFileInfo(m_path).absolutePath());
  QSaveFile file(m_path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QJsonDocument(entries).toJson(QJsonDocument::Compact));
    if (file.commit()) return true;
  }
  logLine(QStringLiteral("❌ Could not write the preference file ") + m_path + QStringLiteral(": ") +
          file.errorString());
  return false;
}

std::optional<QString> PreferenceFile::setAside() const {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString target = m_path + QStringLiteral(".unreadable-") + stamp;
  for (int attempt = 2; QFileInfo::exists(target); ++attempt)
    target = m_path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(attempt);
  if (!QFile::rename(m_path, target)) return std::nullopt;
  return target;
}
