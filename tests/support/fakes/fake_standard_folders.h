#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "platform/standard_folders.h"

// A temporary and a Downloads folder inside a folder that goes with the fake.
class FakeStandardFolders : public platform::StandardFolders {
 public:
  bool hasDownloads = true;
  // Where Downloads lies inside the fake's folder; a test may name one that does not exist.
  QString downloadsName = QStringLiteral("Downloads");

  FakeStandardFolders() {
    QDir(m_root.path()).mkpath(QStringLiteral("tmp"));
    QDir(m_root.path()).mkpath(QStringLiteral("Downloads"));
  }
  QString rootFolder() const { return m_root.path(); }
  QString temporaryFolder() const override { return m_root.filePath(QStringLiteral("tmp")); }
  std::optional<QString> downloadsFolder() const override {
    if (!hasDownloads) return std::nullopt;
    return m_root.filePath(downloadsName);
  }

 private:
  QTemporaryDir m_root;
};
