#include "widgets/eliding_label.h"

#include <algorithm>

#include <QEvent>

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : PlainLabel(parent) {
  setWordWrap(false);
  setFullText(text);
}

void ElidingLabel::setFullText(const QString& text) {
  m_full = text;
  fit();
}

QSize ElidingLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidingLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  fit();
}

void ElidingLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) fit();
}

void ElidingLabel::showEvent(QShowEvent* event) {
  QLabel::showEvent(event);
  fit();
}

void ElidingLabel::fit() {
  QString line = m_full;
  line.replace(u'\n', u' ');
  const int room = std::max(0, contentsRect().width());
  const QString shown = isVisible() && fontMetrics().horizontalAdvance(line) > room
                            ? fontMetrics().elidedText(line, Qt::ElideRight, room)
                            : line;
  if (shown != text()) setText(shown);
}
