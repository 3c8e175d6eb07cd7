/*
 * Wraps a bare QLineEdit in a frame that paints the rounded fill and border itself. The row holds
 * the leading widget, the edit and any trailing widget; recolour() styles the edit from the
 * current theme, and paintEvent() reads the theme and the edit's focus each time.
 */
#include "widgets/input_box.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "look/app_theme.h"
#include "look/appearance_watch.h"

namespace {
constexpr int kBoxHeight = 56;
constexpr double kBoxRadius = 25;
}  // namespace

InputBox::InputBox(QWidget* leading, QWidget* parent)
    : QFrame(parent), m_row(new QHBoxLayout(this)), m_edit(new QLineEdit) {
  // A hint wrapped onto more lines (see WrappingHint) makes the box higher.
  setMinimumHeight(kBoxHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setCursor(Qt::IBeamCursor);
  m_row->setContentsMargins(16, 0, 16, 0);
  m_row->setSpacing(10);
  m_row->addWidget(leading, 0, Qt::AlignVCenter);
  m_row->addWidget(m_edit, 1, Qt::AlignVCenter);
  m_edit->setFrame(false);
  m_edit->installEventFilter(this);
  AppearanceWatch::attach(this, [this] { recolour(); });
}

// Appends to the end of the row; a second call adds another widget rather than replacing the
// first.
void InputBox::setTrailing(QWidget* trailing) { m_row->addWidget(trailing, 0, Qt::AlignVCenter); }

void InputBox::setTextFont(const QFont& font) { m_edit->setFont(font); }

void InputBox::recolour() {
  // The application's sheet gives every QLineEdit the input look; here the box wears it instead.
  const ThemeData theme = AppTheme::current();
  m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px;"
                                       " min-height: 0px; color: %1; selection-background-color: %2;"
                                       " lineedit-password-character: 8226; }")
                            .arg(theme.bodyText.name(QColor::HexArgb), theme.primary.name()));
  // The sheet sets no placeholder colour, so the hint's comes through the palette.
  QPalette palette = m_edit->palette();
  palette.setColor(QPalette::PlaceholderText, theme.inputHint);
  m_edit->setPalette(palette);
  update();
}

bool InputBox::eventFilter(QObject* watched, QEvent* event) {
  // The border colour follows the edit's focus, but the edit's focus events do not repaint the
  // box, so it asks for that itself.
  if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
  return QFrame::eventFilter(watched, event);
}

void InputBox::mousePressEvent(QMouseEvent* event) {
  // A press on the padding around the edit still starts typing.
  m_edit->setFocus(Qt::MouseFocusReason);
  QFrame::mousePressEvent(event);
}

void InputBox::paintEvent(QPaintEvent*) {
  const ThemeData theme = AppTheme::current();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  // The half-pixel inset centres the 1-wide pen on pixels and keeps the whole stroke inside the
  // widget.
  box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kBoxRadius, kBoxRadius);
  painter.fillPath(box, theme.inputFill);
  painter.setPen(QPen(m_edit->hasFocus() ? theme.inputFocusedBorder : theme.inputBorder, 1));
  painter.drawPath(box);
}
