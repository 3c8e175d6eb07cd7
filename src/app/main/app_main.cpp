/*
 * Runs start-up as a single coroutine in which each service is awaited before the next step
 * begins, so a later one can count on those before it. Most steps first announce their number to
 * an optional hook, which lets a test throw at that exact point. Control ends in one of two
 * places: the root MyApp set in the view, or the failure screen, whose retry starts the same
 * coroutine again from its first line.
 */
#include "main/app_main.h"

#include "api/token_manager.h"
#include "config/app_config.h"
#include "look/theme_manager.h"
#include "main/my_app.h"
#include "navigation/navigator.h"
#include "network/network_service.h"
#include "platform/connectivity.h"
#include "platform/platform_exception.h"
#include "platform/preferences.h"
#include "platform/push_messaging_core.h"
#include "services/firebase_messaging_handler.h"
#include "services/notification_manager.h"
#include "shell/app_view.h"
#include "shell/no_connection_presenter.h"
#include "shell/startup_failure_screen.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/process_limits.h"
#include "support/service_registry.h"

namespace app {
namespace {

// A function-local static is built on first use, so the hook can be set or read whatever the order
// in which other statics are initialised.
std::function<void(int)>& startupFault() {
  static std::function<void(int)> fault;
  return fault;
}

void beginStep(int step) {
  if (startupFault()) startupFault()(step);
}

// Throws instead of returning null, so a missing core takes the same way to the failure screen as
// a failed step.
platform::PushMessagingCore& pushMessagingCore() {
  auto* core = ServiceRegistry::instance().find<platform::PushMessagingCore>();
  if (!core)
    throw platform::PlatformException(QStringLiteral("channel-error"),
                                      QStringLiteral("No push-messaging core is registered"));
  return *core;
}

// The retry keeps a reference to `view`, which must therefore outlive the failure screen. Nothing
// awaits the restarted run; it reports through the view alone.
void showFailure(AppView& view, const QString& error) {
  view.setRoot(StartupFailureScreen::root(error, [&view] { startDetached(main(view), QStringLiteral("start-up")); }));
}

}  // namespace

void setStartupFaultForTesting(std::function<void(int step)> fault) { startupFault() = std::move(fault); }

QCoro::Task<> main(AppView& view) {
  // Before the first file is written.
  process_limits::ignoreFileSizeSignal();
  view.holdFirstFrame();
  try {
    beginStep(2);
    logLine(QStringLiteral("🚀 Starting Tavelo app initialization..."));

    beginStep(3);
    preferences = co_await PreferenceStore::instance();
    logLine(QStringLiteral("✅ PreferenceStore initialized"));

    beginStep(4);
    co_await pushMessagingCore().initializeApp(config::pushOptions());

    beginStep(5);
    co_await TokenManager::instance().initialize();
    logLine(QStringLiteral("✅ TokenManager initialized"));

    beginStep(6);
    co_await NotificationManager::instance().initialize();
    logLine(QStringLiteral("✅ NotificationManager initialized"));

    beginStep(7);
    co_await FirebaseMessagingHandler::instance().initialize();
    logLine(QStringLiteral("✅ FirebaseMessagingHandler initialized"));

    beginStep(8);
    // A watcher registered by an earlier run stays; this one is then dropped unstarted.
    NetworkService::registerService(
        std::make_unique<NetworkService>(ServiceRegistry::instance().find<platform::Connectivity>()));
    NoConnectionPresenter::attach();
    logLine(QStringLiteral("✅ NetworkService initialized"));

    beginStep(9);
    logLine(QStringLiteral("🎉 App initialization complete! Starting app..."));

    beginStep(10);
    view.releaseFirstFrame();

    beginStep(11);
    view.setRoot(new MyApp(ThemeManager::instance()));
  } catch (...) {
    // Takes no argument, so it has to be called inside the handler, while the exception is still
    // the current one.
    const QString error = currentFailureText();
    logLine(QStringLiteral("❌ Critical error in main(): ") + error);
    // The frame is still held if steps 2 to 9 failed, and without this the failure screen would
    // stay hidden. After a failure in step 11 it has already been released, so this can be the
    // second release for one hold.
    view.releaseFirstFrame();
    showFailure(view, error);
  }
}

}  // namespace app
