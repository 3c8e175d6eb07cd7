/*
 * Builds a menu entry out of a custom row widget, wrapped in a QWidgetAction so that the menu
 * handles it like its other actions. The action is a child of the menu and is deleted with it.
 */
#include "chat/popup_item.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QWidgetAction>

#include "look/app_icon.h"
#include "look/app_theme.h"
#include "widgets/plain_label.h"

QAction* addPopupItem(QMenu* menu, const QString& value, const QString& icon, const QString& label,
                      const QColor& iconColour, const QColor& labelColour, double labelPixelSize) {
  auto* action = new QWidgetAction(menu);
  auto* row = new QWidget(menu);
  row->setObjectName(QStringLiteral("popupItem"));
  row->setFixedHeight(48);
  row->setMinimumWidth(150);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 0, 16, 0);
  layout->setSpacing(10);
  auto* iconLabel = new PlainLabel(row);
  iconLabel->setPixmap(AppIcon::icon(icon, iconColour, 20).pixmap(20, 20));
  auto* text = new PlainLabel(label, row);
  text->setObjectName(QStringLiteral("popupItemLabel"));
  text->setFont(AppTheme::current().font(labelPixelSize));
  text->setStyleSheet(QStringLiteral("color:%1;").arg(labelColour.name()));
  layout->addWidget(iconLabel);
  layout->addWidget(text, 1);
  // The action takes ownership of the row here, so the returned action is all the caller has to
  // deal with.
  action->setDefaultWidget(row);
  action->setData(value);
  action->setText(label);
  menu->addAction(action);
  return action;
}
