/*
 * Paints a widget as a rounded card in the current theme's dialog colour, and closes it by handing
 * the result to the navigator found from it.
 */
#include "widgets/rounded_dialog.h"

#include <QPainter>
#include <QPainterPath>

#include "look/app_theme.h"
#include "navigation/navigator.h"

RoundedDialog::RoundedDialog(double cornerRadius, QWidget* parent) : QWidget(parent), m_cornerRadius(cornerRadius) {}

void RoundedDialog::closeWith(const QVariant& result) {
  // Without a navigator nothing is closed and the result is dropped.
  if (Navigator* navigator = Navigator::of(this)) navigator->remove(this, result);
}

void RoundedDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
  painter.fillPath(card, AppTheme::current().dialogBackground);
}
