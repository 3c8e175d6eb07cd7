/*
 * Hands key reads and writes to a store that a plugin opens on first use. Both requests go through
 * the same lazy lookup, which tries the load once per object, so a failure is remembered and later
 * requests get the same reason back.
 */
#include "desktop/module_key_store.h"

#include "desktop/beside_library.h"
#include "platform/key_store_plugin.h"

namespace platform {

ModuleKeyStore::ModuleKeyStore(QString moduleFile, QString service)
    : m_loader(besideApplicationLibrary(moduleFile)), m_service(std::move(service)) {}

ProtectedKeyStore* ModuleKeyStore::store() {
  if (!m_loadTried) {
    m_loadTried = true;
    auto* plugin = qobject_cast<KeyStorePlugin*>(m_loader.instance());
    // The cast also gives null for a library that loads but whose root object has another
    // interface.
    if (plugin)
      m_store = plugin->open(m_service);
    else
      m_failure = QStringLiteral("no key store module: ") + m_loader.errorString();
  }
  return m_store.get();
}

KeyStoreReply ModuleKeyStore::unavailable() const { return {KeyStoreReply::Status::Unavailable, {}, m_failure}; }

QCoro::Task<KeyStoreReply> ModuleKeyStore::readKey(QString account) {
  ProtectedKeyStore* keys = store();
  if (!keys) co_return unavailable();
  co_return co_await keys->readKey(std::move(account));
}

QCoro::Task<KeyStoreReply> ModuleKeyStore::writeKey(QString account, QByteArray key) {
  ProtectedKeyStore* keys = store();
  if (!keys) co_return unavailable();
  co_return co_await keys->writeKey(std::move(account), std::move(key));
}

}  // namespace platform
