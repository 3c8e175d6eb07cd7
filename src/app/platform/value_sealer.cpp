/*
 * Encrypts values with AES-256-GCM into a small JSON object and decrypts them again. seal() draws
 * a fresh nonce, encrypts, and stores the nonce and the ciphertext followed by its tag as base64;
 * open() takes these apart in the same layout. The value's name is authenticated along with the
 * data but not stored, so open() must be given the same name that seal() was. Failures give an
 * empty optional rather than partial data.
 */
#include "platform/value_sealer.h"

#include <memory>

#include <QJsonValue>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
const QString kAlgorithm = QStringLiteral("AES-256-GCM");
const QString kAlgorithmField = QStringLiteral("sealed");
const QString kNonceField = QStringLiteral("nonce");
const QString kDataField = QStringLiteral("data");

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The pointer inside may be null when allocation fails, so callers test it before use.
CipherContext newContext() { return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

unsigned char* bytes(QByteArray& array) { return reinterpret_cast<unsigned char*>(array.data()); }
const unsigned char* bytes(const QByteArray& array) {
  return reinterpret_cast<const unsigned char*>(array.constData());
}
int length(const QByteArray& array) { return static_cast<int>(array.size()); }

std::optional<QByteArray> fromBase64(const QJsonValue& text) {
  if (!text.isString()) return std::nullopt;
  // Decoding stops at an invalid character; the default mode would skip it and return altered
  // bytes.
  auto decoded = QByteArray::fromBase64Encoding(text.toString().toLatin1(),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  return *decoded;
}

}  // namespace

// QByteArray shares its buffer between copies. Detaching now gives this object its own, so that
// data() in the destructor wipes the buffer in use and not a fresh copy. The key must be kKeyBytes
// long, as its size is not passed to OpenSSL.
ValueSealer::ValueSealer(QByteArray key) : m_key(std::move(key)) { m_key.detach(); }

ValueSealer::~ValueSealer() { OPENSSL_cleanse(m_key.data(), static_cast<size_t>(m_key.size())); }

QByteArray ValueSealer::randomKey() {
  QByteArray key(kKeyBytes, Qt::Uninitialized);
  // An empty array reports that no random bytes were available, so callers must check for it.
  if (RAND_bytes(bytes(key), kKeyBytes) != 1) return {};
  return key;
}

// Tests the shape only: exactly three fields, the known algorithm name and two strings. Whether
// they decode and authenticate is found out in open().
bool ValueSealer::isSealed(const QJsonValue& json) {
  const QJsonObject object = json.toObject();
  return json.isObject() && object.size() == 3 && object.value(kAlgorithmField) == kAlgorithm &&
         object.value(kNonceField).isString() && object.value(kDataField).isString();
}

std::optional<QJsonObject> ValueSealer::seal(const QString& name, const QByteArray& plain) const {
  // GCM must not see the same nonce twice under one key, so each call draws a new one.
  QByteArray nonce(kNonceBytes, Qt::Uninitialized);
  if (RAND_bytes(bytes(nonce), kNonceBytes) != 1) return std::nullopt;
  const QByteArray associated = name.toUtf8();
  QByteArray sealed(plain.size() + kTagBytes, Qt::Uninitialized);
  int written = 0;
  int finalWritten = 0;
  CipherContext context = newContext();
  // The cipher is chosen first because the nonce length must be set before the nonce itself. The
  // update with a null output feeds in the name, and its count is then overwritten by the real
  // one. For 5 plain bytes, written is 5, finalWritten is 0, the tag starts at offset 5 and 21
  // bytes are stored.
  if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
      EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytes(m_key), bytes(nonce)) != 1 ||
      EVP_EncryptUpdate(context.get(), nullptr, &written, bytes(associated), length(associated)) != 1 ||
      EVP_EncryptUpdate(context.get(), bytes(sealed), &written, bytes(plain), length(plain)) != 1 ||
      EVP_EncryptFinal_ex(context.get(), bytes(sealed) + written, &finalWritten) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes,
                          bytes(sealed) + written + finalWritten) != 1)
    return std::nullopt;
  sealed.resize(written + finalWritten + kTagBytes);
  return QJsonObject{{kAlgorithmField, kAlgorithm},
                     {kNonceField, QString::fromLatin1(nonce.toBase64())},
                     {kDataField, QString::fromLatin1(sealed.toBase64())}};
}

std::optional<QByteArray> ValueSealer::open(const QString& name, const QJsonObject& sealed) const {
  if (!isSealed(sealed)) return std::nullopt;
  const std::optional<QByteArray> nonce = fromBase64(sealed.value(kNonceField));
  std::optional<QByteArray> data = fromBase64(sealed.value(kDataField));
  // Exactly 16 bytes of data is valid: it is the tag of an empty value.
  if (!nonce || nonce->size() != kNonceBytes || !data || data->size() < kTagBytes) return std::nullopt;
  QByteArray tag = data->right(kTagBytes);
  const QByteArray cipherText = data->left(data->size() - kTagBytes);
  const QByteArray associated = name.toUtf8();
  QByteArray plain(cipherText.size() + kTagBytes, Qt::Uninitialized);
  int written = 0;
  int finalWritten = 0;
  CipherContext context = newContext();
  // The tag has to be set before the final step, which compares it. A wrong key, another name or
  // changed data fails there.
  if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
      EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytes(m_key), bytes(*nonce)) != 1 ||
      EVP_DecryptUpdate(context.get(), nullptr, &written, bytes(associated), length(associated)) != 1 ||
      EVP_DecryptUpdate(context.get(), bytes(plain), &written, bytes(cipherText), length(cipherText)) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes(tag)) != 1 ||
      EVP_DecryptFinal_ex(context.get(), bytes(plain) + written, &finalWritten) != 1) {
    // The buffer may already hold decrypted bytes that did not authenticate, so they are wiped and
    // not returned.
    OPENSSL_cleanse(plain.data(), static_cast<size_t>(plain.size()));
    return std::nullopt;
  }
  plain.resize(written + finalWritten);
  return plain;
}
