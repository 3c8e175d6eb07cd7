/*
 * Swaps a button's label for a progress ring while work is running. setBusy() changes the enabled
 * state, the text and the ring together, resizeEvent() keeps the ring in the middle, and
 * recolour() rebuilds the style sheet from the current theme.
 */
#include "widgets/busy_button.h"

#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "widgets/progress_ring.h"

namespace {
constexpr int kButtonHeight = 55;
constexpr double kRingStroke = 3;
}  // namespace

BusyButton::BusyButton(const QString& label, QWidget* parent)
    : QPushButton(label, parent), m_label(label), m_ring(new ProgressRing(Qt::white, kRingStroke, this)) {
  setFixedHeight(kButtonHeight);
  setCursor(Qt::PointingHandCursor);
  setAutoDefault(false);
  m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_ring->hide();
  AppearanceWatch::attach(this, [this] { recolour(); });
}

void BusyButton::setBusy(bool busy) {
  if (busy == m_busy) return;
  m_busy = busy;
  setEnabled(!busy);
  // The button's own text is emptied while busy, so the label comes back from m_label; text set
  // from outside in the meantime is lost.
  setText(busy ? QString() : m_label);
  m_ring->setVisible(busy);
}

void BusyButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  QRect ring = m_ring->rect();
  ring.moveCenter(rect().center());
  m_ring->setGeometry(ring);
}

void BusyButton::recolour() {
  // Without an action the button keeps the primary colour, so the white ring stays visible.
  const QString primary = AppTheme::current().primary.name();
  // The first arg() fills both places marked %1, the second both marked %2.
  setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; padding: 0px 8px;"
                               " min-height: %2px; max-height: %2px; }"
                               " QPushButton:disabled { background-color: %1; color: white; }")
                    .arg(primary)
                    .arg(kButtonHeight));
}
