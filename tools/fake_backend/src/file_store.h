#pragma once

#include <unordered_map>

#include "model.h"

namespace fake {

// Uploaded and generated files, served without a token under "/files/".
class FileStore {
 public:
  // Keeps the file and returns its server path, "/files/<folder>/<n>-<name>",
  // whose name part holds only letters, digits, ".", "-" and "_".
  QString add(const QString& folder, const QString& fileName, const QString& mimeType, QByteArray bytes);
  // Keeps the file at `path` ("/files/..."), for an address fixed elsewhere.
  void put(const QString& path, const QString& mimeType, QByteArray bytes);
  const StoredFile* find(const QString& path) const;

 private:
  std::unordered_map<QString, StoredFile> m_files;
  int m_next = 1;
};

// `name` without folders and with every character but letters, digits, ".",
// "-" and "_" replaced by "_"; "file" when nothing is left.
QString safeFileName(const QString& name);

}  // namespace fake
