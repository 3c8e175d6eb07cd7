#include "widgets/bottom_sheet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "navigation/navigator.h"

BottomSheet::BottomSheet(double cornerRadius, QWidget* parent)
    : QWidget(parent), m_panel(new QWidget(this)), m_radius(cornerRadius) {
  setAttribute(Qt::WA_TranslucentBackground);
}

QSize BottomSheet::sizeHint() const { return {QWIDGETSIZE_MAX / 2, QWIDGETSIZE_MAX / 2}; }

int BottomSheet::panelHeight() const { return m_panel->sizeHint().height(); }

void BottomSheet::resizeEvent(QResizeEvent*) {
  const int height = panelHeight();
  m_panel->setGeometry(0, this->height() - height, width(), height);
}

void BottomSheet::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = m_panel->geometry();
  QPainterPath shape;
  shape.addRoundedRect(panel.adjusted(0, 0, 0, m_radius), m_radius, m_radius);
  painter.setClipRect(panel);
  painter.fillPath(shape, panelColour());
  painter.setPen(Qt::NoPen);
  painter.setBrush(handleColour());
  painter.drawRoundedRect(QRectF(panel.center().x() - 20, panel.top() + 12, 40, 4), 2, 2);
}

void BottomSheet::mousePressEvent(QMouseEvent* event) {
  if (!m_panel->geometry().contains(event->position().toPoint())) closeWith(QVariant());
  event->accept();
}

void BottomSheet::closeWith(const QVariant& result) {
  Navigator* navigator = Navigator::of(this);
  if (!navigator) return;
  navigator->remove(this, result);
}
