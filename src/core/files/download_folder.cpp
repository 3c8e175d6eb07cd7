#include "files/download_folder.h"

#include <QSet>

#include "files/download_names.h"
#include "platform/standard_folders.h"
#include "support/service_registry.h"

namespace download_folder {
namespace {

QSet<QString>& pathsInUse() {
  static QSet<QString> paths;
  return paths;
}

}  // namespace

std::optional<QString> downloadsFolder() {
  if (auto* folders = ServiceRegistry::instance().find<platform::StandardFolders>()) return folders->downloadsFolder();
  return platform::SystemStandardFolders().downloadsFolder();
}

QString reserve(const QString& folder, const QString& name) {
  const QString path = download_names::freePathIn(
      folder, name, [](const QString& candidate) { return pathsInUse().contains(candidate); });
  pathsInUse().insert(path);
  return path;
}

void release(const QString& path) { pathsInUse().remove(path); }

}  // namespace download_folder
