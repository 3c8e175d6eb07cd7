#pragma once

#include "platform/push_messaging_core.h"

namespace platform {

// The desktop's push-messaging core: it keeps the default app and its options
// (the core itself needs no set-up here), but there is no messaging service
// behind it, so token and installation-id requests fail.
class LocalPushMessagingCore : public PushMessagingCore {
 public:
  QCoro::Task<> initializeApp(config::PushOptions options) override;
  std::optional<config::PushOptions> defaultAppOptions() const override { return m_defaultApp; }
  QCoro::Task<QString> requestToken() override;
  QCoro::Task<QString> requestInstallationId() override;

 private:
  std::optional<config::PushOptions> m_defaultApp;
};

}  // namespace platform
