#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a widget's own sizes and colours current: calls `refresh` once at once
// and again whenever the root's appearance changes or the width of the window
// that holds the widget changes (also when the widget moves to another window).
// Lives as long as the widget.
class AppearanceWatch : public QObject {
  Q_OBJECT
 public:
  static void attach(QWidget* target, std::function<void()> refresh);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AppearanceWatch(QWidget* target, std::function<void()> refresh);
  void followWindow();
  void refreshIfWidthChanged();

  QWidget* m_target;
  QPointer<QWidget> m_window;
  int m_windowWidth = -1;
  std::function<void()> m_refresh;
};
