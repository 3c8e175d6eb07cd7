#include "host_window.h"

#include <QApplication>
#include <QIcon>
#include <QWindow>

#include "logo_icon_engine.h"
#include "shell/app_view.h"

// The sizes window managers and task bars ask for, each shipped as a picture
// of its own: none has to be scaled from a large logo at start, and none is
// kept decoded once the window system has it.
QIcon HostWindow::applicationIcon() { return QIcon(new LogoIconEngine); }

HostWindow::HostWindow() : m_view(new AppView) {
  setWindowTitle(QStringLiteral("Tavelo Chat"));
  move(10, 10);
  resize(1280, 720);
  setCentralWidget(m_view);
  connect(m_view, &AppView::firstFrameReady, this, &QWidget::show);
}

void HostWindow::takeIcon() {
  const QIcon icon = applicationIcon();
  QApplication::setWindowIcon(icon);
  setWindowIcon(icon);
}

bool HostWindow::createHidden() {
  winId();
  return windowHandle() != nullptr;
}

bool displayAvailable() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
