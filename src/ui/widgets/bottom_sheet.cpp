#include "widgets/bottom_sheet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "look/app_theme.h"
#include "navigation/navigator.h"

BottomSheet::BottomSheet(int panelHeight, QColor lightColour, QColor darkColour, QWidget* parent)
    : QWidget(parent),
      m_panel(new QWidget(this)),
      m_panelHeight(panelHeight),
      m_lightColour(lightColour),
      m_darkColour(darkColour) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void BottomSheet::setCornerRadius(double radius) {
  m_cornerRadius = radius;
  update();
}

QRect BottomSheet::panelRect() const { return m_panel->geometry(); }

// As large as the dialog layer allows: the panel lies along its bottom edge.
QSize BottomSheet::sizeHint() const { return {QWIDGETSIZE_MAX / 2, QWIDGETSIZE_MAX / 2}; }

void BottomSheet::resizeEvent(QResizeEvent*) {
  m_panel->setGeometry(0, height() - m_panelHeight, width(), m_panelHeight);
}

void BottomSheet::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = m_panel->geometry();
  QPainterPath shape;
  shape.addRoundedRect(panel.adjusted(0, 0, 0, m_cornerRadius), m_cornerRadius, m_cornerRadius);
  painter.setClipRect(panel);
  const bool dark = AppTheme::current().dark;
  painter.fillPath(shape, dark ? m_darkColour : m_lightColour);
  // The drag handle.
  painter.setPen(Qt::NoPen);
  painter.setBrush(dark ? QColor::fromRgba(0xFF616161) : QColor::fromRgba(0xFFBDBDBD));
  painter.drawRoundedRect(QRectF(panel.center().x() - 20, panel.top() + 12, 40, 4), 2, 2);
}

void BottomSheet::mousePressEvent(QMouseEvent* event) {
  if (!m_panel->geometry().contains(event->position().toPoint())) closeWith(QVariant());
  event->accept();
}

void BottomSheet::closeWith(const QVariant& result) {
  if (Navigator* navigator = Navigator::of(this)) navigator->remove(this, result);
}
