#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <qcoro/qcorotask.h>

#include "support/shared_result.h"

class PreferenceStore;

// Keeper of the signed-in session: whether one is stored and usable, when the
// access token expires, renewal with the refresh token (one at a time for the
// whole process), and sign-out.
class TokenManager {
 public:
  static TokenManager& instance();

  // Waits for the preference store and keeps its handle.
  QCoro::Task<> initialize();

  QCoro::Task<bool> hasValidSession();
  QCoro::Task<bool> isAccessTokenExpired();
  // Renews the tokens; callers arriving while a renewal runs share its result.
  QCoro::Task<bool> refreshToken();
  // True: go to "/home"; false: go to "/login".
  QCoro::Task<bool> autoRefreshTokenOnStartup();
  QCoro::Task<> clearSession();
  std::optional<QString> getUserId();

  // The store every operation reads and writes; set by `initialize`.
  static PreferenceStore* preferences;

  // How long a renewal request may take before it counts as failed.
  static constexpr std::chrono::seconds renewalTimeLimit{30};

 private:
  TokenManager() = default;
  QCoro::Task<bool> sendRenewalRequest();

  std::shared_ptr<SharedResult<bool>> _refreshInFlight;
};
