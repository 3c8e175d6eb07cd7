#include "host_window.h"

#include <QIcon>
#include <QPixmap>
#include <QWindow>

#include "shell/app_view.h"

QIcon HostWindow::applicationIcon() {
  // The logo at the sizes window managers and task bars ask for, scaled once
  // here so each is smooth rather than scaled by the window system.
  const QPixmap logo(QStringLiteral(":/assets/TaveloChatLogo_2048.png"));
  QIcon icon;
  if (logo.isNull()) return icon;
  for (int edge : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(logo.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  icon.addPixmap(logo);
  return icon;
}

HostWindow::HostWindow() : m_view(new AppView) {
  setWindowTitle(QStringLiteral("Tavelo Chat"));
  setWindowIcon(applicationIcon());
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
