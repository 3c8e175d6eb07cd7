#pragma once

#include <openssl/evp.h>
#include <openssl/rand.h>

// The functions of the system's libcrypto that sealing values needs, loaded
// the first time a value is sealed or opened rather than linked: most
// start-ups seal nothing, and a linked libcrypto costs every start-up about
// 1.4 MiB of resident memory. Only the declarations of its headers are used.
class CryptoLibrary {
 public:
  // The loaded functions, loading the library on the first call; nullptr
  // (said once in the log) when it cannot be loaded or lacks one of them.
  static const CryptoLibrary* functions();

  decltype(&EVP_CIPHER_CTX_new) newContext = nullptr;
  decltype(&EVP_CIPHER_CTX_free) freeContext = nullptr;
  decltype(&EVP_CIPHER_CTX_ctrl) control = nullptr;
  decltype(&EVP_CipherInit_ex) init = nullptr;
  decltype(&EVP_CipherUpdate) update = nullptr;
  decltype(&EVP_CipherFinal_ex) final = nullptr;
  decltype(&EVP_aes_256_gcm) aes256Gcm = nullptr;
  decltype(&RAND_bytes) randomBytes = nullptr;
};
