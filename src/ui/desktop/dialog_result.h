#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

class QDialog;

namespace platform {

// Opens `dialog` window-modal without a nested event loop and waits until it
// is done: its result code, or nullopt when it was destroyed before finishing.
QCoro::Task<std::optional<int>> openAndAwaitResult(QDialog* dialog);

}  // namespace platform
