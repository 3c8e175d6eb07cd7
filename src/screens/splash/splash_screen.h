#pragma once

#include <qcoro/qcorotask.h>

#include "navigation/page.h"

class TokenManager;

// The first screen: the product's name and a progress ring on a blue page
// while the permissions are asked for and the stored session is checked (and
// renewed when it has expired). It then replaces the whole stack with "/home"
// or "/login" — unless that route is already current, or this splash screen
// is no longer on the stack, or the public "/privacy-policy" page is showing.
class SplashScreen : public Page {
  Q_OBJECT
 public:
  // Starts the decision and the permission request, waiting for neither.
  explicit SplashScreen(QWidget* parent = nullptr);

  static constexpr std::chrono::milliseconds startupDelay{800};

 protected:
  // Builds the content the first time the page is shown.
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  QCoro::Task<> handleStartup();
  QCoro::Task<> requestAllPermissions();

  TokenManager& m_tokenManager;
  bool m_built = false;
};
