#pragma once

#include <QAbstractItemView>
#include <QScrollArea>

// The scroll area the page around `widget` scrolls with, none when it has none.
inline QScrollArea* enclosingScrollArea(const QWidget* widget) {
  for (QWidget* outer = widget->parentWidget(); outer; outer = outer->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(outer)) return area;
  return nullptr;
}

// Where `rect` of `widget` lies in the viewport of `area`.
inline QRect rectInViewport(const QWidget* widget, const QRect& rect, const QScrollArea* area) {
  return {widget->mapTo(area->viewport(), rect.topLeft()), rect.size()};
}

// Whether the current row of `list` is whole in sight in the page's scroll
// area, below the `coveredTop` pixels a pinned bar hides.
inline bool currentRowInSight(const QAbstractItemView* list, int coveredTop = 0) {
  const QScrollArea* area = enclosingScrollArea(list);
  if (!area || !list->currentIndex().isValid()) return false;
  const QRect row = rectInViewport(list->viewport(), list->visualRect(list->currentIndex()), area);
  return row.top() >= coveredTop && row.bottom() < area->viewport()->height();
}
