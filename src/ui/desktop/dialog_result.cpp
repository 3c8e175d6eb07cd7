#include "desktop/dialog_result.h"

#include <coroutine>

#include <QDialog>
#include <QPointer>

namespace platform {
namespace {

// Resumes on the dialog's end, or on its destruction, which a wait for its
// `finished` signal alone would never notice.
struct DialogEnd {
  QPointer<QDialog> dialog;
  std::optional<int> result;
  QMetaObject::Connection finished;
  QMetaObject::Connection destroyed;

  bool await_ready() const noexcept { return dialog.isNull(); }
  void await_suspend(std::coroutine_handle<> waiting) {
    auto resume = [this, waiting](std::optional<int> code) {
      QObject::disconnect(finished);
      QObject::disconnect(destroyed);
      result = code;
      waiting.resume();
    };
    finished = QObject::connect(dialog, &QDialog::finished, [resume](int code) { resume(code); });
    destroyed = QObject::connect(dialog, &QObject::destroyed, [resume] { resume(std::nullopt); });
    dialog->open();
  }
  std::optional<int> await_resume() const noexcept { return result; }
};

}  // namespace

QCoro::Task<std::optional<int>> openAndAwaitResult(QDialog* dialog) {
  DialogEnd end{dialog, {}, {}, {}};
  co_return co_await end;
}

}  // namespace platform
