/*
 * Keeps a push button's whole label in m_full and shows as much of it as the present width allows.
 * Each resize, and each change of font or style, runs fit(), which cuts m_full anew into the
 * visible text, so a widened button gets its letters back. Both size hints go through sizeFor()
 * with a label of their own, so they do not depend on what is shown at the moment.
 */
#include "settings/eliding_push_button.h"

#include <algorithm>

#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include "widgets/plain_label.h"

namespace {
// The room a push button leaves between its icon and its label.
constexpr int kElidingIconGap = 4;
}  // namespace

ElidingPushButton::ElidingPushButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent), m_full(text) {
  setAccessibleName(text);
  // A push button keeps at least its whole label's width; this one may be narrowed to its icon.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ElidingPushButton::sizeHint() const { return sizeFor(m_full); }

QSize ElidingPushButton::minimumSizeHint() const { return sizeFor(QStringLiteral("…")); }

QSize ElidingPushButton::sizeFor(const QString& label) const {
  QStyleOptionButton option;
  initStyleOption(&option);
  // initStyleOption() fills in the shown text, which may already be cut; the size must be that of
  // `label`.
  option.text = label;
  QSize content = fontMetrics().size(Qt::TextShowMnemonic, label);
  if (!icon().isNull()) {
    content.rwidth() += iconSize().width() + kElidingIconGap;
    content.setHeight(std::max(content.height(), iconSize().height()));
  }
  return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

void ElidingPushButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  fit();
}

void ElidingPushButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    // New metrics change both hints, so the layout is told even if no resize follows.
    updateGeometry();
    fit();
  }
}

void ElidingPushButton::fit() {
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = m_full;
  int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
  // With 100 px of contents and a 16 px icon, 80 px remain for the label.
  if (!icon().isNull()) room -= iconSize().width() + kElidingIconGap;
  const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(room, 0));
  if (shown != text()) QPushButton::setText(shown);
  setToolTip(shown == m_full ? QString() : plainToolTip(m_full));
}
