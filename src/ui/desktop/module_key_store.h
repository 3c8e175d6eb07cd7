#pragma once

#include <memory>

#include <QPluginLoader>

#include "platform/protected_key_store.h"

namespace platform {

// The desktop session's secret store, from the key store module beside the
// application library, which is loaded when a key is first asked for or
// written. Where the module cannot be loaded every answer is "unavailable",
// saying why.
class ModuleKeyStore : public ProtectedKeyStore {
 public:
  explicit ModuleKeyStore(QString moduleFile = QStringLiteral("libtavelo_keychain.so"),
                          QString service = QStringLiteral("Tavelo Chat"));
  QCoro::Task<KeyStoreReply> readKey(QString account) override;
  QCoro::Task<KeyStoreReply> writeKey(QString account, QByteArray key) override;

 private:
  // The module's store, loaded by the first call; nullptr when it cannot be.
  ProtectedKeyStore* store();
  KeyStoreReply unavailable() const;

  // The module stays loaded when the store goes (QPluginLoader does not unload
  // it): its code may still be on the stack of a coroutine.
  QPluginLoader m_loader;
  QString m_service;
  bool m_loadTried = false;
  QString m_failure;
  std::unique_ptr<ProtectedKeyStore> m_store;
};

}  // namespace platform
