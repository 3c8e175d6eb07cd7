#pragma once

#include <QList>

#include "platform/url_opener.h"

// Records the addresses it is asked to open and opens nothing.
class FakeUrlOpener : public platform::UrlOpener {
 public:
  bool opens = true;
  QList<QUrl> opened;

  QCoro::Task<bool> canOpen(QUrl) override { co_return opens; }
  QCoro::Task<bool> open(QUrl url) override {
    if (opens) opened.append(url);
    co_return opens;
  }
};
