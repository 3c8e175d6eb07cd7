/*
 * Paints a rounded, filled and optionally outlined rectangle as the ground for whatever a screen
 * lays out on it; the setters store a value and ask for a repaint, and paintEvent reads them
 * afresh.
 */
#include "settings/settings_card.h"

#include <QPainter>
#include <QPainterPath>

#include "look/app_theme.h"

SettingsCard::SettingsCard(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void SettingsCard::setBackground(const QColor& colour) {
  m_background = colour;
  update();
}

void SettingsCard::setOutline(const QColor& colour, double width) {
  m_outline = colour;
  m_outlineWidth = width;
  update();
}

void SettingsCard::setRadius(double radius) {
  m_radius = radius;
  update();
}

void SettingsCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A pen is centred on its path, so the path moves in by half the width: an outline of 2 insets
  // by 1 and stays inside the widget.
  const double inset = m_outlineWidth / 2;
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
  painter.fillPath(card, m_background.isValid() ? m_background : AppTheme::getBackgroundColor(true));
  if (m_outlineWidth > 0) painter.strokePath(card, QPen(m_outline, m_outlineWidth));
}
