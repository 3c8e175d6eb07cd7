#include <cstdio>

#include <QApplication>

#include "desktop/system_facilities.h"
#include "host_window.h"
#include "main/app_main.h"
#include "support/async.h"
#include "support/tls_trust.h"

// The executable: the main window, hidden until the application's first
// frame, the platform facilities, and the application's entry point.
int main(int argc, char* argv[]) {
  if (!displayAvailable()) {
    std::fprintf(stderr,
                 "tavelo_chat: no display found. Run it on a desktop session, or without one as\n"
                 "  xvfb-run -a tavelo_chat\n");
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavelo Chat"));
  QApplication::setOrganizationName(QStringLiteral("Brevantis Solutions"));
  // Ties the windows to the installed desktop entry (its name without ".desktop").
  QGuiApplication::setDesktopFileName(QStringLiteral("tavelo_chat"));
  QApplication::setWindowIcon(HostWindow::applicationIcon());

  HostWindow window;
  if (!window.createHidden()) {
    std::fprintf(stderr, "tavelo_chat: the main window could not be created\n");
    return 1;
  }
  platform::registerSystemFacilities();
  installExtraTrustedCertificatesBeforeFirstConnection();
  startDetached(app::main(*window.view()), QStringLiteral("start-up"));
  return application.exec();
}
