/*
 * Keeps two buttons in one box layout and flips its direction between row and column. Both a
 * resize and a new spacing lead to arrange, which compares the room the labels need with the width
 * it is given.
 */
#include "settings/button_pair.h"

#include <algorithm>

#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

ButtonPair::ButtonPair(QPushButton* first, QPushButton* second, QWidget* parent)
    : QWidget(parent), m_first(first), m_second(second), m_row(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
  m_row->setContentsMargins(0, 0, 0, 0);
  m_row->addWidget(m_first, 1);
  m_row->addWidget(m_second, 1);
}

void ButtonPair::setSpacing(int pixels) {
  m_row->setSpacing(pixels);
  arrange(width());
}

bool ButtonPair::isStacked() const { return m_row->direction() == QBoxLayout::TopToBottom; }

void ButtonPair::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange(event->size().width());
}

void ButtonPair::arrange(int width) {
  // Side by side each button gets half the row: the wider label decides.
  const int widest = std::max(m_first->sizeHint().width(), m_second->sizeHint().width());
  // With size hints of 100 and 140 and a spacing of 10 a row needs 290 pixels: at 290 the buttons
  // stand side by side, at 289 they stack.
  const QBoxLayout::Direction direction =
      2 * widest + m_row->spacing() <= width ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  if (direction != m_row->direction()) m_row->setDirection(direction);
}
