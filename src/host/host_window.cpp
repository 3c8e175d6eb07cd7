#include "host_window.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWindow>

#include "shell/app_view.h"

QIcon HostWindow::applicationIcon() {
  // The logo at the sizes window managers and task bars ask for, scaled once
  // per process (the application and its window both ask) so each is smooth
  // rather than scaled by the window system. None asks for more than 256
  // pixels, so the shipped 512 is not kept. It is read as the PNG it is:
  // guessing the format from the content would load every image plugin.
  static const QIcon icon = [] {
    QImageReader reader(QStringLiteral(":/assets/TaveloChatLogo_2048.png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage logo = reader.read();
    QIcon made;
    if (logo.isNull()) return made;
    for (int edge : {16, 24, 32, 48, 64, 128, 256})
      made.addPixmap(QPixmap::fromImage(logo.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return made;
  }();
  return icon;
}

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
