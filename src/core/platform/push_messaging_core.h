#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "config/app_config.h"

namespace platform {

// The push-messaging platform: its core with the default app, the messaging
// token and the installation id. Failures throw PlatformException.
class PushMessagingCore {
 public:
  virtual ~PushMessagingCore() = default;
  // Initialises the core (once per process), then the default app with
  // `options`. A default app that already exists stays when its API key and
  // storage bucket equal those of `options`; otherwise this fails.
  virtual QCoro::Task<> initializeApp(config::PushOptions options) = 0;
  virtual std::optional<config::PushOptions> defaultAppOptions() const = 0;
  virtual QCoro::Task<QString> requestToken() = 0;
  virtual QCoro::Task<QString> requestInstallationId() = 0;
};

}  // namespace platform
