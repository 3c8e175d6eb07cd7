#pragma once

#include <QString>

class Page;
class PageBar;
class QScrollArea;
class QToolButton;
class QWidget;

// What the settings pages are built of alike.
namespace page_parts {

// Lays `page` out as `bar` over `body`, which takes the rest; the bar's back
// arrow closes the page.
void layOut(Page* page, PageBar* bar, QWidget* body);
// `child` centred in a widget of its own (a page of a stacked body).
QWidget* centred(QWidget* child);
// A scroll area without a frame or a ground of its own that scrolls only up and down.
void scrollVertically(QScrollArea* area);
// The round blue action floating over the bottom right corner of `page`,
// with a white `symbol`; place it again whenever the page is resized.
QToolButton* floatingButton(const QString& symbol, const QString& tip, QWidget* page);
void placeFloating(QToolButton* button);

}  // namespace page_parts
