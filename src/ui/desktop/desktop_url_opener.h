#pragma once

#include "platform/url_opener.h"

namespace platform {

// Hands addresses to the desktop's default handler. Only http and https
// addresses are opened: the addresses come from the service and from messages,
// and other schemes (file, custom handlers) could start local programs.
class DesktopUrlOpener : public UrlOpener {
 public:
  QCoro::Task<bool> canOpen(QUrl url) override;
  QCoro::Task<bool> open(QUrl url) override;

  static bool isWebAddress(const QUrl& url);
};

}  // namespace platform
