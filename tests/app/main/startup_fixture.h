#pragma once

#include <chrono>

#include "main/app_main.h"
#include "main/my_app.h"
#include "shell/app_view.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

// The real start-up sequence in a view of its own, against the fake backend,
// with the splash wait on a manual clock.
class StartupTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Start-up registers the connectivity watcher itself: a fresh set of fakes
    // leaves no watcher registered.
    fakes = registerFakeFacilities();
    view.resize(1280, 720);
    view.show();
  }
  void TearDown() override {
    app::setStartupFaultForTesting({});
    // Decisions still waiting end now, so no coroutine is left suspended.
    clock.advance(std::chrono::seconds(1));
    delete view.root();
    ClientTest::TearDown();
  }

  void start() { awaitTask(app::main(view)); }
  // The navigator of the application root, when that is what the view shows.
  Navigator* appNavigator() const {
    const auto* root = qobject_cast<const MyApp*>(view.root());
    return root ? root->navigator() : nullptr;
  }
  QStringList appRoutes() const { return appNavigator() ? appNavigator()->routeNames() : QStringList(); }

  ManualClock clock;
  LogCapture log;
  AppView view;
};
