/*
 * Turns the event loop in short steps until a condition holds or a time limit passes.
 */
#include "support/await.h"

#include <QThread>

namespace testing_detail {
bool spinUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!condition()) {
    if (elapsed.elapsed() > limit.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents() alone can leave objects given to deleteLater() alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!condition()) QThread::usleep(200);
  }
  return true;
}
}  // namespace testing_detail
