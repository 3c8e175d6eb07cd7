#pragma once

#include <memory>

#include <QtPlugin>

#include "platform/protected_key_store.h"

namespace platform {

// What the key store module offers: the desktop session's secret store, kept
// in a module of its own so that QtKeychain is loaded only when a key is
// first asked for or written, not with every start-up.
class KeyStorePlugin {
 public:
  virtual ~KeyStorePlugin() = default;
  // The store that keeps keys under `service`, the application's name.
  virtual std::unique_ptr<ProtectedKeyStore> open(const QString& service) = 0;
};

}  // namespace platform

#define TaveloKeyStorePluginIid "chat.tavelo.KeyStorePlugin/1.0"
Q_DECLARE_INTERFACE(platform::KeyStorePlugin, TaveloKeyStorePluginIid)
