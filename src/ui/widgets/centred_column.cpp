/*
 * Centres one widget by working out the layout's side margins again whenever the width, the insets
 * or the maximum width changes.
 */
#include "widgets/centred_column.h"

#include <algorithm>

#include <QVBoxLayout>

CentredColumn::CentredColumn(QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content), m_layout(new QVBoxLayout(this)) {
  m_layout->setSpacing(0);
  m_layout->addWidget(m_content);
  // The stretch takes the spare height, so the content stays at the top.
  m_layout->addStretch(1);
  placeContent();
}

void CentredColumn::setInsets(int horizontal, int vertical) {
  m_insetX = horizontal;
  m_insetY = vertical;
  placeContent();
}

void CentredColumn::setMaximumContentWidth(std::optional<int> width) {
  m_maximumWidth = width;
  placeContent();
}

void CentredColumn::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeContent();
}

void CentredColumn::placeContent() {
  int side = m_insetX;
  // At a width of 1000 and a maximum of 600 each side gets 200; at a width of 620 half the rest is
  // 10, so an inset of 16 wins.
  if (m_maximumWidth) side = std::max(m_insetX, (width() - *m_maximumWidth) / 2);
  const QMargins margins(side, m_insetY, side, m_insetY);
  if (m_layout->contentsMargins() != margins) m_layout->setContentsMargins(margins);
}
