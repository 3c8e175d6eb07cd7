#pragma once

#include <QList>

#include "platform/share_sheet.h"

// Records what is shared and answers with `result`.
class FakeShareSheet : public platform::ShareSheet {
 public:
  platform::ShareResult result = platform::ShareResult::Success;
  QList<platform::ShareRequest> shared;

  QCoro::Task<platform::ShareResult> share(platform::ShareRequest request, QWidget*) override {
    shared.append(request);
    co_return result;
  }
};
