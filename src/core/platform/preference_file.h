#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The preference file on disk: one JSON object, read whole and written whole.
class PreferenceFile {
 public:
  explicit PreferenceFile(QString path);
  const QString& path() const { return m_path; }

  // The largest file read: far above what the store ever writes, so that a
  // file of this size is not the store's own.
  static constexpr qint64 maximumSize = 16 * 1024 * 1024;

  struct Contents {
    QJsonObject entries;  // empty when there is no file yet
    QString problem;      // why the file is not a JSON object; empty when it is
    // The keys whose key or value held bytes that are no UTF-8, read with
    // U+FFFD in their place; the file keeps them until it is written again.
    QStringList repairedKeys;
  };
  // Reads only a regular file of at most `maximumSize` bytes: anything else
  // found at the path (a folder, a pipe, a device, a link to one) is a problem,
  // never opened, so no read can block or run on without end.
  Contents read() const;

  // Replaces the file with `entries`, readable and writable by its owner only
  // (it holds names and numbers). A crash or kill midway leaves either the old
  // file or the new one on disk, never a mix, and so does a write that fails
  // (a full disk): the old file stays as it was. Returns why the write
  // failed, or an empty text when the new file is in place.
  QString write(const QJsonObject& entries) const;

  // Moves the file aside under a new name beside it, keeping every byte, so the
  // store can start over without losing what was there. Returns the new path.
  std::optional<QString> setAside() const;

 private:
  QString m_path;
};
