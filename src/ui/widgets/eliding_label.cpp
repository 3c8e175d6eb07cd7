/*
 * Keeps the whole text in m_full and puts a version cut to the present width into the underlying
 * label. New text, a resize, a font change and being shown all end in fit(), where setText() is
 * called.
 */
#include "widgets/eliding_label.h"

#include <algorithm>

#include <QEvent>

#include "widgets/shown_text.h"

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : PlainLabel(parent) {
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFullText(text);
}

void ElidingLabel::setFullText(const QString& text) {
  const QString bounded = shown_text::bounded(text);
  if (bounded == m_full) return;
  m_full = bounded;
  setAccessibleName(m_full);
  updateGeometry();
  fit();
}

QString ElidingLabel::oneLine() const {
  QString line = m_full;
  line.replace(u'\n', u' ');
  return line;
}

QSize ElidingLabel::sizeHint() const {
  // Measured from the whole text, not the shown one: otherwise a cut label would ask for less room
  // and not widen again.
  const QMargins margins = contentsMargins();
  return {fontMetrics().horizontalAdvance(oneLine()) + margins.left() + margins.right() + 2 * margin(),
          QLabel::sizeHint().height()};
}

QSize ElidingLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidingLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  fit();
}

void ElidingLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    updateGeometry();
    fit();
  }
}

void ElidingLabel::showEvent(QShowEvent* event) {
  QLabel::showEvent(event);
  fit();
}

void ElidingLabel::fit() {
  const QString line = oneLine();
  const int room = std::max(0, contentsRect().width() - 2 * margin());
  const QString shown = isVisible() && fontMetrics().horizontalAdvance(line) > room
                            ? fontMetrics().elidedText(line, Qt::ElideRight, room)
                            : line;
  // Setting an unchanged text is skipped, as setText() can bring on a new layout pass and with it
  // another resize.
  if (shown != text()) setText(shown);
}
