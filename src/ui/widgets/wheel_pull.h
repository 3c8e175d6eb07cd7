#pragma once

#include <QObject>

class QAbstractScrollArea;
class QWidget;

// Pull-to-refresh for the wheel and the touchpad: a turn that goes on past the
// end of the content, as far as three notches, is one pull. That end is the
// top (a turn upward), or for a list whose newest row is its last, the bottom
// (a turn downward). Turns that scroll are left to the content.
class WheelPull : public QObject {
  Q_OBJECT
 public:
  enum class End { Top, Bottom };

  // Follows the wheel over a scrolling list, pulled past `end`.
  explicit WheelPull(QAbstractScrollArea* area, End end = End::Top);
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
  bool atEnd() const;

  QAbstractScrollArea* m_area = nullptr;
  End m_end = End::Top;
  int m_pull = 0;
};
