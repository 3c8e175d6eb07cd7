#include "widgets/wrapping_text.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QEvent>
#include <QScopedValueRollback>
#include <QTextDocument>

#include "widgets/wrapping_text_accessible.h"

WrappingText::WrappingText(QWidget* parent) : QTextEdit(parent) {
  static const bool accessibleInstalled = (QAccessible::installFactory(&WrappingTextAccessible::create), true);
  Q_UNUSED(accessibleInstalled);
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // A click puts the keyboard here, so Ctrl+C copies the selection; the
  // context menu is the standard one of a read-only text (Copy, Select All).
  // Tab passes it by, as it passes a selectable label.
  setFocusPolicy(Qt::ClickFocus);
  document()->setDocumentMargin(0);
  m_measure.setDocumentMargin(0);
  m_measure.setDefaultFont(font());
  // Drawn on whatever lies beneath, as a label is.
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  applyLook();
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void WrappingText::setText(const QString& text) {
  if (text == toPlainText()) return;
  setPlainText(text);
  m_measure.setPlainText(text);
  m_measuredWidth = -1;
  setAlignment(m_alignment);
}

void WrappingText::setAlignment(Qt::Alignment alignment) {
  m_alignment = alignment;
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document()->setDefaultTextOption(option);
  m_measure.setDefaultTextOption(option);
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  QTextBlockFormat block;
  block.setAlignment(alignment);
  all.mergeBlockFormat(block);
  updateGeometry();
}

int WrappingText::heightForWidth(int width) const {
  // Layouts ask often and for few widths: the last answer is kept.
  width = std::max(1, width);
  if (width != m_measuredWidth) {
    m_measure.setTextWidth(width);
    m_measuredWidth = width;
    m_measuredHeight = int(std::ceil(m_measure.size().height()));
  }
  return m_measuredHeight;
}

// The text on one line, as wide as it is.
QSize WrappingText::sizeHint() const {
  QTextDocument unwrapped;
  unwrapped.setDocumentMargin(0);
  unwrapped.setDefaultFont(font());
  unwrapped.setPlainText(toPlainText());
  const QSizeF natural = unwrapped.size();
  return {int(std::ceil(natural.width())), int(std::ceil(natural.height()))};
}

// One line: the height for the width given comes from heightForWidth(), never
// from whatever width the widget happens to have between two layouts.
QSize WrappingText::minimumSizeHint() const { return {0, fontMetrics().lineSpacing()}; }

void WrappingText::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  if (heightForWidth(width()) != height()) updateGeometry();
}

void WrappingText::changeEvent(QEvent* event) {
  QTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    m_measure.setDefaultFont(font());
    m_measuredWidth = -1;
    updateGeometry();
  }
  // Setting the rules below puts back, on the way, the palette the widget had
  // before any rules: that change is the rules' own, not a new colour.
  if (event->type() == QEvent::PaletteChange && !m_applyingLook) applyLook();
}

void WrappingText::applyLook() {
  // The application's rules draw text fields as rounded boxes in the body
  // colour; this is a text, in the colour its palette was given.
  const QColor colour = palette().color(QPalette::Text);
  if (colour == m_styledColour && !styleSheet().isEmpty()) return;
  m_styledColour = colour;
  const QScopedValueRollback applying(m_applyingLook, true);
  setStyleSheet(QStringLiteral("WrappingText { background: transparent; border: none; border-radius: 0px;"
                               " padding: 0px; margin: 0px; min-height: 0px; color: %1; }")
                    .arg(colour.name(QColor::HexArgb)));
}
