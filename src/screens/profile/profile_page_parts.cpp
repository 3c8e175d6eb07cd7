/*
 * Builds the divider and the scrolling body for the profile pages. The body is nested: the scroll
 * area holds a CentredColumn, which holds the column whose layout the page fills through the
 * returned pointers.
 */
#include "profile/profile_page_parts.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

#include "look/app_theme.h"
#include "widgets/centred_column.h"

QFrame* profileDivider(QWidget* parent, const QColor& colour) {
  auto* line = new QFrame(parent);
  line->setObjectName(QStringLiteral("divider"));
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette shade = line->palette();
  // A default QColor is invalid, which is how a call without a colour gets the theme's.
  shade.setColor(QPalette::Window, colour.isValid() ? colour : AppTheme::current().divider);
  line->setPalette(shade);
  return line;
}

ScrollingColumn scrollingColumn(QWidget* parent, int maxWidth) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the holder follow the viewport's width; at a fixed size it would have no spare width to
  // centre the column in.
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* holder = new CentredColumn(column);
  holder->setAutoFillBackground(false);
  holder->setMaximumContentWidth(maxWidth);
  scroll->setWidget(holder);
  return {scroll, column, layout};
}
