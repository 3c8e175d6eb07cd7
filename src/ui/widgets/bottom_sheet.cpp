/*
 * Paints a rounded panel itself and lays an ordinary child widget over the painted shape to hold
 * the content. A resize of the sheet and a layout request from the panel both lead to
 * placePanel(); painting and press handling then read the geometry back from the panel, so its
 * position is kept in one place. A press beside the panel and a subclass's choice both end in
 * closeWith(), which hands the result to the navigator.
 */
#include "widgets/bottom_sheet.h"

#include <algorithm>

#include <QLayout>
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
  // Layout requests go to the panel and not to the sheet, so the sheet has to listen in on them.
  m_panel->installEventFilter(this);
}

void BottomSheet::setCornerRadius(double radius) {
  m_cornerRadius = radius;
  update();
}

QRect BottomSheet::panelRect() const { return m_panel->geometry(); }

// As large as the dialog layer allows: the panel lies along its bottom edge.
QSize BottomSheet::sizeHint() const { return {QWIDGETSIZE_MAX / 2, QWIDGETSIZE_MAX / 2}; }

void BottomSheet::resizeEvent(QResizeEvent*) { placePanel(); }

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
  // Content that grows (a larger font) asks for a taller panel.
  if (watched == m_panel && event->type() == QEvent::LayoutRequest) placePanel();
  return QWidget::eventFilter(watched, event);
}

void BottomSheet::placePanel() {
  const QLayout* content = m_panel->layout();
  // Wrapped text needs more height the narrower it gets, so such a layout is asked for its height
  // at the sheet's width.
  const int asked = !content                       ? 0
                    : content->hasHeightForWidth() ? content->totalHeightForWidth(width())
                                                   : content->totalSizeHint().height();
  // The sheet's own height is the last limit: with 300 configured, 420 asked for and 400
  // available, the panel is 400 high.
  const int panelHeight = std::min(std::max(m_panelHeight, asked), height());
  m_panel->setGeometry(0, height() - panelHeight, width(), panelHeight);
  update();
}

void BottomSheet::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = m_panel->geometry();
  QPainterPath shape;
  // The shape reaches one radius below the panel and the clip cuts that part off, which leaves
  // just the top corners round.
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
