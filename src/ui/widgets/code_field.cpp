/*
 * Paints a code as separate cells while the line edit underneath still does the editing.
 * paintEvent() leaves out the base class, so the line edit's own text and cursor do not appear;
 * paintCell() chooses the look of a cell by comparing its index with the length of the text. The
 * mouse handlers leave out the base class too, and a left press just emits tapped().
 */
#include "widgets/code_field.h"

#include <QMouseEvent>
#include <QPainter>

#include "look/app_text_styles.h"
#include "look/app_theme.h"

namespace {
constexpr double kFilledUnderline = 2;
constexpr double kCurrentUnderline = 2.5;
constexpr double kCharacterSize = 24;
}  // namespace

CodeField::CodeField(int length, QWidget* parent) : QLineEdit(parent), m_length(length) {
  // This also cuts pasted text, so the code never has more characters than there are cells.
  setMaxLength(length);
  setAccessibleName(QStringLiteral("Code"));
  // A numeric keyboard is asked for, but nothing typed is filtered.
  setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  // The theme's input box would pad and shrink the row: the cells are all it shows.
  setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; padding: 0px;"
                               " min-height: %1px; max-height: %1px; }")
                    .arg(kCellHeight));
  setFrame(false);
  // A press focuses the field only through the screen, which first looks at the countdown.
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
}

void CodeField::setCellWidth(double width) {
  m_cellWidth = width;
  update();
}

void CodeField::setCursorVisible(bool visible) {
  if (visible == m_cursorVisible) return;
  m_cursorVisible = visible;
  update();
}

QRectF CodeField::cellRect(int index) const {
  // Six cells of 50 in a row of 370 leave 70, shared as seven gaps of 10, so cell 1 starts at 70.
  // In a row of 240 the cells shrink to 40 and the gaps become 0.
  const double cell = qMin(m_cellWidth, width() / double(m_length));
  const double gap = (width() - cell * m_length) / (m_length + 1);
  return {gap + index * (cell + gap), 0, cell, kCellHeight};
}

void CodeField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(AppTextStyles::text(kCharacterSize, QFont::Bold).font);
  for (int index = 0; index < m_length; ++index) paintCell(painter, index);
}

void CodeField::paintCell(QPainter& painter, int index) const {
  const QString code = text();
  const QRectF cell = cellRect(index);
  QString shown;
  QColor textColor = AppTheme::blue();
  QColor line = AppTheme::blue();
  double thickness = kFilledUnderline;
  // With two of six characters typed, cells 0 and 1 show them, cell 2 is the current one with the
  // thicker line, and cells 3 to 5 show a grey 0. Once the code is full, no cell is current.
  if (index < code.size()) {
    shown = code.at(index);
    textColor = AppTheme::getTextColor(true);
  } else if (index == code.size()) {
    if (m_cursorVisible) shown = QStringLiteral("|");
    thickness = kCurrentUnderline;
  } else {
    shown = QStringLiteral("0");
    textColor = AppTheme::grey();
    line = AppTheme::grey();
  }
  painter.setPen(textColor);
  painter.drawText(cell.adjusted(0, 0, 0, -thickness), Qt::AlignCenter, shown);
  painter.fillRect(QRectF(cell.left(), cell.bottom() - thickness, cell.width(), thickness), line);
}

void CodeField::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit tapped();
  event->accept();
}

// The line edit would select text or move its cursor on these events, so they are swallowed. The
// second press of a double click arrives here and emits no further tapped().
void CodeField::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CodeField::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void CodeField::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
