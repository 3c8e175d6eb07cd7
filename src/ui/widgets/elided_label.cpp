/*
 * Draws its text in one line, cutting it afresh from the current width at every paint. oneLine()
 * flattens the stored text, and both measuring and drawing go through it, so the width asked for
 * matches what is drawn when there is room.
 */
#include "widgets/elided_label.h"

#include <QEvent>
#include <QPainter>

#include "widgets/shown_text.h"

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(shown_text::bounded(text)) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
  const QString bounded = shown_text::bounded(text);
  if (bounded == m_text) return;
  m_text = bounded;
  updateGeometry();
  update();
}

QString ElidedLabel::oneLine() const {
  // Line breaks would make a second line; one line shows them as blanks.
  QString line = m_text;
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line;
}

QString ElidedLabel::displayedText() const { return fontMetrics().elidedText(oneLine(), Qt::ElideRight, width()); }

QSize ElidedLabel::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return {metrics.horizontalAdvance(oneLine()), metrics.height()};
}

// No minimum width, so a layout can narrow the label and let the ellipsis do the rest.
QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, displayedText());
}

void ElidedLabel::changeEvent(QEvent* event) {
  // A new font changes both hints, so the layout must ask again.
  if (event->type() == QEvent::FontChange) updateGeometry();
  QWidget::changeEvent(event);
}
