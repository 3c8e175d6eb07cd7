/*
 * Gives pages a common frame, a column without margins in which the body takes all height the bar
 * leaves, and a few ready-made parts to put in it. The floating button is a child of its page but
 * in no layout, so nothing positions it until placeFloating() is called.
 */
#include "settings/page_parts.h"

#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_theme.h"
#include "navigation/navigator.h"
#include "navigation/page.h"
#include "widgets/page_bar.h"

namespace page_parts {

namespace {
constexpr int kFloatingSide = 56;
constexpr int kFloatingMargin = 16;
}  // namespace

void layOut(Page* page, PageBar* bar, QWidget* body) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(bar);
  column->addWidget(body, 1);
  // The page is the connection's context, so the connection ends with it. The navigator is looked
  // up at each click, and without one the click does nothing.
  QObject::connect(bar, &PageBar::backClicked, page, [page] {
    if (Navigator* shownBy = page->navigator()) shownBy->remove(page);
  });
}

QWidget* centred(QWidget* child) {
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  layout->addWidget(child, 0, Qt::AlignCenter);
  return holder;
}

void scrollVertically(QScrollArea* area) {
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setFrameShape(QFrame::NoFrame);
  area->viewport()->setAutoFillBackground(false);
}

QToolButton* floatingButton(const QString& symbol, const QString& tip, QWidget* page) {
  auto* button = new QToolButton(page);
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setCursor(Qt::PointingHandCursor);
  button->setFixedSize(kFloatingSide, kFloatingSide);
  button->setIconSize(QSize(24, 24));
  button->setIcon(AppIcon::icon(symbol, Qt::white, 24));
  button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 16px; }")
                            .arg(AppTheme::blue().name()));
  return button;
}

void placeFloating(QToolButton* button) {
  const QWidget* page = button->parentWidget();
  // On a page of 400 by 700 the 56 px button lands at (328, 628). Raising it keeps it above
  // siblings added later.
  button->move(page->width() - kFloatingMargin - button->width(), page->height() - kFloatingMargin - button->height());
  button->raise();
}

}  // namespace page_parts
