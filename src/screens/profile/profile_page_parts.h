#pragma once

#include <QColor>

class QFrame;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// Parts the profile pages share.

// The thin line between sections, in `colour` (the theme's divider colour when none is given).
QFrame* profileDivider(QWidget* parent, const QColor& colour = {});

// A scrolling body whose content is one column, centred (CentredColumn), at
// most `maxWidth` wide, with an inset of 16 around it; the page fills `column`.
struct ScrollingColumn {
  QScrollArea* scroll;
  QWidget* column;
  QVBoxLayout* layout;
};
ScrollingColumn scrollingColumn(QWidget* parent, int maxWidth);
