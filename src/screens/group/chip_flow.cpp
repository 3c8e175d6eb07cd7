/*
 * Flows items into lines for a given width. One routine, arrange(), serves two callers:
 * heightForWidth() runs it without placing anything to learn the height, and setGeometry() runs it
 * to move the items, so both break the lines in the same way. Hidden items are skipped and take no
 * space.
 */
#include "group/chip_flow.h"

#include <algorithm>

#include <QWidget>

ChipFlow::ChipFlow(int spacing, QWidget* parent) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(spacing);
}

// takeAt() hands each item over to the caller and returns null once the list is empty, which ends
// the loop.
ChipFlow::~ChipFlow() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void ChipFlow::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* ChipFlow::takeAt(int index) {
  if (index < 0 || index >= m_items.size()) return nullptr;
  return m_items.takeAt(index);
}

int ChipFlow::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  return arrange(QRect(0, 0, width, 0).marginsRemoved(margins), false) + margins.top() + margins.bottom();
}

// One line of everything, as wide as it is.
QSize ChipFlow::sizeHint() const {
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : m_items) {
    if (item->isEmpty()) continue;
    const QSize size = item->sizeHint();
    width += (width > 0 ? spacing() : 0) + size.width();
    height = std::max(height, size.height());
  }
  const QMargins margins = contentsMargins();
  return QSize(width, height).grownBy(margins);
}

// The widest chip; the height for a width comes from heightForWidth().
QSize ChipFlow::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : m_items)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  return size.grownBy(contentsMargins());
}

void ChipFlow::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect.marginsRemoved(contentsMargins()), true);
}

int ChipFlow::arrange(const QRect& area, bool place) const {
  int x = area.x();
  int y = area.y();
  int lineHeight = 0;
  for (QLayoutItem* item : m_items) {
    if (item->isEmpty()) continue;
    const QSize size = item->sizeHint().boundedTo(QSize(std::max(1, area.width()), QWIDGETSIZE_MAX));
    // The first item of a line never wraps, however wide. QRect::right() is x + width - 1, hence
    // the + 1: with width 100 and spacing 8, chips of 60 and 32 fill one line exactly, while 60
    // and 33 need two.
    if (x > area.x() && x + size.width() > area.right() + 1) {
      x = area.x();
      y += lineHeight + spacing();
      lineHeight = 0;
    }
    if (place) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + spacing();
    lineHeight = std::max(lineHeight, size.height());
  }
  return lineHeight == 0 ? 0 : y + lineHeight - area.y();
}
