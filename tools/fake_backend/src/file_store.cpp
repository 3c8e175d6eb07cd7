/*
 * Keeps files in memory by server path: `add` builds a path from a counter and the cleaned name,
 * `put` takes one as given, and `find` needs the exact path.
 */
#include "file_store.h"

namespace fake {

QString safeFileName(const QString& name) {
  QString base = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
  for (QChar& c : base) {
    const bool allowed = (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('.') ||
                         c == QLatin1Char('-') || c == QLatin1Char('_');
    if (!allowed) c = QLatin1Char('_');
  }
  while (base.startsWith(QLatin1Char('.'))) base.remove(0, 1);
  return base.isEmpty() ? QStringLiteral("file") : base;
}

QString FileStore::add(const QString& folder, const QString& fileName, const QString& mimeType, QByteArray bytes) {
  // The counter keeps equal names apart: "a b.png" added first to folder "x" becomes
  // "/files/x/1-a_b.png", and added again "/files/x/2-a_b.png".
  const QString path = QStringLiteral("/files/%1/%2-%3").arg(folder).arg(m_next++).arg(safeFileName(fileName));
  m_files[path] = StoredFile{fileName, mimeType, std::move(bytes)};
  return path;
}

void FileStore::put(const QString& path, const QString& mimeType, QByteArray bytes) {
  m_files[path] = StoredFile{path.section(QLatin1Char('/'), -1), mimeType, std::move(bytes)};
}

const StoredFile* FileStore::find(const QString& path) const {
  const auto found = m_files.find(path);
  return found == m_files.end() ? nullptr : &found->second;
}

}  // namespace fake
