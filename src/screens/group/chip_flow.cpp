#include "group/chip_flow.h"

#include <QChildEvent>

ChipFlow::ChipFlow(int spacing, QWidget* parent) : QWidget(parent), m_spacing(spacing) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ChipFlow::setSpacing(int spacing) {
  if (spacing == m_spacing) return;
  m_spacing = spacing;
  arrange(width(), true);
  updateGeometry();
}

int ChipFlow::heightForWidth(int width) const { return arrange(width, false); }

QSize ChipFlow::sizeHint() const { return {width(), heightForWidth(width())}; }

void ChipFlow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange(width(), true);
}

void ChipFlow::childEvent(QChildEvent* event) {
  QWidget::childEvent(event);
  if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) updateGeometry();
}

int ChipFlow::arrange(int width, bool place) const {
  int x = 0;
  int y = 0;
  int lineHeight = 0;
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isHidden()) continue;
    const QSize size = widget->sizeHint().boundedTo(QSize(std::max(1, width), QWIDGETSIZE_MAX));
    if (x > 0 && x + size.width() > width) {
      x = 0;
      y += lineHeight + m_spacing;
      lineHeight = 0;
    }
    if (place) widget->setGeometry(x, y, size.width(), size.height());
    x += size.width() + m_spacing;
    lineHeight = std::max(lineHeight, size.height());
  }
  return lineHeight == 0 ? 0 : y + lineHeight;
}
