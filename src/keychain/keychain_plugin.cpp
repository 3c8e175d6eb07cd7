/*
 * Hands the caller a new, independently owned store for each call.
 */
#include "keychain_plugin.h"

#include "keychain_key_store.h"

std::unique_ptr<platform::ProtectedKeyStore> KeychainPlugin::open(const QString& service) {
  return std::make_unique<platform::KeychainKeyStore>(service);
}
