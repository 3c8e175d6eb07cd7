#include "widgets/rounded_dialog.h"

#include <QPainter>
#include <QPainterPath>

#include "look/app_theme.h"
#include "navigation/navigator.h"

Navigator* navigatorOf(const QWidget* widget) {
  for (QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
    if (auto* navigator = qobject_cast<Navigator*>(ancestor)) return navigator;
  return Navigator::instance();
}

RoundedDialog::RoundedDialog(double cornerRadius, QWidget* parent) : QWidget(parent), m_cornerRadius(cornerRadius) {}

void RoundedDialog::closeWith(const QVariant& result) {
  if (Navigator* navigator = navigatorOf(this)) navigator->remove(this, result);
}

void RoundedDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
  painter.fillPath(card, AppTheme::current().dialogBackground);
}
