#pragma once

#include <QObject>

class QAbstractScrollArea;
class QWidget;

// Pull-to-refresh for the wheel and the touchpad: a turn upward that goes on
// while the content is at its top, as far as three notches, is one pull.
// Turns that scroll are left to the content.
class WheelPull : public QObject {
  Q_OBJECT
 public:
  // Follows the wheel over a scrolling list.
  explicit WheelPull(QAbstractScrollArea* area);
  // Follows the wheel over content that does not scroll, always at its top.
  explicit WheelPull(QWidget* content);

  // The wheel over `overlay`, a widget laid over the list, counts too.
  void follow(QWidget* overlay);

  // How far an upward turn goes on at the top before it counts, in wheel units.
  static constexpr int kPullDistance = 3 * 120;

 signals:
  void pulled();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool atTop() const;

  QAbstractScrollArea* m_area = nullptr;
  int m_pull = 0;
};
