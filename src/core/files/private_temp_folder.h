#pragma once

#include <memory>
#include <optional>

#include <QString>

class QTemporaryDir;

// The one folder of this process for files fetched to be shared or forwarded:
// made on first use inside the system's temporary folder under a name nobody
// can guess, readable by its owner only, and removed with everything in it
// when the application quits (or the process ends). Each file gets a folder
// of its own inside it, so two files of the same name never meet.
class PrivateTempFolder {
 public:
  static PrivateTempFolder& instance();
  ~PrivateTempFolder();

  // The folder's path; nullopt when it cannot be made.
  std::optional<QString> path();
  // A path for a new file called `name` (a bare file name), in a new
  // owner-only folder of its own; nullopt when that cannot be made.
  std::optional<QString> pathFor(const QString& name);
  // Removes a file given out by pathFor(), and its folder.
  void release(const QString& filePath);
  // Removes the folder and everything in it; the next use makes a new one.
  void clear();

 private:
  PrivateTempFolder();

  std::unique_ptr<QTemporaryDir> m_folder;
  quint64 m_next = 0;
};
