/*
 * Turns one box layout between row and column, depending on whether text and link fit side by
 * side; the layout's direction is the only record of the current state.
 */
#include "auth/signup_login_line.h"

#include <QBoxLayout>
#include <QLabel>

SignupLoginLine::SignupLoginLine(QLabel* text, QWidget* link, QWidget* parent)
    : QWidget(parent), m_text(text), m_link(link), m_row(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
  m_text->setAlignment(Qt::AlignCenter);
  m_row->setContentsMargins(0, 0, 0, 0);
  m_row->setSpacing(0);
  m_row->addStretch(1);
  m_row->addWidget(m_text);
  m_row->addWidget(m_link, 0, Qt::AlignHCenter);
  m_row->addStretch(1);
}

bool SignupLoginLine::isOneLine() const { return m_row->direction() == QBoxLayout::LeftToRight; }

// Asks for no more than the link's width, so that the unwrapped text cannot stop the form from
// shrinking.
QSize SignupLoginLine::minimumSizeHint() const {
  return {m_link->sizeHint().width(), QWidget::minimumSizeHint().height()};
}

void SignupLoginLine::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

void SignupLoginLine::arrange() {
  // The text's trailing blank counts: it keeps the link apart from it.
  const int needed = m_text->fontMetrics().horizontalAdvance(m_text->text()) + m_link->sizeHint().width();
  const bool oneLine = needed <= width();
  // Without a change of state, the layout is left untouched.
  if (oneLine == isOneLine()) return;
  m_text->setWordWrap(!oneLine);
  m_row->setDirection(oneLine ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
