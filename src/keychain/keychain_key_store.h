#pragma once

#include "platform/protected_key_store.h"

namespace platform {

// The key store of the desktop session: the Secret Service, through QtKeychain.
// Never falls back to storing keys in clear. Without a session bus it answers
// "unavailable" at once, asking nothing.
class KeychainKeyStore : public ProtectedKeyStore {
 public:
  explicit KeychainKeyStore(QString service = QStringLiteral("Tavelo Chat"));
  QCoro::Task<KeyStoreReply> readKey(QString account) override;
  QCoro::Task<KeyStoreReply> writeKey(QString account, QByteArray key) override;

 private:
  QString m_service;
};

}  // namespace platform
