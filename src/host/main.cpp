#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

#include "support/tls_trust.h"

// Until the application shell takes over, the host shows the main window with
// the product's name, hidden until it is ready, at (10, 10) and 1280 x 720
// device-independent pixels.
int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::fprintf(stderr,
                 "tavelo_chat: no display found. Run it on a desktop session, or without one as\n"
                 "  xvfb-run -a tavelo_chat\n");
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavelo Chat"));
  QApplication::setOrganizationName(QStringLiteral("Brevantis Solutions"));
  installExtraTrustedCertificates();

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Tavelo Chat"));
  window.move(10, 10);
  window.resize(1280, 720);
  auto* placeholder = new QLabel(QStringLiteral("Tavelo Chat"), &window);
  placeholder->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(placeholder);
  window.show();
  return application.exec();
}
