#include "widgets/wrapping_text.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextDocument>

WrappingText::WrappingText(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setContextMenuPolicy(Qt::NoContextMenu);
  setFocusPolicy(Qt::NoFocus);
  document()->setDocumentMargin(0);
  // Drawn on whatever lies beneath, as a label is.
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void WrappingText::setText(const QString& text) {
  if (text == toPlainText()) return;
  setPlainText(text);
  setAlignment(m_alignment);
}

void WrappingText::setAlignment(Qt::Alignment alignment) {
  m_alignment = alignment;
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document()->setDefaultTextOption(option);
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  QTextBlockFormat block;
  block.setAlignment(alignment);
  all.mergeBlockFormat(block);
  updateGeometry();
}

int WrappingText::heightForWidth(int width) const {
  QTextDocument* measured = document()->clone();
  measured->setTextWidth(std::max(1, width));
  const int height = int(std::ceil(measured->size().height()));
  delete measured;
  return height;
}

QSize WrappingText::sizeHint() const {
  const int width = int(std::ceil(document()->idealWidth()));
  return {width, heightForWidth(width)};
}

QSize WrappingText::minimumSizeHint() const { return {0, heightForWidth(std::max(1, width()))}; }

void WrappingText::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  if (heightForWidth(width()) != height()) updateGeometry();
}

void WrappingText::changeEvent(QEvent* event) {
  QTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) updateGeometry();
}
