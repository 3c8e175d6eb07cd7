#include "files/download_folder.h"

#include <QDir>
#include <QFileInfo>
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
  auto* registered = ServiceRegistry::instance().find<platform::StandardFolders>();
  const std::optional<QString> folder =
      registered ? registered->downloadsFolder() : platform::SystemStandardFolders().downloadsFolder();
  // An account without one gets the standard folder, as the desktop would make
  // it. Whatever stands there already is left to the write to judge.
  if (!folder || (!QFileInfo::exists(*folder) && !QDir().mkpath(*folder))) return std::nullopt;
  return folder;
}

QString reserve(const QString& folder, const QString& name) {
  const QString path = download_names::freePathIn(
      folder, name, [](const QString& candidate) { return pathsInUse().contains(candidate); });
  pathsInUse().insert(path);
  return path;
}

void release(const QString& path) { pathsInUse().remove(path); }

}  // namespace download_folder
