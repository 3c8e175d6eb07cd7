#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;

// The card that covers the screen while no network link is reported: a
// wifi-off badge, what happened, a progress ring and "Retry". It spans the
// window but for 24 device-independent pixels on either side; its light or
// dark look is the theme's when it is built.
class NoConnectionDialog : public QWidget {
  Q_OBJECT
 public:
  explicit NoConnectionDialog(QWidget* parent = nullptr);

  bool isDark() const { return m_dark; }
  QPushButton* retryButton() const { return m_retry; }
  QSize sizeHint() const override;

 signals:
  void retryRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_dark;
  QColor m_card;
  QPushButton* m_retry;
};

// The "Connection Restored" notice at the bottom of `context`'s notice area, for 3 s.
void showConnectionRestored(QWidget* context);
