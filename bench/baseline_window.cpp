// The smallest Qt Widgets program with a window like the client's: the yardstick
// for the client's start-up time and memory.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Baseline"));
  window.move(10, 10);
  window.resize(1280, 720);
  window.setCentralWidget(new QLabel(QStringLiteral("Baseline")));
  window.show();
  return application.exec();
}
