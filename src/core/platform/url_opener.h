#pragma once

#include <qcoro/qcorotask.h>
#include <QUrl>

namespace platform {

// Opens web addresses in an application outside this one (the browser).
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual QCoro::Task<bool> canOpen(QUrl url) = 0;
  // Whether the address was handed on.
  virtual QCoro::Task<bool> open(QUrl url) = 0;
};

}  // namespace platform
