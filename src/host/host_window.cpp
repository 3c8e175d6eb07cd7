#include "host_window.h"

#include <QWindow>

#include "shell/app_view.h"

HostWindow::HostWindow() : m_view(new AppView) {
  setWindowTitle(QStringLiteral("Tavelo Chat"));
  move(10, 10);
  resize(1280, 720);
  setCentralWidget(m_view);
  connect(m_view, &AppView::firstFrameReady, this, &QWidget::show);
}

bool HostWindow::createHidden() {
  winId();
  return windowHandle() != nullptr;
}

bool displayAvailable() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
