/*
 * Gives a page and a button the look the previews share, working on widgets the caller has already
 * made.
 */
#include "chat/attachments/preview_chrome.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"

namespace preview_chrome {

QVBoxLayout* blackColumn(QWidget* page) {
  // A child widget does not paint its palette's Window colour unless this is set. Changing a copy
  // of the page's palette keeps its other colours.
  page->setAutoFillBackground(true);
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, Qt::black);
  page->setPalette(palette);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

void styleCloseButton(QPushButton* button) {
  button->setObjectName(QStringLiteral("closePreview"));
  button->setFlat(true);
  // A 24 pixel icon in a 44 pixel button leaves 10 pixels to click on each side.
  button->setFixedSize(44, 44);
  button->setIconSize(QSize(24, 24));
  button->setIcon(AppIcon::icon(QStringLiteral("close"), Qt::white, 24));
  button->setAccessibleName(QStringLiteral("Close"));
  button->setCursor(Qt::PointingHandCursor);
}

}  // namespace preview_chrome
