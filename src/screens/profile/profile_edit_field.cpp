/*
 * Wraps a single-line or a multi-line edit in a box whose border and label it paints itself. The
 * constructor creates exactly one of m_line and m_lines, and the other methods branch on which one
 * is set. The field filters the events of its edit and its icon, to repaint on a change of focus
 * and to emit tapped() when it is read-only. labelFont() serves both the layout and paintEvent(),
 * so the room kept free and the label drawn there stay equal.
 */
#include "profile/profile_edit_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "look/appearance_watch.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"

namespace {
const QColor kLabel = QColor::fromRgba(0xFF616161);
const QColor kIdleBorder = QColor::fromRgba(0xFFBDBDBD);
constexpr int kLabelSize = 12;
constexpr int kTextSize = 16;
}  // namespace

ProfileEditField::ProfileEditField(const QString& label, int maxLines, QWidget* parent)
    : QWidget(parent), m_label(label) {
  setObjectName(QStringLiteral("field_") + label);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  // Room above for the label in the border, as high as the label at the font scale.
  AppearanceWatch::attach(this, [this, row] {
    // The painted label is no widget, so the layout has to be told of it. A label 14 high gives a
    // margin of 18, the same as the strip of top * 2 that paintEvent() uses for it.
    row->setContentsMargins(12, QFontMetrics(labelFont()).height() + 4, 12, 8);
    update();
  });
  QWidget* edit = nullptr;
  const TextStyle style = AppTextStyles::text(kTextSize);
  if (maxLines <= 1) {
    m_line = new QLineEdit(this);
    m_line->setFrame(false);
    edit = m_line;
  } else {
    m_lines = new QPlainTextEdit(this);
    m_lines->setFrameShape(QFrame::NoFrame);
    // Room for `maxLines` lines and 8 to spare: three lines with a spacing of 20 make 68. Longer
    // text scrolls.
    m_lines->setFixedHeight(QFontMetrics(style.font).lineSpacing() * maxLines + 8);
    m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lines->document()->setDocumentMargin(0);
    // Tab moves on to the next field instead of being typed into the text.
    m_lines->setTabChangesFocus(true);
    edit = m_lines;
  }
  edit->setFont(style.font);
  // The label is painted into the border, so the edit is named after it.
  edit->setAccessibleName(label);
  edit->setAutoFillBackground(false);
  // The box draws the border; the edit inside is bare.
  edit->setStyleSheet(
      QStringLiteral("QLineEdit, QPlainTextEdit { background: transparent; border: none; padding: 0; }"));
  // The edit receives focus and keys in place of this widget, so they have to be watched there.
  edit->installEventFilter(this);
  row->addWidget(edit, 1);
}

QFont ProfileEditField::labelFont() { return AppTheme::current().font(kLabelSize * AppearanceState::textScale()); }

QWidget* ProfileEditField::edit() const { return m_line ? static_cast<QWidget*>(m_line) : m_lines; }

void ProfileEditField::setWidthFactor(double factor) {
  if (factor == m_widthFactor) return;
  m_widthFactor = factor;
  update();
}

QString ProfileEditField::text() const { return m_line ? m_line->text() : m_lines->toPlainText(); }

void ProfileEditField::setText(const QString& text) {
  if (m_line)
    m_line->setText(text);
  else
    m_lines->setPlainText(text);
}

void ProfileEditField::setReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  if (m_line) m_line->setReadOnly(readOnly);
  if (m_lines) m_lines->setReadOnly(readOnly);
  if (readOnly) edit()->setCursor(Qt::PointingHandCursor);
}

void ProfileEditField::setSuffixIcon(const QString& symbol, const QColor& colour) {
  // Deleting the old icon also takes it out of the layout; on the first call the pointer is null
  // and nothing happens. The new icon is appended, so it stands after the edit.
  delete m_suffix;
  auto* icon = new PlainLabel(this);
  icon->setObjectName(QStringLiteral("suffix"));
  icon->setPixmap(AppIcon::icon(symbol, colour, 24).pixmap(24, 24));
  // A read-only field's icon (a calendar) is tapped as the field is.
  icon->installEventFilter(this);
  m_suffix = icon;
  static_cast<QHBoxLayout*>(layout())->addWidget(icon);
}

bool ProfileEditField::eventFilter(QObject* watched, QEvent* event) {
  // update() only schedules the painting, so paintEvent() asks hasFocus() after the focus has
  // really changed.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
  if (m_readOnly && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    emit tapped();
  // From the keyboard a read-only field is a button: Space or Enter taps it.
  if (m_readOnly && watched == edit() && event->type() == QEvent::KeyPress &&
      pressesFocused(static_cast<QKeyEvent*>(event))) {
    emit tapped();
    // The key is used up here; the other events go on to the edit as usual.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ProfileEditField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool focused = edit()->hasFocus();
  // The focused border follows the width factor but never gets thinner than the idle one: 0.85
  // gives 1, and 1.3 gives 1.3.
  const double border = focused ? std::max(1.0, m_widthFactor) : 1.0;
  const QFont label = labelFont();
  const QFontMetricsF metrics(label);
  // The border runs through the middle of the label.
  const double top = QFontMetrics(label).height() / 2.0 + 2;
  // A pen paints half its width on either side of the line, so the box is drawn in by that half;
  // otherwise the outer half would be cut off at the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(border / 2, top, -border / 2, -border / 2);
  const double radius = 8 * m_widthFactor;
  // Four to spare on each side of the text: a label 40 wide gets a gap of 48. The gap is twice
  // `top` high, so its middle lies on the upper border.
  const QRectF gap(box.left() + 10, 0, metrics.horizontalAdvance(m_label) + 8, top * 2);
  painter.save();
  // The border is broken where the label sits in it.
  QPainterPath clip;
  clip.addRect(QRectF(rect()));
  QPainterPath hole;
  hole.addRect(gap);
  painter.setClipPath(clip.subtracted(hole));
  painter.setPen(QPen(focused ? AppTheme::blue() : kIdleBorder, border));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(box, radius, radius);
  // Lifts the clip before the label is drawn, since the label lies wholly inside the hole and
  // would not appear.
  painter.restore();
  painter.setFont(label);
  painter.setPen(focused ? AppTheme::blue() : kLabel);
  painter.drawText(gap, Qt::AlignCenter, m_label);
}
