#include <cstdio>

#include <QApplication>
#include <QTimer>

#include "desktop/desktop_dialogs.h"
#include "desktop/system_facilities.h"
#include "host_window.h"
#include "main/app_main.h"
#include "shell/app_view.h"
#include "support/async.h"
#include "support/first_frame_gate.h"
#include "support/heap_release.h"
#include "support/tls_trust.h"

namespace {

// Runs `step` once the window has drawn its first frame: what start-up can do
// without waits until then.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(QWidget& window, std::function<void()> step)
      : QObject(&window), m_window(window), m_step(std::move(step)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint && widget && widget->window() == &m_window && !m_painted) {
      m_painted = true;
      qApp->removeEventFilter(this);
      // After this paint has reached the screen.
      QTimer::singleShot(0, this, [this] {
        m_step();
        deleteLater();
      });
    }
    return false;
  }

 private:
  QWidget& m_window;
  std::function<void()> m_step;
  bool m_painted = false;
};

}  // namespace

// The executable: the main window, hidden until the application's first
// frame, the platform facilities, and the application's entry point.
int main(int argc, char* argv[]) {
  heap_release::limitArenas();
  if (!displayAvailable()) {
    std::fprintf(stderr,
                 "tavelo_chat: no display found. Run it on a desktop session, or without one as\n"
                 "  xvfb-run -a tavelo_chat\n");
    return 1;
  }
  // The desktop's own file chooser where the session has the portal.
  const bool portalChosen = desktop_dialogs::choosePortalBeforeStart();
  QApplication application(argc, argv);
  heap_release::startIdleTrimming();
  desktop_dialogs::settleThemeChoice(portalChosen);
  QApplication::setApplicationName(QStringLiteral("Tavelo Chat"));
  QApplication::setOrganizationName(QStringLiteral("Brevantis Solutions"));
  // Ties the windows to the installed desktop entry (its name without ".desktop").
  QGuiApplication::setDesktopFileName(QStringLiteral("tavelo_chat"));

  HostWindow window;
  if (!window.createHidden()) {
    std::fprintf(stderr, "tavelo_chat: the main window could not be created\n");
    return 1;
  }
  platform::registerSystemFacilities();
  first_frame_gate::close();
  new AfterFirstPaint(window, [&window] {
    window.takeIcon();
    platform::completeSystemFacilities();
    first_frame_gate::open();
  });
  installExtraTrustedCertificatesBeforeFirstConnection();
  startDetached(app::main(*window.view()), QStringLiteral("start-up"));
  return application.exec();
}
