#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include "support/shared_result.h"

// Keeper of the signed-in session: whether one is stored and usable, when the
// access token expires, renewal with the refresh token (one at a time for the
// whole process), and sign-out. It drives no screen: when a renewal fails
// mid-request it ends the session and says so, and the shell takes the user to
// "/login".
class TokenManager : public QObject {
  Q_OBJECT
 public:
  static TokenManager& instance();

  // Every operation reads and writes the process-wide `preferences`, which
  // the start-up sequence opens before calling this.
  QCoro::Task<> initialize();

  QCoro::Task<bool> hasValidSession();
  QCoro::Task<bool> isAccessTokenExpired();
  // Renews the tokens; callers arriving while a renewal runs share its result.
  QCoro::Task<bool> refreshToken();
  // True: go to "/home"; false: go to "/login".
  QCoro::Task<bool> autoRefreshTokenOnStartup();
  QCoro::Task<> clearSession();
  // Clears the session and announces `sessionEnded` (a refused renewal, a sign-out).
  QCoro::Task<> endSession();
  std::optional<QString> getUserId();

  // Tests: a step the clearing awaits before it removes anything, as a store
  // that writes in the background would make it wait, so that a sign-out that
  // does not wait for the clearing finds the session still stored.
  static void pauseClearingForTesting(std::function<QCoro::Task<>()> pause);

  // How long a renewal request may take before it counts as failed.
  static constexpr std::chrono::seconds renewalTimeLimit{30};

 signals:
  // The stored session is gone and the user must sign in again.
  void sessionEnded();

 private:
  TokenManager() = default;
  QCoro::Task<bool> sendRenewalRequest();
  QCoro::Task<bool> decideOnStartup();

  std::shared_ptr<SharedResult<bool>> m_refreshInFlight;
  // Whether the last renewal was refused by the service (401 or 403), which
  // alone says the session is no longer valid; any other failure (no answer,
  // a time-out, a server error, an answer without tokens) may pass.
  bool m_lastRenewalRefused = false;
};
