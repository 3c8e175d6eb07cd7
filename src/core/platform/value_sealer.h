#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Seals values under one 256-bit key with AES-256-GCM and a fresh random 96-bit
// nonce per value. The name a value is stored under is authenticated with it, so
// a sealed value opens only under that same name and any change to it is caught.
class ValueSealer {
 public:
  static constexpr int kKeyBytes = 32;

  // `key` must hold kKeyBytes bytes.
  explicit ValueSealer(QByteArray key);
  ~ValueSealer();
  ValueSealer(const ValueSealer&) = delete;
  ValueSealer& operator=(const ValueSealer&) = delete;

  // A fresh random key of kKeyBytes bytes.
  static QByteArray randomKey();
  // Whether `json` has the shape of a sealed value (plain values are never objects).
  static bool isSealed(const QJsonValue& json);

  // The sealed form of `plain` stored under `name`, or nullopt when sealing failed.
  std::optional<QJsonObject> seal(const QString& name, const QByteArray& plain) const;
  // The plain bytes, or nullopt when `sealed` does not open under `name` with this key.
  std::optional<QByteArray> open(const QString& name, const QJsonObject& sealed) const;

 private:
  QByteArray m_key;
};
