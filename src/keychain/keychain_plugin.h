#pragma once

#include <QObject>

#include "platform/key_store_plugin.h"

// The key store module's entry: the application loads it when a key is first
// asked for or written.
class KeychainPlugin : public QObject, public platform::KeyStorePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID TaveloKeyStorePluginIid)
  Q_INTERFACES(platform::KeyStorePlugin)
 public:
  std::unique_ptr<platform::ProtectedKeyStore> open(const QString& service) override;
};
