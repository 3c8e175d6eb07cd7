#include "files/downloaded_ids.h"

#include <algorithm>

#include "platform/preference_keys.h"
#include "platform/preference_store.h"

namespace downloaded_ids {

QSet<QString> load(const PreferenceStore* store) {
  if (!store) return {};
  const QStringList stored = store->getStringList(preference_keys::downloadedMessageIds).value_or(QStringList());
  return QSet<QString>(stored.begin(), stored.end());
}

bool save(PreferenceStore* store, QSet<QString>& ids) {
  if (!store) return false;
  ids.unite(load(store));
  QStringList list(ids.begin(), ids.end());
  // A stable order keeps the file from changing when the set does not.
  std::sort(list.begin(), list.end());
  return store->setStringList(preference_keys::downloadedMessageIds, list);
}

}  // namespace downloaded_ids
