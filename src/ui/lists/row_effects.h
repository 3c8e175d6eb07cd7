#pragma once

#include <chrono>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "support/clock.h"

class QWidget;

// The passing looks of list rows that a delegate paints, by row key: the
// 200 ms ease-in-out fade between a row's plain and hovered looks as the
// pointer comes and goes, and the ripple that spreads from where a row is
// pressed and fades away. Time comes from Clock, so tests can drive it; the
// surface is repainted while anything moves.
class RowEffects {
 public:
  explicit RowEffects(QWidget* surface);
  ~RowEffects();
  RowEffects(const RowEffects&) = delete;
  RowEffects& operator=(const RowEffects&) = delete;

  static constexpr std::chrono::milliseconds kFade{200};
  static constexpr std::chrono::milliseconds kRippleSpread{300};
  static constexpr std::chrono::milliseconds kRippleFade{250};

  // The row under the pointer; "" for none.
  void setHovered(const QString& key);
  const QString& hovered() const { return m_hovered; }
  // How far the row shows its hovered look: 0 plain, 1 hovered.
  double hoverAmount(const QString& key) const;

  // A press at `point` of a row of `rowSize` (in the row's own coordinates).
  void press(const QString& key, const QPointF& point, const QSizeF& rowSize);
  struct Ripple {
    QPointF centre;
    double radius = 0;
    double opacity = 0;  // of the ripple's colour, 1 at its strongest
  };
  std::optional<Ripple> ripple(const QString& key) const;

  bool isMoving() const;

 private:
  struct Fade {
    double from = 0;
    bool toHovered = false;
    QDateTime start;
  };
  struct Press {
    QString key;
    QPointF centre;
    double reach = 0;  // the radius that covers the whole row
    QDateTime start;
  };
  double elapsedMs(const QDateTime& since) const;
  void scheduleFrame();
  void frame();

  QWidget* m_surface;
  QString m_hovered;
  QHash<QString, Fade> m_fades;
  std::optional<Press> m_press;
  std::optional<Clock::TimerId> m_frame;
};
