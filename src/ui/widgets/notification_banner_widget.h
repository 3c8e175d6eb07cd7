#pragma once

#include <deque>
#include <functional>

#include <QWidget>

class CircleAvatar;
class ElidingLabel;
class QLabel;
class QVariantAnimation;

// The card of one in-app banner: the sender's avatar, name and message on one
// line each, and a close symbol. It slides down and fades in when shown. A tap
// on the card runs `onTap`; the close symbol or an upward swipe slides it out
// and then runs `onDismiss` (on Clock, so tests drive it). It places itself
// near the top of its window, across its width.
class NotificationBannerWidget : public QWidget {
  Q_OBJECT
 public:
  NotificationBannerWidget(const QString& userFullName, const QString& message, const QString& senderProfileThumbnail,
                           std::function<void()> onTap, std::function<void()> onDismiss, QWidget* window);

  static constexpr int kAnimationMs = 350;

  // The avatar's text when no picture is given: the name's first character in capitals, or "?".
  static QString initialOf(const QString& userFullName);

  CircleAvatar* avatar() const { return m_avatar; }
  ElidingLabel* nameLabel() const { return m_name; }
  ElidingLabel* messageLabel() const { return m_message; }
  QWidget* closeSymbol() const;
  // Plays the slide out, then runs onDismiss.
  void dismiss();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Sample {
    quint64 timestamp;
    double y;
  };
  void place();
  void showShadow();
  void record(const QMouseEvent* event);
  double releaseVelocity() const;

  CircleAvatar* m_avatar;
  ElidingLabel* m_name;
  ElidingLabel* m_message;
  QLabel* m_close;
  std::function<void()> m_onTap;
  std::function<void()> m_onDismiss;
  QVariantAnimation* m_appear;
  double m_progress = 0;  // 0 above its place and transparent, 1 in place
  bool m_dismissing = false;
  QPointF m_pressPosition;
  bool m_dragging = false;
  std::deque<Sample> m_samples;
};
