#pragma once

#include <functional>

#include <QList>
#include <QTimer>

#include "platform/platform_exception.h"
#include "platform/share_sheet.h"

// Records what is shared and answers with `result`; `fails` makes it fail
// instead. Like the desktop's sheet, it only hands the request on: what is
// done with it ("Copy" pasted somewhere, "Open folder" opened by the file
// manager) happens after the sheet has closed and its caller has gone on,
// which is when `afterClosing` sees each request.
class FakeShareSheet : public platform::ShareSheet {
 public:
  platform::ShareResult result = platform::ShareResult::Success;
  QList<platform::ShareRequest> shared;
  std::function<void(const platform::ShareRequest&)> afterClosing;
  bool fails = false;

  QCoro::Task<platform::ShareResult> share(platform::ShareRequest request, QWidget*) override {
    if (fails) throw platform::PlatformException(QStringLiteral("fake"), QStringLiteral("no share sheet"));
    shared.append(request);
    if (afterClosing) QTimer::singleShot(0, [use = afterClosing, request] { use(request); });
    co_return result;
  }
};
