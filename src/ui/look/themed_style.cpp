/*
 * Wraps Fusion and draws the check box, the focus ring and the arrow icons itself, passing other
 * primitives and standard icons on to it. Check boxes and rings read m_theme at each draw, so
 * setTheme() shows with the next paint but requests none. Arrow icons are rendered into pixmaps
 * when asked for, so one already handed out keeps its old colours.
 */
#include "look/themed_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

enum class Direction { left, right, up, down };

// A chevron pointing `direction`, drawn in `color` on a transparent square of `edge` pixels.
QPixmap chevron(Direction direction, const QColor& color, int edge) {
  QPixmap pixmap(edge, edge);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // With the origin at the centre the chevron turns in place. The path below points left, and
  // positive angles turn clockwise on screen, so 90 brings the tip to the top.
  painter.translate(edge / 2.0, edge / 2.0);
  painter.rotate(direction == Direction::left    ? 0
                 : direction == Direction::up    ? 90
                 : direction == Direction::right ? 180
                                                 : 270);
  // At an edge of 24 the arm is 5.28: the tip lies 5.28 left of the centre and the ends 8.45 above
  // and below it, which leaves room for the pen within the 12 on each side.
  const double arm = edge * 0.22;
  QPainterPath path;
  path.moveTo(arm * 0.5, -arm * 1.6);
  path.lineTo(-arm, 0);
  path.lineTo(arm * 0.5, arm * 1.6);
  painter.setPen(QPen(color, qMax(1.5, edge / 9.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(path);
  return pixmap;
}

QIcon chevronIcon(Direction direction, const QColor& color, const QColor& disabled) {
  QIcon icon;
  // QIcon scales a pixmap down but not up, so the larger edges serve larger requests.
  for (int edge : {16, 24, 32, 48}) {
    icon.addPixmap(chevron(direction, color, edge), QIcon::Normal);
    icon.addPixmap(chevron(direction, disabled, edge), QIcon::Disabled);
  }
  return icon;
}

}  // namespace

ThemedStyle::ThemedStyle(const ThemeData& theme)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_theme(theme) {}

void ThemedStyle::setTheme(const ThemeData& theme) { m_theme = theme; }

void ThemedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  switch (element) {
    case PE_IndicatorCheckBox: drawCheckBox(option, painter); return;
    case PE_FrameFocusRect: drawFocusRing(option, painter); return;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

// A square with rounded corners: an outline while unticked, filled with the
// primary colour and a tick in its text colour when ticked.
void ThemedStyle::drawCheckBox(const QStyleOption* option, QPainter* painter) const {
  const bool enabled = option->state & State_Enabled;
  // The partly checked state counts as ticked: it shares the filled ground and gets a dash in
  // place of the tick.
  const bool ticked = option->state & (State_On | State_NoChange);
  const QColor muted = AppTheme::withOpacity(m_theme.onSurface, 0.38);
  const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (ticked) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(enabled ? m_theme.primary : muted);
    painter->drawRoundedRect(box, 2, 2);
    painter->setPen(QPen(m_theme.onPrimary, qMax(1.5, box.width() / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (option->state & State_NoChange) {
      painter->drawLine(QPointF(box.left() + box.width() * 0.25, box.center().y()),
                        QPointF(box.right() - box.width() * 0.25, box.center().y()));
    } else {
      QPainterPath tick;
      // In a box 14 wide and high the tick runs from (3.08, 7.28) down to (5.88, 10.08) and up to
      // (10.92, 4.2), measured from the box's top left.
      tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
      tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
      tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
      // The brush still holds the ground's colour, and drawPath() would fill the open tick with
      // it.
      painter->setBrush(Qt::NoBrush);
      painter->drawPath(tick);
    }
  } else {
    const double pen = qMax(1.5, box.width() / 9);
    painter->setPen(QPen(enabled ? m_theme.controlOutline : muted, pen));
    painter->setBrush(Qt::NoBrush);
    // Moved in by half the pen, the outline ends where the filled box does, so ticking does not
    // change the control's size.
    painter->drawRoundedRect(box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 2, 2);
  }
  painter->restore();
}

// Like Fusion, only once the keyboard has moved the focus: a click shows no ring.
void ThemedStyle::drawFocusRing(const QStyleOption* option, QPainter* painter) const {
  if (!(option->state & State_KeyboardFocusChange)) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(m_theme.inputFocusedBorder, 1));
  painter->setBrush(Qt::NoBrush);
  // Half a pixel in from each side, the 1 wide line covers the outermost pixels of the rectangle
  // and does not spill over its edge.
  painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  painter->restore();
}

QIcon ThemedStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const {
  const QColor normal = m_theme.bodyText;
  const QColor disabled = AppTheme::withOpacity(m_theme.onSurface, 0.38);
  switch (standardIcon) {
    case SP_ArrowLeft:
    case SP_ArrowBack: return chevronIcon(Direction::left, normal, disabled);
    case SP_ArrowRight:
    case SP_ArrowForward: return chevronIcon(Direction::right, normal, disabled);
    case SP_ArrowUp: return chevronIcon(Direction::up, normal, disabled);
    case SP_ArrowDown: return chevronIcon(Direction::down, normal, disabled);
    default: return QProxyStyle::standardIcon(standardIcon, option, widget);
  }
}
