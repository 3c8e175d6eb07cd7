/*
 * Animates hover fades and one press ripple for rows known by key, working both out from the clock
 * when asked instead of storing progress. A hover change or a press records its start time and
 * sets off a chain of single timers that repaint the surface until nothing moves.
 */
#include "lists/row_effects.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QWidget>

namespace {
constexpr std::chrono::milliseconds kFrame{16};

double eased(double progress) { return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(progress); }
}  // namespace

RowEffects::RowEffects(QWidget* surface) : m_surface(surface) {}

RowEffects::~RowEffects() {
  // The pending callback holds `this`, so it must not outlive the object.
  if (m_frame) Clock::current().cancel(*m_frame);
}

double RowEffects::elapsedMs(const QDateTime& since) const { return double(since.msecsTo(Clock::current().now())); }

void RowEffects::setHovered(const QString& key) {
  if (key == m_hovered) return;
  const QDateTime now = Clock::current().now();
  // Each fade starts from where the row stands, so a quick pass turns back smoothly.
  if (!m_hovered.isEmpty()) m_fades[m_hovered] = {hoverAmount(m_hovered), false, now};
  if (!key.isEmpty()) m_fades[key] = {hoverAmount(key), true, now};
  m_hovered = key;
  scheduleFrame();
}

double RowEffects::hoverAmount(const QString& key) const {
  const auto fade = m_fades.constFind(key);
  // Without a fade the row is at rest, fully hovered or not at all; the empty key stands for no
  // row.
  if (fade == m_fades.cend()) return key == m_hovered && !key.isEmpty() ? 1 : 0;
  const double progress = std::clamp(elapsedMs(fade->start) / double(kFade.count()), 0.0, 1.0);
  const double target = fade->toHovered ? 1 : 0;
  // A row left at 0.6 is at 0.3 halfway through its fade, where the easing gives 0.5.
  return fade->from + (target - fade->from) * eased(progress);
}

void RowEffects::press(const QString& key, const QPointF& point, const QSizeF& rowSize) {
  // The farthest corner from the press is what the ripple has to reach.
  const double dx = std::max(point.x(), rowSize.width() - point.x());
  const double dy = std::max(point.y(), rowSize.height() - point.y());
  // A press at (20, 0) in a row of 100 by 60 has 80 to go across and 60 down, so its reach is 100.
  // A new press replaces the former ripple.
  m_press = Press{key, point, std::hypot(dx, dy), Clock::current().now()};
  scheduleFrame();
}

std::optional<RowEffects::Ripple> RowEffects::ripple(const QString& key) const {
  if (!m_press || m_press->key != key) return std::nullopt;
  const double elapsed = elapsedMs(m_press->start);
  const double spread = double(kRippleSpread.count());
  if (elapsed >= spread + double(kRippleFade.count())) return std::nullopt;
  const double growth = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(elapsed / spread, 0.0, 1.0));
  const double opacity = elapsed <= spread ? 1 : 1 - (elapsed - spread) / double(kRippleFade.count());
  return Ripple{m_press->centre, m_press->reach * growth, opacity};
}

bool RowEffects::isMoving() const {
  for (auto fade = m_fades.cbegin(); fade != m_fades.cend(); ++fade)
    if (elapsedMs(fade->start) < double(kFade.count())) return true;
  return m_press && elapsedMs(m_press->start) < double((kRippleSpread + kRippleFade).count());
}

void RowEffects::scheduleFrame() {
  // One frame at most is pending, however many changes ask for it.
  if (m_frame) return;
  m_frame = Clock::current().callAfter(kFrame, [this] { frame(); });
}

void RowEffects::frame() {
  // Cleared first, or scheduleFrame() would take this frame for a pending one and the animation
  // would stop here.
  m_frame.reset();
  m_surface->update();
  if (isMoving()) {
    scheduleFrame();
    return;
  }
  // Everything came to rest: what is left is the plain rule (hovered or not).
  m_fades.clear();
  m_press.reset();
}
