#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "platform/standard_folders.h"

// A temporary and a Downloads folder inside a folder that goes with the fake.
class FakeStandardFolders : public platform::StandardFolders {
 public:
  bool hasDownloads = true;

  FakeStandardFolders() {
    QDir(m_root.path()).mkpath(QStringLiteral("tmp"));
    QDir(m_root.path()).mkpath(QStringLiteral("Downloads"));
  }
  QString temporaryFolder() const override { return m_root.filePath(QStringLiteral("tmp")); }
  std::optional<QString> downloadsFolder() const override {
    if (!hasDownloads) return std::nullopt;
    return m_root.filePath(QStringLiteral("Downloads"));
  }

 private:
  QTemporaryDir m_root;
};
