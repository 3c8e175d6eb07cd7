/*
 * Seals small values with AES-256-GCM into a three-field JSON object and opens them again. seal()
 * draws a nonce, encrypts through runGcm() and stores the algorithm name, the nonce and the cipher
 * text followed by its tag; open() checks that form, splits the tag off and runs the same function
 * the other way. The name is authenticated but not stored, so a value opens only under the name it
 * was sealed with. Failures, a missing crypto library among them, come back as nullopt.
 */
#include "platform/value_sealer.h"

#include <array>
#include <cstring>
#include <memory>

#include <QJsonValue>
#include <QRandomGenerator>

#include "platform/crypto_library.h"

namespace {

// Both sizes are part of the stored format: after a change to either, values sealed earlier no
// longer open.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
const QString kAlgorithm = QStringLiteral("AES-256-GCM");
const QString kAlgorithmField = QStringLiteral("sealed");
const QString kNonceField = QStringLiteral("nonce");
const QString kDataField = QStringLiteral("data");

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext(const CryptoLibrary& crypto) { return CipherContext(crypto.newContext(), crypto.freeContext); }

// Wipes secret bytes in a way the compiler may not leave out.
void wipe(QByteArray& array) { explicit_bzero(array.data(), static_cast<size_t>(array.size())); }

unsigned char* bytes(QByteArray& array) { return reinterpret_cast<unsigned char*>(array.data()); }
const unsigned char* bytes(const QByteArray& array) {
  return reinterpret_cast<const unsigned char*>(array.constData());
}
int length(const QByteArray& array) { return static_cast<int>(array.size()); }

std::optional<QByteArray> fromBase64(const QJsonValue& text) {
  if (!text.isString()) return std::nullopt;
  // Decoding is strict, so a damaged text is refused instead of having its bad characters skipped.
  auto decoded = QByteArray::fromBase64Encoding(text.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  return *decoded;
}

enum class Direction { Seal, Open };

// AES-256-GCM over `input` with `associated` authenticated alongside: sealing
// writes the tag into `tag`; opening checks it and fails on any mismatch.
std::optional<QByteArray> runGcm(Direction direction, const QByteArray& key, const QByteArray& nonce,
                                 const QByteArray& associated, const QByteArray& input, QByteArray& tag) {
  const CryptoLibrary* crypto = CryptoLibrary::functions();
  if (!crypto) return std::nullopt;
  const int encrypt = direction == Direction::Seal ? 1 : 0;
  QByteArray output(input.size() + kTagBytes, Qt::Uninitialized);
  int written = 0;
  int finalWritten = 0;
  CipherContext context = newContext(*crypto);
  // The order is fixed by the cipher interface: the nonce length is set before the nonce is given,
  // and the associated data, marked by a null output, goes in before the input. When opening, the
  // expected tag must be set before the final call, which checks it; when sealing, the tag exists
  // only after that call.
  const bool done = context &&
                    crypto->init(context.get(), crypto->aes256Gcm(), nullptr, nullptr, nullptr, encrypt) == 1 &&
                    crypto->control(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
                    crypto->init(context.get(), nullptr, nullptr, bytes(key), bytes(nonce), encrypt) == 1 &&
                    crypto->update(context.get(), nullptr, &written, bytes(associated), length(associated)) == 1 &&
                    crypto->update(context.get(), bytes(output), &written, bytes(input), length(input)) == 1 &&
                    (encrypt || crypto->control(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes(tag)) == 1) &&
                    crypto->final(context.get(), bytes(output) + written, &finalWritten) == 1 &&
                    (!encrypt || crypto->control(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, bytes(tag)) == 1);
  // When opening, update has already written decrypted bytes before the tag is checked, so a
  // failed run wipes them rather than handing out unverified text.
  if (!done) {
    wipe(output);
    return std::nullopt;
  }
  output.resize(written + finalWritten);
  return output;
}

}  // namespace

// Detaching gives the sealer its own buffer. Were it still shared at destruction, data() in wipe()
// would copy it first and wipe only the copy.
ValueSealer::ValueSealer(QByteArray key) : m_key(std::move(key)) { m_key.detach(); }

ValueSealer::~ValueSealer() { wipe(m_key); }

// The system's own generator, which is fit for keys: making one then does not
// load the crypto library, which a start-up that seals nothing never needs.
QByteArray ValueSealer::randomKey() {
  std::array<quint32, kKeyBytes / sizeof(quint32)> words;
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  return QByteArray(reinterpret_cast<const char*>(words.data()), kKeyBytes);
}

bool ValueSealer::isSealed(const QJsonValue& json) {
  // Only the form is checked; true does not mean that the key or the name fits. toObject() gives
  // an empty object for other JSON types.
  const QJsonObject object = json.toObject();
  return json.isObject() && object.size() == 3 && object.value(kAlgorithmField) == kAlgorithm &&
         object.value(kNonceField).isString() && object.value(kDataField).isString();
}

std::optional<QJsonObject> ValueSealer::seal(const QString& name, const QByteArray& plain) const {
  const CryptoLibrary* crypto = CryptoLibrary::functions();
  QByteArray nonce(kNonceBytes, Qt::Uninitialized);
  // Each call needs a new nonce, because GCM loses its protection when one repeats under the same
  // key. Sealing the same value twice therefore gives different objects.
  if (!crypto || crypto->randomBytes(bytes(nonce), kNonceBytes) != 1) return std::nullopt;
  QByteArray tag(kTagBytes, Qt::Uninitialized);
  const std::optional<QByteArray> cipherText = runGcm(Direction::Seal, m_key, nonce, name.toUtf8(), plain, tag);
  if (!cipherText) return std::nullopt;
  // The cipher text is as long as the plain text, so a 5-byte value gives 21 bytes of data with
  // the tag, or 28 Base64 characters.
  return QJsonObject{{kAlgorithmField, kAlgorithm},
                     {kNonceField, QString::fromLatin1(nonce.toBase64())},
                     {kDataField, QString::fromLatin1((*cipherText + tag).toBase64())}};
}

std::optional<QByteArray> ValueSealer::open(const QString& name, const QJsonObject& sealed) const {
  if (!isSealed(sealed)) return std::nullopt;
  const std::optional<QByteArray> nonce = fromBase64(sealed.value(kNonceField));
  const std::optional<QByteArray> data = fromBase64(sealed.value(kDataField));
  // Data of exactly 16 bytes is accepted: it is a sealed empty value, all tag and no cipher text.
  if (!nonce || nonce->size() != kNonceBytes || !data || data->size() < kTagBytes) return std::nullopt;
  QByteArray tag = data->right(kTagBytes);
  return runGcm(Direction::Open, m_key, *nonce, name.toUtf8(), data->left(data->size() - kTagBytes), tag);
}
