/*
 * Dims what lies behind a dialog card, keeps the card centred, and turns the clicks and keys that
 * reach the layer into answers. The constructor adopts the card and filters its events, so a
 * resize of the layer and a layout request of the card both end in centreContent(). Closing is
 * left to the owner: a barrier click or Esc only calls the dismiss handler, and does nothing until
 * one is set.
 */
#include "navigation/dialog_overlay.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "widgets/keyboard_focus.h"

DialogOverlay::DialogOverlay(QWidget* content, bool barrierDismissible, QWidget* parent)
    : QWidget(parent), m_content(content), m_barrierDismissible(barrierDismissible) {
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::StrongFocus);
  m_content->setParent(this);
  m_content->show();
  m_content->installEventFilter(this);
}

void DialogOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 138));  // black at 54 %
}

void DialogOverlay::mousePressEvent(QMouseEvent* event) {
  const bool onBarrier = !m_content->geometry().contains(event->position().toPoint());
  if (onBarrier && m_barrierDismissible && m_dismiss) m_dismiss();
  event->accept();
}

void DialogOverlay::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (m_barrierDismissible && m_dismiss) m_dismiss();
    // Esc is accepted even when the dialog may not be dismissed; otherwise it would travel on to
    // the parent widget.
    event->accept();
    return;
  }
  // A dialog that has just closed (its field answered Enter itself) answers nothing more.
  if (entersFocused(event) && isVisible()) {
    if (QAbstractButton* button = answerButton()) {
      button->click();
      event->accept();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

// The focused button wins only if it lies inside the card, since the window's focus may be
// elsewhere; a hidden or disabled button is passed over in both searches.
QAbstractButton* DialogOverlay::answerButton() const {
  const auto usable = [](const QAbstractButton* button) { return button->isVisible() && button->isEnabled(); };
  auto* focused = qobject_cast<QAbstractButton*>(window()->focusWidget());
  if (focused && m_content->isAncestorOf(focused) && usable(focused)) return focused;
  for (QPushButton* button : m_content->findChildren<QPushButton*>())
    if (button->isDefault() && usable(button)) return button;
  return nullptr;
}

void DialogOverlay::resizeEvent(QResizeEvent*) { centreContent(); }

bool DialogOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_content && event->type() == QEvent::LayoutRequest) centreContent();
  return QWidget::eventFilter(watched, event);
}

void DialogOverlay::centreContent() {
  // For a card hinting 500x120 in a 400x600 layer, the width is cut to 400; if heightForWidth(400)
  // is 150, the card becomes 400x150 at (0, 225).
  QSize size = m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize());
  size.setWidth(std::min(size.width(), width()));
  // Wrapped text grows taller as the card gets narrower than it would like.
  if (m_content->hasHeightForWidth()) size.setHeight(std::max(size.height(), m_content->heightForWidth(size.width())));
  size = size.boundedTo(this->size());
  m_content->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}
