#pragma once

#include <functional>

#include <QList>

#include "platform/platform_exception.h"
#include "platform/share_sheet.h"

// Records what is shared and answers with `result`; `whileSharing` sees each
// request while the sheet would be open, and `fails` makes it fail instead.
class FakeShareSheet : public platform::ShareSheet {
 public:
  platform::ShareResult result = platform::ShareResult::Success;
  QList<platform::ShareRequest> shared;
  std::function<void(const platform::ShareRequest&)> whileSharing;
  bool fails = false;

  QCoro::Task<platform::ShareResult> share(platform::ShareRequest request, QWidget*) override {
    if (fails) throw platform::PlatformException(QStringLiteral("fake"), QStringLiteral("no share sheet"));
    shared.append(request);
    if (whileSharing) whileSharing(request);
    co_return result;
  }
};
