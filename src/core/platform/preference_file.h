#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

// The preference file on disk: one JSON object, read whole and written whole.
class PreferenceFile {
 public:
  explicit PreferenceFile(QString path);
  const QString& path() const { return m_path; }

  struct Contents {
    QJsonObject entries;  // empty when there is no file yet
    QString problem;      // why the file is not a JSON object; empty when it is
  };
  Contents read() const;

  // Replaces the file with `entries`. A crash or kill midway leaves either the
  // old file or the new one on disk, never a mix.
  bool write(const QJsonObject& entries) const;

  // Moves the file aside under a new name beside it, keeping every byte, so the
  // store can start over without losing what was there. Returns the new path.
  std::optional<QString> setAside() const;

 private:
  QString m_path;
};
