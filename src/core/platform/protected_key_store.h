#pragma once

#include <memory>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>

namespace platform {

// What the key store answered.
struct KeyStoreReply {
  enum class Status { Ok, NotFound, Unavailable };
  Status status = Status::Unavailable;
  QByteArray key;  // the key read, for an Ok answer to readKey
  QString detail;  // why no store answered, for Unavailable
};

// Keeps small secrets (encryption keys) in the user's secret store, each under
// an account name of this application.
class ProtectedKeyStore {
 public:
  virtual ~ProtectedKeyStore() = default;
  virtual QCoro::Task<KeyStoreReply> readKey(QString account) = 0;
  virtual QCoro::Task<KeyStoreReply> writeKey(QString account, QByteArray key) = 0;

  // Expires when this store is destroyed, so that a request still under way
  // after its caller stopped waiting can tell before it asks the store again.
  std::weak_ptr<const void> lifetime() const { return m_lifetime; }

 private:
  std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

}  // namespace platform
