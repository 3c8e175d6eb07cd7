/*
 * Opens libcrypto at run time and fills a table of function pointers, all or nothing: the first
 * failed step ends the loading, and callers then get nullptr instead of a partial table.
 */
#include "platform/crypto_library.h"

#include <optional>

#include <QLibrary>

#include "support/log.h"

namespace {

template <typename Function>
bool resolveInto(QLibrary& library, const char* name, Function& into) {
  // The cast is unchecked: the symbol name must belong to the field whose header type Function is
  // deduced from.
  into = reinterpret_cast<Function>(library.resolve(name));
  return into != nullptr;
}

std::optional<CryptoLibrary> load() {
  // The same library (and soname) the headers belong to; it stays loaded.
  QLibrary library(QStringLiteral("crypto"), 3);
  CryptoLibrary loaded;
  const bool complete = library.load() && resolveInto(library, "EVP_CIPHER_CTX_new", loaded.newContext) &&
                        resolveInto(library, "EVP_CIPHER_CTX_free", loaded.freeContext) &&
                        resolveInto(library, "EVP_CIPHER_CTX_ctrl", loaded.control) &&
                        resolveInto(library, "EVP_CipherInit_ex", loaded.init) &&
                        resolveInto(library, "EVP_CipherUpdate", loaded.update) &&
                        resolveInto(library, "EVP_CipherFinal_ex", loaded.final) &&
                        resolveInto(library, "EVP_aes_256_gcm", loaded.aes256Gcm) &&
                        resolveInto(library, "RAND_bytes", loaded.randomBytes);
  if (complete) return loaded;
  logLine(QStringLiteral("⚠️ Protected values cannot be sealed: ") + library.errorString());
  return std::nullopt;
}

}  // namespace

const CryptoLibrary* CryptoLibrary::functions() {
  // The static is initialised once, even with concurrent first calls, and a failure is kept too:
  // no later call tries again.
  static const std::optional<CryptoLibrary> library = load();
  return library ? &*library : nullptr;
}
