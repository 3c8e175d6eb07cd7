#pragma once

#include <QList>

#include "platform/url_opener.h"

// Records the addresses it is asked to open and opens nothing. `opens` false:
// it declines every address; `finds` false: it accepts them but nothing can
// open them, as on a desktop without a browser.
class FakeUrlOpener : public platform::UrlOpener {
 public:
  bool opens = true;
  bool finds = true;
  QList<QUrl> opened;

  QCoro::Task<bool> canOpen(QUrl) override { co_return opens; }
  QCoro::Task<bool> open(QUrl url) override {
    if (opens) opened.append(url);
    const bool handedOn = opens && finds;
    co_return handedOn;
  }
};
