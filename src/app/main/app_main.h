#pragma once

#include <functional>

#include <qcoro/qcorotask.h>

class AppView;

namespace app {

// The application's entry point. With the host's window still hidden it opens
// the preference store, sets up the push-messaging core's default app, the
// session keeper, the notification and push services and the connectivity
// watcher, then lets the first frame out and runs the root (MyApp) in `view`.
// Any failure on the way shows the start-up failure screen instead, whose
// "Retry" runs the whole sequence again; nothing escapes.
QCoro::Task<> main(AppView& view);

// Tests make a start-up step fail: `fault` is called as each of the steps 2
// to 11 begins, with the step's number, and may throw. Empty: no fault.
void setStartupFaultForTesting(std::function<void(int step)> fault);

}  // namespace app
